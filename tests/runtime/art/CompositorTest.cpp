#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <limits>
#include <string>

#include "runtime/ArtLibrary.h"
#include "runtime/ArtTypes.h"
#include "runtime/BitmapData.h"
#include "runtime/Clip.h"
#include "runtime/Compositor.h"
#include "runtime/LeafCache.h"
#include "runtime/Log.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace {

constexpr std::uint32_t WHITE = 0xffffffff;

struct Rgb {
    int r, g, b;
};
// Alpha is dropped, so a transparent black pixel looks like an opaque one. Tests that draw on a
// transparent bitmap compare the full 32-bit value instead.
Rgb rgb(std::uint32_t argb) { return {int((argb >> 16) & 255), int((argb >> 8) & 255), int(argb & 255)}; }

::testing::AssertionResult near(const rt::BitmapData& bd, int x, int y, Rgb want, int tol = 12) {
    Rgb got = rgb(bd.getPixel32(x, y));
    // Each channel is compared by itself, which lets rounding through: a half-transparent red may
    // come out as 127 or 128 in green and blue.
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << got.r << "," << got.g << "," << got.b
                                         << ", want " << want.r << "," << want.g << "," << want.b;
}

// BG is the colour that draw fills its bitmap with, so matching it means nothing was drawn there.
const Rgb RED{255, 0, 0}, BLUE{0, 0, 255}, BG{255, 255, 255};

// Loads the shared symbols and offers a one-call draw onto white. Log output is silenced for as
// long as a test runs.
class CompositorTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Log::setQuiet(true);
        std::string svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:kv="https://kelvanto.app/art">
<g kv:symbol="square"><rect width="20" height="20" fill="#ff0000"/></g>
<g kv:symbol="bar"><rect width="40" height="10" fill="#ff0000"/></g>
<g kv:symbol="twotone"><rect width="20" height="10" fill="#ff0000"/><rect x="20" width="20" height="10" fill="#0000ff"/></g>
<g kv:symbol="big"><rect width="40" height="40" fill="#ff0000"/></g>
<g kv:symbol="dot"><circle cx="20" cy="20" r="20" fill="#0000ff"/></g>
</svg>)svg";
        ASSERT_TRUE(lib.loadModuleFromString(svg, "px.svg"));
    }
    void TearDown() override { rt::Log::setQuiet(false); }
    // drawToBitmap puts the given matrix in place of the object's own transform, so the local
    // matrix is handed over to keep the object where it was placed. The check is an EXPECT because
    // an ASSERT cannot be used in a function that returns a value.
    rt::BitmapData draw(const rt::DisplayObject& o, int w = 64, int h = 64) {
        rt::BitmapData bd(w, h, WHITE);
        EXPECT_TRUE(rt::Compositor::drawToBitmap(bd, o, o.localMatrix()));
        return bd;
    }
    rt::ArtLibrary lib;
};

}  // namespace

TEST_F(CompositorTest, PlacesLeavesWithTheirTransformAndAlpha) {
    auto root = std::make_shared<rt::Container>();
    auto sq = lib.create("square");
    sq->x = 10;
    sq->y = 10;
    root->addChild(sq);
    auto half = lib.create("square");
    half->x = 40;
    half->y = 10;
    half->alpha = 0.5f;
    root->addChild(half);
    // The squares cover x 10 to 30 and 40 to 60. Red at alpha 0.5 over white leaves 255 * 0.5,
    // about 128, in green and blue.
    auto bd = draw(*root);
    EXPECT_TRUE(near(bd, 15, 15, RED));
    EXPECT_TRUE(near(bd, 5, 5, BG));
    EXPECT_TRUE(near(bd, 31, 15, BG));
    EXPECT_TRUE(near(bd, 50, 20, {255, 128, 128}));
    // The second square now has 0.5 * 0.5 = 0.25, which leaves 255 * 0.75, about 191, of the
    // white.
    root->alpha = 0.5f;  // alpha multiplies down the tree
    bd = draw(*root);
    EXPECT_TRUE(near(bd, 15, 15, {255, 128, 128}));
    EXPECT_TRUE(near(bd, 50, 20, {255, 191, 191}));
}

