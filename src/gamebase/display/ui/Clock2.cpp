/*
 * Counts time down in update ticks, 24 to a second, and writes what is left as digits. Changes of
 * time go through setCurTime(), which clamps the value and redraws, so the digits follow curTime_.
 * update() stops the timer before it sends TIME_OVER, so a handler may start it again.
 */
#include "gamebase/display/ui/Clock2.h"

#include <algorithm>
#include <cmath>

#include "gamebase/event/GameEvent.h"

namespace gamebase {

Clock2::Clock2(rt::ClipPtr skin, std::string glyph, int spacing, bool onlySecond)
    : UIGameBase(std::move(skin)), glyph_(std::move(glyph)), spacing_(spacing), onlySecond_(onlySecond) {}
Clock2::Clock2(const std::string& skin, std::string glyph, int spacing, bool onlySecond)
    : UIGameBase(skin), glyph_(std::move(glyph)), spacing_(spacing), onlySecond_(onlySecond) {}

void Clock2::created() {
    // A skin without the named child gets its digits drawn on the skin itself.
    auto target = [this](const char* n) -> std::shared_ptr<rt::Container> {
        if (auto c = std::dynamic_pointer_cast<rt::Container>(getChildByName(n))) return c;
        return content_;
    };
    secUIScore = std::make_unique<UIScore>(target("sec"), glyph_);
    secUIScore->spacing = spacing_;
    if (!onlySecond_) {
        minUIScore = std::make_unique<UIScore>(target("min"), glyph_);
        minUIScore->spacing = spacing_;
    }
    // Has to follow the creation of the scores, because setCurTime() writes to secUIScore at once.
    setTotalTime(100);
}

void Clock2::setTotalTime(double v) {
    totalTime_ = v;
    setCurTime(v);
}

void Clock2::setCurTime(double v) {
    curTime_ = std::clamp(v, 0.0, totalTime_);
    // The part-second is cut off for display only: 95.8 shows as 1 and 35, while curTime_ keeps
    // 95.8.
    const int whole = static_cast<int>(curTime_);
    if (onlySecond_ || !minUIScore) {
        secUIScore->setScore(whole);
    } else {
        minUIScore->setScore(whole / 60);
        secUIScore->setScore(whole % 60, 2);
    }
}

void Clock2::update() {
    if (++frameCount_ < 24) return;
    frameCount_ = 0;
    setCurTime(curTime_ - 1);
    // The exact comparison works because the clamp ends on 0 itself: 1.5 goes to 0.5, then to 0
    // and not to -0.5.
    if (curTime_ == 0) {
        stopTimer();
        dispatch(GameEvent::TIME_OVER);
    }
}

void Clock2::destory() {
    if (destored_) return;
    stopTimer();
    if (minUIScore) minUIScore->destory();
    if (secUIScore) secUIScore->destory();
    UIGameBase::destory();
}

}  // namespace gamebase
