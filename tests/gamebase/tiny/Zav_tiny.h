#pragma once
#include "gamebase/display/GameMain.h"

namespace tiny {

class Zav_tiny : public gamebase::GameMain {
public:
    Zav_tiny() : GameMain("tiny.s_game_name") {}
    void destroy() override;
    static inline bool canClickAtStart = true;  // the gate as startGame found it

protected:
    void startGame() override;
};

}  // namespace tiny
