/*
 * Shows an exact fraction on a draggable bottle skin and tells the hub when a drag starts and
 * ends. created() binds the digit displays that setCount() fills, so a value can show only after
 * it. One bottle can serve many times: init() clears what the last use left, and dispose() hands
 * it back to the pool under its skin id. destory() ends it for good.
 */
#include "games/numbrel/parts/Bottle.h"

#include <algorithm>
#include <limits>

#include "games/numbrel/GameSingleton.h"
#include "games/numbrel/vo/BottleVO.h"
#include "gamebase/GameManager.h"
#include "gamebase/utils/GameObjectPoor2.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Tween.h"

namespace numbrel {

using namespace gamebase;

namespace {
// The digit display takes an int; the puzzles' values stay far inside it.
int shown(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min() + 1,
                                                     std::numeric_limits<int>::max()));
}
std::unique_ptr<UIScore> scoreIn(const rt::DisplayObjectPtr& anchor, float scale) {
    auto target = std::dynamic_pointer_cast<rt::Container>(anchor);
    if (!target) {
        rt::Log::print("numbrel: a bottle skin lacks a number anchor");
        return nullptr;
    }
    auto s = std::make_unique<UIScore>(target, Bottle::DIGITS);
    s->spacing = Bottle::SPACING;
    s->setPro(0, 0, scale);
    return s;
}
// Shows v at `scale`, or smaller when its glyphs would be wider than the label (a four-glyph -277
// at 0.8 crosses the label's edges); the spacing between glyphs stays the same.
void showFitted(UIScore& s, std::int64_t v, float scale) {
    // The number is set first because the measured width depends on it. With w = 100 and scale 0.8
    // the glyphs would take 80, so the scale drops to 62 / 100 = 0.62.
    s.setScore(shown(v));
    const float w = s.digits()->getBounds(s.digits().get()).width;
    s.setPro(0, 0, w * scale > Bottle::LABEL_WIDTH ? Bottle::LABEL_WIDTH / w : scale);
}
}  // namespace

Bottle::Bottle(int kind) : DragBase(SKIN + std::to_string(kind)), id(kind) {}

void Bottle::created() {
    DragBase::created();
    content_->mouseChildren = false;
    uiScore_ = scoreIn(getChildByName("score_mc"), WHOLE_SCALE);
    fraction_mc = clipChild("fraction_mc");
    if (fraction_mc) {
        uiScore1_ = scoreIn(fraction_mc->getChildByName("score1"), FRACTION_SCALE);
        uiScore2_ = scoreIn(fraction_mc->getChildByName("score2"), FRACTION_SCALE);
    }
    dragBounds = Bounds(0, 1024, 0, 768);
}

void Bottle::setCount(const Fraction& v) {
    count_ = v;
    bool whole = v.isWhole();
    if (uiScore_) {
        uiScore_->setVisible(whole);
        if (whole) showFitted(*uiScore_, v.num(), WHOLE_SCALE);
    }
    if (fraction_mc) fraction_mc->visible = !whole;
    // Fraction keeps its denominator positive, so a minus sign shows on the numerator: -1/2 gives
    // -1 over 2.
    if (!whole) {
        if (uiScore1_) showFitted(*uiScore1_, v.num(), FRACTION_SCALE);
        if (uiScore2_) showFitted(*uiScore2_, v.den(), FRACTION_SCALE);
    }
}

bool Bottle::fractionShown() const { return fraction_mc && fraction_mc->visible; }

void Bottle::init(const Fraction& v) {
    pot.reset();
    // The home is cleared here, so a caller has to set it after init(), not before.
    initPoint.reset();
    landed_ = nullptr;
    if (rt::Runtime::exists()) rt::Tween::killTweensOf(content_.get());
    content_->alpha = 1;
    content_->scaleX = content_->scaleY = 1;
    canDrag = true;
    setCount(v);
}

void Bottle::pressHandler() {
    if (!GameManager::I()->canClick) return;
    if (auto* p = content_->parent()) p->setChildIndex(content_.get(), p->numChildren() - 1);
    DragBase::pressHandler();
    dispatch(GameSingleton::START_DRAG, BottleVO{{}, std::static_pointer_cast<Bottle>(shared_from_this())}.wrap());
}

void Bottle::releaseHandler() {
    // A release is ignored while taps are closed, so code that closes them during a drag must call
    // endDrag() itself.
    if (!GameManager::I()->canClick) return;
    DragBase::releaseHandler();
    dispatch(GameSingleton::STOP_DRAG, BottleVO{{}, std::static_pointer_cast<Bottle>(shared_from_this())}.wrap());
}

void Bottle::endDrag() {
    if (dragging()) DragBase::releaseHandler();
}

void Bottle::goBack(std::function<void()> landed) {
    landed_ = std::move(landed);
    DragBase::goBack();
    // No home: there is nowhere to fly, so it has landed.
    if (!initPoint) endGoBack();
}

void Bottle::endGoBack() {
    DragBase::endGoBack();
    // The callback is taken out before it runs, so it may start a new flight with its own callback
    // without that one being cleared afterwards.
    auto f = std::move(landed_);
    landed_ = nullptr;
    if (f) f();
}

void Bottle::dispose() {
    endDrag();
    // Dropped before the tweens are killed, so a flight cut short here runs no callback.
    landed_ = nullptr;
    if (rt::Runtime::exists()) rt::Tween::killTweensOf(content_.get());
    pot.reset();
    content_->stop();
    content_->removeFromParent();
    GameObjectPoor2::disposeObject(shared_from_this(), id);
}

void Bottle::destory() {
    if (destored_) return;
    landed_ = nullptr;
    uiScore_.reset();
    uiScore1_.reset();
    uiScore2_.reset();
    DragBase::destory();
}

}  // namespace numbrel
