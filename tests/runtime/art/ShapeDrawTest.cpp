// Shapes drawn from code go straight to the renderer (fills, rasters of their own parameters,
// triangles). Each is compared with the same figure written as SVG art and rasterised: they may differ
// only on the figure's outline (the triangles are not anti-aliased), never inside or away from it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/ArtLibrary.h"
#include "runtime/BitmapData.h"
#include "runtime/Clip.h"
#include "runtime/Compositor.h"
#include "runtime/Log.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"

namespace {

// Width and height of the pictures compared. A figure added to the cases has to fit inside, or its
// cut-off part goes unchecked.
constexpr int SIZE = 96;
constexpr int TOL = 24;  // levels of 255 a pixel may differ by off the outline

// The largest difference among the three colour channels; alpha is ignored. For 0xff0000 against
// 0xfe0010 it is 16.
int diff(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int s = 0; s < 24; s += 8) d = std::max(d, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
    return d;
}

// Draws on opaque white, so paint can later be measured as distance from white. The object's own
// matrix is passed so that its position and rotation count. EXPECT is used because ASSERT cannot
// leave a function that returns a value.
rt::BitmapData drawn(const rt::DisplayObject& o) {
    rt::BitmapData bd(SIZE, SIZE, 0xffffffff);
    EXPECT_TRUE(rt::Compositor::drawToBitmap(bd, o, o.localMatrix()));
    return bd;
}

struct Case {
    const char* name;
    std::function<void(rt::Shape&)> code;
    std::string svg;     // the same figure as art
    float rotation = 0;  // both drawn turned
    float stroke = 0;    // line width, for lines
};

// Makes GoogleTest name the case in its messages instead of dumping the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const float PI = 3.14159265f;

// Each entry gives one figure twice, so a change to the numbers on one side must be made on the
// other. Angles for arc are in radians with y growing downward: 0 to 1.5 PI runs from (78,48)
// through the bottom and left to (48,18), as the path does. The miter limit of 2 keeps pointed
// joins for angles of 60 degrees and more, which the rope's gentle bends are; the zigzag's turns
// of about 40 degrees are bevelled.
std::vector<Case> cases() {
    return {
        {"round_rect", [](rt::Shape& s) { s.fillRoundRect(10.5f, 12, 62, 40, 12, 0xff7a59); },
         R"(<rect x="10.5" y="12" width="62" height="40" rx="12" fill="#ff7a59"/>)"},
        {"circle", [](rt::Shape& s) { s.fillCircle(48, 46, 30, 0x2a9df4); }, R"(<circle cx="48" cy="46" r="30" fill="#2a9df4"/>)"},
        {"small_half_circle", [](rt::Shape& s) { s.fillCircle(20.3f, 30.7f, 5.5f, 0x3b2a1a, 0.5f); },
         R"(<circle cx="20.3" cy="30.7" r="5.5" fill="#3b2a1a" fill-opacity="0.5"/>)"},
        {"rotated_rect", [](rt::Shape& s) { s.fillRect(0, 0, 40, 20, 0x7ccf5a); }, R"(<rect width="40" height="20" fill="#7ccf5a"/>)", 30},
        {"rotated_round_rect", [](rt::Shape& s) { s.fillRoundRect(0, 0, 44, 24, 8, 0x9b7bff); },
         R"(<rect width="44" height="24" rx="8" fill="#9b7bff"/>)", -20},
        {"line", [](rt::Shape& s) { s.line(10, 10, 82, 70, 6, 0x3b2a1a); },
         R"(<line x1="10" y1="10" x2="82" y2="70" stroke="#3b2a1a" stroke-width="6"/>)", 0, 6},
        {"rope", [](rt::Shape& s) { s.polyline({{48, 4}, {52, 30}, {44, 56}, {50, 90}}, 4, 0x7a5a3a); },
         R"(<polyline points="48,4 52,30 44,56 50,90" fill="none" stroke="#7a5a3a" stroke-width="4" stroke-miterlimit="2"/>)", 0, 4},
        {"zigzag_bevels", [](rt::Shape& s) { s.polyline({{8, 80}, {30, 20}, {50, 80}, {72, 20}, {88, 60}}, 7, 0xff7a59); },
         R"(<polyline points="8,80 30,20 50,80 72,20 88,60" fill="none" stroke="#ff7a59" stroke-width="7" stroke-linejoin="bevel"/>)", 0, 7},
        {"concave_polygon", [](rt::Shape& s) { s.fillPolygon({{10, 10}, {86, 10}, {86, 86}, {48, 40}, {10, 86}}, 0xffcc33); },
         R"(<polygon points="10,10 86,10 86,86 48,40 10,86" fill="#ffcc33"/>)"},
        {"polygon_other_winding", [](rt::Shape& s) { s.fillPolygon({{10, 86}, {48, 40}, {86, 86}, {86, 10}, {10, 10}}, 0xffcc33); },
         R"(<polygon points="10,10 86,10 86,86 48,40 10,86" fill="#ffcc33"/>)"},
        {"arc", [&](rt::Shape& s) { s.arc(48, 48, 30, 0, 1.5f * PI, 8, 0x2a9df4); },
         R"(<path d="M78 48 A30 30 0 1 1 48 18" fill="none" stroke="#2a9df4" stroke-width="8"/>)", 0, 8},
    };
}

class ShapeDraw : public ::testing::TestWithParam<Case> {
protected:
    // The quiet setting is shared by the whole process, so TearDown puts it back for the tests
    // that follow.
    void SetUp() override { rt::Log::setQuiet(true); }
    void TearDown() override { rt::Log::setQuiet(false); }
};

}  // namespace

// Draws the figure from art and from code, marks the outline pixels of both pictures, then makes
// three checks: the art left enough paint, no pixel off the outline differs, and the total paint
// agrees. The last one catches a figure that is slightly too fat or thin, which the outline mask
// would hide.
TEST_P(ShapeDraw, MatchesTheSameFigureDrawnAsArtExceptOnItsOutline) {
    const Case& c = GetParam();
    rt::ArtLibrary lib;
    ASSERT_TRUE(lib.loadModuleFromString(std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:kv="https://kelvanto.app/art">)") +
                                             "<g kv:symbol=\"fig\">" + c.svg + "</g></svg>",
                                         "fig.svg"));
    auto art = lib.create("fig");
    ASSERT_TRUE(art);
    auto code = std::make_shared<rt::Shape>();
    c.code(*code);
    for (rt::DisplayObject* o : {static_cast<rt::DisplayObject*>(art.get()), static_cast<rt::DisplayObject*>(code.get())})
        if (c.rotation != 0) {
            // Turning about the origin swings a corner of the 40 by 20 rectangle to a negative
            // coordinate, so turned figures are moved inward to stay whole on the bitmap.
            o->x = 40;
            o->y = 20;
            o->rotation = c.rotation;
        }
    const rt::BitmapData want = drawn(*art), got = drawn(*code);
    // The outline: pixels within one pixel of both painted and unpainted pixels, in either picture (the
    // art's rasteriser approximates stroke joins and arcs by a fraction of a pixel too).
    auto paintedIn = [&](const rt::BitmapData& bd, int x, int y) { return diff(bd.getPixel32(x, y), 0xffffffff) > TOL; };
    auto painted = [&](int x, int y) { return paintedIn(want, x, y); };
    // Looks at the 3 by 3 block around a pixel and calls it outline when the block holds both
    // painted and blank pixels. With paint starting at x = 10, columns 9 and 10 are outline.
    // Clamping keeps the reads inside the bitmap at its borders.
    auto edgeOf = [&](const rt::BitmapData& bd, int x, int y) {
        bool in = false, out = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int px = std::clamp(x + dx, 0, SIZE - 1), py = std::clamp(y + dy, 0, SIZE - 1);
                (paintedIn(bd, px, py) ? in : out) = true;
            }
        return in && out;
    };
    auto onOutline = [&](int x, int y) { return edgeOf(want, x, y) || edgeOf(got, x, y); };
    int inkWant = 0, outline = 0, offOutline = 0;
    long paintWant = 0, paintGot = 0;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            inkWant += painted(x, y);
            // Sums strength rather than counting pixels: an edge pixel half covered adds about
            // half of what a full one does.
            paintWant += diff(want.getPixel32(x, y), 0xffffffff);
            paintGot += diff(got.getPixel32(x, y), 0xffffffff);
            const bool edge = onOutline(x, y);
            outline += edge;
            if (!edge && diff(got.getPixel32(x, y), want.getPixel32(x, y)) > TOL) {
                ++offOutline;
                ADD_FAILURE() << c.name << " (" << x << "," << y << ") " << std::hex << got.getPixel32(x, y) << ", art "
                              << want.getPixel32(x, y);
            }
        }
    // Two blank pictures would pass the other checks, so the art must have left real paint. The
    // smallest figure, a circle of radius 5.5, covers about 95 pixels.
    ASSERT_GT(inkWant, 40) << c.name;
    EXPECT_EQ(offOutline, 0) << c.name << ": pixels off the outline differ by more than " << TOL;
    // The paint laid down (the area, edge pixels counting by their coverage) agrees within 4%, and for a
    // line within a further third of a pixel on each side of its width: SDL's software triangles
    // place their edges only to about a quarter of a pixel.
    const double within = 0.04 + (c.stroke > 0 ? 0.35 / double(c.stroke) : 0);
    // Fills get 4%; a line of width 6 gets 0.04 + 0.35 / 6, about 10%, and the rope of width 4
    // about 13%, because the same edge error weighs more on a thin line.
    EXPECT_NEAR(double(paintGot), double(paintWant), within * double(paintWant)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Figures, ShapeDraw, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(ShapeDrawFrames, AShapeRedrawnEveryFrameIsNeverRasterised) {
    rt::Log::setQuiet(true);
    auto stage = std::make_shared<rt::Stage>(128, 128);
    auto c = rt::Compositor::createFor(stage);
    ASSERT_TRUE(c);
    auto rope = std::make_shared<rt::Shape>();
    stage->addChild(rope);
    std::vector<rt::Point> pts(24);
    for (int f = 0; f < 30; ++f) {
        // Without clearing, each frame's rope and circle would pile up on the earlier ones and the
        // draw calls would grow past two.
        rope->clear();
        for (std::size_t i = 0; i < pts.size(); ++i)
            pts[i] = {64 + 20 * std::sin(float(f) * 0.3f + float(i) * 0.4f), float(i) * 5};
        rope->polyline(pts, 3, 0x7a5a3a);
        rope->fillCircle(pts.back().x, pts.back().y, 6 + float(f % 3), 0xff7a59);  // the claw's end: three sizes
        c->render();
        // The radius cycles through 6, 7 and 8, so frames 0 to 2 each meet a new circle and
        // rasterise it; from frame 3 the kept rasters serve. The rope changes shape in each frame
        // and must add none.
        EXPECT_EQ(c->lastFrame().rasters, f < 3 ? 1u : 0u) << "frame " << f;
        EXPECT_EQ(c->lastFrame().drawCalls, 2u);
    }
    rt::BitmapData px;
    ASSERT_TRUE(c->readPixels(px));
    const auto end = pts.back();
    // The circle is added after the rope, so its colour is on top at the rope's last point.
    EXPECT_EQ(px.getPixel32(int(end.x), int(end.y)) & 0xffffff, 0xff7a59u);
    rt::Log::setQuiet(false);
}

TEST(ShapeDrawFrames, EqualCirclesShareOneRasterAndCoversHideWhatIsUnder) {
    auto stage = std::make_shared<rt::Stage>(256, 256);
    auto c = rt::Compositor::createFor(stage);
    ASSERT_TRUE(c);
    auto s = std::make_shared<rt::Shape>();
    s->fillCircle(30, 30, 4, 0x000000);  // under the panel
    // Five rows of eight, with i / 8 divided as integers to give the row. The step of 20.5 puts
    // every other row on a half pixel, and those circles must still share the one raster. The top
    // row reaches up to y = 142, clear of the panel that ends at 120.
    for (int i = 0; i < 40; ++i) s->fillCircle(10 + float(i % 8) * 30, 150 + float(i / 8) * 20.5f, 8, 0x2a9df4);
    s->fillRoundRect(0, 0, 256, 120, 20, 0xfffaf0);
    stage->addChild(s);
    c->render();
    EXPECT_EQ(c->lastFrame().rasters, 3u);  // the small circle, the blue one, the panel
    // The small circle spans 26 to 34 both ways, past the panel's rounded corner of 20, so opaque
    // paint hides it whole. That leaves 41 draws of the 42 figures.
    EXPECT_EQ(c->lastFrame().occluded, 1u);
    EXPECT_EQ(c->lastFrame().drawCalls, 41u);
}

TEST(ShapeDrawHits, LinesPolygonsAndArcsHitByTheirFigure) {
    rt::Shape s;
    s.line(0, 0, 100, 0, 10, 0);
    s.fillPolygon({{0, 50}, {100, 50}, {100, 100}, {50, 70}, {0, 100}}, 0);
    s.arc(200, 50, 40, 0, PI, 6, 0);
    struct P {
        float x, y;
        bool hit;
    } table[] = {{50, 4, true},    {50, 6, false},   {101, 0, false}, {10, 60, true},   {50, 90, false},
                 {95, 95, true},   {240, 50, true},  {200, 92, true}, {200, 8, false},  {200, 50, false}};
    // The line reaches 5 to each side of y = 0 and stops flat at x = 100. (50,90) lies in the
    // polygon's notch, whose tip is at (50,70). The arc covers radii 37 to 43 in the lower half
    // only, so (200,92) hits at radius 42 while (200,8), equally far above, misses.
    for (const P& p : table) EXPECT_EQ(s.hitLocal(p.x, p.y), p.hit) << p.x << "," << p.y;
    const rt::Rect b = s.localBounds();
    // Bounds may be looser than hits: they reach half the line's width past its flat end, where a
    // point does not hit. On the right they must hold the arc's outer edge, 200 + 40 + 3.
    EXPECT_LE(b.x, -5);
    EXPECT_GE(b.right(), 243);
}
