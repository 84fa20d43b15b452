#pragma once
// The tests' view of the water: the level, the level-passed banner, the rows, the catches, the
// mascot, the countdown and the digits.
#include "games/clawbee/scenes/SceneGame.h"
#include "support/ScenePeer.h"

namespace clawbee {

class SceneGameProbe : public kvsupport::ScenePeer<SceneGame, SceneGameProbe> {
public:
    using ScenePeer::ScenePeer;
    int step() const { return scene_->step_; }
    bool passing() const { return scene_->passing_; }
    const gamebase::Bounds& bounds() const { return scene_->bounds_; }
    const std::vector<int>& lineYList() const { return scene_->lineYList_; }
    const std::vector<int>& scoreList() const { return scene_->scoreList_; }
    const std::shared_ptr<Tibo>& tibo() const { return scene_->tibo_; }
    const std::shared_ptr<gamebase::Clock2>& timer() const { return scene_->timer_; }
    gamebase::UIScore* uiScore() const { return scene_->scoreDisplay(); }
    const std::unique_ptr<gamebase::UIScore>& uiTargetScore() const { return scene_->uiTargetScore_; }
    const std::unique_ptr<gamebase::UIScore>& uiLevel() const { return scene_->uiLevel_; }
    int targetScore() const { return scene_->targetScore(); }
};

}  // namespace clawbee
