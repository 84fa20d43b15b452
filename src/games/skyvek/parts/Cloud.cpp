/*
 * Drifts clouds across the background and recycles them. init places and lists a cloud, update
 * moves it left, and dispose returns it to the pool once it is out of view.
 */
#include "games/skyvek/parts/Cloud.h"

#include <algorithm>

#include "games/skyvek/GameSingleton.h"
#include "gamebase/utils/GameObjectPool.h"
#include "gamebase/utils/MyMaths.h"

namespace skyvek {

using gamebase::MyMaths;

std::vector<std::shared_ptr<Cloud>>& Cloud::list() {
    static auto* l = new std::vector<std::shared_ptr<Cloud>>();
    return *l;
}

void Cloud::resetList() {
    list().clear();
    list().reserve(8);
}

void Cloud::created() { content_->mouseEnabled = content_->mouseChildren = false; }

// Position must be set on every use: a recycled cloud still stands past the left edge and would be
// disposed on its first step.
void Cloud::init() {
    pooled_ = false;
    setScale(static_cast<float>(MyMaths::getRandom(SCALE_MIN, SCALE_MAX)));
    setX(START_X);
    setY(static_cast<float>(MyMaths::getRandom(Y_MIN, Y_MAX, true)));
    list().push_back(std::static_pointer_cast<Cloud>(shared_from_this()));
    setUseUpdate(true);
}

void Cloud::update() {
    if (GameSingleton::paused()) return;
    setX(x() - SPEED);
    // From 1124 at 5 per step, a cloud reaches -96 after 244 steps and goes at -101 on the 245th.
    if (x() < OUT_X) dispose();
}

void Cloud::leaveList() {
    auto& l = list();
    auto it = std::find_if(l.begin(), l.end(), [this](const std::shared_ptr<Cloud>& c) { return c.get() == this; });
    if (it != l.end()) l.erase(it);
}

void Cloud::dispose() {
    if (pooled_ || destored_) return;
    pooled_ = true;
    auto keep = std::static_pointer_cast<Cloud>(shared_from_this());
    leaveList();
    setUseUpdate(false);
    content_->removeFromParent();
    gamebase::GameObjectPool::disposeObject(keep);
}

void Cloud::destory() {
    if (destored_) return;
    leaveList();
    UIGameBase::destory();
}

}  // namespace skyvek
