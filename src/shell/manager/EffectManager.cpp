/*
 * Turns SHOW_EFFECT events on the shell bus into live display objects. The event's value object
 * supplies the factory, an optional container, point and data, and whether a shield goes under the
 * effect. Layers are held weakly, so setLayers must have run, and the container must still exist,
 * before a request that names no container of its own can show.
 */
#include "shell/manager/EffectManager.h"

#include "runtime/Container.h"
#include "runtime/Shape.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "shell/display/effect/AEffect.h"
#include "shell/event/MyEvent.h"
#include "shell/event/MyEventDispatcher.h"
#include "shell/kest/myTools/EmptySprite.h"
#include "shell/kest/myTools/ObjectPool.h"
#include "shell/mobileTool/vo/AppVO.h"

namespace shell {

EffectManager::EffectManager() {
    MyEventDispatcher::I().addEventListener(
        MyEvent::SHOW_EFFECT,
        [this](MyEvent& e) {
            // The pointer form of any_cast gives null for a payload of another type, so such an
            // event is ignored instead of throwing.
            if (auto* vo = std::any_cast<ShowEffectEventVO>(&e.data)) showEffect(*vo);
        },
        false, 0, false, this);
}

EffectManager::~EffectManager() { MyEventDispatcher::forget(this); }

void EffectManager::setLayers(const std::shared_ptr<rt::Container>& blackLayer,
                              const std::shared_ptr<rt::Container>& container) {
    black_ = blackLayer;
    container_ = container;
}

void EffectManager::showEffect(const ShowEffectEventVO& vo) {
    if (!vo.create) return;
    auto effect = vo.create();
    if (!effect) return;
    std::shared_ptr<rt::Container> target = vo.container ? vo.container : container_.lock();
    if (!target) return;
    effect->name = effect->className();
    if (vo.point) {
        effect->setPosition(*vo.point);
    } else if (rt::Runtime::exists()) {
        auto& stage = rt::Runtime::current().stage();
        // Mouse coordinates are in stage space and must be converted to the target's; vo.point is
        // used unconverted, so it has to be in the target's space already.
        effect->setPosition(target->globalToLocal({stage.mouseX(), stage.mouseY()}));
    }
    if (vo.black) {
        auto shield = ObjectPool::getObject<EmptySprite>();
        shield->name = "effect_black";
        shield->graphics().fillRect(0, 0, static_cast<float>(AppVO::STAGE_WIDTH), static_cast<float>(AppVO::STAGE_HEIGHT),
                                    0x000000, 0);
        if (auto b = black_.lock()) b->addChild(shield);
        // The effect keeps the shield it was given, even when the black layer is gone and the
        // shield was not added to it.
        effect->black = shield;
    }
    if (vo.data.has_value()) effect->setData(vo.data);
    // Data goes in before the start, and the start comes before the effect joins the display list,
    // so startEffect must not count on having a parent.
    effect->startEffect(vo.effectType);
    target->addChild(effect);
}

}  // namespace shell
