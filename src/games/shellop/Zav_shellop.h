#pragma once
#include "gamebase/display/GameMain.h"

namespace shellop {

// The turtle-and-fish game's root, launched by the host through the contract (game 6).
class Zav_shellop : public gamebase::GameMain {
public:
    static constexpr const char* S_GAME_NAME = "shellop.s_game_name";
    Zav_shellop() : GameMain(S_GAME_NAME) {}
    void destroy() override;

protected:
    void startGame() override;
};

}  // namespace shellop
