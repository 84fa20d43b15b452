/*
 * Ties a skin clip to an element and to what the element hooks into: display listeners, hub
 * listeners, the frame process, timers and tweens. Construction only picks the skin;
 * finishCreate() must follow once a shared_ptr owns the element, because the back reference and
 * the callback wrappers rely on weak_from_this(). The wrappers check destored_ and hold a strong
 * reference while they run. destory() and the destructor both go through unhookAll(), which drops
 * what was registered under this element.
 */
#include "gamebase/display/ui/UIGameBase.h"

#include <map>

#include "gamebase/event/GameEvent.h"
#include "gamebase/event/GameEventDispatcher.h"
#include "gamebase/utils/GameObjectPool.h"
#include "gamebase/utils/Process.h"
#include "gamebase/utils/construct.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/Tween.h"

namespace gamebase {

namespace {
// Skin -> element back references.
std::map<const rt::DisplayObject*, std::weak_ptr<UIGameBase>>& owners() {
    // Allocated and not freed, so elements destroyed during program exit can still look themselves
    // up.
    static auto* m = new std::map<const rt::DisplayObject*, std::weak_ptr<UIGameBase>>();
    return *m;
}
rt::ClipPtr makeSkin(const std::string& name) {
    if (!name.empty() && rt::Runtime::exists())
        if (auto c = rt::Runtime::current().art().create(name)) return c;
    // An unknown symbol or an absent runtime gives an empty clip, so content_ is not null.
    return std::make_shared<rt::Clip>();
}
}  // namespace

UIGameBase::UIGameBase() : content_(std::make_shared<rt::Clip>()), ownSkin_(true) {}
UIGameBase::UIGameBase(const std::string& skin) : content_(makeSkin(skin)), ownSkin_(true) {}
UIGameBase::UIGameBase(rt::ClipPtr skin) : content_(skin ? std::move(skin) : std::make_shared<rt::Clip>()) {}

UIGameBase::~UIGameBase() {
    unhookAll();
    auto it = owners().find(content_.get());
    // The skin may already belong to a newer element, whose entry replaced this one, so only an
    // expired entry is erased.
    if (it != owners().end() && it->second.expired()) owners().erase(it);
}

std::shared_ptr<UIGameBase> UIGameBase::of(const rt::DisplayObject* o) {
    auto it = owners().find(o);
    return it == owners().end() ? nullptr : it->second.lock();
}

void UIGameBase::finishCreate() {
    const std::string cls = className(typeid(*this));
    content_->typeName = cls;
    // A skin passed in keeps its instance name, so a lookup by name on its parent still finds it.
    if (ownSkin_ || content_->name.empty()) content_->name = cls;
    owners()[content_.get()] = weak_from_this();
    created();
}

float UIGameBase::mouseX() const {
    auto* s = content_->stage();
    return s ? content_->globalToLocal({s->mouseX(), s->mouseY()}).x : 0;
}
float UIGameBase::mouseY() const {
    auto* s = content_->stage();
    return s ? content_->globalToLocal({s->mouseX(), s->mouseY()}).y : 0;
}

void UIGameBase::removeChildren(int begin, int end) {
    int last = end < 0 ? content_->numChildren() - 1 : std::min(end, content_->numChildren() - 1);
    // Goes from the top down because each removal shifts the later indexes: with 5 children, (1,
    // 9) removes 4, 3, 2, 1.
    for (int i = last; i >= begin; --i) content_->removeChildAt(i);
}

rt::ClipPtr UIGameBase::clipChild(const std::string& n) const {
    return std::dynamic_pointer_cast<rt::Clip>(content_->getChildByName(n));
}

void UIGameBase::startDrag(std::optional<rt::Rect> bounds) {
    if (auto* s = content_->stage()) s->startDrag(content_, false, bounds);
}
void UIGameBase::stopDrag() {
    // A drag of some other object on the stage is left running.
    if (auto* s = content_->stage())
        if (s->dragTarget() == content_) s->stopDrag();
}

void UIGameBase::setUseUpdate(bool on) {
    // A repeated true would add a second handler and run update() twice a frame.
    if (on == useUpdate_) return;
    if (on && destored_) return;
    useUpdate_ = on;
    if (on) {
        Process::I()->addHandler(guard([this] { update(); }), this);
    } else if (auto p = Process::peek()) {
        p->removeHandlersOf(this);
    }
}

void UIGameBase::dispatch(const std::string& type, std::any data) {
    GameEventDispatcher::send(type, std::move(data));
}

void UIGameBase::addListener(const std::string& type, std::function<void(GameEvent&)> handler) {
    if (destored_) return;
    GameEventDispatcher::I()->addListener(
        type,
        [this, h = std::move(handler)](GameEvent& e) {
            // The strong reference keeps the element alive if h drops the last other one.
            auto keep = weak_from_this().lock();
            if (!keep || destored_) return;
            h(e);
        },
        this);
}

void UIGameBase::removeListener(const std::string& type) {
    if (auto h = GameEventDispatcher::peek()) h->removeListener(type, this);
}

// Unregisters nothing itself, so an override whose element ticks or runs tweens has to stop them
// before calling this.
void UIGameBase::dispose() {
    content_->removeFromParent();
    GameObjectPool::disposeObject(shared_from_this());
}

void UIGameBase::clearDelay() {
    if (delay) timers_.clear(delay);
    delay = {};
}

void UIGameBase::destory() {
    if (destored_) return;
    // Set before the teardown, so a nested destory() returns at once and wrapped callbacks no
    // longer run.
    destored_ = true;
    setUseUpdate(false);
    clearDelay();
    unhookAll();
    content_->removeFromParent();
}

rt::ListenerId UIGameBase::listen(const std::shared_ptr<rt::DisplayObject>& target, const std::string& type,
                                  std::function<void(rt::Event&)> fn, bool useCapture) {
    if (!target || destored_) return 0;
    auto id = target->addEventListener(
        type,
        [this, f = std::move(fn)](rt::Event& e) {
            auto keep = weak_from_this().lock();
            if (!keep || destored_) return;
            f(e);
        },
        useCapture, 0, this);
    bool known = false;
    // One entry per target is enough, since removal goes by the element's tag and takes all its
    // listeners there.
    for (auto& w : listened_) known = known || w.lock() == target;
    if (!known) listened_.push_back(target);
    return id;
}

void UIGameBase::unlisten(const std::shared_ptr<rt::DisplayObject>& target, rt::ListenerId id) {
    if (target && id) target->removeEventListener(id);
}

void UIGameBase::unlistenAll(const rt::DisplayObject* target) {
    std::erase_if(listened_, [&](const std::weak_ptr<rt::DisplayObject>& w) {
        auto t = w.lock();
        if (t && t.get() != target) return false;
        if (t) t->removeEventListenersOf(this);
        return true;
    });
}

rt::TimerHandle UIGameBase::setTimeout(double ms, std::function<void()> fn) {
    if (destored_) return {};
    return timers_.setTimeout(ms, guard(std::move(fn)));
}

void UIGameBase::setDelay(double ms, std::function<void()> fn) {
    clearDelay();
    delay = setTimeout(ms, std::move(fn));
}

std::function<void()> UIGameBase::guard(std::function<void()> fn) {
    // The wrapper holds this as a raw pointer and uses it before the lock, so a holder must drop
    // it before the element's memory goes; the destructor's unhookAll() sees to that for the hooks
    // made here.
    return [this, f = std::move(fn)] {
        auto keep = weak_from_this().lock();
        if (!keep || destored_) return;
        f();
    };
}

void UIGameBase::unhookAll() {
    for (auto& w : listened_)
        if (auto t = w.lock()) t->removeEventListenersOf(this);
    listened_.clear();
    if (auto h = GameEventDispatcher::peek()) h->removeListenersOf(this);
    if (auto p = Process::peek()) p->removeHandlersOf(this);
    useUpdate_ = false;
    // An element may outlive the runtime, and its timers and tweens are then not touched.
    if (rt::Runtime::exists()) {
        timers_.clearAll();
        rt::Tween::killTweensOf(content_.get());
        rt::Tween::killTweensOf(this);
    }
}

}  // namespace gamebase
