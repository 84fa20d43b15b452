/*
 * Turns the two effect events into pooled display objects in the effect layer. Both handlers
 * expect a ShowEffectVO, fetch an instance by class from GameObjectPool, check its kind, and hand
 * over data only when GameEvent::carries accepts it. The manager keeps no reference to what it
 * started, so detach ends the subscriptions and leaves running effects alone.
 */
#include "gamebase/manager/EffectManager.h"

#include "gamebase/display/effect/EffectBase.h"
#include "gamebase/display/effect/FlyBase.h"
#include "gamebase/event/GameEvent.h"
#include "gamebase/event/GameEventDispatcher.h"
#include "gamebase/event/vo/ShowEffectVO.h"
#include "gamebase/utils/GameObjectPool.h"
#include "gamebase/vo/AppVO.h"
#include "runtime/Log.h"

namespace gamebase {

void EffectManager::attach() {
    auto hub = GameEventDispatcher::I();
    std::weak_ptr<EffectManager> w = weak_from_this();
    hub->addListener(
        GameEvent::SHOW_EFFECT, [w](GameEvent& e) { if (auto s = w.lock()) s->showEffect(e); }, this);
    hub->addListener(
        GameEvent::SHOW_FLY, [w](GameEvent& e) { if (auto s = w.lock()) s->showFly(e); }, this);
}

void EffectManager::detach() {
    if (auto h = GameEventDispatcher::peek()) h->removeListenersOf(this);
}

void EffectManager::showEffect(GameEvent& e) {
    auto vo = std::any_cast<ShowEffectVO>(&e.data);
    if (!vo || !vo->effectName) return;
    // The pool returns the common base type; an instance of another kind gives null here, and is
    // logged and not shown.
    auto el = std::dynamic_pointer_cast<EffectBase>(GameObjectPool::getObject(vo->effectName));
    if (!el) {
        rt::Log::print("gamebase: " + vo->effectName.name + " is not an effect");
        return;
    }
    el->setPosition(vo->position.value_or(AppVO::CENTER_POINT()));
    if (GameEvent::carries(vo->data)) el->setData(vo->data);
    el->startEffect(vo->type, vo->callBack);
    if (container) container->addChild(el->content());
}

void EffectManager::showFly(GameEvent& e) {
    auto vo = std::any_cast<ShowEffectVO>(&e.data);
    if (!vo || !vo->effectName) return;
    auto el = std::dynamic_pointer_cast<FlyBase>(GameObjectPool::getObject(vo->effectName));
    if (!el) {
        rt::Log::print("gamebase: " + vo->effectName.name + " is not a fly effect");
        return;
    }
    if (GameEvent::carries(vo->data)) el->setData(vo->data);
    if (container) container->addChild(el->content());
    // The position goes to run instead of setPosition, and the fly is added to the container
    // before its motion is started.
    el->run(vo->position.value_or(AppVO::CENTER_POINT()), 100, vo->callBack);
}

}  // namespace gamebase
