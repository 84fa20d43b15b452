#pragma once
#include <memory>

#include "games/shellop/parts/Tirtle.h"
#include "gamebase/data/Bounds.h"
#include "gamebase/display/ui/Clock.h"
#include "gamebase/display/ui/SceneGameBase.h"
#include "runtime/Container.h"
#include "runtime/Event.h"

namespace shellop {

class Fish;
class Bubble;

// The water: pairs of fish swim across, the turtle shoots bubbles where the player taps; trap
// one fish, then hit its twin to send both away. Five levels, each against its own clock.
class SceneGame : public gamebase::SceneGameBase {
public:
    static constexpr const char* S_BG = "shellop.s_bg";
    static constexpr const char* S_PASS_LEVEL = "shellop.s_pass_level";
    static constexpr const char* S_HIT = "shellop.s_hit";
    static constexpr const char* S_MATCH = "shellop.s_match";
    static constexpr int LAST_LEVEL = 5;
    static constexpr double NEXT_LEVEL_DELAY_MS = 3000;
    static constexpr double WIN_END_DELAY_MS = 3000;
    static constexpr double TIME_OVER_END_DELAY_MS = 2000;
    static constexpr float SHOOT_LOWEST_Y = 680;  // presses below this line (game coordinates) shoot nothing
    static constexpr double BUBBLE_START = 80;    // from the turtle's centre along the shot
    static constexpr double TURTLE_FACING = 90;   // degrees: the art faces up at rotation 0
    static constexpr int SCORE_SPACING = 25;

    SceneGame();
    void destory() override;

protected:
    void created() override;
    void addListeners() override;
    void removeListeners() override;
    void pauseMovers() override;
    void resumeMovers() override;

private:
    friend class SceneGameProbe;  // what the tests read
    void onPress(rt::Event& e);
    void showQuestion();
    void startGame();
    void nextLevel();
    void hit(const std::shared_ptr<Fish>& fish, const std::shared_ptr<Bubble>& bubble);
    void levelCleared();
    void addScore(int v);
    void clearAll();

    int step_ = 1;
    gamebase::Bounds bounds_;
    std::shared_ptr<rt::Container> containerFish_;
    std::unique_ptr<gamebase::UIScore> uiLevel_;
    std::shared_ptr<gamebase::Clock> timer_;
    std::shared_ptr<Tirtle> tirtle_;
    rt::ListenerId pressId_ = 0;
};

}  // namespace shellop
