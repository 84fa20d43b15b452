/*
 * Answers SHOW_BOX, HIDE_BOX and READY_START from the hub by placing a box, its dim rectangle or a
 * countdown in two layers set from outside. Box and countdown have separate slots, so starting a
 * countdown neither closes a box nor waits for one. Callbacks carried by the requests can come
 * back into the manager or tear it down, so the code compares the slots and `detached_` again
 * after calling out. Once detach() has run, further requests are ignored.
 */
#include "gamebase/manager/BoxManager.h"

#include "gamebase/event/GameEvent.h"
#include "gamebase/event/GameEventDispatcher.h"
#include "gamebase/event/vo/ShowBoxVO.h"
#include "gamebase/utils/DrawShape.h"
#include "gamebase/utils/GameObjectPool.h"
#include "gamebase/vo/AppVO.h"
#include "runtime/Log.h"

namespace gamebase {

// The handlers hold a weak reference, so the hub does not keep the manager alive; `this` serves as
// the owner tag by which detach() removes all three at once.
void BoxManager::attach() {
    auto hub = GameEventDispatcher::I();
    std::weak_ptr<BoxManager> w = weak_from_this();
    hub->addListener(GameEvent::SHOW_BOX, [w](GameEvent& e) { if (auto s = w.lock()) s->showBox(e); }, this);
    hub->addListener(GameEvent::HIDE_BOX, [w](GameEvent& e) { if (auto s = w.lock()) s->hideBox(e); }, this);
    hub->addListener(GameEvent::READY_START, [w](GameEvent& e) { if (auto s = w.lock()) s->readyStart(e); }, this);
}

void BoxManager::detach() {
    // Set first, so that whatever the releases below set off finds the manager closed.
    detached_ = true;
    if (auto h = GameEventDispatcher::peek()) h->removeListenersOf(this);
    releaseCountdown();
    destroyBox();
    removeDim();
}

void BoxManager::destroyBox() {
    if (!box_) return;
    // The slot is emptied before destory(), so a call that comes back here finds no box and cannot
    // destroy it twice.
    auto b = std::move(box_);
    box_.reset();
    b->destory();
}

void BoxManager::removeDim() {
    if (dim_) dim_->removeFromParent();
}

void BoxManager::showBox(GameEvent& e) {
    auto vo = std::any_cast<ShowBoxVO>(&e.data);
    if (!vo || !vo->boxName || detached_) return;
    auto keep = shared_from_this();
    destroyBox();  // the replaced box gets no hide callback
    auto b = std::dynamic_pointer_cast<BoxBase>(vo->boxName.make());
    if (!b) {
        rt::Log::print("gamebase: " + vo->boxName.name + " is not a box");
        return;
    }
    box_ = b;
    b->setPosition(vo->position.value_or(AppVO::CENTER_POINT()));
    if (GameEvent::carries(vo->data)) b->setData(vo->data);
    b->show(vo->useTween, vo->callBack);
    // Going on would put the outdated box into the layer with no slot left to remove it by.
    if (detached_ || box_ != b) return;  // the show callback replaced or ended it
    if (container) container->addChild(b->content());
    if (!dim_) {
        dim_ = std::make_shared<rt::Shape>();
        dim_->name = "box_dim";
        DrawShape::drawRectangle(*dim_, 0, 0, static_cast<float>(AppVO::STAGE_WIDTH),
                                 static_cast<float>(AppVO::STAGE_HEIGHT), 0.2f, 0x000000);
    }
    if (blackLayer) blackLayer->addChild(dim_);
}

void BoxManager::hideBox(GameEvent& e) {
    if (detached_) return;
    // Stored even when no box is up. The hide callback reads it when the hide ends, so a second
    // HIDE_BOX sent meanwhile replaces the first one's callBack.
    if (auto vo = std::any_cast<HideBoxVO>(&e.data))
        hideVO_ = *vo;
    else
        hideVO_ = HideBoxVO{};
    if (!box_) return;
    auto keep = shared_from_this();
    auto b = box_;
    const bool useTween = hideVO_->useTween;
    std::weak_ptr<BoxManager> w = weak_from_this();
    std::weak_ptr<BoxBase> wb = b;
    b->hide(useTween, [w, wb] {
        auto s = w.lock();
        if (!s || s->detached_) return;
        // A copy, because the callback may send another HIDE_BOX, which overwrites hideVO_ while
        // the function is still running.
        auto cb = s->hideVO_ ? s->hideVO_->callBack : nullptr;
        if (cb) cb();  // may run the teardown: this manager and the box may be released now
        if (s->detached_) return;
        s->hideVO_.reset();
        // If the callback showed a new box, box_ no longer matches `hidden`, and both the new box
        // and the dim stay.
        if (auto hidden = wb.lock(); hidden && s->box_ == hidden) s->destroyBox();
        if (!s->box_) s->removeDim();
    });
}

void BoxManager::readyStart(GameEvent& e) {
    if (detached_) return;
    auto keep = shared_from_this();
    releaseCountdown();  // its callback never runs
    auto vo = std::any_cast<ReadyStartVO>(&e.data);
    readyVO_ = vo ? *vo : ReadyStartVO{};
    auto rs = GameObjectPool::getObject<ReadyStart>();
    countdown_ = rs;
    rs->setPosition({static_cast<float>(AppVO::STAGE_WIDTH) / 2, static_cast<float>(AppVO::STAGE_HEIGHT) / 2});
    std::weak_ptr<BoxManager> w = weak_from_this();
    std::weak_ptr<ReadyStart> wr = rs;
    rs->show([w, wr] {
        auto s = w.lock();
        auto r = wr.lock();
        if (s && r) s->countdownEnded(r);
    });
    if (container) container->addChild(rs->content());
}

void BoxManager::countdownEnded(const std::shared_ptr<ReadyStart>& rs) {
    if (detached_ || countdown_ != rs) return;
    auto keep = shared_from_this();
    auto cb = readyVO_ ? readyVO_->callback : nullptr;
    // Record and slot are cleared before the callback runs, so a READY_START sent from it keeps
    // its own new countdown.
    readyVO_.reset();
    countdown_.reset();  // already back in its pool
    if (cb) cb();
}

void BoxManager::releaseCountdown() {
    if (!countdown_) return;
    auto rs = std::move(countdown_);
    countdown_.reset();
    readyVO_.reset();
    rs->dispose();
}

}  // namespace gamebase