TEST_F(CompositorTest, RotationAndMirroring) {
    // One placement and one pixel to probe. In the first row a local point (x, y) lands on (32 -
    // y, 2 + x), so the bar covers x 22 to 32 and y 2 to 42: (27, 30) is red and (45, 5) is not.
    // In the mirrored rows x becomes 50 - x, which puts the blue half at 10 to 30.
    struct Case {
        const char* symbol;
        float x, y, rotation, scaleX, scaleY;
        int px, py;
        Rgb want;
    } cases[] = {
        {"bar", 32, 2, 90, 1, 1, 27, 30, RED},   // a bar turned upright about its origin
        {"bar", 32, 2, 90, 1, 1, 45, 5, BG},
        {"bar", 10, 30, 0, 1, 1, 45, 35, RED},   // and the same bar lying down
        {"twotone", 50, 10, 0, -1, 1, 15, 15, BLUE},  // mirrored: the right half is now on the left
        {"twotone", 50, 10, 0, -1, 1, 35, 15, RED},
        {"twotone", 10, 40, 0, 1, -1, 15, 35, RED},   // flipped upside down about its top edge
        {"twotone", 50, 20, 180, 1, -1, 15, 25, BLUE},  // rotated half a turn and flipped: mirrored
        {"twotone", 50, 20, 180, 1, -1, 35, 25, RED},
    };
    for (const auto& c : cases) {
        auto o = lib.create(c.symbol);
        o->x = c.x;
        o->y = c.y;
        o->rotation = c.rotation;
        o->scaleX = c.scaleX;
        o->scaleY = c.scaleY;
        // The holder makes the symbol a child, so its transform is applied while the tree is
        // walked and not through the matrix passed for the root.
        auto holder = std::make_shared<rt::Container>();
        holder->addChild(o);
        auto bd = draw(*holder);
        EXPECT_TRUE(near(bd, c.px, c.py, c.want)) << c.symbol << " r=" << c.rotation << " sx=" << c.scaleX;
    }
}

TEST_F(CompositorTest, MasksClipTheirSubtree) {
    auto root = std::make_shared<rt::Container>();
    auto box = lib.create("big");
    box->x = 4;
    box->y = 4;
    // Moved by the box's position, the mask lets pixels 4 to 14 across and 4 to 34 down through,
    // though the box itself reaches to 44.
    box->maskRect = rt::Rect{0, 0, 10, 30};  // its own coordinates
    root->addChild(box);
    auto inner = std::make_shared<rt::Container>();
    inner->maskRect = rt::Rect{0, 0, 30, 30};
    inner->x = 30;
    auto child = lib.create("big");
    // The container's mask covers x 30 to 60 and y 0 to 30 on the bitmap, the child's begins at y
    // 20. What is left is x 30 to 60, y 20 to 30.
    child->maskRect = rt::Rect{0, 20, 40, 40};  // nested: only the overlap shows
    inner->addChild(child);
    root->addChild(inner);
    // Wider than the default, because the last probe is at x 65, beyond a bitmap of 64.
    auto bd = draw(*root, 80, 64);
    EXPECT_TRUE(near(bd, 8, 8, RED));
    EXPECT_TRUE(near(bd, 20, 8, BG));   // right of the mask
    EXPECT_TRUE(near(bd, 8, 40, BG));   // below it
    EXPECT_TRUE(near(bd, 40, 25, RED));
    EXPECT_TRUE(near(bd, 40, 10, BG));  // the child's mask
    EXPECT_TRUE(near(bd, 65, 25, BG));  // the container's mask
}

TEST_F(CompositorTest, DrawToBitmapUsesTheGivenMatrix) {
    auto sq = lib.create("square");
    sq->x = 500;  // ignored: the matrix stands in for its own transform
    rt::BitmapData bd(64, 64, 0x00000000);
    // Scale 2 and a shift of 4 put the 20 unit square on pixels 4 to 44. Both the fill and the
    // untouched background are exact here, so no tolerance is needed.
    ASSERT_TRUE(rt::Compositor::drawToBitmap(bd, *sq, rt::Matrix{2, 0, 0, 2, 4, 4}));
    EXPECT_EQ(bd.getPixel32(30, 30), 0xffff0000u);
    EXPECT_EQ(bd.getPixel32(2, 2), 0x00000000u);  // untouched, still transparent
    EXPECT_EQ(bd.getPixel32(50, 50), 0x00000000u);
}

