#include "games/shellop/Zav_shellop.h"

#include "games/shellop/GameSingleton.h"
#include "games/shellop/parts/Bubble.h"
#include "games/shellop/parts/Fish.h"
#include "games/shellop/scenes/SceneCover.h"
#include "gamebase/GameController.h"

namespace shellop {

void Zav_shellop::startGame() {
    GameMain::startGame();
    gamebase::GameController::I()->showScene<SceneCover>();
}

void Zav_shellop::destroy() {
    if (destroyed()) return;
    GameSingleton::destory();
    GameMain::destroy();
    // The scene empties both lists when it goes; a launch torn down another way must not leave
    // this launch's pieces to the next one.
    Fish::list().clear();
    Bubble::list().clear();
}

}  // namespace shellop
