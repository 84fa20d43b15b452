/*
 * Moves a bubble by a fixed step each frame and reports the first free fish it overlaps as
 * HIT_FISH, leaving the outcome to the handler. init lists the bubble and starts its updates;
 * dispose and destory take it off the list again. STATUS_GONE makes a repeated dispose harmless.
 */
#include "games/shellop/parts/Bubble.h"

#include <algorithm>
#include <cmath>

#include "games/shellop/GameSingleton.h"
#include "games/shellop/parts/Fish.h"
#include "games/shellop/vo/HitFishVO.h"
#include "gamebase/utils/GameObjectPool.h"

namespace shellop {

std::vector<std::shared_ptr<Bubble>>& Bubble::list() {
    static auto* l = [] {
        auto* v = new std::vector<std::shared_ptr<Bubble>>();  // never destroyed: no teardown at exit
        v->reserve(16);
        return v;
    }();
    return *l;
}

void Bubble::created() {
    content_->mouseEnabled = content_->mouseChildren = false;
    hot_ = clipChild("hot");
    if (hot_) hot_->visible = false;
}

void Bubble::init(rt::Point from, double angle) {
    setPosition(from);
    // Angle 0 flies right by 26 pixels a frame; y grows downward, so a quarter turn flies straight
    // down.
    velocity_ = {static_cast<float>(std::cos(angle) * SPEED), static_cast<float>(std::sin(angle) * SPEED)};
    status_ = STATUS_FLYING;
    auto& l = list();
    auto self = std::static_pointer_cast<Bubble>(shared_from_this());
    // A second init during a flight must not list the bubble twice.
    if (std::find(l.begin(), l.end(), self) == l.end()) l.push_back(self);
    setUseUpdate(true);
}

void Bubble::update() {
    auto gs = GameSingleton::peek();
    if (gs && gs->pause) return;
    setX(x() + velocity_.x);
    setY(y() + velocity_.y);
    if (x() < -OFF_MARGIN || x() > STAGE_W + OFF_MARGIN || y() < -OFF_MARGIN || y() > STAGE_H + OFF_MARGIN) {
        dispose();
        return;
    }
    // The hidden hot child, where the skin has one, serves as the hit area in place of the whole
    // picture.
    const rt::DisplayObject& mine = hot_ ? static_cast<const rt::DisplayObject&>(*hot_) : *content_;
    auto& fish = Fish::list();
    for (size_t i = 0; i < fish.size(); ++i) {
        auto& f = fish[i];
        // Trapped and matched fish let the bubble pass through.
        if (f->status() != Fish::STATUS_FREE) continue;
        const rt::DisplayObject& theirs = f->hot() ? static_cast<const rt::DisplayObject&>(*f->hot()) : *f->content();
        if (!mine.hitTestObject(theirs)) continue;
        HitFishVO vo;
        vo.fish = f;
        vo.bubble = std::static_pointer_cast<Bubble>(shared_from_this());
        dispatch(GameSingleton::HIT_FISH, vo.wrap());
        return;  // the handler may have changed the list
    }
}

void Bubble::dispose() {
    if (status_ == STATUS_GONE) return;
    status_ = STATUS_GONE;
    // The list may hold the last reference, so self keeps the bubble alive until this method ends.
    auto self = std::static_pointer_cast<Bubble>(shared_from_this());
    auto& l = list();
    l.erase(std::remove(l.begin(), l.end(), self), l.end());
    setUseUpdate(false);
    if (destored_) return;
    UIGameBase::dispose();
}

void Bubble::destory() {
    if (destored_) return;
    auto self = std::static_pointer_cast<Bubble>(shared_from_this());
    auto& l = list();
    l.erase(std::remove(l.begin(), l.end(), self), l.end());
    // Set before the base teardown, so that a dispose call from there returns at once.
    status_ = STATUS_GONE;
    UIGameBase::destory();
}

}  // namespace shellop
