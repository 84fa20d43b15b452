#pragma once
// The tests' view of the card table: the level, its layouts and cards, the open card, the clock,
// the time-back effect and the digits.
#include "games/oraku/scenes/SceneGame.h"
#include "support/ScenePeer.h"

namespace oraku {

class SceneGameProbe : public kvsupport::ScenePeer<SceneGame, SceneGameProbe> {
public:
    using ScenePeer::ScenePeer;
    int level() const { return scene_->level_; }
    const std::vector<std::vector<rt::Point>>& layouts() const { return scene_->layouts_; }
    const std::vector<std::shared_ptr<Poker>>& pokers() const { return scene_->pokers_; }
    std::shared_ptr<Poker> firstPoker() const { return scene_->first_; }
    const std::shared_ptr<gamebase::Clock>& clock() const { return scene_->clock_; }
    const std::shared_ptr<TimeEffect>& timeEffect() const { return scene_->timeEffect_; }
    const std::unique_ptr<gamebase::UIScore>& levelScore() const { return scene_->levelScore_; }
    gamebase::UIScore* score() const { return scene_->scoreDisplay(); }
};

}  // namespace oraku
