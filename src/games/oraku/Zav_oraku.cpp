/*
 * Opens the cover after the base class has started, and releases the game's singleton before the
 * base teardown; repeated destroy calls do nothing.
 */
#include "games/oraku/Zav_oraku.h"

#include "games/oraku/GameSingleton.h"
#include "games/oraku/scenes/SceneCover.h"
#include "gamebase/GameController.h"

namespace oraku {

void Zav_oraku::startGame() {
    GameMain::startGame();
    gamebase::GameController::I()->showScene<SceneCover>();
}

void Zav_oraku::destroy() {
    if (destroyed()) return;
    GameSingleton::destory();
    GameMain::destroy();
}

}  // namespace oraku
