/*
 * Binds an element to a skin and connects it to the shared event bus, frame process and object
 * pool. A skin without a parent becomes the element's child; one already placed stays put, and
 * position then reads and moves the skin itself. dispose hands the element to the pool, while
 * destory drops its subscriptions and frame handler.
 */
#include "shell/display/ui/UIBase.h"

#include "runtime/ArtLibrary.h"
#include "runtime/Clip.h"
#include "runtime/Runtime.h"
#include "shell/game/utils/Process.h"
#include "shell/kest/myTools/ObjectPool.h"

namespace shell {

UIBase::UIBase() = default;

UIBase::UIBase(const std::string& symbol) {
    // Without a Runtime content stays null; the skin lookups then return null.
    if (rt::Runtime::exists()) content = rt::Runtime::current().art().create(symbol);
    if (content) addChild(content);
}

UIBase::UIBase(std::shared_ptr<rt::DisplayObject> skin) : content(std::move(skin)) {
    if (!content) return;
    if (content->parent()) inPlace_ = true;
    else addChild(content);
}

UIBase::~UIBase() {
    // The frame handler captures this, so it must be removed before the element is gone.
    if (useUpdate_ && Process::exists()) Process::I().removeHandler(this);
    MyEventDispatcher::forget(this);
    if (content) content->removeEventListenersOf(this);
}

std::shared_ptr<rt::Clip> UIBase::mc() const { return std::dynamic_pointer_cast<rt::Clip>(content); }

std::shared_ptr<rt::DisplayObject> UIBase::skinChild(const std::string& childName) const {
    auto c = std::dynamic_pointer_cast<rt::Container>(content);
    return c ? c->findByName(childName) : nullptr;
}

rt::Point UIBase::position() const {
    if (inPlace_ && content) return {content->x, content->y};
    return {x, y};
}

void UIBase::setPosition(rt::Point p) {
    if (inPlace_ && content) {
        content->x = p.x;
        content->y = p.y;
    } else {
        x = p.x;
        y = p.y;
    }
}

void UIBase::setUseUpdate(bool v) {
    // Repeating the current value does nothing, so the handler is registered once at most.
    if (v == useUpdate_) return;
    useUpdate_ = v;
    if (v) Process::I().addHandler(this, [this] { update(); });
    else if (Process::exists()) Process::I().removeHandler(this);
}

void UIBase::dispatch(const std::string& type, std::any d) { MyEventDispatcher::I().dispatchEvent(type, std::move(d)); }

MyEventDispatcher::Id UIBase::addListener(const std::string& type, MyEventDispatcher::Handler handler, bool useCapture,
                                          int priority, bool useWeakReference) {
    return MyEventDispatcher::I().addEventListener(type, std::move(handler), useCapture, priority, useWeakReference, this);
}

void UIBase::removeListener(const std::string& type) {
    if (MyEventDispatcher::exists()) MyEventDispatcher::I().removeEventListener(type, this);
}

void UIBase::dispose() {
    // The parent may hold the last reference, so this one keeps the element alive until the pool
    // has received it.
    auto keep = std::static_pointer_cast<rt::DisplayObject>(shared_from_this());
    removeFromParent();
    ObjectPool::disposeObject(keep);
}

void UIBase::destory() {
    if (destoryed) return;
    destoryed = true;
    setUseUpdate(false);
    MyEventDispatcher::forget(this);
    if (content) content->removeEventListenersOf(this);
}

}  // namespace shell
