#pragma once
#include <memory>
#include <vector>

#include "games/numbrel/parts/Bottle.h"
#include "games/numbrel/parts/Pot.h"
#include "games/numbrel/vo/StepVO.h"
#include "gamebase/display/ui/Clock.h"
#include "gamebase/display/ui/UIButton.h"
#include "gamebase/display/ui/SceneGameBase.h"

namespace numbrel {

// The table: four dealt bottles, four operation pots, undo and restart, one clock for all ten
// puzzles. Two bottles in one pot combine into a new bottle; one bottle of 24 solves the puzzle.
//
// A combination makes the new bottle, gives it its home and saves the table at once; only its
// flight home waits, and taps stay closed until it has landed, so an undo or a drag never meets
// a bottle whose home is not yet set.
class SceneGame : public gamebase::SceneGameBase {
public:
    static constexpr const char* S_BG = "numbrel.s_bg";
    static constexpr const char* S_CLICK = "numbrel.s_click";
    static constexpr const char* S_COMBINE = "numbrel.s_combine";
    static constexpr const char* S_CLEAR_LEVEL = "numbrel.s_clearLevel";
    static constexpr int PUZZLE_COUNT = 10;
    static constexpr int TARGET = 24;
    static constexpr int NEW_BOTTLE_ID = 5;
    static constexpr double COMBINE_DELAY_MS = 500;   // both slots filled -> the combination
    static constexpr double FLY_DELAY_MS = 500;       // the new bottle rests in the pot, then flies home
    static constexpr double NEXT_DELAY_MS = 2000;     // solved -> the next deal
    static constexpr double WIN_END_DELAY_MS = 3000;  // tenth puzzle solved -> the end scene
    static constexpr double LOSE_END_DELAY_MS = 2000; // time over -> the end scene
    static constexpr int SCORE_SPACING = 22;
    static constexpr float SCORE_SCALE = 1.2f;
    static constexpr double SCORE_COUNT_SECONDS = 1;

    SceneGame();
    void destory() override;

protected:
    void created() override;
    void addListeners() override;
    void removeListeners() override;
    void pauseMovers() override;
    void roundEnded() override;

private:
    friend class SceneGameProbe;  // what the tests read
    void start();
    void showQuestion(bool play);
    void halt();  // taps closed, the pending step dropped, a drag let go
    void onStartDrag(const std::shared_ptr<Bottle>& b);
    void onStopDrag(const std::shared_ptr<Bottle>& b);
    void dropBottle(const std::shared_ptr<Bottle>& b);
    void combine(const std::shared_ptr<Pot>& pot);
    void flyHome(const std::shared_ptr<Bottle>& b);
    void solved();
    void undo(bool toDeal);
    void saveStep();
    void addBottle(int id, const Fraction& v, rt::Point home);
    void clearTable();
    void addScore(int v);

    int step_ = 1;
    std::shared_ptr<rt::Container> containerBottle;
    std::shared_ptr<gamebase::UIButton> prev_btn, reset_btn;
    std::vector<std::shared_ptr<Bottle>> bottleList_;
    std::vector<std::shared_ptr<Pot>> potList_;
    std::vector<rt::Point> pointList_;
    std::vector<std::vector<StepVO>> stepVOList_;
    std::shared_ptr<Bottle> dragBottle_;
    std::shared_ptr<gamebase::Clock> clock_;
};

}  // namespace numbrel