TEST_F(CompositorTest, ShapesFromCodeAndText) {
    auto root = std::make_shared<rt::Container>();
    auto s = std::make_shared<rt::Shape>();
    s->fillRect(0, 0, 20, 20, 0x00ff00);
    s->fillCircle(40, 10, 8, 0x0000ff, 0.5f);
    root->addChild(s);
    auto r = std::make_shared<rt::Shape>();
    r->fillRoundRect(0, 0, 30, 8, 4, 0xff0000);
    r->x = 10;
    r->y = 30;
    // About its origin at (10, 30) the 30 x 8 shape turns to cover x 2 to 10 and y 30 to 60, hence
    // the probe at (6, 45) and the clear one at (20, 45).
    r->rotation = 90;
    root->addChild(r);
    auto t = std::make_shared<rt::TextField>();
    rt::TextField::Format f;
    f.size = 24;
    f.color = 0x000000;
    t->setFormat(f);
    t->fieldWidth = 60;
    t->fieldHeight = 34;
    t->x = 0;
    t->y = 60;
    t->setText("字A");
    root->addChild(t);
    auto bd = draw(*root, 64, 100);
    EXPECT_TRUE(near(bd, 10, 10, {0, 255, 0}));
    EXPECT_TRUE(near(bd, 40, 10, {128, 128, 255}));
    EXPECT_TRUE(near(bd, 6, 45, RED));  // the rotated round rect runs down from (10,30)
    EXPECT_TRUE(near(bd, 20, 45, BG));
    // Dark pixels are counted rather than compared one by one, so the check does not depend on the
    // exact outlines of the font. The field's box runs from y 60 to 94; row 97 lies below it and
    // must stay free of ink.
    int ink = 0;
    for (int y = 60; y < 94; ++y)
        for (int x = 0; x < 60; ++x) ink += rgb(bd.getPixel32(x, y)).r < 100;
    EXPECT_GT(ink, 40);  // the glyphs left dark pixels in the field's box
    int outside = 0;
    for (int x = 0; x < 64; ++x) outside += rgb(bd.getPixel32(x, 97)).r < 100;
    EXPECT_EQ(outside, 0);
}

TEST_F(CompositorTest, LeavesRasteriseOncePerDeviceScale) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(r, nullptr);
    {
        rt::LeafCache cache(r);
        auto def = lib.find("square");
        const rt::ArtLeaf& leaf = *def->children[0].leaf;
        const auto* e1 = cache.get(leaf, 1);
        ASSERT_NE(e1, nullptr);
        EXPECT_EQ(e1->width, 20);
        EXPECT_EQ(cache.get(leaf, 1), e1);
        EXPECT_EQ(cache.rasterCount(), 1u);
        const auto* e2 = cache.get(leaf, 1.05f);  // its own device size, not a coarser step's
        ASSERT_NE(e2, nullptr);
        EXPECT_EQ(e2->width, 21);
        EXPECT_EQ(cache.get(leaf, 1.05f + 1e-6f), e2) << "a float's last bits make no new raster";
        const auto* e3 = cache.get(leaf, 1.1f);
        ASSERT_NE(e3, nullptr);
        EXPECT_GE(e3->width, 22);
        EXPECT_LE(e3->width, 23);
        EXPECT_EQ(cache.rasterCount(), 3u);

        // Over budget, the least recently used go first; what this frame uses stays.
        EXPECT_EQ(cache.textureBytes(), std::size_t(20 * 20 + 21 * 21 + e3->width * e3->height) * 4);
        cache.get(leaf, 2.f, 5);  // 40 x 40, used at frame 5
        cache.get(leaf, 1.f, 3);
        cache.budgetBytes = 40 * 40 * 4 + 10;
        cache.trim(5);
        EXPECT_EQ(cache.size(), 1u);
        EXPECT_EQ(cache.textureBytes(), std::size_t(40 * 40 * 4));
        cache.get(leaf, 1.f, 6);
        EXPECT_EQ(cache.rasterCount(), 5u);  // rasterised again when it is needed again

        // Leaving a screen drops everything the last frame did not use.
        cache.dropUnused(6);
        EXPECT_EQ(cache.size(), 1u);
        EXPECT_EQ(cache.textureBytes(), std::size_t(20 * 20 * 4));
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

// A still leaf at the 1920 x 1080 device scale of a 1136 x 640 design is copied pixel for pixel: the
// frame holds exactly the raster made at that scale, no filtering.
TEST_F(CompositorTest, AStillLeafIsDrawnPixelForPixelAtAWideScreensScale) {
    const float scale = 1080.f / 640;
    auto stage = std::make_shared<rt::Stage>(200, 200);
    auto c = rt::Compositor::createFor(stage);
    ASSERT_TRUE(c);
    c->continuous = true;
    auto holder = std::make_shared<rt::Container>();
    holder->scaleX = holder->scaleY = scale;
    holder->x = 37;
    holder->y = 21;
    const rt::ArtLeaf& leaf = *lib.find("dot")->children[0].leaf;
    holder->addChild(lib.create("dot"));
    stage->addChild(holder);
    for (int i = 0; i < 8; ++i) c->render();  // still: its exact raster is made and used
    rt::BitmapData frame;
    ASSERT_TRUE(c->readPixels(frame));
    rt::SurfacePtr want = rt::LeafCache::rasterize(leaf, rt::LeafCache::exactScale(scale));
    ASSERT_TRUE(want);
    const int x0 = int(std::lround(37 + leaf.bounds.x * scale)), y0 = int(std::lround(21 + leaf.bounds.y * scale));
    int differing = 0, opaque = 0;
    for (int y = 0; y < want->h; ++y)
        for (int x = 0; x < want->w; ++x) {
            const std::uint32_t src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(want->pixels) + y * want->pitch)[x];
            if ((src >> 24) != 0xff) continue;  // edges blend with the clear colour
            ++opaque;
            differing += (frame.getPixel32(x0 + x, y0 + y) & 0xffffff) != (src & 0xffffff);
        }
    EXPECT_GT(opaque, 100);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(c->lastFrame().rasters, 0u);
}

