#pragma once
#include "gamebase/display/GameMain.h"

namespace bopkin {

// The word whack-a-mole game's root, launched by the host through the contract.
class Zav_bopkin : public gamebase::GameMain {
public:
    static constexpr const char* S_GAME_NAME = "bopkin.s_game_name";
    Zav_bopkin() : GameMain(S_GAME_NAME) {}
    void destroy() override;

protected:
    void startGame() override;
};

}  // namespace bopkin
