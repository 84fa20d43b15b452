#pragma once
// The tests' view of the battle: clocks, the player's craft, the wave generator, the layers and
// the digits, and the rules the hub events reach, for tests that set up a moment directly.
#include "games/skyvek/scenes/SceneGame.h"
#include "support/ScenePeer.h"

namespace skyvek {

class SceneGameProbe : public kvsupport::ScenePeer<SceneGame, SceneGameProbe> {
public:
    using ScenePeer::ScenePeer;
    const std::shared_ptr<gamebase::Clock>& timer() const { return scene_->timer_; }
    const std::shared_ptr<gamebase::Clock>& hp() const { return scene_->hp_; }
    const std::shared_ptr<Tibo>& tibo() const { return scene_->tibo_; }
    EnermyCreator* enermyCreator() const { return scene_->enermyCreator_.get(); }
    gamebase::UIScore* uiScore() const { return scene_->scoreDisplay(); }
    const gamebase::Heartbeat* cloudHB() const { return scene_->cloudHB_.get(); }
    const gamebase::Bounds& bounds() const { return scene_->bounds_; }
    rt::Container* containerBullet() const { return scene_->containerBullet_.get(); }
    rt::Container* containerPlane() const { return scene_->containerPlane_.get(); }
    rt::Container* containerCloud() const { return scene_->containerCloud_.get(); }

    void hurtTibo(int p) const { scene_->hurtTibo(p); }
    void hurtEnermy(const std::shared_ptr<Plane>& plane, int p) const { scene_->hurtEnermy(plane, p); }
    void addScore(int v, rt::Point at) const { scene_->addScore(v, at); }
    void addHP(int v, rt::Point at) const { scene_->addHP(v, at); }
    void addTime(int v, rt::Point at) const { scene_->addTime(v, at); }
};

}  // namespace skyvek
