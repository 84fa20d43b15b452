/*
 * Counts down from totalTime_ and draws what is left as digits. Changes of time go through
 * setCurTime(), which clamps and redraws, so the digit objects from created() must exist before it
 * is called.
 */
#include "gamebase/display/ui/Clock2.h"

#include <algorithm>
#include <cmath>


namespace gamebase {

Clock2::Clock2(rt::ClipPtr skin, std::string glyph, int spacing, bool onlySecond)
    : ClockBase(std::move(skin)), glyph_(std::move(glyph)), spacing_(spacing), onlySecond_(onlySecond) {}
Clock2::Clock2(const std::string& skin, std::string glyph, int spacing, bool onlySecond)
    : ClockBase(skin), glyph_(std::move(glyph)), spacing_(spacing), onlySecond_(onlySecond) {}

void Clock2::created() {
    // A skin without the named child gets its digits straight on the content.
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
    // Comes last because it draws at once on the digits made above.
    setTotalTime(100);
}

void Clock2::setTotalTime(double v) {
    totalTime_ = v;
    setCurTime(v);
}

void Clock2::setCurTime(double v) {
    curTime_ = std::clamp(v, 0.0, totalTime_);
    const int whole = static_cast<int>(curTime_);
    if (onlySecond_ || !minUIScore) {
        secUIScore->setScore(whole);
    } else {
        // 125.9 s is cut to 125 and shown as 2 and 05.
        minUIScore->setScore(whole / 60);
        secUIScore->setScore(whole % 60, 2);
    }
}

bool Clock2::secondPassed() {
    setCurTime(curTime_ - 1);
    // The exact compare holds because the clamp yields 0.0 itself: from 0.5 s left, the next
    // second gives 0, not -0.5.
    return curTime_ == 0;
}

void Clock2::destory() {
    if (destored_) return;
    if (minUIScore) minUIScore->destory();
    if (secUIScore) secUIScore->destory();
    ClockBase::destory();
}

}  // namespace gamebase
