#include "gamebase/display/ui/UISceneBase.h"

#include "contract/ZavGameEvent.h"
#include "gamebase/GameManager.h"
#include "gamebase/event/GameEvent.h"
#include "gamebase/utils/ISound.h"
#include "gamebase/vo/AppVO.h"
#include "runtime/Stage.h"

namespace gamebase {

void UISceneBase::created() {
    GameManager::I()->canClick = true;
    addListeners();
}

void UISceneBase::addListeners() {
    addListener(GameEvent::PAUSE_GAME, [this](GameEvent&) { pauseGame(); });
    addListener(GameEvent::RESUME_GAME, [this](GameEvent&) { resumeGame(); });
    if (auto stage = AppVO::STAGE.lock()) {
        listen(stage, contract::ZavGameEvent::ACTIVATE, [this](rt::Event&) { activateGame(); });
        listen(stage, contract::ZavGameEvent::DEACTIVATE, [this](rt::Event&) { deactivateGame(); });
    }
}

void UISceneBase::removeListeners() {
    removeListener(GameEvent::PAUSE_GAME);
    removeListener(GameEvent::RESUME_GAME);
    if (auto stage = AppVO::STAGE.lock()) unlistenAll(stage.get());
}

void UISceneBase::activateGame() { ISound::setAllVolume(1); }
void UISceneBase::deactivateGame() { ISound::setAllVolume(0); }

void UISceneBase::destory() {
    if (destored_) return;
    removeListeners();
    UIGameBase::destory();
}

}  // namespace gamebase
