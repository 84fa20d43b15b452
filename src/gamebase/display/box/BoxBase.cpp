/*
 * Opens and closes a box within a single call, with no tween between the request and its callback.
 * show() and hide() store the callback, cut input and go straight to onShow() or onHide(), which
 * fire it. The close button only sends HIDE_BOX and leaves the hiding to whoever handles that
 * event.
 */
#include "gamebase/display/box/BoxBase.h"

#include "gamebase/GameManager.h"
#include "gamebase/event/GameEvent.h"

namespace gamebase {

void BoxBase::created() {
    if (auto c = clipChild("close_btn")) {
        close_btn = construct<UIButton>(c);
        close_btn->onClick(guard([this] { close(); }));
    }
}

void BoxBase::close() {
    GameManager::I()->startBoxSound("click");
    dispatch(GameEvent::HIDE_BOX);
}

// Input stays off until onShow() turns it on again, so an override has to reach the base version
// or the box takes no clicks and the callback is not called.
void BoxBase::show(bool, std::function<void()> callBack) {
    showCallBack_ = std::move(callBack);
    content_->mouseEnabled = content_->mouseChildren = false;
    onShow();
}

void BoxBase::onShow() {
    content_->mouseEnabled = content_->mouseChildren = true;
    content_->scaleX = content_->scaleY = 1;
    // Moved out first: the callback may release this box.
    if (auto cb = std::move(showCallBack_)) cb();
}

void BoxBase::hide(bool, std::function<void()> callBack) {
    hideCallBack_ = std::move(callBack);
    content_->mouseEnabled = content_->mouseChildren = false;
    onHide();
}

void BoxBase::onHide() {
    if (auto cb = std::move(hideCallBack_)) cb();
}

// Pending callbacks are dropped here without being called.
void BoxBase::destory() {
    if (destored_) return;
    if (close_btn) close_btn->destory();
    showCallBack_ = hideCallBack_ = nullptr;
    UIGameBase::destory();
}

}  // namespace gamebase
