// The one memory budget for rasters, glyphs and sounds, through the compositor drawing frames one
// after another (as a window and --draw-every-frame do).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "runtime/ArtLibrary.h"
#include "runtime/Bitmap.h"
#include "runtime/Clip.h"
#include "runtime/BitmapData.h"
#include "runtime/Compositor.h"
#include "runtime/Container.h"
#include "runtime/Log.h"
#include "runtime/MemoryBudget.h"
#include "runtime/Sound.h"
#include "runtime/Stage.h"

namespace {

constexpr int kSide = 60;                                     // each piece of art, in pixels at scale 1
constexpr std::size_t kRaster = std::size_t(kSide) * kSide * 4;  // its raster's bytes
const std::uint32_t kColours[6] = {0xff0000, 0x00ff00, 0x0000ff, 0xffff00, 0x00ffff, 0xff00ff};

class MemoryBudgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Log::setQuiet(true);
        std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:kv="https://kelvanto.app/art">)";
        for (int i = 0; i < 6; ++i) {
            char rgb[8];
            std::snprintf(rgb, sizeof rgb, "%06x", kColours[i]);
            svg += "<g kv:symbol=\"p" + std::to_string(i) + "\"><rect width=\"" + std::to_string(kSide) + "\" height=\"" +
                   std::to_string(kSide) + "\" fill=\"#" + rgb + "\"/></g>";
        }
        svg += "</svg>";
        ASSERT_TRUE(lib.loadModuleFromString(svg, "pieces.svg"));
    }
    void TearDown() override { rt::Log::setQuiet(false); }

    // Three pieces side by side: p0-p2 or p3-p5.
    std::shared_ptr<rt::Container> screen(int first) {
        auto c = std::make_shared<rt::Container>();
        for (int i = 0; i < 3; ++i) {
            auto p = lib.create("p" + std::to_string(first + i));
            p->x = float(i * (kSide + 10));
            c->addChild(p);
        }
        return c;
    }
    // Frames until nothing is left to rasterise; the art's highest bytes over them.
    std::size_t drawUntilPrepared(rt::Compositor& c) {
        std::size_t peak = 0;
        for (int f = 0; f < 20; ++f) {
            c.render();
            peak = std::max(peak, c.leaves().takePeakBytes());
            if (!c.preparing() && f > 2) break;
        }
        return peak;
    }
    static void expectShows(rt::Compositor& c, int first) {
        rt::BitmapData px;
        ASSERT_TRUE(c.readPixels(px));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(px.getPixel32(i * (kSide + 10) + kSide / 2, kSide / 2) & 0xffffff, kColours[first + i]) << "piece " << first + i;
    }
    rt::ArtLibrary lib;
};

}  // namespace

// A new screen's art takes the place of the last one's as it is rasterised: the rasters held never
// exceed the budget, even inside the frame that rasterises the new screen (before, the last screen's
// stayed until the frame ended, so a game opening held the map's art and its own at once). Art put on
// the stage between frames keeps what the last frame drew (it may still show), so this screen's art
// is left to the frames: rasterised in them, as with art put on the stage unprepared.
TEST_F(MemoryBudgetTest, ANewScreensArtReplacesTheLastOnesAsItIsRasterised) {
    auto stage = std::make_shared<rt::Stage>(256, 96);
    auto c = rt::Compositor::createFor(stage);
    ASSERT_NE(c, nullptr);
    c->continuous = true;
    c->prepareOnAttach = false;
    c->leaves().budgetBytes = 3 * kRaster + kRaster / 2;  // one screen's art, not two

    auto a = screen(0);
    stage->addChild(a);
    EXPECT_LE(drawUntilPrepared(*c), c->leaves().budgetBytes);
    expectShows(*c, 0);
    const auto dropped = c->leaves().evictions();

    a->removeFromParent();
    stage->addChild(screen(3));
    EXPECT_LE(drawUntilPrepared(*c), c->leaves().budgetBytes);
    expectShows(*c, 3);
    EXPECT_GE(c->leaves().evictions(), dropped + 3);  // the first screen's rasters made room

    // What a frame draws is never dropped, even over the budget: one raster's room, three drawn.
    c->leaves().budgetBytes = kRaster;
    for (int f = 0; f < 3; ++f) c->render();
    expectShows(*c, 3);
    EXPECT_EQ(c->leaves().textureBytes(), 3 * kRaster);
}

// Text, code-shape and bitmap textures, the bitmap drawer and decoded sounds count against the same
// limit: what they hold is taken from the art's share, and the peak keeps each kind's count.
TEST_F(MemoryBudgetTest, EverythingElseHeldLeavesTheArtLessRoom) {
    auto stage = std::make_shared<rt::Stage>(256, 256);
    auto c = rt::Compositor::createFor(stage);
    ASSERT_NE(c, nullptr);
    c->continuous = true;
    rt::Sound sound("/nonexistent", true);
    rt::MemoryBudget budget;
    const std::size_t drawer = rt::Compositor::bitmapDrawerBytes();  // shared by the process
    budget.limit = drawer + 4 * kRaster;

    auto a = screen(0);
    stage->addChild(a);
    for (int f = 0; f < 4; ++f) {
        c->render();
        budget.afterFrame(c.get(), sound);
    }
    expectShows(*c, 0);
    EXPECT_EQ(budget.now().art, 3 * kRaster);
    EXPECT_EQ(budget.now().total(), drawer + 3 * kRaster);

    // A bitmap of two rasters' size beside the art, then the other screen: the first screen's art
    // must make way for both, so the whole stays within the limit.
    a->removeFromParent();
    auto data = std::make_shared<rt::BitmapData>(kSide, 2 * kSide, 0xff808080u);
    auto bmp = std::make_shared<rt::Bitmap>(data);
    bmp->y = float(kSide + 20);
    stage->addChild(bmp);
    stage->addChild(screen(3));
    for (int f = 0; f < 8; ++f) {
        c->render();
        budget.afterFrame(c.get(), sound);
    }
    expectShows(*c, 3);
    EXPECT_EQ(budget.now().bitmaps, 2 * kRaster);
    EXPECT_EQ(budget.now().art, 3 * kRaster);
    EXPECT_EQ(budget.now().total(), drawer + 5 * kRaster);  // over the limit only by what the frame draws
    EXPECT_GE(budget.peak().total(), budget.now().total());
    EXPECT_EQ(budget.peak().drawer, drawer);
    EXPECT_EQ(budget.now().sounds, 0u);
}
