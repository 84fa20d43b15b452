#pragma once
#include <functional>

#include "gamebase/display/ui/UIGameBase.h"

namespace gamebase {

// A button on a skin: frame 1 up, 2 pressed, 3 selected or disabled (falling back to frame 1 when
// the skin has fewer frames). The skin's own children take no input. A disabled button takes no
// taps and keeps frame 3 whatever the pointer does.
class UIButton : public UIGameBase {
public:
    using UIGameBase::UIGameBase;
    bool selected() const { return selected_; }
    void setSelected(bool v);
    bool enabled() const { return enabled_; }
    void setEnabled(bool v);
    // Called on a tap (press and release on the button).
    void onClick(std::function<void()> fn);

protected:
    void created() override;
    virtual void up();    // the up look (the selected look while selected)
    virtual void over();  // the pressed look
    bool selected_ = false;
    bool enabled_ = true;
};

}  // namespace gamebase
