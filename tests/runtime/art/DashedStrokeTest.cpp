#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/ArtTypes.h"
#include "runtime/DashedStroke.h"
#include "runtime/LeafCache.h"

namespace {

constexpr float PI = 3.14159265358979f;

// Where a point lies against a stroked outline: its distance from it and, where the nearest outline
// point is on a stretch whose arc length is known, the arc length there (negative otherwise).
struct Probe {
    float distance;
    float along;
    bool inside = false;  // within a closed outline
};

struct DashCase {
    const char* name;
    std::string body;  // elements inside a 200 x 140 document
    std::vector<float> pattern;  // even length
    float offset;
    float width;
    bool capped;  // round or square caps reach width / 2 past each dash end
    int fillAlpha;  // of the pixels inside the outline, away from it
    float closedLength;  // where a closed outline's last entry is cut short by its start; 0 when open
    std::function<Probe(float, float)> probe;
};

Probe lineProbe(float x, float y, float x0, float x1, float ly) {
    const float cx = std::clamp(x, x0, x1);
    return {std::hypot(x - cx, y - ly), x >= x0 && x <= x1 ? x - x0 : -1.f};
}

// Clockwise from (cx + r, cy), as SVG starts a circle.
Probe circleProbe(float x, float y, float cx, float cy, float r) {
    float a = std::atan2(y - cy, x - cx);
    if (a < 0) a += 2 * PI;
    const float rho = std::hypot(x - cx, y - cy);
    return {std::fabs(rho - r), a * r, rho < r};
}

// A rounded rectangle's outline from (rx, 0) clockwise; arc lengths on the straight sides only.
Probe roundRectProbe(float px, float py, float x, float y, float w, float h, float r) {
    const float hx = w / 2, hy = h / 2, cx = x + hx, cy = y + hy;
    const float qx = std::fabs(px - cx) - (hx - r), qy = std::fabs(py - cy) - (hy - r);
    const float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
    const float side = w - 2 * r, upright = h - 2 * r, corner = PI / 2 * r;
    float along = -1;
    if (qx <= 0 && qy > qx) along = py < cy ? px - (x + r) : side + corner + upright + corner + (x + w - r - px);
    else if (qy <= 0 && qx > qy) along = px > cx ? side + corner + (py - (y + r)) : 2 * side + 3 * corner + upright + (y + h - r - py);
    return {std::fabs(outside), along, outside < 0};
}

const DashCase CASES[] = {
    {"line", R"svg(<path d="M 10 20 L 190 20" stroke="#3b2a1a" stroke-width="6" stroke-dasharray="12 8"/>)svg", {12, 8}, 0, 6,
     false, 0, 0, [](float x, float y) { return lineProbe(x, y, 10, 190, 20); }},
    {"line_round_offset_odd",
     R"svg(<line x1="10" y1="60" x2="190" y2="60" stroke="#3b2a1a" stroke-width="4" stroke-dasharray="10" stroke-dashoffset="4" stroke-linecap="round"/>)svg",
     {10, 10}, 4, 4, true, 0, 0, [](float x, float y) { return lineProbe(x, y, 10, 190, 60); }},
    {"circle", R"svg(<circle cx="100" cy="70" r="60" fill="none" stroke="#3b2a1a" stroke-width="6" stroke-dasharray="14 10"/>)svg",
     {14, 10}, 0, 6, false, 0, 2 * PI * 60, [](float x, float y) { return circleProbe(x, y, 100, 70, 60); }},
    {"round_rect_filled",
     R"svg(<rect x="20" y="20" width="160" height="100" rx="24" fill="#ffffff" fill-opacity="0.35" stroke="#3b2a1a" stroke-width="4" stroke-dasharray="12 9" stroke-linecap="round"/>)svg",
     {12, 9}, 0, 4, true, 89, 2 * 112 + 2 * 52 + 2 * PI * 24, [](float x, float y) { return roundRectProbe(x, y, 20, 20, 160, 100, 24); }},
    {"group_pattern_and_transform",
     R"svg(<g stroke-dasharray="10 6" transform="translate(100 70)"><rect x="-80" y="-50" width="160" height="100" rx="20" fill="none" stroke="#3b2a1a" stroke-width="4"/></g>)svg",
     {10, 6}, 0, 4, false, 0, 2 * 120 + 2 * 60 + 2 * PI * 20, [](float x, float y) { return roundRectProbe(x, y, 20, 20, 160, 100, 20); }},
};

std::string documentOf(const std::string& body) {
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="140" viewBox="0 0 200 140">)svg" + body + "</svg>";
}

std::uint32_t alphaAt(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + std::size_t(y) * s->pitch)[x] >> 24;
}

class DashedStrokeTest : public ::testing::TestWithParam<std::tuple<int, float>> {};

