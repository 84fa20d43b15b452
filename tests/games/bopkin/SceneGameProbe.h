#pragma once
// The tests' view of the mole field: its clock, idiom board, moles, spare characters and score.
#include "games/bopkin/scenes/SceneGame.h"
#include "support/ScenePeer.h"

namespace bopkin {

class SceneGameProbe : public kvsupport::ScenePeer<SceneGame, SceneGameProbe> {
public:
    using ScenePeer::ScenePeer;
    const std::shared_ptr<gamebase::Clock>& clock() const { return scene_->clock_; }
    const std::shared_ptr<WordBox>& wordBox() const { return scene_->wordBox_; }
    const std::vector<std::shared_ptr<Susliks>>& susliks() const { return scene_->susliks_; }
    const std::vector<std::string>& spareWords() const { return scene_->spareWords_; }
    gamebase::UIScore* score() const { return scene_->scoreDisplay(); }
};

}  // namespace bopkin
