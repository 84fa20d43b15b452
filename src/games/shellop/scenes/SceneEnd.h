#pragma once
#include <memory>

#include "gamebase/display/ui/UIButton.h"
#include "gamebase/display/ui/UISceneBase.h"
#include "gamebase/display/ui/UIScore.h"

namespace shellop {

// The result: the score, the host's share button, and the way back to the cover.
class SceneEnd : public gamebase::UISceneBase {
public:
    static constexpr float SCORE_SCALE = 2.5f;
    SceneEnd() : UISceneBase("shellop.scene_end") {}
    void destory() override;
    const std::unique_ptr<gamebase::UIScore>& score() const { return score_; }

protected:
    void created() override;

private:
    std::unique_ptr<gamebase::UIScore> score_;
    std::shared_ptr<gamebase::UIButton> cover_btn;
};

}  // namespace shellop
