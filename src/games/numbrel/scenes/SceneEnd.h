#pragma once
#include <memory>

#include "gamebase/display/ui/UIButton.h"
#include "gamebase/display/ui/UISceneBase.h"
#include "gamebase/display/ui/UIScore.h"

namespace numbrel {

// The result: the final score, the share button through the host, and the way back to the cover.
class SceneEnd : public gamebase::UISceneBase {
public:
    static constexpr float SCORE_SCALE = 2;
    SceneEnd() : UISceneBase("numbrel.scene_end") {}
    void destory() override;
    const std::unique_ptr<gamebase::UIScore>& score() const { return score_; }

protected:
    void created() override;

private:
    std::unique_ptr<gamebase::UIScore> score_;
    std::shared_ptr<gamebase::UIButton> cover_btn;
};

}  // namespace numbrel
