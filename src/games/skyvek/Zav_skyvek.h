#pragma once
#include "gamebase/display/GameMain.h"

namespace skyvek {

// The plane shooter's root, launched by the host for game id 2 through the contract.
class Zav_skyvek : public gamebase::GameMain {
public:
    static constexpr const char* S_GAME_NAME = "skyvek.s_game_name";
    Zav_skyvek() : GameMain(S_GAME_NAME) {}
    void destroy() override;

protected:
    void importSound() override;
    void startGame() override;
};

}  // namespace skyvek
