#pragma once
#include <memory>

#include "gamebase/display/ui/ClockBase.h"
#include "gamebase/display/ui/UIScore.h"

namespace gamebase {

// Seconds left, on digits: minutes on the skin's child `min` and seconds (two digits) on `sec`,
// or seconds only on `sec`. Sends TIME_OVER when it reaches 0.
class Clock2 : public ClockBase {
public:
    explicit Clock2(rt::ClipPtr skin = nullptr, std::string glyph = "b_num", int spacing = 25,
                    bool onlySecond = false);
    explicit Clock2(const std::string& skin, std::string glyph = "b_num", int spacing = 25, bool onlySecond = false);

    double totalTime() const { return totalTime_; }
    void setTotalTime(double v);
    double curTime() const { return curTime_; }
    void setCurTime(double v);
    void resetTimer() override { setCurTime(totalTime_); }
    void destory() override;

    std::unique_ptr<UIScore> minUIScore, secUIScore;

protected:
    void created() override;
    bool secondPassed() override;

private:
    std::string glyph_;
    int spacing_;
    bool onlySecond_;
    double totalTime_ = 100, curTime_ = 100;
};

}  // namespace gamebase
