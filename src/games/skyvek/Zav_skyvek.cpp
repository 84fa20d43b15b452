#include "games/skyvek/Zav_skyvek.h"

#include "games/skyvek/GameSingleton.h"
#include "games/skyvek/parts/Bullet.h"
#include "games/skyvek/parts/Cloud.h"
#include "games/skyvek/parts/Plane.h"
#include "games/skyvek/parts/Tool.h"
#include "games/skyvek/scenes/SceneCover.h"
#include "gamebase/GameController.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Sound.h"

namespace skyvek {

// The runtime plays sounds by asset name; a missing one plays nothing, so it is only reported.
void Zav_skyvek::importSound() {
    if (!rt::Runtime::exists()) return;
    for (const char* n : {"skyvek.s_game_name", "skyvek.s_bg", "skyvek.s_hurt0", "skyvek.s_hurt1", "skyvek.s_explode",
                          "skyvek.s_effect"})
        if (!rt::Runtime::current().sound().hasAsset(n)) rt::Log::print(std::string("skyvek: no sound asset ") + n);
}

void Zav_skyvek::startGame() {
    GameMain::startGame();
    gamebase::GameController::I()->showScene<SceneCover>();
}

void Zav_skyvek::destroy() {
    if (destroyed()) return;
    GameSingleton::destory();
    GameMain::destroy();
    // Whatever a scene left in the shared lists goes with the launch.
    Plane::list().clear();
    Bullet::list().clear();
    Tool::list().clear();
    Cloud::list().clear();
}

}  // namespace skyvek
