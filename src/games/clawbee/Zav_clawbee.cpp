#include "games/clawbee/Zav_clawbee.h"

#include "games/clawbee/GameSingleton.h"
#include "games/clawbee/parts/Fish.h"
#include "games/clawbee/scenes/SceneCover.h"
#include "games/clawbee/scenes/SceneGame.h"
#include "gamebase/GameController.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Sound.h"

namespace clawbee {

void Zav_clawbee::importSound() {
    // Sounds are found by name in the installed sound folder; a missing one plays nothing, so
    // say once which are missing.
    if (!rt::Runtime::exists()) return;
    for (const char* n : {S_GAME_NAME, SceneGame::S_BG, SceneGame::S_PASS_LEVEL, SceneGame::S_RIGHT,
                          SceneGame::S_WRONG})
        if (!rt::Runtime::current().sound().hasAsset(n)) rt::Log::print(std::string("clawbee: no sound ") + n);
}

void Zav_clawbee::startGame() {
    GameMain::startGame();
    gamebase::GameController::I()->showScene<SceneCover>();
}

void Zav_clawbee::destroy() {
    if (destroyed()) return;
    GameSingleton::destory();
    GameMain::destroy();
    Fish::list().clear();  // the scene emptied it; nothing of this launch may stay in it
}

}  // namespace clawbee
