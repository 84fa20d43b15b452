/*
 * Runs the closing of a box, from a tap on close_btn or a direct close(): the dim rectangle goes
 * first, then the box returns to BoxManager's cache, and only then do the two closing events go
 * out. Listeners therefore find the box already off the display.
 */
#include "shell/display/ui/box/BoxBase.h"

#include "runtime/PointerEvent.h"
#include "shell/kest/myTools/EmptySprite.h"
#include "shell/kest/myTools/TouchScreenButton.h"
#include "shell/manager/BoxManager.h"

namespace shell {

BoxBase::BoxBase(const std::string& symbol) : UIBase(symbol) { bindClose(); }
BoxBase::BoxBase(std::shared_ptr<rt::DisplayObject> skin) : UIBase(std::move(skin)) { bindClose(); }

BoxBase::~BoxBase() {
    if (close_btn) close_btn->removeEventListenersOf(this);
}

void BoxBase::bindClose() {
    close_btn = bindElement<TouchScreenButton>("close_btn");
    if (close_btn)
        close_btn->addEventListener(rt::PointerEvent::CLICK, [this](rt::Event&) { close(); }, false, 0, this);
}

void BoxBase::reset() { scaleX = scaleY = 1; }

void BoxBase::close() {
    if (black) {
        // Emptied before the call, so a nested close() would not dispose the rectangle twice.
        auto b = std::move(black);
        black.reset();
        b->dispose();
    }
    auto keep = std::static_pointer_cast<BoxBase>(shared_from_this());  // the manager lets go below
    dispose();
    rt::Event sub(CLOSE_SUB_BOX);
    dispatchEvent(sub);
    rt::Event closed(CLOSE_BOX);
    dispatchEvent(closed);
}

void BoxBase::dispose() {
    auto keep = std::static_pointer_cast<UIBase>(shared_from_this());
    removeFromParent();
    // With no manager left there is no cache to return to, and the box is only detached.
    if (BoxManager::exists()) BoxManager::I().oc.disposeObject(keep);
}

void BoxBase::destory() {
    if (destoryed) return;
    if (close_btn) close_btn->removeEventListenersOf(this);
    UIBase::destory();
}

}  // namespace shell
