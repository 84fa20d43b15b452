#pragma once
#include <vector>

#include "runtime/Container.h"
#include "shell/parents/ProgressLog.h"

namespace shell {

// This week's rounds as a table, newest first: day and time, game, score, minutes, level, result;
// as many rows as fit, and a line saying how many more there are. Drawn w x h.
class WeekTable : public rt::Container {
public:
    WeekTable(float w, float h, const std::vector<ProgressLog::Round>& rounds);
    std::string className() const override { return "WeekTable"; }
    int rowsShown() const { return shown_; }

private:
    int shown_ = 0;
};

}  // namespace shell
