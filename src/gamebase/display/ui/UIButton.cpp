/*
 * Maps pointer events and the two state flags to skin frames. Both setters and a release end in
 * up(), which picks the resting frame from selected_ and enabled_.
 */
#include "gamebase/display/ui/UIButton.h"

#include "runtime/PointerEvent.h"

namespace gamebase {

void UIButton::created() {
    content_->mouseChildren = false;
    listen(content_, rt::PointerEvent::MOUSE_DOWN, [this](rt::Event&) { over(); });
    for (const char* t : {rt::PointerEvent::MOUSE_UP, rt::PointerEvent::MOUSE_OUT, rt::PointerEvent::RELEASE_OUTSIDE})
        listen(content_, t, [this](rt::Event&) { up(); });
    up();
}

void UIButton::setSelected(bool v) {
    selected_ = v;
    up();
}

void UIButton::setEnabled(bool v) {
    enabled_ = v;
    setMouseEnabled(v);
    up();
}

void UIButton::onClick(std::function<void()> fn) {
    // Each call adds another listener, so earlier callbacks keep running.
    listen(content_, rt::PointerEvent::CLICK, [this, f = std::move(fn)](rt::Event&) {
        if (enabled_) f();
    });
}

void UIButton::up() {
    // With two frames a selected button rests on frame 1; with three, on frame 3.
    if (selected_ || !enabled_)
        content_->gotoAndStop(content_->totalFrames() >= 3 ? 3 : 1);
    else
        content_->gotoAndStop(1);
}

void UIButton::over() {
    if (!enabled_) return up();
    content_->gotoAndStop(content_->totalFrames() >= 2 ? 2 : 1);
}

}  // namespace gamebase
