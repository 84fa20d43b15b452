#pragma once
#include <memory>

#include "runtime/Tween.h"
#include "shell/display/ui/UIBase.h"

namespace shell {

class EmptySprite;

// Base of transient effects (input off). Type 3 (the tip): fully visible for 2 s, then a 1 s fade,
// then back into the global pool.
class AEffect : public UIBase {
public:
    static constexpr double SHOW_SECONDS = 2;
    static constexpr double FADE_SECONDS = 1;

    explicit AEffect(const std::string& symbol);
    ~AEffect() override;
    std::string className() const override { return "AEffect"; }

    std::shared_ptr<EmptySprite> black;  // the touch shield, while shown

    virtual void startEffect(int type);
    void dispose() override;
};

}  // namespace shell
