/*
 * Declares the play scene, whose round begins after a countdown, ends when the clock runs out and
 * can be paused in between.
 */
#pragma once
#include <memory>

#include "gamebase/display/ui/Clock.h"
#include "gamebase/display/ui/UIButton.h"
#include "gamebase/display/ui/UISceneBase.h"
#include "gamebase/display/ui/UIScore.h"

namespace tiny {

// Tap the button as often as you can before the dial fills.
class SceneGame : public gamebase::UISceneBase {
public:
    SceneGame() : UISceneBase("tiny.scene_game") {}
    void destory() override;
    std::shared_ptr<gamebase::Clock> clock;
    std::unique_ptr<gamebase::UIScore> score;
    bool playing() const { return playing_; }

protected:
    void created() override;
    void addListeners() override;
    void removeListeners() override;
    void pauseGame() override;
    void resumeGame() override;

private:
    void begin();
    void over();
    std::shared_ptr<gamebase::UIButton> hit_btn;
    // Two flags, because a pause can fall inside the countdown, when there is no running clock to
    // stop.
    bool playing_ = false, paused_ = false;
};

}  // namespace tiny