TEST_F(CompositorTest, LeafHitTestFollowsDrawnAlpha) {
    // The circle has radius 20 about (20, 20). The point (3, 20) is 17 away and hits; (2, 2) is
    // about 25 away and misses although the 40 x 40 bounds contain it.
    const rt::ArtLeaf& dot = *lib.find("dot")->children[0].leaf;
    EXPECT_TRUE(dot.hit(20, 20));
    EXPECT_TRUE(dot.hit(3, 20));
    EXPECT_FALSE(dot.hit(2, 2));    // inside the bounds, outside the circle
    EXPECT_FALSE(dot.hit(45, 20));  // outside the bounds
}

TEST_F(CompositorTest, TheFocusedInputFieldShowsACaret) {
    auto stage = std::make_shared<rt::Stage>(80, 40);
    auto field = std::make_shared<rt::TextField>();
    field->type = rt::TextField::Type::Input;
    field->fieldWidth = 80;
    field->fieldHeight = 40;
    rt::TextField::Format f;
    f.color = 0x000000;
    f.align = rt::TextField::Align::Center;
    field->setFormat(f);
    stage->addChild(field);
    // Draws the stage into a fresh bitmap on each call, so the focus set between the two calls is
    // what makes the counts differ. The field is empty and centred, which puts its caret near x
    // 40, inside the probed columns 36 to 43.
    auto darkInMiddle = [&] {
        rt::BitmapData bd(80, 40, WHITE);
        rt::Compositor::drawToBitmap(bd, *stage, {});
        int dark = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 36; x < 44; ++x) dark += rgb(bd.getPixel32(x, y)).r < 60;
        return dark;
    };
    EXPECT_EQ(darkInMiddle(), 0);
    stage->setFocus(field);
    EXPECT_GT(darkInMiddle(), 20);
}

