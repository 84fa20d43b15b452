/*
 * Turns a library clip into a press button by switching its frames on pointer events and passing
 * clicks to a callback.
 */
#include "remote/ads/AdButton.h"

#include "runtime/ArtLibrary.h"
#include "runtime/PointerEvent.h"
#include "runtime/Runtime.h"

namespace remote {

AdButton::AdButton(const std::string& symbol, std::function<void()> onTap) : onTap_(std::move(onTap)) {
    clip_ = rt::Runtime::current().art().create(symbol);
    clip_->name = "close_btn";
    clip_->gotoAndStop(1);
    // A raw pointer, because the clip stores these handlers: capturing the shared_ptr would make
    // the clip own itself and never be freed.
    auto* c = clip_.get();
    clip_->addEventListener(rt::PointerEvent::MOUSE_DOWN, [c](rt::Event&) { c->gotoAndStop(2); }, false, 0, this);
    for (const char* up : {rt::PointerEvent::MOUSE_UP, rt::PointerEvent::RELEASE_OUTSIDE, rt::PointerEvent::MOUSE_OUT})
        clip_->addEventListener(up, [c](rt::Event&) { c->gotoAndStop(1); }, false, 0, this);
    clip_->addEventListener(rt::PointerEvent::CLICK, [this](rt::Event&) {
        if (auto tap = onTap_) tap();  // a copy: the tap may release this button
    }, false, 0, this);
}

// The clip can outlive the button through clip(), and its click handler uses this.
AdButton::~AdButton() { clip_->removeEventListenersOf(this); }

}  // namespace remote
