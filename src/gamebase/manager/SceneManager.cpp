/*
 * Swaps the current scene when a change event arrives. The old scene is removed before the next
 * one is made, so a class that yields no instance leaves no scene at all.
 */
#include "gamebase/manager/SceneManager.h"

#include "gamebase/event/GameEvent.h"
#include "gamebase/event/GameEventDispatcher.h"
#include "gamebase/event/vo/ShowSceneVO.h"
#include "gamebase/utils/ISound.h"

namespace gamebase {

void SceneManager::attach() {
    GameEventDispatcher::I()->addListener(
        GameEvent::CHANGE_SCENE,
        [w = weak_from_this()](GameEvent& e) {
            if (auto self = w.lock()) self->change(e);
        },
        this);
}

void SceneManager::detach() {
    detached_ = true;
    if (auto h = GameEventDispatcher::peek()) h->removeListenersOf(this);
    removeScene();
    if (content) content->removeFromParent();
}

void SceneManager::removeScene() {
    if (!scene_) return;
    ISound::stopAllSounds({"sound_b_click", "sound_b_click2"});
    // scene_ is empty before destory runs, so a nested removeScene returns at once.
    auto old = std::move(scene_);
    scene_.reset();
    old->destory();
}

void SceneManager::change(GameEvent& e) {
    auto vo = std::any_cast<ShowSceneVO>(&e.data);
    if (!vo || !vo->uiClass || detached_) return;
    auto keep = shared_from_this();
    removeScene();
    auto next = vo->uiClass.make();
    // Destroying the old scene or making the next may have run detach; the new scene is then not
    // installed.
    if (!next || detached_) return;
    if (GameEvent::carries(vo->data)) next->setData(vo->data);
    scene_ = next;
    if (content) content->addChild(next->content());
}

}  // namespace gamebase
