#pragma once
// The tests' view of the puzzle table: the puzzle number, bottles, pots, deal markers, saved
// steps, the bottle in the finger, the clock and the score.
#include "games/numbrel/scenes/SceneGame.h"
#include "support/ScenePeer.h"

namespace numbrel {

class SceneGameProbe : public kvsupport::ScenePeer<SceneGame, SceneGameProbe> {
public:
    using ScenePeer::ScenePeer;
    int step() const { return scene_->step_; }
    const std::vector<std::shared_ptr<Bottle>>& bottleList() const { return scene_->bottleList_; }
    const std::vector<std::shared_ptr<Pot>>& potList() const { return scene_->potList_; }
    const std::vector<rt::Point>& pointList() const { return scene_->pointList_; }
    const std::vector<std::vector<StepVO>>& stepVOList() const { return scene_->stepVOList_; }
    const std::shared_ptr<Bottle>& dragBottle() const { return scene_->dragBottle_; }
    const std::shared_ptr<gamebase::Clock>& clock() const { return scene_->clock_; }
    gamebase::UIScore* score() const { return scene_->scoreDisplay(); }
    // A combination or a flight is on its way (taps are closed meanwhile).
    bool busy() const { return static_cast<bool>(scene_->delay); }
};

}  // namespace numbrel
