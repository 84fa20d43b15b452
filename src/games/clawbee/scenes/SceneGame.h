#pragma once
#include <memory>
#include <vector>

#include "games/clawbee/parts/Fish.h"
#include "games/clawbee/parts/Tibo.h"
#include "gamebase/data/Bounds.h"
#include "gamebase/display/ui/Clock2.h"
#include "gamebase/display/ui/SceneGameBase.h"

namespace clawbee {

// The water: four rows of swimmers, the mascot's claw, five levels against a 60-second clock.
class SceneGame : public gamebase::SceneGameBase {
public:
    static constexpr const char* S_BG = "clawbee.s_bg";
    static constexpr const char* S_PASS_LEVEL = "clawbee.s_pass_level";
    static constexpr const char* S_RIGHT = "clawbee.s_right";
    static constexpr const char* S_WRONG = "clawbee.s_wrong";
    static constexpr int ROWS = 4;
    static constexpr int LEVELS = 5;
    static constexpr int SCORE_DIGITS = 4;    // the score and the target are padded to this
    static constexpr int SCORE_SPACING = 22;
    static constexpr int TIMER_SPACING = 25;
    static constexpr double COUNT_SECONDS = 1;  // score and target count to their new value
    static constexpr float STAR_BELOW_TIBO = 100;
    static constexpr double LOSE_DELAY_MS = 2000;
    static constexpr int PASS_EFFECT_TYPE = 2;  // the drop-in motion
    // Starting directions, so neighbouring rows move opposite ways. They apply only when a level
    // starts; later refills take theirs from the event or from a coin toss.
    static constexpr int ROW_DIRECTIONS[ROWS] = {-1, 1, -1, 1};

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
    int targetScore() const;
    void clawHandler(bool press);
    void addFish(int row, int direction);
    void getFish(const std::shared_ptr<Fish>& f);
    void addScore(int v);
    void passLevel();
    void levelPassed();
    void showQuestion();
    void startGame();
    void disposeAll();

    int step_ = 1;
    rt::ClipPtr containerFish_;
    std::unique_ptr<gamebase::UIScore> uiLevel_, uiTargetScore_;
    std::shared_ptr<gamebase::Clock2> timer_;
    std::shared_ptr<Tibo> tibo_;
    gamebase::Bounds bounds_;
    std::vector<int> lineYList_;
    std::vector<int> scoreList_;
    std::vector<std::shared_ptr<Fish>> scratch_;  // the list copied while it is emptied
    bool passing_ = false;  // the level-passed banner is on its way
};

}  // namespace clawbee
