/*
 * Passes sound calls on to ISound, offers helpers for positions and rectangles, and takes a whole
 * launch apart. The sound methods keep no state here and differ in the name prefix, the
 * repetitions and the kind they pass on. destoryGame() is the one place where the launch's
 * managers and pools are released together, so a new launch-wide object needs its line there.
 */
#include "gamebase/GameManager.h"

#include "gamebase/GameController.h"
#include "gamebase/display/ui/UIGameBase.h"
#include "gamebase/event/GameEventDispatcher.h"
#include "gamebase/manager/BoxManager.h"
#include "gamebase/manager/EffectManager.h"
#include "gamebase/manager/GameBoxManager.h"
#include "gamebase/manager/LoadingManager.h"
#include "gamebase/manager/SceneManager.h"
#include "gamebase/utils/GameObjectPool.h"
#include "gamebase/utils/GameObjectPoor2.h"
#include "gamebase/utils/ISound.h"
#include "gamebase/utils/MyMaths.h"
#include "gamebase/utils/Process.h"
#include "gamebase/vo/AppVO.h"

namespace gamebase {

// Defined here so that the template in the header can use the stage height without including
// AppVO. With a height of 768, an item exactly 768 away is not picked.
double GameManager::nearLimit() { return AppVO::STAGE_HEIGHT; }

// Sounds and the event hub go first, then the managers. The pools are cleared after the managers,
// so anything handed back during their teardown goes as well.
void GameManager::destoryGame() {
    ISound::destory();
    GameEventDispatcher::destory();
    EffectManager::destory();
    GameBoxManager::destory();
    BoxManager::destory();
    LoadingManager::destory();
    SceneManager::destory();
    GameObjectPool::clear();
    GameObjectPoor2::clear();
    GameController::destory();
    Process::destory();
    // Must stay last: it gives up the instance this very method runs on, so no member may be used
    // after it.
    GameManager::destory();
}

void GameManager::startBGSound(const std::string& name) { ISound::startSound(name, 999, {}, ISound::Kind::Music); }

// Box sounds share a name prefix: "click2" plays "sound_b_click2".
void GameManager::startBoxSound(const std::string& name, int times, std::function<void()> callBack) {
    ISound::startSound("sound_b_" + name, times, std::move(callBack));
}

void GameManager::startSound(const std::string& name, int times, std::function<void()> callBack) {
    ISound::startSound(name, times, std::move(callBack));
}

void GameManager::stopSound(const std::string& name) { ISound::stopSound(name); }

void GameManager::stopAndStartSound(const std::string& name, int times, std::function<void()> callBack) {
    // Stops all sounds, not just the one called `name`; no exceptions are passed.
    ISound::stopAllSounds();
    ISound::startSound(name, times, std::move(callBack));
}

void GameManager::setAllVolume(float volume) { ISound::setAllVolume(volume); }

void GameManager::stopAllSounds(const std::vector<std::string>& except) { ISound::stopAllSounds(except); }

// All points are collected before any element moves, so none is read after being overwritten. A
// null entry adds a point too, which keeps the indices of both lists in step.
void GameManager::randomPosition(const std::vector<std::shared_ptr<UIGameBase>>& list) {
    std::vector<rt::Point> pos;
    for (auto& e : list) pos.push_back(e ? e->position() : rt::Point{});
    auto shuffled = MyMaths::randomAry(pos);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]) list[i]->setPosition(shuffled[i]);
}

// The same dealing for plain display objects, whose x and y are fields.
void GameManager::randomPosition(const std::vector<rt::DisplayObjectPtr>& list) {
    std::vector<rt::Point> pos;
    for (auto& e : list) pos.push_back(e ? rt::Point{e->x, e->y} : rt::Point{});
    auto shuffled = MyMaths::randomAry(pos);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]) {
            list[i]->x = shuffled[i].x;
            list[i]->y = shuffled[i].y;
        }
}

Bounds GameManager::getBoundsByClip(const rt::DisplayObjectPtr& clip, bool remove) {
    if (!clip) return {};
    // Measured before the clip leaves the tree. A clip at x 100 with width 50 gives the sides 100
    // and 150, taking its origin as the top left corner. A null clip gives an empty rectangle at
    // 0, 0.
    Bounds b(clip->x, clip->x + clip->width(), clip->y, clip->y + clip->height());
    if (remove) clip->removeFromParent();
    return b;
}

}  // namespace gamebase
