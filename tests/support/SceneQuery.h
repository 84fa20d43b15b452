#pragma once
// What the framework's scene manager shows, for tests of any game.
#include <memory>
#include <string>

#include "gamebase/manager/SceneManager.h"

namespace kvsupport {

// The shown scene as `Scene`, null when there is none or another one is shown.
template <class Scene>
std::shared_ptr<Scene> sceneAs() {
    auto sm = gamebase::SceneManager::peek();
    return std::dynamic_pointer_cast<Scene>(sm ? sm->scene() : nullptr);
}

// The class name of the shown scene ("SceneCover"), "" when none.
inline std::string sceneName() {
    auto sm = gamebase::SceneManager::peek();
    auto s = sm ? sm->scene() : nullptr;
    return s ? s->name() : "";
}

}  // namespace kvsupport
