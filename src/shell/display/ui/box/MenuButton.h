#pragma once
#include "shell/kest/myTools/TouchScreenButton.h"

namespace shell {

// A settings-box button: opaque when enabled, at alpha 0.5 and deaf to taps when disabled.
class MenuButton : public TouchScreenButton {
public:
    explicit MenuButton(std::shared_ptr<rt::DisplayObject> skin);
    std::string className() const override { return "MenuButton"; }
    void setEnabled(bool v) override;
};

}  // namespace shell
