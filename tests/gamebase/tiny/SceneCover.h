/*
 * Declares the cover scene, whose start button is made in created() and torn down before the base
 * scene.
 */
#pragma once
#include "gamebase/GameController.h"
#include "gamebase/GameManager.h"
#include "gamebase/display/ui/UIButton.h"
#include "gamebase/display/ui/UISceneBase.h"

namespace tiny {

class SceneGame;

class SceneCover : public gamebase::UISceneBase {
public:
    SceneCover() : UISceneBase("tiny.scene_cover") {}
    void destory() override {
        if (destored_) return;
        // Null until created() has run.
        if (start_btn) start_btn->destory();
        UISceneBase::destory();
    }

protected:
    void created() override;
    std::shared_ptr<gamebase::UIButton> start_btn;
};

}  // namespace tiny
