#pragma once
#include "gamebase/display/GameMain.h"

namespace oraku {

// The tarot card matching game's root, launched by the host through the contract.
class Zav_oraku : public gamebase::GameMain {
public:
    static constexpr const char* S_GAME_NAME = "oraku.s_game_name";
    Zav_oraku() : GameMain(S_GAME_NAME) {}
    void destroy() override;

protected:
    void startGame() override;
};

}  // namespace oraku
