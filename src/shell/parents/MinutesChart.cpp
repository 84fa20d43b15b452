/*
 * Draws the whole chart once, in the constructor, on the shape that ParentsArt::chartCard() hands
 * back: plot ground and grid, then a bar and a day number per entry, then the dashed limit. Bars,
 * grid and limit share one vertical scale, with zero minutes on `bottom` and `scale` minutes 8
 * units below `top`. Nothing updates the drawing later, so new data needs a new chart.
 */
#include "shell/parents/MinutesChart.h"

#include <algorithm>
#include <cmath>

#include "core/WallClock.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"
#include "shell/parents/ParentsArt.h"

namespace shell {

using A = ParentsArt;

MinutesChart::MinutesChart(float w, float h, const std::vector<double>& minutes, std::time_t today, int limit) {
    name = "MinutesChart";
    auto s = A::chartCard(*this, w, h, "每天玩了多少分钟（最近 14 天）");

    const float left = 56, right = w - 24, top = 60, bottom = h - 34;
    s->fillRoundRect(left, top, right - left, bottom - top, 12, A::lighter(A::GRASS, 0.8f));
    // The limit takes part in the maximum, so its line stays inside the plot when all days lie
    // below it.
    double most = limit;
    for (double m : minutes) most = std::max(most, m);
    // Rounded up to a full ten: a peak of 47 gives 50, with grid labels 0, 25 and 50. The floor of
    // 10 avoids dividing by zero for an empty or all-zero history.
    const int scale = std::max(10, static_cast<int>(std::ceil(most / 10.0) * 10));
    for (int g = 0; g <= 2; ++g) {
        const float gridY = bottom - (bottom - top - 8) * static_cast<float>(g) / 2;
        s->line(left, gridY, right, gridY, 2, A::OUTLINE, 0.15f);
        auto t = A::label(std::to_string(scale * g / 2), 16, 44, 22, 0x7a5a3a, false, rt::TextField::Align::Right);
        t->x = left - 50;
        t->y = gridY - 11;
        addChild(t);
    }
    const int n = static_cast<int>(minutes.size());
    const float slot = (right - left) / static_cast<float>(std::max(1, n)), bw = slot * 0.62f;
    for (int i = 0; i < n; ++i) {
        const float barX = left + slot * static_cast<float>(i) + (slot - bw) / 2;
        const float bh = static_cast<float>(minutes[i] / scale) * (bottom - top - 8);
        const bool isToday = i == n - 1;
        // Bars under 2 units high are left out. The extra 4 puts the bottom outline below the
        // baseline.
        if (bh >= 2) A::box(*s, barX, bottom - bh, bw, bh + 4, std::min(bw / 2, 10.0f), isToday ? A::CORAL : A::WATER);
        std::tm tm = core::WallClock::local(today);
        // The last entry is today, so entry i lies n - 1 - i days back. mktime carries a day below
        // 1 into the month before, and tm_isdst = -1 lets it work out daylight saving for that
        // date.
        tm.tm_mday -= n - 1 - i;
        tm.tm_isdst = -1;
        const std::time_t t = std::mktime(&tm);
        auto d = A::label(std::to_string(core::WallClock::local(t).tm_mday), 15, slot, 20,
                          isToday ? A::CORAL : 0x7a5a3a, isToday, rt::TextField::Align::Center);
        d->x = left + slot * static_cast<float>(i);
        d->y = bottom + 6;
        addChild(d);
    }
    if (limit > 0) {
        const float limitY = bottom - static_cast<float>(static_cast<double>(limit) / scale) * (bottom - top - 8);
        for (float dashX = left; dashX < right; dashX += 22)
            s->line(dashX, limitY, std::min(right, dashX + 12), limitY, 3, A::CORAL);
        auto l = A::label("每天 " + std::to_string(limit) + " 分钟", 15, 110, 20, A::CORAL, true, rt::TextField::Align::Right);
        l->x = right - 114;
        l->y = limitY + 4;
        addChild(l);
    }
}

}  // namespace shell
