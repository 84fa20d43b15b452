#pragma once
#include "gamebase/display/GameMain.h"

namespace numbrel {

// The twenty-four puzzle's root, launched by the host through the contract.
class Zav_numbrel : public gamebase::GameMain {
public:
    static constexpr const char* S_GAME_NAME = "numbrel.s_game_name";
    Zav_numbrel() : GameMain(S_GAME_NAME) {}
    void destroy() override;

protected:
    void importSound() override;
    void startGame() override;
};

}  // namespace numbrel
