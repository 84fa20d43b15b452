#pragma once
// What every game's probe shares: the shown game scene (or none) and the round's states. A
// game's SceneGameProbe derives from it, is its scene's friend, and reads the game's own state;
// the scene itself keeps no getters for tests.
//
//   auto g = game();           // a probe; false when another scene is shown
//   if (g && g->playing()) ... g->clock()->curTime() ...
#include <memory>
#include <string>

#include "runtime/Clip.h"
#include "support/SceneQuery.h"

namespace kvsupport {

// Scene: the game's SceneGame; Probe: the deriving probe (what `->` reaches).
template <class Scene, class Probe>
class ScenePeer {
public:
    // The scene shown now, if it is a Scene.
    ScenePeer() : scene_(sceneAs<Scene>()) {}
    explicit ScenePeer(std::shared_ptr<Scene> s) : scene_(std::move(s)) {}

    explicit operator bool() const { return scene_ != nullptr; }
    // game()->x(): the probe reads like the pointer it replaces.
    const Probe* operator->() const { return static_cast<const Probe*>(this); }

    const rt::ClipPtr& content() const { return scene_->content(); }
    rt::DisplayObjectPtr getChildByName(const std::string& n) const { return scene_->getChildByName(n); }
    bool playing() const { return scene_->playing(); }
    bool isOver() const { return scene_->isOver(); }
    bool paused() const { return scene_->paused(); }

protected:
    std::shared_ptr<Scene> scene_;
};

}  // namespace kvsupport
