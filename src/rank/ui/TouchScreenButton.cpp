/*
 * Turns pointer events on a skin into button frames and a click callback. Presses and releases
 * change the frame only while enabled, and up() picks the resting frame from selected_.
 */
#include "rank/ui/TouchScreenButton.h"

#include "runtime/Clip.h"
#include "runtime/PointerEvent.h"

namespace rank {

TouchScreenButton::TouchScreenButton(std::shared_ptr<rt::Container> skin) : skin_(std::move(skin)) {
    if (!skin_) return;
    skin_->mouseChildren = false;
    showFrame(1);
    skin_->addEventListener(rt::PointerEvent::MOUSE_DOWN, [this](rt::Event&) {
        if (enabled_) showFrame(2);
    }, false, 0, this);
    for (const char* t : {rt::PointerEvent::MOUSE_UP, rt::PointerEvent::MOUSE_OUT, rt::PointerEvent::RELEASE_OUTSIDE})
        skin_->addEventListener(t, [this](rt::Event&) {
            if (enabled_) up();
        }, false, 0, this);
    skin_->addEventListener(rt::PointerEvent::CLICK, [this](rt::Event&) {
        if (!enabled_) return;
        auto fn = onClick;  // the handler may replace or release this button's owner
        if (fn) fn();
    }, false, 0, this);
}

TouchScreenButton::~TouchScreenButton() {
    // The skin is shared and can outlive the button, while its listeners capture this.
    if (skin_) skin_->removeEventListenersOf(this);
}

void TouchScreenButton::showFrame(int frame) {
    auto clip = std::dynamic_pointer_cast<rt::Clip>(skin_);
    // Asking for frame 3 of a two-frame clip shows frame 1; a skin that is no clip stays as it is.
    if (clip) clip->gotoAndStop(frame <= clip->totalFrames() ? frame : 1);
}

void TouchScreenButton::up() { showFrame(selected_ ? 3 : 1); }

void TouchScreenButton::setEnabled(bool v) {
    enabled_ = v;
    if (v) up();
    else showFrame(3);
}

// While disabled only the flag changes; setEnabled(true) shows it later through up().
void TouchScreenButton::setSelected(bool v) {
    selected_ = v;
    if (enabled_) up();
}

}  // namespace rank
