#pragma once
#include <memory>

#include "games/skyvek/parts/EnermyCreator.h"
#include "games/skyvek/parts/Tibo.h"
#include "gamebase/data/Bounds.h"
#include "gamebase/display/ui/Clock.h"
#include "gamebase/display/ui/SceneGameBase.h"
#include "gamebase/utils/Heartbeat.h"

namespace skyvek {

// Forward declarations are enough because both types appear here only inside shared_ptr
// parameters; code that uses their members needs the full headers.
class Plane;
class Tool;

// The battle: the player's plane against waves of enemies and the boss for 120 s. The pieces
// report hits and contacts on the hub; this scene applies the rules (health, score, pick-ups,
// the end).
class SceneGame : public gamebase::SceneGameBase {
public:
    static constexpr const char* S_BG = "skyvek.s_bg";
    static constexpr const char* S_HURT0 = "skyvek.s_hurt0";
    static constexpr const char* S_HURT1 = "skyvek.s_hurt1";
    static constexpr const char* S_EXPLODE = "skyvek.s_explode";
    static constexpr const char* S_EFFECT = "skyvek.s_effect";
    static constexpr int BODY_DAMAGE_CRAFT = 10;
    static constexpr int BODY_DAMAGE_TIBO = 50;
    static constexpr int CLOUD_MIN_S = 3, CLOUD_MAX_S = 7;
    static constexpr double WIN_DELAY_MS = 1000;
    static constexpr double LOSE_DELAY_MS = 3000;
    static constexpr int SCORE_SPACING = 23;
    static constexpr float SCORE_SCALE = 1.2f;
    static constexpr float FLY_UP = 100;
    // Where a flying score may start: its digits stay on the 1024 x 768 design.
    static constexpr float FLY_MIN_X = 90, FLY_MAX_X = 930, FLY_MIN_Y = 150;

    SceneGame();
    void destory() override;

protected:
    void created() override;
    void addListeners() override;
    void removeListeners() override;
    void pauseMovers() override { applyPause(true); }
    void resumeMovers() override { applyPause(false); }
    void roundEnded() override;

private:
    friend class SceneGameProbe;  // what the tests read
    // The rules, also reached through the hub events.
    void hurtTibo(int p);
    void hurtEnermy(const std::shared_ptr<Plane>& plane, int p);
    void addScore(int v, rt::Point at);
    void addHP(int v, rt::Point at);
    void addTime(int v, rt::Point at);
    void start();
    void addCloud();
    void shoot(const std::shared_ptr<Plane>& shooter);
    void getTool(const std::shared_ptr<Tool>& tool);
    void applyPause(bool p);

    std::shared_ptr<rt::Container> containerBullet_, containerPlane_, containerCloud_;
    std::shared_ptr<gamebase::Clock> hp_, timer_;
    gamebase::Bounds bounds_;
    std::shared_ptr<Tibo> tibo_;
    std::unique_ptr<gamebase::Heartbeat> cloudHB_, cloudRetired_;
    std::unique_ptr<EnermyCreator> enermyCreator_;
};

}  // namespace skyvek
