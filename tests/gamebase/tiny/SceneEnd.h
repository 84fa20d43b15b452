/*
 * Declares the end scene, which gets its score display and cover button in created() and ends both
 * in destory().
 */
#pragma once
#include <memory>

#include "gamebase/display/ui/UIButton.h"
#include "gamebase/display/ui/UISceneBase.h"
#include "gamebase/display/ui/UIScore.h"

namespace tiny {

class SceneEnd : public gamebase::UISceneBase {
public:
    SceneEnd() : UISceneBase("tiny.scene_end") {}
    void destory() override;
    std::unique_ptr<gamebase::UIScore> score;

protected:
    void created() override;
    std::shared_ptr<gamebase::UIButton> cover_btn;
};

}  // namespace tiny
