/*
 * Connects a skin to the frame process and to one timer, both of which call back into this
 * element, so stopUpdate() and clearDelay() have to run before it is retired.
 */
#include "spread/display/SpreadElement.h"

#include "spread/display/SpreadProcess.h"

namespace spread {

SpreadElement::SpreadElement(std::shared_ptr<rt::Container> s) : skin(std::move(s)) {}

SpreadElement::~SpreadElement() {
    // peek() does not make an instance, so tearing down an element late never brings the process
    // back.
    if (auto p = SpreadProcess::peek()) p->remove(this);
    skin->removeEventListenersOf(this);
}

void SpreadElement::setPosition(float x, float y) {
    skin->x = x;
    skin->y = y;
}

void SpreadElement::setScale(float s) { skin->scaleX = skin->scaleY = s; }

void SpreadElement::startUpdate() {
    if (!destored) SpreadProcess::I().add(this, [this] { update(); });
}

void SpreadElement::stopUpdate() {
    if (auto p = SpreadProcess::peek()) p->remove(this);
}

void SpreadElement::delay(double ms, std::function<void()> fn) {
    clearDelay();
    delay_ = timers_.setTimeout(ms, [this, fn = std::move(fn)] {
        // Reset before fn runs: fn may call delay() itself, and a later reset would lose the new
        // handle.
        delay_ = {};
        fn();
    });
}

void SpreadElement::clearDelay() {
    timers_.clear(delay_);
    delay_ = {};
}

void SpreadElement::dispose() {
    skin->removeFromParent();
    if (auto back = toPool) back(*this);
}

void SpreadElement::destory() {
    if (destored) return;
    destored = true;
    stopUpdate();
    clearDelay();
    skin->removeFromParent();
}

}  // namespace spread
