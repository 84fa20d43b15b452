#pragma once
#include <memory>

#include "gamebase/utils/LaunchSingleton.h"
#include "gamebase/vo/RoundState.h"

namespace skyvek {

class Enermy;
class Boss;
class Bullet;
class Tool;

// The plane shooter's per-launch state: the score, the play flags, the amounts of the pick-ups,
// the hub's event types and the pools of the moving pieces.
class GameSingleton : public gamebase::LaunchSingleton<GameSingleton>, public gamebase::RoundState {
public:
    static constexpr const char* NAME = "skyvek_";
    static constexpr const char* SHOOT = "skyvek_发弹";
    static constexpr const char* BULLET_HIT_PLANE = "skyvek_子弹打中飞机";
    static constexpr const char* BOSS_SKILL_HIT_TIBO = "skyvek_boss大绝打中Tibo";
    static constexpr const char* HIT_BODY = "skyvek_碰到敌机机身";
    static constexpr const char* GET_TOOL = "skyvek_获得道具";
    static constexpr const char* CREATE_ENERMY = "skyvek_生产敌机";

    int totalTime = 120;
    int addTimeCount = 10;
    int addHPCount = 20;

    // Taken from the pools of this launch (made when the pool is empty); each goes back to its
    // own pool when disposed. Ids outside the known ranges are clamped to them.
    std::shared_ptr<Enermy> getEnermy(int id);
    std::shared_ptr<Boss> getBoss();
    std::shared_ptr<Bullet> getBullet(int id);
    std::shared_ptr<Tool> getTool(int id);

    // True while the pause flag of the running launch is set (false when there is none).
    static bool paused() {
        auto g = peek();
        return g && g->pause;
    }
};

}  // namespace skyvek
