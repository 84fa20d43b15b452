#pragma once
// The tests' view of the crossing: lanes, the car layer, the wave generator, the digits and the
// end's schedule, and the collision check and the end, for tests that set up a moment directly.
#include "games/zoomra/scenes/SceneGame.h"
#include "support/ScenePeer.h"

namespace zoomra {

class SceneGameProbe : public kvsupport::ScenePeer<SceneGame, SceneGameProbe> {
public:
    using ScenePeer::ScenePeer;
    const std::vector<Line>& lineList() const { return scene_->lineList_; }
    const std::shared_ptr<rt::Container>& containerCar() const { return scene_->containerCar_; }
    CarCreator* cc() const { return scene_->cc_.get(); }
    gamebase::UIScore* uiScore() const { return scene_->scoreDisplay(); }
    bool started() const { return static_cast<bool>(scene_->checkCrashHB_); }  // the countdown is over
    bool endScheduled() const { return static_cast<bool>(scene_->delay); }

    void stopGameProcess() const { scene_->stopGameProcess(); }
    void checkCrash() const { scene_->checkCrash(); }
};

}  // namespace zoomra
