#pragma once
#include "gamebase/display/GameMain.h"

namespace clawbee {

// The fishing claw game's root, launched by the host through the contract.
class Zav_clawbee : public gamebase::GameMain {
public:
    static constexpr const char* S_GAME_NAME = "clawbee.s_game_name";
    Zav_clawbee() : GameMain(S_GAME_NAME) {}
    void destroy() override;

protected:
    void importSound() override;
    void startGame() override;
};

}  // namespace clawbee
