/*
 * Shows the cover scene after the base class has started, and on teardown drops the game's state
 * before the base class's.
 */
#include "games/bopkin/Zav_bopkin.h"

#include "games/bopkin/GameSingleton.h"
#include "games/bopkin/scenes/SceneCover.h"
#include "gamebase/GameController.h"

namespace bopkin {

void Zav_bopkin::startGame() {
    GameMain::startGame();
    gamebase::GameController::I()->showScene<SceneCover>();
}

void Zav_bopkin::destroy() {
    if (destroyed()) return;
    GameSingleton::destory();
    GameMain::destroy();
}

}  // namespace bopkin
