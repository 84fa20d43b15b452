/*
 * Turns calls from games into requests to show something. Scenes, boxes, effects, the ready start
 * and the loading display are packed into a payload struct and dispatched as a GameEvent, so this
 * class holds no display state. Score flies are the exception: they come from the object pool and
 * go directly into the caller's container. Sounds that belong to a request are started through
 * GameManager.
 */
#include "gamebase/GameController.h"

#include "gamebase/GameManager.h"
#include "gamebase/display/box/BoxExit.h"
#include "gamebase/display/effect/EffectRight.h"
#include "gamebase/display/effect/EffectStar.h"
#include "gamebase/display/effect/EffectWrong.h"
#include "gamebase/display/effect/FlyScore.h"
#include "gamebase/display/effect/FlyScore2.h"
#include "gamebase/event/GameEvent.h"
#include "gamebase/event/GameEventDispatcher.h"
#include "gamebase/event/vo/ReadyStartVO.h"
#include "gamebase/event/vo/ShowBoxVO.h"
#include "gamebase/event/vo/ShowEffectVO.h"
#include "gamebase/event/vo/ShowLoadingVO.h"
#include "gamebase/event/vo/ShowSceneVO.h"
#include "gamebase/utils/GameObjectPool.h"
#include "gamebase/vo/AppVO.h"

namespace gamebase {

namespace {
// The event is a local that ends with this call. The type stored in `data` must be exactly the
// struct the listener casts to, because std::any does not convert.
void send(const char* type, std::any data = {}) {
    GameEvent e(type, std::move(data));
    GameEventDispatcher::I()->dispatchEvent(e);
}
}  // namespace

void GameController::showScene(const UIClass& cls, std::any data) {
    send(GameEvent::CHANGE_SCENE, ShowSceneVO{cls, std::move(data)});
}

void GameController::showBox(const UIClass& cls, std::any data) {
    send(GameEvent::SHOW_BOX, ShowBoxVO{cls, std::nullopt, true, std::move(data), {}});
}

// The box request goes out before PAUSE_GAME, so listeners for the box are served while the game
// has not yet been told to pause.
void GameController::showBoxExit() {
    GameManager::I()->startBoxSound("click2");
    send(GameEvent::SHOW_BOX, ShowBoxVO{classOf<BoxExit>(), std::nullopt, true, {}, {}});
    GameEventDispatcher::send(GameEvent::PAUSE_GAME);
}

// The callback is only carried along in the payload; it is not called here, and by default it is
// empty.
void GameController::readyStart(std::function<void()> callback) {
    send(GameEvent::READY_START, ReadyStartVO{std::move(callback)});
}

// An absent position is passed on as absent, leaving the choice of place to the listener.
void GameController::showEffect(const UIClass& cls, std::optional<rt::Point> position, std::any data, int type,
                                std::function<void()> callback) {
    send(GameEvent::SHOW_EFFECT, ShowEffectVO{cls, position, std::move(data), type, std::move(callback)});
}

// The sound plays in either case; onlySound suppresses just the picture.
void GameController::showRightWrong(bool isRight, std::optional<rt::Point> position, bool onlySound) {
    if (!onlySound) showEffect(isRight ? classOf<EffectRight>() : classOf<EffectWrong>(), position);
    GameManager::I()->startBoxSound(isRight ? "right" : "wrong");
}

void GameController::showStar(std::optional<rt::Point> position, bool hideSound) {
    showEffect(classOf<EffectStar>(), position);
    if (!hideSound) GameManager::I()->startBoxSound("star");
}

void GameController::showScoreEffect(rt::Container& container, int v, std::optional<rt::Point> position, float upY,
                                     bool hideSign) {
    // The fly comes from a pool and may have been used before, so its number is set anew each
    // time. The sign is hidden after setData(), once the number is in place.
    auto fly = GameObjectPool::getObject<FlyScore>();
    fly->setData(v);
    if (hideSign) fly->hideSign();
    // Without a position the fly starts at the centre point from AppVO, which is not converted to
    // the container's own coordinates.
    fly->run(position.value_or(AppVO::CENTER_POINT()), upY);
    container.addChild(fly->content());
}

// Works like showScoreEffect(), but the caller gives both ends of the flight, so there is no
// default place.
void GameController::showScoreEffect2(rt::Container& container, int v, rt::Point start, rt::Point end,
                                      bool hideSign) {
    auto fly = GameObjectPool::getObject<FlyScore2>();
    fly->setData(v);
    if (hideSign) fly->hideSign();
    fly->run(start, end);
    container.addChild(fly->content());
}

void GameController::showLoading(double bytesLoaded, double bytesTotal) {
    // The two byte counts travel as one list, loaded first and total second; a listener has to
    // read them by that order.
    send(GameEvent::SHOW_LOADING, ShowLoadingVO{std::vector<double>{bytesLoaded, bytesTotal}, std::nullopt});
}

void GameController::hideLoading() { send(GameEvent::HIDE_LOADING); }

}  // namespace gamebase
