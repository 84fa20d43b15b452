#pragma once
#include "gamebase/display/ui/UIButton.h"

namespace gamebase {

// A button that can be locked: frame 3 and no input while locked, the usual looks otherwise.
class BoxButton : public UIButton {
public:
    using UIButton::UIButton;
    bool lock() const { return lock_; }
    void setLock(bool v);

protected:
    void up() override;
    void over() override;

private:
    bool lock_ = false;
};

}  // namespace gamebase
