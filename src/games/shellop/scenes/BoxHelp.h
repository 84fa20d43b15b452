#pragma once
#include "gamebase/display/box/BoxBase.h"

namespace shellop {

// How to play, in pictures, over the dimmed cover; its close_btn closes it.
class BoxHelp : public gamebase::BoxBase {
public:
    BoxHelp() : BoxBase("shellop.box_help") {}
};

}  // namespace shellop
