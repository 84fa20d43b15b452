/*
 * Connects a scene to the pause events of the hub and the sleep events of the stage.
 * deactivateGame() and activateGame() do not call the pause hooks directly; they send hub events,
 * which come back through the handlers set in addListeners(). pausedBySleep_ separates such a
 * pause from one that was already on.
 */
#include "gamebase/display/ui/UISceneBase.h"

#include "contract/ZavGameEvent.h"
#include "gamebase/GameManager.h"
#include "gamebase/display/ui/UIButton.h"
#include "gamebase/event/GameEvent.h"
#include "gamebase/event/GameEventDispatcher.h"
#include "gamebase/utils/ISound.h"
#include "gamebase/vo/AppVO.h"
#include "runtime/Stage.h"

namespace gamebase {

void UISceneBase::created() {
    GameManager::I()->canClick = true;
    addListeners();
}

void UISceneBase::addListeners() {
    addListener(GameEvent::PAUSE_GAME, [this](GameEvent&) {
        paused_ = true;
        pauseGame();
    });
    addListener(GameEvent::RESUME_GAME, [this](GameEvent&) {
        paused_ = false;
        pausedBySleep_ = false;
        resumeGame();
    });
    if (auto stage = AppVO::STAGE.lock()) {
        listen(stage, contract::ZavGameEvent::ACTIVATE, [this](rt::Event&) { activateGame(); });
        listen(stage, contract::ZavGameEvent::DEACTIVATE, [this](rt::Event&) { deactivateGame(); });
    }
}

void UISceneBase::removeListeners() {
    removeListener(GameEvent::PAUSE_GAME);
    removeListener(GameEvent::RESUME_GAME);
    // Takes away the scene's other stage listeners too, not just the two from addListeners().
    if (auto stage = AppVO::STAGE.lock()) unlistenAll(stage.get());
}

void UISceneBase::activateGame() {
    ISound::setAllVolume(1);
    if (!pausedBySleep_) return;
    pausedBySleep_ = false;
    GameEventDispatcher::send(GameEvent::RESUME_GAME);
}

void UISceneBase::deactivateGame() {
    ISound::setAllVolume(0);
    // A pause already on is left unmarked, so waking does not resume it.
    if (paused_) return;
    GameEventDispatcher::send(GameEvent::PAUSE_GAME);
    pausedBySleep_ = paused_;  // set only if this scene heard its own pause
}

std::shared_ptr<UIButton> UISceneBase::linkButton(const std::string& child, std::function<void()> go) {
    auto btn = construct<UIButton>(clipChild(child));
    // The guard keeps the scene alive while go runs, even if go replaces the scene.
    btn->onClick(guard([go = std::move(go)] {
        GameManager::I()->startBoxSound("click");
        go();
    }));
    links_.push_back(btn);
    return btn;
}

void UISceneBase::destory() {
    if (destored_) return;
    for (auto& b : links_) b->destory();
    removeListeners();
    UIGameBase::destory();
}

}  // namespace gamebase
