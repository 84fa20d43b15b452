/*
 * Moves bullets and reports their hits. init lists a bullet and starts its updates; each update
 * moves it, then tests the craft list for id 0 or the player for the other ids. Leaving the screen
 * returns it to the pool of its id, while a hit is only dispatched and its outcome left to the
 * listeners.
 */
#include "games/skyvek/parts/Bullet.h"

#include <algorithm>
#include <string>

#include "games/skyvek/GameSingleton.h"
#include "games/skyvek/parts/Plane.h"
#include "games/skyvek/parts/Tibo.h"
#include "games/skyvek/vo/BulletHitVO.h"
#include "gamebase/utils/GameObjectPoor2.h"

namespace skyvek {

std::vector<std::shared_ptr<Bullet>>& Bullet::list() {
    // Allocated once and never freed, so the list stays valid even during static destruction at
    // exit.
    static auto* l = new std::vector<std::shared_ptr<Bullet>>();
    return *l;
}

void Bullet::resetList() {
    list().clear();
    list().reserve(64);
}

Bullet::Bullet(int i) : UIGameBase("skyvek.bullet" + std::to_string(std::clamp(i, 0, 3))), id(std::clamp(i, 0, 3)) {}

void Bullet::created() { content_->mouseEnabled = content_->mouseChildren = false; }

void Bullet::init(int p, int s) {
    pooled_ = false;
    power = p;
    speed = s;
    list().push_back(std::static_pointer_cast<Bullet>(shared_from_this()));
    setUseUpdate(true);
}

void Bullet::update() {
    if (GameSingleton::paused()) return;
    if (id == 0) {
        setX(x() + static_cast<float>(speed));
        for (auto& p : Plane::list()) {
            if (p->overlaps(*content_)) {
                dispatch(GameSingleton::BULLET_HIT_PLANE,
                         BulletHitVO{p, std::static_pointer_cast<Bullet>(shared_from_this())});
                // Returning at once limits the bullet to one hit per step and avoids walking a
                // list that a listener may have changed.
                return;
            }
        }
        if (x() > OUT_RIGHT) dispose();
    } else {
        setX(x() - static_cast<float>(speed));
        auto tibo = Tibo::I();
        if (tibo && tibo->overlaps(*content_)) {
            dispatch(GameSingleton::BULLET_HIT_PLANE,
                     BulletHitVO{tibo, std::static_pointer_cast<Bullet>(shared_from_this())});
            return;
        }
        if (x() < OUT_LEFT) dispose();
    }
}

void Bullet::leaveList() {
    auto& l = list();
    auto it = std::find_if(l.begin(), l.end(), [this](const std::shared_ptr<Bullet>& b) { return b.get() == this; });
    if (it != l.end()) l.erase(it);
}

// pooled_ starts true and is set again here, so a bullet that was never started, or is already
// back, cannot enter the pool twice.
void Bullet::dispose() {
    if (pooled_ || destored_) return;
    pooled_ = true;
    auto keep = std::static_pointer_cast<Bullet>(shared_from_this());
    leaveList();
    setUseUpdate(false);
    content_->removeFromParent();
    gamebase::GameObjectPoor2::disposeObject(keep, id);
}

void Bullet::destory() {
    if (destored_) return;
    // The list holds owning pointers, so a destroyed bullet must leave it or it would be kept
    // alive there.
    leaveList();
    UIGameBase::destory();
}

}  // namespace skyvek