TEST_F(CompositorTest, BoundingBoxGradientsSpanTheirShape) {
    // Adds a second module to the library the fixture has already filled.
    ASSERT_TRUE(lib.loadModuleFromString(R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:kv="https://kelvanto.app/art">
<defs><linearGradient id="gv" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ff0000"/><stop offset="1" stop-color="#0000ff"/></linearGradient></defs>
<g kv:symbol="grad"><rect width="10" height="60" fill="url(#gv)"/></g></svg>)svg", "grad.svg"));
    auto g = lib.create("grad");
    auto bd = draw(*g, 10, 60);
    // Gradient coordinates from 0 to 1 are fractions of the shape's box, here 60 high. Row 1 is
    // about 2 percent of the way down and almost pure red, row 30 is the even mix.
    EXPECT_TRUE(near(bd, 5, 1, {250, 0, 5}, 20));   // red at the top
    EXPECT_TRUE(near(bd, 5, 30, {128, 0, 128}, 20));
    EXPECT_TRUE(near(bd, 5, 58, {5, 0, 250}, 20));  // blue at the bottom
}

TEST_F(CompositorTest, BitmapDrawsKeepTheirRasters) {
    auto sq = lib.create("big");
    rt::BitmapData a(50, 50, WHITE);
    ASSERT_TRUE(rt::Compositor::drawToBitmap(a, *sq, {}));
    // The counter is static and so shared by earlier draws in the same process. That is why its
    // value is remembered here and compared later instead of being checked against a fixed number.
    std::uint64_t after1 = rt::Compositor::bitmapDrawRasters();
    rt::BitmapData b(20, 30, 0x00000000);  // smaller: drawn in a corner of the same drawer
    // The shift of -30 leaves the last 10 columns of the 40 wide square on the bitmap. Pixels at x
    // 10 and beyond must keep their transparent value, with nothing left over from the larger
    // first draw.
    ASSERT_TRUE(rt::Compositor::drawToBitmap(b, *sq, rt::Matrix{1, 0, 0, 1, -30, 0}));
    EXPECT_EQ(rt::Compositor::bitmapDrawRasters(), after1);  // the square's raster served again
    EXPECT_EQ(b.getPixel32(5, 5), 0xffff0000u);
    EXPECT_EQ(b.getPixel32(15, 5), 0x00000000u);  // right of the square's edge (x 10 here)
    EXPECT_TRUE(near(a, 45, 45, BG));
    EXPECT_TRUE(near(a, 20, 20, RED));
}


TEST_F(CompositorTest, ABitmapDrawIsItsOwnTargetForCovers) {
    // On the stage an opaque square hides the bar; drawn into a bitmap alone, the bar shows.
    auto stage = std::make_shared<rt::Stage>(64, 64);
    auto bar = lib.create("bar");
    bar->x = 10;
    bar->y = 10;
    auto cover = lib.create("big");
    // Stretches the 40 unit square over the whole 64 x 64 stage, so the bar at x 10 to 50 lies
    // wholly behind it.
    cover->setWidth(64);
    cover->setHeight(64);
    stage->addChild(bar);
    stage->addChild(cover);
    auto c = rt::Compositor::createFor(stage);
    c->render();
    EXPECT_GE(c->lastFrame().occluded, 1u);
    EXPECT_EQ(c->lastFrame().drawCalls, 1u);
    // The bar is still a child of the stage here, but the draw starts at the bar, so its covering
    // sibling takes no part.
    auto bd = draw(*bar);
    EXPECT_TRUE(near(bd, 15, 15, RED));
    EXPECT_TRUE(near(bd, 5, 5, BG));
}

TEST_F(CompositorTest, CoversHideOnlyWhatTheyWhollyContain) {
    struct Case {
        const char* what;
        float coverAlpha, coverX, coverScale;
        bool hidden;
    };
    // The cover is 40 units wide. At 1.6 it spans 64 pixels and at 1.55 still 62, both past the
    // lower art's right edge at 50. Moved to x 20 it leaves columns 10 to 20 of that art in view.
    const Case cases[] = {
        {"opaque, over all of it", 1, 0, 1.6f, true},
        {"translucent", 0.9f, 0, 1.6f, false},
        {"over part of it", 1, 20, 1.6f, false},
        {"stretched between steps, over all of it", 1, 0, 1.55f, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        auto stage = std::make_shared<rt::Stage>(64, 64);
        auto under = lib.create("twotone");  // 40 x 10 at (10, 20)
        under->x = 10;
        under->y = 20;
        auto cover = lib.create("big");
        cover->x = k.coverX;
        cover->scaleX = cover->scaleY = k.coverScale;
        cover->alpha = k.coverAlpha;
        stage->addChild(under);
        stage->addChild(cover);
        // Two compositors render the same stage, one of them without occlusion. Skipping hidden
        // art may save work but must not change a pixel, so the two results have to be equal
        // whether or not something was skipped.
        auto on = rt::Compositor::createFor(stage);
        auto off = rt::Compositor::createFor(stage);
        off->occlusion = false;
        on->render();
        off->render();
        // The twotone symbol counts once, although it is made of two rectangles.
        EXPECT_EQ(on->lastFrame().occluded, k.hidden ? 1u : 0u);
        rt::BitmapData a, b;
        ASSERT_TRUE(on->readPixels(a));
        ASSERT_TRUE(off->readPixels(b));
        EXPECT_EQ(a.pixels(), b.pixels());
    }
}

TEST_F(CompositorTest, DrawsWithinAPixelOfTheirRasterCopyItUnscaled) {
    auto stage = std::make_shared<rt::Stage>(64, 64);
    auto sq = lib.create("twotone");  // 40 x 10: a stretch would blend red into blue at the seam
    sq->x = 10;
    sq->y = 10;
    sq->scaleX = 0.99f;  // 39.6 px wide: within a pixel of the 40 px raster
    stage->addChild(sq);
    auto c = rt::Compositor::createFor(stage);
    c->render();
    rt::BitmapData bd;
    ASSERT_TRUE(c->readPixels(bd));
    // Pixel for pixel: the seam stays between two whole pixels, red left, blue right.
    EXPECT_EQ(bd.getPixel32(29, 15) & 0xffffff, 0xff0000u);
    // The art starts at x 10 and its colours meet 20 units in, so 30 is the first blue pixel. Its
    // last is 49, and 50 shows the stage's black.
    EXPECT_EQ(bd.getPixel32(30, 15) & 0xffffff, 0x0000ffu);
    EXPECT_EQ(bd.getPixel32(49, 15) & 0xffffff, 0x0000ffu);
    EXPECT_EQ(bd.getPixel32(50, 15) & 0xffffff, 0x000000u);
    // At 36 pixels the art ends at x 46. An unscaled copy would still reach 50 and leave blue at
    // 47.
    sq->scaleX = 0.9f;  // 36 px: stretched as before
    c->render();
    ASSERT_TRUE(c->readPixels(bd));
    EXPECT_EQ(bd.getPixel32(47, 15) & 0xffffff, 0x000000u);
}

TEST_F(CompositorTest, FramesInARowUseTheNearestRasterUntilTheScaleSettles) {
    auto stage = std::make_shared<rt::Stage>(128, 128);
    auto sq = lib.create("square");
    stage->addChild(sq);  // rasterised on attach at scale 1
    auto c = rt::Compositor::createFor(stage);
    // The square joined the stage before the compositor existed. Taking it off and adding it again
    // makes an attach happen with the compositor in place; one raster is expected after both.
    sq->removeFromParent();
    stage->addChild(sq);
    const auto made = c->leaves().rasterCount();
    EXPECT_EQ(made, 1u);
    c->continuous = true;
    // A scale tween: each frame a new scale, drawn from the scale-1 raster, nothing rasterised.
    for (int f = 1; f <= 10; ++f) {
        sq->scaleX = sq->scaleY = 1 + 0.1f * float(f);
        c->render();
        EXPECT_EQ(c->lastFrame().rasters, 0u);
    }
    EXPECT_EQ(c->leaves().rasterCount(), made);
    // At rest on 2, the exact raster is made after a few frames, outside the draw.
    for (int f = 0; f < 8; ++f) c->render();
    EXPECT_EQ(c->totals().refined, 1u);
    EXPECT_EQ(c->totals().rasters, 0u);
    rt::BitmapData bd;
    ASSERT_TRUE(c->readPixels(bd));
    // At scale 2 the square is exactly 40 pixels wide: 39 is its last red pixel and 40 is already
    // background, with no blurred edge from stretching the smaller raster.
    EXPECT_EQ(bd.getPixel32(39, 39) & 0xffffff, 0xff0000u);
    EXPECT_EQ(bd.getPixel32(40, 40) & 0xffffff, 0x000000u);
    // Single draws (screenshots, tests) rasterise the exact step at once.
    c->continuous = false;
    // Scale 3 has no raster yet, so this single draw has to make one.
    sq->scaleX = sq->scaleY = 3;
    c->render();
    EXPECT_EQ(c->lastFrame().rasters, 1u);
}

// Positions far beyond int's range (a runaway tween, an art file) are drawn or culled without
// overflowing the pixel arithmetic; the sanitizer build checks float-to-int conversions.
TEST_F(CompositorTest, HugeOrInvalidCoordinatesDrawNothingWrongAndOverflowNothing) {
    auto stage = std::make_shared<rt::Stage>(64, 64);
    auto c = rt::Compositor::createFor(stage);
    c->prepareOnAttach = false;
    c->render();
    rt::BitmapData empty;
    ASSERT_TRUE(c->readPixels(empty));
    auto text = std::make_shared<rt::TextField>();
    text->setText("A");
    text->y = std::numeric_limits<float>::max();
    stage->addChild(text);
    auto below = lib.create("square");
    below->y = std::numeric_limits<float>::infinity();
    stage->addChild(below);
    auto lost = lib.create("square");
    lost->x = std::numeric_limits<float>::quiet_NaN();
    stage->addChild(lost);
    auto shown = lib.create("square");
    shown->x = shown->y = 10;
    stage->addChild(shown);
    c->render();
    rt::BitmapData bd;
    ASSERT_TRUE(c->readPixels(bd));
    EXPECT_TRUE(near(bd, 20, 20, RED));
    // Nothing else reached the screen.
    long changed = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (x < 8 || x >= 32 || y < 8 || y >= 32) changed += bd.getPixel32(x, y) != empty.getPixel32(x, y);
    EXPECT_EQ(changed, 0);
}

TEST_F(CompositorTest, OffScreenArtIsNeitherDrawnNorRasterised) {
    auto stage = std::make_shared<rt::Stage>(64, 64);
    auto c = rt::Compositor::createFor(stage);
    // Has to be switched off before the square is added. Otherwise attaching it could make a
    // raster, and the count of 0 at the end would say nothing about the draw itself.
    c->prepareOnAttach = false;
    auto far = lib.create("square");
    far->x = 500;
    stage->addChild(far);
    c->render();
    // The square begins at x 500 on a stage 64 wide, so it is counted as culled and causes neither
    // a draw call nor a raster.
    EXPECT_EQ(c->lastFrame().culled, 1u);
    EXPECT_EQ(c->lastFrame().drawCalls, 0u);
    EXPECT_EQ(c->leaves().rasterCount(), 0u);
}

namespace {

// A backdrop-like picture: gradients, curves, strokes, a dashed outline, a rotated group.
constexpr const char* kScene = R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:kv="https://kelvanto.app/art">
<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#3f88ff"/><stop offset="1" stop-color="#e8f6ff"/></linearGradient>
<radialGradient id="sun" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff27a"/><stop offset="1" stop-color="#ff8c00"/></radialGradient></defs>
<g kv:symbol="scene">
<rect width="400" height="300" fill="url(#sky)"/>
<circle cx="300" cy="80" r="50" fill="url(#sun)" stroke="#8a5a00" stroke-width="4"/>
<path d="M0 220 C 100 160 200 280 400 200 L 400 300 L 0 300 Z" fill="#7ccf5a" stroke="#3b2a1a" stroke-width="3"/>
<g transform="rotate(20 120 120)"><rect x="80" y="100" width="90" height="40" rx="12" fill="#ff7a6a" stroke="#3b2a1a" stroke-width="2" stroke-dasharray="6 4"/></g>
</g></svg>)svg";

// Pixels of a raster that a renderer drew at (x0, y0) with a channel (alpha included, if asked) off
// by more than 2 levels. Each row's coverage comes from that row alone, so a band's rows are the whole
// raster's; only an edge lying on a sample line to within the cut's float rounding can move, at a
// few scattered pixels (a seam or a shifted band would put a whole row off).
long differing(SDL_Surface* want, const rt::BitmapData& got, int x0, int y0, bool withAlpha) {
    long n = 0;
    for (int y = 0; y < want->h; ++y)
        for (int x = 0; x < want->w; ++x) {
            const std::uint32_t a = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(want->pixels) + y * want->pitch)[x];
            const std::uint32_t b = got.getPixel32(x0 + x, y0 + y);
            if (!withAlpha && (a >> 24) != 0xff) continue;  // edges blend with what lies below
            int worst = 0;
            for (int s = 0; s < (withAlpha ? 32 : 24); s += 8) worst = std::max(worst, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
            n += worst > 2;
        }
    return n;
}

}  // namespace

// A raster larger than a band is made a band of rows at a time (the picture cut to each band), and the
// bands put together are the picture rasterised whole.
TEST_F(CompositorTest, LargeLeavesAreRasterisedInBandsThatMakeTheWholePicture) {
    ASSERT_TRUE(lib.loadModuleFromString(kScene, "scene.svg"));
    const auto leaf = lib.find("scene")->children[0].leaf;
    ASSERT_TRUE(leaf);
    const float scale = 1080.f / 640 * 1.37f;  // a wide screen's device scale times a fit
    rt::SurfacePtr whole = rt::LeafCache::rasterize(*leaf, rt::LeafCache::exactScale(scale));
    ASSERT_TRUE(whole);
    ASSERT_GT(long(whole->w) * whole->h, 3 * rt::LeafCache::BAND_PIXELS);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, whole->w, whole->h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(r, nullptr);
    {
        rt::LeafCache cache(r);
        const long rowsPerBand = rt::LeafCache::BAND_PIXELS / whole->w;
        int calls = 0;
        bool done = false;
        while (!done && calls < 100) {
            cache.resetLargestJob();
            done = cache.prepareBand(leaf, scale, 1, rt::LeafCache::BAND_PIXELS);
            ++calls;
            EXPECT_LE(cache.largestJob(), rt::LeafCache::BAND_PIXELS);
            EXPECT_EQ(cache.has(*leaf, scale), done) << "a raster is used only once its last band is in";
        }
        EXPECT_EQ(calls, int((whole->h + rowsPerBand - 1) / rowsPerBand));
        EXPECT_EQ(cache.rasterCount(), 1u);
        EXPECT_EQ(cache.rasterPixels(), std::uint64_t(whole->w) * std::uint64_t(whole->h));
        const rt::LeafCache::Entry* e = cache.get(*leaf, scale);
        ASSERT_TRUE(e && e->texture);
        EXPECT_EQ(cache.rasterCount(), 1u);
        EXPECT_EQ(e->width, whole->w);
        EXPECT_EQ(e->height, whole->h);
        const SDL_Rect opaque = rt::LeafCache::opaqueRect(whole.get());
        EXPECT_TRUE(SDL_RectEquals(&e->opaque, &opaque));
        SDL_SetTextureBlendMode(e->texture.get(), SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r, e->texture.get(), nullptr, nullptr);
        rt::BitmapData got(whole->w, whole->h, 0);
        ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, got.pixels().data(), whole->w * 4), 0);
        EXPECT_LE(differing(whole.get(), got, 0, 0, true), whole->w / 20);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

// Frames drawn one after another: a large picture put on the stage is never rasterised in one piece.
// Its first frames draw it from a small raster, stretched; its exact raster comes in bands after
// frames, and then it is a pixel-for-pixel copy.
TEST_F(CompositorTest, ALargePictureIsMadeInBandsAcrossFramesNeverInOnePiece) {
    ASSERT_TRUE(lib.loadModuleFromString(kScene, "scene.svg"));
    const auto leaf = lib.find("scene")->children[0].leaf;
    const float scale = 2.1f;
    rt::SurfacePtr whole = rt::LeafCache::rasterize(*leaf, rt::LeafCache::exactScale(scale));
    ASSERT_TRUE(whole);
    auto stage = std::make_shared<rt::Stage>(whole->w + 20, whole->h + 20);
    auto c = rt::Compositor::createFor(stage);
    ASSERT_TRUE(c);
    c->continuous = true;
    c->render();  // frames are drawn one after another from here on
    auto holder = std::make_shared<rt::Container>();
    holder->scaleX = holder->scaleY = scale;
    holder->x = holder->y = 10;
    holder->addChild(lib.create("scene"));
    stage->addChild(holder);
    EXPECT_TRUE(c->preparing());
    c->render();
    rt::BitmapData first;
    ASSERT_TRUE(c->readPixels(first));
    EXPECT_TRUE(near(first, 10 + int(200 * scale), 10 + int(20 * scale), {0x45, 0x8c, 0xff}, 24)) << "drawn from the first frame";
    int frames = 1;
    for (; frames < 60 && (c->preparing() || frames < 8); ++frames) {
        EXPECT_LE(c->lastFrame().largestRaster, std::uint64_t(rt::LeafCache::BAND_PIXELS));
        c->render();
    }
    EXPECT_FALSE(c->preparing());
    EXPECT_LE(c->totals().largestRaster, std::uint64_t(rt::LeafCache::BAND_PIXELS));
    EXPECT_GE(c->totals().rasterPixels, std::uint64_t(whole->w) * std::uint64_t(whole->h));
    rt::BitmapData shown;
    ASSERT_TRUE(c->readPixels(shown));
    // Copied pixel for pixel, centred where the leaf's bounds land.
    const rt::Rect& b = leaf->bounds;
    const int x0 = int(std::lround((20 + (2 * b.x + b.width) * scale - float(whole->w)) / 2));
    const int y0 = int(std::lround((20 + (2 * b.y + b.height) * scale - float(whole->h)) / 2));
    EXPECT_LE(differing(whole.get(), shown, x0, y0, false), whole->w / 20);
}
