#include "games/zoomra/Zav_zoomra.h"

#include "games/zoomra/GameSingleton.h"
#include "games/zoomra/parts/Car.h"
#include "games/zoomra/scenes/SceneCover.h"
#include "games/zoomra/scenes/SceneGame.h"
#include "gamebase/GameController.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Sound.h"

namespace zoomra {

void Zav_zoomra::importSound() {
    // Sound assets are found by name in the installed sound folder; a missing one plays nothing,
    // so say once which are missing.
    if (!rt::Runtime::exists()) return;
    auto& snd = rt::Runtime::current().sound();
    for (const char* n : {S_GAME_NAME, SceneGame::S_BG, SceneGame::S_CRASH, Car::S_ACCELERATE, Car::S_ENGINES[0],
                          Car::S_ENGINES[1], Car::S_ENGINES[2]})
        if (!snd.hasAsset(n)) rt::Log::print(std::string("zoomra: no sound asset ") + n);
}

void Zav_zoomra::startGame() {
    GameMain::startGame();
    gamebase::GameController::I()->showScene<SceneCover>();
}

void Zav_zoomra::destroy() {
    if (destroyed()) return;
    GameSingleton::destory();
    GameMain::destroy();
}

}  // namespace zoomra
