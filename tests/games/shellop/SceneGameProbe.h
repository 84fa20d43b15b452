#pragma once
// The tests' view of the water: the level, its bounds, the clock, the turtle, the fish layer and
// the digits.
#include "games/shellop/scenes/SceneGame.h"
#include "support/ScenePeer.h"

namespace shellop {

class SceneGameProbe : public kvsupport::ScenePeer<SceneGame, SceneGameProbe> {
public:
    using ScenePeer::ScenePeer;
    int step() const { return scene_->step_; }
    const gamebase::Bounds& bounds() const { return scene_->bounds_; }
    const std::shared_ptr<gamebase::Clock>& timer() const { return scene_->timer_; }
    const std::shared_ptr<Tirtle>& tirtle() const { return scene_->tirtle_; }
    const std::shared_ptr<rt::Container>& containerFish() const { return scene_->containerFish_; }
    gamebase::UIScore* uiScore() const { return scene_->scoreDisplay(); }
    const std::unique_ptr<gamebase::UIScore>& uiLevel() const { return scene_->uiLevel_; }
};

}  // namespace shellop
