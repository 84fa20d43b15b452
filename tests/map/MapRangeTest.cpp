#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "shell/display/ui/map/MapRange.h"

using shell::MapRange;

namespace {
constexpr std::uint32_t kWhite = 0xffffffff;

struct Picture {
    int w, h;
    std::vector<std::uint32_t> px;
    Picture(int width, int height, std::uint32_t fill = kWhite)
        : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
    void fill(int x0, int y0, int x1, int y1, std::uint32_t c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) px[static_cast<size_t>(y) * w + x] = c;
    }
    MapRange::Grid sample(int rows, int cols) const { return MapRange::sampleGrid(px.data(), w, h, rows, cols); }
};

int count(const MapRange::Grid& g, int v) {
    int n = 0;
    for (auto& r : g)
        for (int c : r) n += c == v;
    return n;
}
}  // namespace

TEST(MapRangeGrid, FullyDrawnIsAllOpenAndUntouchedIsAllBlocked) {
    struct Case { std::uint32_t fill; int expectOpen; };
    // Grass, black, and near-white all count as drawn; only pure white is blocked, whatever the alpha.
    const Case cases[] = {{0xff7ccf5a, 27 * 51}, {0xff000000, 27 * 51}, {0xfffffffe, 27 * 51},
                          {kWhite, 0}, {0x00ffffff, 0}};
    for (const auto& c : cases) {
        Picture p(1024, 768, c.fill);
        auto g = p.sample(27, 51);
        ASSERT_EQ(g.size(), 27u);
        ASSERT_EQ(g[0].size(), 51u);
        EXPECT_EQ(count(g, 0), c.expectOpen) << std::hex << c.fill;
    }
}

TEST(MapRangeGrid, ReadsTheCellCentrePixelOnly) {
    // 4 x 3 cells of 10 x 10 px; centres at (5 + 10j, 5 + 10i).
    Picture p(40, 30);
    p.fill(15, 5, 16, 6, 0xff2a9df4);   // exactly the centre of cell (0, 1)
    p.fill(20, 10, 25, 15, 0xff2a9df4); // top-left quarter of cell (1, 2): misses its centre (25, 15)
    p.fill(35, 25, 36, 26, 0xff2a9df4); // centre of cell (2, 3)
    auto g = p.sample(3, 4);
    const MapRange::Grid expect = {{1, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 0}};
    EXPECT_EQ(g, expect);
}

TEST(MapRangeGrid, FractionalCellsCutCentresToWholePixels) {
    // 960 / 32 = 30 px cells, 640 / 15 = 42.67 px rows: row 1's centre is y = 64 (64.0 cut), row 2's 106.
    Picture p(960, 640);
    p.fill(0, 64, 960, 65, 0xff7ccf5a);
    p.fill(0, 107, 960, 108, 0xff7ccf5a);  // one below row 2's centre: not seen
    auto g = p.sample(15, 32);
    for (int j = 0; j < 32; ++j) {
        EXPECT_EQ(g[1][j], 0);
        EXPECT_EQ(g[2][j], 1);
        EXPECT_EQ(g[0][j], 1);
    }
}

TEST(MapRangeGrid, DegenerateSizesGiveBlockedOrEmptyGrids) {
    Picture p(1, 1, 0xff000000);
    EXPECT_TRUE(p.sample(0, 5).empty());
    auto g = MapRange::sampleGrid(nullptr, 0, 0, 2, 3);  // a range with no drawn extent
    EXPECT_EQ(g, (MapRange::Grid{{1, 1, 1}, {1, 1, 1}}));
}
