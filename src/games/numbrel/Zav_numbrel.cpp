#include "games/numbrel/Zav_numbrel.h"

#include "games/numbrel/GameSingleton.h"
#include "games/numbrel/scenes/SceneCover.h"
#include "gamebase/GameController.h"

namespace numbrel {

// The runtime's sound player finds every asset by name ("numbrel.s_bg"): nothing to register.
void Zav_numbrel::importSound() {}

void Zav_numbrel::startGame() {
    GameMain::startGame();
    gamebase::GameController::I()->showScene<SceneCover>();
}

void Zav_numbrel::destroy() {
    if (destroyed()) return;
    GameSingleton::destory();
    GameMain::destroy();
}

}  // namespace numbrel
