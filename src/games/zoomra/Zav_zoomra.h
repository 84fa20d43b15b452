#pragma once
#include "gamebase/display/GameMain.h"

namespace zoomra {

// The traffic cars game's root, launched by the host through the contract (game 4).
class Zav_zoomra : public gamebase::GameMain {
public:
    static constexpr const char* S_GAME_NAME = "zoomra.s_game_name";
    Zav_zoomra() : GameMain(S_GAME_NAME) {}
    void destroy() override;

protected:
    void importSound() override;
    void startGame() override;
};

}  // namespace zoomra
