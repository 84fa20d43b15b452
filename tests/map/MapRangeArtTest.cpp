// The grid read from drawn range art, and the conversions between map points and cells.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/ArtLibrary.h"
#include "runtime/Clip.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "shell/display/ui/map/MapRange.h"

using shell::MapRange;
using shell::MapVO;

namespace {

class MapRangeArt : public testing::Test {
protected:
    void SetUp() override {
        rt::Log::setQuiet(true);
        rt::Runtime::Options o;
        o.render = true;
        run_ = std::make_unique<rt::Runtime>(o);
    }
    void TearDown() override { run_.reset(); }

    // A range symbol of `w` x `h` from the given SVG body (the first rect fixes the extent).
    std::shared_ptr<rt::Clip> art(const std::string& body) {
        const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:kv=\"https://kelvanto.app/art\">"
                                "<g kv:symbol=\"t.range\">" + body + "</g></svg>";
        EXPECT_TRUE(run_->art().loadModuleFromString(svg, "t.svg"));
        return run_->art().create("t.range");
    }

    std::unique_ptr<rt::Runtime> run_;
};

int count(const MapRange::Grid& g, int v) {
    int n = 0;
    for (auto& r : g)
        for (int c : r) n += c == v;
    return n;
}

}  // namespace

TEST_F(MapRangeArt, CoveredArtIsAllOpenAndUndrawnIsAllBlocked) {
    MapRange all(art("<rect x=\"0\" y=\"0\" width=\"510\" height=\"270\" fill=\"#7ccf5a\"/>"), 27, 51);
    EXPECT_EQ(count(all.map, 0), 27 * 51);
    EXPECT_FLOAT_EQ(all.dx, 10);
    EXPECT_FLOAT_EQ(all.dy, 10);

    MapRange none(art("<rect x=\"0\" y=\"0\" width=\"510\" height=\"270\" fill=\"#ffffff\"/>"), 27, 51);
    EXPECT_EQ(count(none.map, 1), 27 * 51);
}

TEST_F(MapRangeArt, PaintedCellsOpenAndTheArtIsHiddenButStillThere) {
    // 4 x 3 cells of 10 px: a white board with cells (0, 1) and (2, 3) painted.
    auto skin = art("<rect x=\"0\" y=\"0\" width=\"40\" height=\"30\" fill=\"#ffffff\"/>"
                    "<rect x=\"10\" y=\"0\" width=\"10\" height=\"10\" fill=\"#2a9df4\"/>"
                    "<rect x=\"30\" y=\"20\" width=\"10\" height=\"10\" fill=\"#3b2a1a\"/>");
    skin->x = 100;
    skin->y = 50;
    MapRange r(skin, 3, 4);
    EXPECT_EQ(r.map, (MapRange::Grid{{1, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 0}}));
    EXPECT_EQ(skin->alpha, 0);
    EXPECT_TRUE(skin->visible);

    // Points are map-screen coordinates; the grid starts at the range's position.
    struct Case { rt::Point p; MapVO cell; };
    const Case cases[] = {
        {{100, 50}, {0, 0}},
        {{110, 50}, {0, 1}},      // on the boundary: the cell to the right
        {{109.9f, 59.9f}, {0, 0}},
        {{105, 60}, {1, 0}},      // on the boundary: the cell below
        {{139.9f, 79.9f}, {2, 3}},
        {{140, 80}, {3, 4}},      // past the grid: outside
    };
    for (const auto& c : cases) {
        const MapVO got = r.position2Index(c.p);
        EXPECT_TRUE(got.equal(c.cell)) << c.p.x << "," << c.p.y << " -> " << got.toString();
    }
    EXPECT_FALSE(r.contains({3, 4}));
    const rt::Point centre = r.index2Point({2, 1});
    EXPECT_FLOAT_EQ(centre.x, 115);
    EXPECT_FLOAT_EQ(centre.y, 75);
}
