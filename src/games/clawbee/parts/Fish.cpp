/*
 * Carries a swimmer from its entry into the water to its return to the pool. init places it at one
 * edge and in the shared list, update moves it, and once past the far bound it disposes itself and
 * announces the free row. A caught swimmer stays in the list without swimming, so emptying the
 * list also reaches the claw's catch.
 */
#include "games/clawbee/parts/Fish.h"

#include <algorithm>

#include "games/clawbee/GameSingleton.h"
#include "games/clawbee/vo/NewFishVO.h"
#include "gamebase/utils/GameObjectPoor2.h"
#include "gamebase/utils/MyMaths.h"

namespace clawbee {

using gamebase::MyMaths;

namespace {
struct Kind {
    int score, weight;
};
// Indexed by kind less one: kind 3 scores 300 and weighs 4, and an id of 9 is first clamped to 4.
constexpr Kind kKinds[Fish::KINDS] = {{100, 1}, {200, 2}, {300, 4}, {400, 6}};
int kindOf(int id) { return std::clamp(id, 1, Fish::KINDS); }
}  // namespace

Fish::Fish(int kind)
    : Fish("clawbee.fish" + std::to_string(kindOf(kind)), kindOf(kind), kKinds[kindOf(kind) - 1].score,
           kKinds[kindOf(kind) - 1].weight, true) {}

Fish::Fish(const std::string& skin, int kind, int worth, int heft, bool fish)
    : UIGameBase(skin), id(kind), score(worth), weight(heft), isFish(fish) {
    content_->mouseEnabled = content_->mouseChildren = false;
}

std::vector<std::shared_ptr<Fish>>& Fish::list() {
    // The vector is never freed, so a swimmer destroyed at program exit still finds a valid list.
    static auto* l = new std::vector<std::shared_ptr<Fish>>();  // emptied by every game scene
    return *l;
}

int Fish::fishCount() {
    int n = 0;
    for (auto& f : list()) n += f->isFish && f->status == STATUS_SWIM;
    return n;
}

void Fish::setDirection(int d) {
    direction_ = d < 0 ? -1 : 1;
    setScaleX(static_cast<float>(direction_));
    speed_ = static_cast<int>(MyMaths::getRandom(SPEED_MIN, SPEED_MAX, true));
}

void Fish::init(const gamebase::Bounds& bounds, int row, double y0, int d) {
    if (destored_) return;
    bounds_ = bounds;
    posID = row;
    setDirection(d);
    // Jitter may start it outside its own edge; that does not remove it, because update tests just
    // the opposite bound.
    double edge = direction_ < 0 ? bounds.bRight : bounds.bLeft;
    setX(static_cast<float>(edge + MyMaths::getRandom(-START_JITTER, START_JITTER, true)));
    setY(static_cast<float>(y0));
    setRotation(0);
    status = STATUS_SWIM;
    inPool_ = false;
    if (auto a = anim()) a->play();
    auto self = std::static_pointer_cast<Fish>(shared_from_this());
    MyMaths::unrepeatPush(list(), self);
    setUseUpdate(true);
}

void Fish::setCaught() {
    status = STATUS_CAUGHT;
    if (auto a = anim()) a->stop();
}

void Fish::update() {
    if (status != STATUS_SWIM) return;
    auto gs = GameSingleton::peek();
    if (gs && gs->pause) return;
    setX(x() + static_cast<float>(speed_ * direction_));
    bool gone = direction_ < 0 ? x() < bounds_.bLeft : x() > bounds_.bRight;
    if (!gone) return;
    // Disposing drops the list's hold on the swimmer, so keep holds it until the event is sent. It
    // leaves the list first so that a handler calling fishCount no longer counts it.
    auto keep = shared_from_this();
    NewFishVO vo;
    vo.posID = posID;
    vo.direction = -direction_;
    dispose();
    dispatch(GameSingleton::SHOW_NEW_FISH, vo.wrap());
}

void Fish::pauseAnimation() {
    if (auto a = anim()) a->stop();
}

void Fish::resumeAnimation() {
    if (status != STATUS_SWIM) return;
    if (auto a = anim()) a->play();
}

void Fish::dispose() {
    if (inPool_ || destored_) return;
    // Set before the rest, so a repeated call stops at the guard and the pool gets the swimmer
    // once per use.
    inPool_ = true;
    auto keep = shared_from_this();
    setUseUpdate(false);
    if (status != STATUS_DELIVERED) status = STATUS_DELIVERED;
    if (auto a = anim()) a->stop();
    auto& l = list();
    l.erase(std::remove(l.begin(), l.end(), keep), l.end());
    content_->removeFromParent();
    gamebase::GameObjectPoor2::disposeObject(keep, id);
}

void Fish::destory() {
    if (destored_) return;
    auto& l = list();
    l.erase(std::remove_if(l.begin(), l.end(), [this](const std::shared_ptr<Fish>& f) { return f.get() == this; }),
            l.end());
    UIGameBase::destory();
}

}  // namespace clawbee
