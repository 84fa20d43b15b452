/*
 * Builds the table once, in the constructor: a paper box, a header strip, then text labels placed
 * cell by cell from shared column widths. The height decides how many rows fit; rows are taken
 * from the end of the list, so the caller must pass rounds oldest first. The foot line gives the
 * total and how many did not fit.
 */
#include "shell/parents/WeekTable.h"

#include <algorithm>
#include <cstdio>

#include "core/WallClock.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"
#include "shell/parents/ParentsArt.h"

namespace shell {

using A = ParentsArt;

namespace {
constexpr float ROW = 30, HEAD = 34;
// Sunday comes first because tm_wday counts from Sunday = 0.
const char* const WEEKDAYS[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
}  // namespace

WeekTable::WeekTable(float w, float h, const std::vector<ProgressLog::Round>& rounds) {
    name = "WeekTable";
    auto s = std::make_shared<rt::Shape>();
    A::box(*s, 0, 0, w, h, 24, A::PAPER);
    addChild(s);
    // Column shares of the width.
    const float cols[] = {0.2f, 0.26f, 0.14f, 0.14f, 0.12f, 0.14f};
    // One heading per entry of cols; the shares add up to 1, and cells below follows the same
    // order.
    const char* heads[] = {"时间", "游戏", "得分", "分钟", "关卡", "结果"};
    const float x0 = 16, inner = w - 32;
    s->fillRoundRect(x0, 12, inner, HEAD, 14, A::SUN);
    float cx = x0;
    for (int c = 0; c < 6; ++c) {
        auto t = A::label(heads[c], 19, inner * cols[c], 26);
        t->x = cx;
        t->y = 16;
        addChild(t);
        cx += inner * cols[c];
    }
    // Room left after margins, header and foot line: h = 400 leaves 318, so 10 rows of 30. A very
    // low h gives 0 instead of a negative count.
    const int fit = std::max(0, static_cast<int>((h - 12 - HEAD - 8 - 28) / ROW));
    if (rounds.empty()) {
        auto none = A::label("这周还没有玩过游戏", 20, inner, 30, 0x7a5a3a, false);
        none->x = x0;
        none->y = 12 + HEAD + 10;
        addChild(none);
        return;
    }
    shown_ = std::min(fit, static_cast<int>(rounds.size()));
    for (int i = 0; i < shown_; ++i) {
        // With 7 rounds, row 0 reads index 6, the newest.
        const auto& r = rounds[rounds.size() - 1 - static_cast<std::size_t>(i)];
        const float rowY = 12 + HEAD + 4 + ROW * static_cast<float>(i);
        if (i % 2) s->fillRect(x0, rowY, inner, ROW, A::CREAM);
        const std::tm tm = core::WallClock::local(r.at);
        char when[32];
        std::snprintf(when, sizeof when, "%s %02d:%02d", WEEKDAYS[tm.tm_wday], tm.tm_hour, tm.tm_min);
        char mins[16];
        std::snprintf(mins, sizeof mins, "%.1f", r.seconds / 60.0);
        // A score below zero shows as 0, and level 0 as a dash.
        const std::string cells[] = {when, r.game, std::to_string(std::max(0, r.score)), mins,
                                     r.level ? std::to_string(r.level) : std::string("—"), r.won ? "赢" : "输"};
        cx = x0;
        for (int c = 0; c < 6; ++c) {
            auto t = A::label(cells[c], 18, inner * cols[c], 26, c == 5 ? (r.won ? 0x3f8f2a : A::CORAL) : A::OUTLINE,
                              c == 5);
            t->x = cx;
            t->y = rowY + 2;
            addChild(t);
            cx += inner * cols[c];
        }
    }
    auto more = A::label("本周共 " + std::to_string(rounds.size()) + " 局" +
                             (static_cast<int>(rounds.size()) > shown_
                                  ? "，还有 " + std::to_string(rounds.size() - static_cast<std::size_t>(shown_)) + " 局见导出的表格"
                                  : std::string()),
                         17, inner, 24, 0x7a5a3a, false, rt::TextField::Align::Right);
    more->name = "count_txt";
    more->x = x0;
    more->y = h - 30;
    addChild(more);
}

}  // namespace shell
