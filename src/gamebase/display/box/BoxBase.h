#pragma once
#include <functional>

#include "gamebase/display/ui/UIButton.h"

namespace gamebase {

// Base of every box. Boxes are shown and hidden at once (never animated); the box manager places,
// dims and destroys them. A skin child `close_btn`, when there is one, closes the box.
class BoxBase : public UIGameBase {
public:
    using UIGameBase::UIGameBase;
    void show(bool useTween = true, std::function<void()> callBack = {});
    void hide(bool useTween = true, std::function<void()> callBack = {});
    void destory() override;

protected:
    void created() override;
    virtual void close();   // box sound "click", then HIDE_BOX without payload
    virtual void onShow();  // shown: takes input, full size, show callback
    virtual void onHide();  // hidden: hide callback
    std::shared_ptr<UIButton> close_btn;

private:
    std::function<void()> showCallBack_, hideCallBack_;
};

}  // namespace gamebase
