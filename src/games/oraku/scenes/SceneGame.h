#pragma once
#include <memory>
#include <vector>

#include "games/oraku/parts/Poker.h"
#include "games/oraku/parts/TimeEffect.h"
#include "gamebase/display/ui/Clock.h"
#include "gamebase/display/ui/SceneGameBase.h"
#include "runtime/Geometry.h"

namespace oraku {

// The table: eight levels of face-down pairs against one elapsed-time clock. A cleared level
// gives time back and deals the next; clearing the last one wins, running out of time loses.
class SceneGame : public gamebase::SceneGameBase {
public:
    static constexpr const char* S_BG = "oraku.s_bg";
    static constexpr const char* S_FAN = "oraku.s_fan";
    static constexpr const char* S_MATCH = "oraku.s_match";
    static constexpr const char* S_NO_MATCH = "oraku.s_noMatch";
    static constexpr const char* S_LEVEL = "oraku.s_level";
    static constexpr int TOTAL_LEVEL = 8;
    static constexpr int MAX_CARDS = 20;
    static constexpr double NEXT_LEVEL_DELAY_MS = 2000;
    static constexpr double WIN_DELAY_MS = 3000;
    static constexpr double TIME_OVER_DELAY_MS = 2000;
    static constexpr float SCORE_RISE = 100;
    static constexpr int STAR_MOTION = 1;

    SceneGame();
    void destory() override;

    // The layouts drawn on the frames of point_mc, one list of whole-number points per frame.
    static std::vector<std::vector<rt::Point>> readLayouts(const rt::ClipPtr& points, int frames);

protected:
    void created() override;
    void addListeners() override;
    void removeListeners() override;

private:
    friend class SceneGameProbe;  // what the tests read
    void deal(bool start);
    void startLevel();
    void select(const std::shared_ptr<Poker>& p);
    void check(const std::shared_ptr<Poker>& p);
    void levelCleared();
    void addScore(int v, rt::Point at);
    void clearPokers();

    int level_ = 1;
    std::vector<std::vector<rt::Point>> layouts_;
    std::vector<std::shared_ptr<Poker>> pokers_;
    std::shared_ptr<Poker> first_;
    std::shared_ptr<rt::Container> containerPoker_;
    std::unique_ptr<gamebase::UIScore> levelScore_;
    std::shared_ptr<gamebase::Clock> clock_;
    std::shared_ptr<TimeEffect> timeEffect_;
};

}  // namespace oraku
