#pragma once
#include "rank/ui/UIBase.h"

namespace rank {

// The loading indicator: an animation on its own timeline, playing while shown.
class UILoading : public UIBase {
public:
    UILoading();
    std::string className() const override { return "rank::UILoading"; }
    void shown() override;
    void dispose() override;
};

}  // namespace rank
