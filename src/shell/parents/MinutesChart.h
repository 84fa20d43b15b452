#pragma once
#include <ctime>
#include <vector>

#include "runtime/Container.h"

namespace shell {

// Minutes played on each of the last DAYS days as bars, today's in its own colour, the day of the
// month under each bar and the daily limit (when one is set) as a line across. Drawn w x h.
class MinutesChart : public rt::Container {
public:
    static constexpr int DAYS = 14;
    MinutesChart(float w, float h, const std::vector<double>& minutes, std::time_t today, int limitMinutes);
    std::string className() const override { return "MinutesChart"; }
};

}  // namespace shell
