#pragma once
#include <memory>

#include "shell/display/ui/UIBase.h"

namespace shell {

// A button on a drawn clip: frame 1 up, 2 pressed, 3 disabled or selected (a missing frame shows
// frame 1). Listen for rt::PointerEvent::CLICK on the button itself. A disabled button takes no taps.
class TouchScreenButton : public UIBase {
public:
    explicit TouchScreenButton(std::shared_ptr<rt::DisplayObject> skin, bool replace = true);
    explicit TouchScreenButton(const std::string& symbol);
    std::string className() const override { return "TouchScreenButton"; }

    void setEnabled(bool v) override;
    void setSelected(bool v) override;
    bool isPressed() const { return pressed_; }

protected:
    void showFrame(int frame);
    void up();

private:
    void wire();
    bool pressed_ = false;
};

}  // namespace shell
