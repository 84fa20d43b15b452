/*
 * Draws the whole chart once, in the constructor: a plot background, three grid lines with their
 * figures, the score line, the dots, then a star on the best round. Scores map linearly to height
 * between 0 and a rounded top value, and dots run left to right in the order given. The caller
 * must pass at most ROUNDS rounds, or the dots run past the right edge.
 */
#include "shell/parents/ScoreChart.h"

#include <algorithm>
#include <cmath>

#include "runtime/Shape.h"
#include "runtime/TextField.h"
#include "shell/parents/ParentsArt.h"

namespace shell {

using A = ParentsArt;

ScoreChart::ScoreChart(float w, float h, const std::string& game, const std::vector<ProgressLog::Round>& rounds) {
    name = "ScoreChart";
    auto s = A::chartCard(*this, w, h, game + " · 最近 " + std::to_string(ROUNDS) + " 局得分");

    const float left = 56, right = w - 24, top = 60, bottom = h - 30;
    s->fillRoundRect(left, top, right - left, bottom - top, 12, A::lighter(A::SKY, 0.75f));
    // Has to return before rounds[bestAt] is read; best_ stays 0.
    if (rounds.empty()) {
        auto none = A::label("还没有玩过这个游戏", 22, w - 40, 32, 0x7a5a3a, false);
        none->x = 20;
        none->y = (top + bottom) / 2 - 16;
        addChild(none);
        return;
    }
    // The strict comparison leaves the star on the first of equal best scores.
    std::size_t bestAt = 0;
    for (std::size_t i = 0; i < rounds.size(); ++i)
        if (rounds[i].score > rounds[bestAt].score) bestAt = i;
    best_ = std::max(0, rounds[bestAt].score);
    // A round figure for the top of the scale, so the grid lines fall on readable numbers.
    const int span = std::max(10, best_);
    // With a best of 347 the magnitude is 100 and the top 400; a best of 0 uses the minimum span
    // of 10, which also keeps the division by top_ away from zero.
    const double mag = std::pow(10.0, std::floor(std::log10(span)));
    const int top_ = static_cast<int>(std::ceil(span / mag) * mag);
    for (int g = 0; g <= 2; ++g) {
        const float gridY = bottom - (bottom - top) * static_cast<float>(g) / 2;
        s->line(left, gridY, right, gridY, 2, A::OUTLINE, 0.15f);
        auto t = A::label(std::to_string(top_ * g / 2), 16, 44, 22, 0x7a5a3a, false, rt::TextField::Align::Right);
        t->x = left - 50;
        t->y = gridY - 11;
        addChild(t);
    }
    // Spacing is fixed for 30 dots, so 29 gaps, and a shorter history fills only the left part.
    const float step = (right - left - 24) / static_cast<float>(ROUNDS - 1);
    std::vector<rt::Point> pts;
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        const float dotX = left + 12 + step * static_cast<float>(i);
        const float v = static_cast<float>(std::max(0, rounds[i].score)) / static_cast<float>(top_);
        pts.push_back({dotX, bottom - 6 - (bottom - top - 12) * v});
    }
    if (pts.size() > 1) s->polyline(pts, 5, A::WATER);
    for (std::size_t i = 0; i < pts.size(); ++i)
        A::ball(*s, pts[i].x, pts[i].y, i == bestAt ? 11 : 8, rounds[i].won ? A::GRASS : A::CORAL);
    // The best round: a star above its dot and its score.
    const rt::Point b = pts[bestAt];
    std::vector<rt::Point> star;
    // Ten corners 36 degrees apart, starting straight up, alternate between radius 16 and 7 to
    // make five points.
    for (int k = 0; k < 10; ++k) {
        const double a = -M_PI / 2 + k * M_PI / 5;
        const float r = k % 2 ? 7.0f : 16.0f;
        star.push_back({b.x + r * static_cast<float>(std::cos(a)), b.y - 26 + r * static_cast<float>(std::sin(a))});
    }
    std::vector<rt::Point> outline;
    for (auto p : star) outline.push_back({b.x + (p.x - b.x) * 1.3f, (b.y - 26) + (p.y - (b.y - 26)) * 1.3f});
    s->fillPolygon(outline, A::OUTLINE);
    s->fillPolygon(star, A::SUN);
    auto bestTxt = A::label("最高 " + std::to_string(best_), 18, 120, 26, A::OUTLINE, true);
    bestTxt->name = "best_txt";
    // Beside the star, on the side with room, so it never runs into the title.
    bestTxt->x = b.x + 140 < right ? b.x + 18 : b.x - 138;
    bestTxt->y = b.y - 40;
    addChild(bestTxt);
    auto n = A::label("共 " + std::to_string(rounds.size()) + " 局", 16, 120, 22, 0x7a5a3a, false, rt::TextField::Align::Right);
    n->x = right - 120;
    n->y = bottom + 4;
    addChild(n);
}

}  // namespace shell