TEST_P(DashedStrokeTest, GapsStayClearAndDashesAreDrawn) {
    const DashCase& c = CASES[std::get<0>(GetParam())];
    const float scale = std::get<1>(GetParam());
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(scale));
    // nanosvg's stroke buffers come from the heap: leave freed junk there, as a busy process does.
    for (int i = 0; i < 32; ++i) std::vector<float>(std::size_t(512) << (i % 6), float(i * 97 % 601) - 300.f);
    rt::ArtLeaf leaf;
    leaf.svg = documentOf(c.body);
    leaf.bounds = {0, 0, 200, 140};
    rt::SurfacePtr s = rt::LeafCache::rasterize(leaf, scale);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
    float period = 0;
    for (float v : c.pattern) period += v;
    const float px = 1 / scale;  // one device pixel in user units
    const float reach = c.capped ? c.width / 2 : 0;
    int strays = 0, gapsFilled = 0, dashesMissing = 0, gapsSeen = 0, dashesSeen = 0;
    if (SDL_MUSTLOCK(s.get())) SDL_LockSurface(s.get());
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const float ux = (float(x) + 0.5f) * px, uy = (float(y) + 0.5f) * px;
            const Probe p = c.probe(ux, uy);
            const std::uint32_t a = alphaAt(s.get(), x, y);
            if (p.distance > c.width / 2 + 1.5f * px) {
                const int want = p.inside ? c.fillAlpha : 0;
                strays += std::abs(int(a) - want) > 2;
                continue;
            }
            if (p.along < 0 || p.distance > c.width / 2 - px) continue;
            float phase = std::fmod(p.along + c.offset, period);
            if (phase < 0) phase += period;
            // Which entry the phase falls in, and how far it is from that entry's ends.
            float start = 0;
            std::size_t i = 0;
            while (i + 1 < c.pattern.size() && phase >= start + c.pattern[i]) start += c.pattern[i++];
            float inside = std::min(phase - start, start + c.pattern[i] - phase);
            if (c.closedLength > 0) inside = std::min({inside, p.along, c.closedLength - p.along});
            if (i % 2 == 1 && inside > reach + 1.5f * px) {
                ++gapsSeen;
                gapsFilled += int(a) > c.fillAlpha + 2;  // the fill reaches under the outline's inner half
            } else if (i % 2 == 0 && inside > 1.5f * px) {
                ++dashesSeen;
                dashesMissing += a < 200;
            }
        }
    if (SDL_MUSTLOCK(s.get())) SDL_UnlockSurface(s.get());
    EXPECT_EQ(strays, 0) << "pixels away from the outline that are not the fill (or clear)";
    EXPECT_EQ(gapsFilled, 0) << "of " << gapsSeen << " pixels inside gaps";
    EXPECT_EQ(dashesMissing, 0) << "of " << dashesSeen << " pixels inside dashes";
    EXPECT_GT(gapsSeen, 0);
    EXPECT_GT(dashesSeen, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, DashedStrokeTest,
                         ::testing::Combine(::testing::Range(0, int(std::size(CASES))), ::testing::Values(1.f, 2.f, 0.75f)));

TEST(DashedStroke, LeavesUndashedArtAlone) {
    EXPECT_FALSE(rt::DashedStroke::expand(documentOf(R"svg(<circle cx="50" cy="50" r="20" stroke="#000"/>)svg")));
    // A pattern that draws solid (zero sum, a negative entry) is not a dash pattern.
    EXPECT_FALSE(rt::DashedStroke::expand(documentOf(R"svg(<circle cx="50" cy="50" r="20" stroke="#000" stroke-dasharray="0 0"/>)svg")));
    EXPECT_FALSE(rt::DashedStroke::expand(documentOf(R"svg(<circle cx="50" cy="50" r="20" stroke="#000" stroke-dasharray="4 -2"/>)svg")));
    EXPECT_FALSE(rt::DashedStroke::expand("<svg"));
}

TEST(DashedStroke, KeepsTheFillAndDrawsTheDashesAfterIt) {
    auto out = rt::DashedStroke::expand(documentOf(
        R"svg(<rect id="r" x="10" y="10" width="40" height="20" fill="#ff0000" style="stroke:#0000ff;stroke-dasharray:5 5" stroke-width="2"/>)svg"));
    ASSERT_TRUE(out);
    const std::size_t rect = out->find("<rect"), path = out->find("<path");
    ASSERT_NE(rect, std::string::npos);
    ASSERT_NE(path, std::string::npos);
    EXPECT_LT(rect, path);
    const std::string rectTag = out->substr(rect, out->find('>', rect) - rect);
    const std::string pathTag = out->substr(path, out->find('>', path) - path);
    EXPECT_NE(rectTag.find("fill=\"#ff0000\""), std::string::npos) << rectTag;
    EXPECT_NE(rectTag.find("stroke=\"none\""), std::string::npos) << rectTag;
    EXPECT_EQ(rectTag.find("dasharray"), std::string::npos) << rectTag;
    EXPECT_NE(pathTag.find("fill=\"none\""), std::string::npos) << pathTag;
    EXPECT_NE(pathTag.find("stroke:#0000ff"), std::string::npos) << pathTag;
    EXPECT_NE(pathTag.find("stroke-dasharray=\"none\""), std::string::npos) << pathTag;
    EXPECT_EQ(pathTag.find("id="), std::string::npos) << pathTag;
    // 120 units of outline in 5 + 5: twelve dashes, each its own subpath.
    std::size_t moves = 0;
    for (char ch : pathTag) moves += ch == 'M';
    EXPECT_EQ(moves, 12u) << pathTag;
}

}  // namespace
