/*
 * Names the scene class to switch to and the data for it.
 */
#pragma once
#include <any>

#include "gamebase/utils/construct.h"

namespace gamebase {

struct ShowSceneVO {
    UIClass uiClass;
    std::any data;
};

}  // namespace gamebase
