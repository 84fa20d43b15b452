/*
 * Carries a pick-up from its drop to the pool. init() enters it in list() and sets it moving,
 * update() shifts it left until it touches the player or passes OUT_X, and dispose() hands it to
 * the pool under its id, ready for another init().
 */
#include "games/skyvek/parts/Tool.h"

#include <algorithm>
#include <string>

#include "games/skyvek/GameSingleton.h"
#include "games/skyvek/parts/Tibo.h"
#include "gamebase/utils/GameObjectPoor2.h"

namespace skyvek {

std::vector<std::shared_ptr<Tool>>& Tool::list() {
    static auto* l = new std::vector<std::shared_ptr<Tool>>();
    return *l;
}

void Tool::resetList() {
    list().clear();
    list().reserve(8);
}

// An id out of range becomes the nearest valid one, 0 as 1 and 5 as 2; skin and id are clamped
// alike so that they agree.
Tool::Tool(int i) : UIGameBase("skyvek.tool" + std::to_string(std::clamp(i, 1, 2))), id(std::clamp(i, 1, 2)) {}

void Tool::created() {
    content_->mouseEnabled = content_->mouseChildren = false;
    hot = content_->getChildByName("hot");
    if (!hot) hot = content_;
    content_->gotoAndStop(1);
}

void Tool::init() {
    pooled_ = false;
    pause_ = false;
    content_->gotoAndPlay(1);
    list().push_back(std::static_pointer_cast<Tool>(shared_from_this()));
    setUseUpdate(true);
}

void Tool::setPause(bool p) {
    pause_ = p;
    if (p) content_->stop();
    else content_->play();
}

void Tool::update() {
    if (pause_ || GameSingleton::paused()) return;
    setX(x() - SPEED);
    auto tibo = Tibo::I();
    if (tibo && tibo->overlaps(*hot)) {
        dispatch(GameSingleton::GET_TOOL, std::static_pointer_cast<Tool>(shared_from_this()));
        // The scene may dispose of the tool while handling the event, so nothing more is done with
        // it here.
        return;
    }
    if (x() < OUT_X) dispose();
}

void Tool::leaveList() {
    auto& l = list();
    auto it = std::find_if(l.begin(), l.end(), [this](const std::shared_ptr<Tool>& t) { return t.get() == this; });
    if (it != l.end()) l.erase(it);
}

void Tool::dispose() {
    if (pooled_ || destored_) return;
    pooled_ = true;
    // Leaving the list could drop the last reference, so this one keeps the object alive until the
    // pool has it.
    auto keep = std::static_pointer_cast<Tool>(shared_from_this());
    leaveList();
    content_->stop();
    setUseUpdate(false);
    content_->removeFromParent();
    gamebase::GameObjectPoor2::disposeObject(keep, id);
}

void Tool::destory() {
    if (destored_) return;
    leaveList();
    UIGameBase::destory();
}

}  // namespace skyvek
