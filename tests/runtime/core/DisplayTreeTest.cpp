/*
 * Checks the display tree by its geometry and links alone, without drawing a frame: parenting and
 * depth, stage events, transforms, bounds and pointer targets. Trees are built from red boxes,
 * often wrapped in a named container, because a press on a shape is reported as its container. The
 * hit tests ask the stage which object lies under a point while they vary depth, visibility, mouse
 * flags and masks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/ArtLibrary.h"
#include "runtime/Clip.h"
#include "runtime/Container.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"

using namespace rt;

namespace {
// The rectangle is drawn from the local origin and the object is then moved to x, y, so local
// points are measured from the box's own corner.
std::shared_ptr<Shape> box(float x, float y, float w, float h, const std::string& name = {}) {
    auto s = std::make_shared<Shape>();
    s->fillRect(0, 0, w, h, 0xff0000);
    s->x = x;
    s->y = y;
    s->name = name;
    return s;
}

std::shared_ptr<Container> holder(const std::string& name, DisplayObjectPtr content) {
    auto c = std::make_shared<Container>();
    c->name = name;
    c->addChild(std::move(content));
    return c;
}
}  // namespace

// Refused or failed calls answer with null: adding a container to itself or to its own descendant,
// and asking for an index past the end.
TEST(DisplayTree, ReparentingAndDepth) {
    auto a = std::make_shared<Container>();
    auto b = std::make_shared<Container>();
    auto s1 = box(0, 0, 10, 10, "s1"), s2 = box(0, 0, 10, 10, "s2"), s3 = box(0, 0, 10, 10, "s3");
    a->addChild(s1);
    a->addChild(s2);
    a->addChild(s3);
    a->addChild(s1);  // already a child: moves to the top
    EXPECT_EQ(a->getChildIndex(s1.get()), 2);
    // The order goes from s2, s3, s1 to s1, s2, s3 here, and the swap then makes it s1, s3, s2.
    a->setChildIndex(s1.get(), 0);
    a->swapChildren(s2.get(), s3.get());
    EXPECT_EQ(a->getChildAt(0), s1);
    EXPECT_EQ(a->getChildAt(1), s3);
    b->addChild(s3);  // taken from a
    EXPECT_EQ(a->numChildren(), 2);
    EXPECT_EQ(s3->parent(), b.get());
    EXPECT_EQ(b->addChild(b), nullptr);  // never inside itself
    b->addChild(a);
    EXPECT_EQ(a->addChild(b), nullptr);  // nor inside its own child
    // contains() and findByName() search the whole subtree: s1 and s2 are children of a, one level
    // below b.
    EXPECT_TRUE(b->contains(s1.get()));
    EXPECT_EQ(b->findByName("s2"), s2);
    EXPECT_EQ(b->getChildByName("s2"), nullptr);  // direct children only
    EXPECT_EQ(a->getChildAt(7), nullptr);
    s2->removeFromParent();
    EXPECT_EQ(s2->parent(), nullptr);
}

// When the block ends, the stage and group are destroyed while `kept` lives on through its own
// pointer. Its parent link must be cleared by then, or the calls below would follow a dangling
// pointer.
TEST(DisplayTree, ChildOutlivingItsParentHasNoParent) {
    auto kept = box(0, 0, 5, 5);
    {
        auto stage = std::make_shared<Stage>(100, 100);
        auto group = std::make_shared<Container>();
        stage->addChild(group);
        group->addChild(kept);
    }
    EXPECT_EQ(kept->parent(), nullptr);
    EXPECT_EQ(kept->stage(), nullptr);
    EXPECT_FLOAT_EQ(kept->localToGlobal({1, 1}).x, 1);
}

TEST(DisplayTree, StageEventsReachWholeSubtree) {
    auto stage = std::make_shared<Stage>(800, 600);
    auto group = std::make_shared<Container>();
    auto leaf = box(0, 0, 5, 5);
    group->addChild(leaf);
    std::vector<std::string> log;
    leaf->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { log.push_back("leaf+"); });
    leaf->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { log.push_back("leaf-"); });
    // The leaf joined the group before this listener existed, so the one ADDED expected is the
    // group's own; "added?" would reveal an event coming from another target.
    group->addEventListener(Event::ADDED, [&](Event& e) { log.push_back(e.target == group.get() ? "added" : "added?"); });
    stage->addChild(group);
    EXPECT_EQ(leaf->stage(), stage.get());
    stage->removeChild(group.get());
    EXPECT_EQ(leaf->stage(), nullptr);
    // The leaf hears of the stage although only its group was added and removed. ADDED comes
    // before ADDED_TO_STAGE.
    EXPECT_EQ(log, (std::vector<std::string>{"added", "leaf+", "leaf-"}));
}

TEST(DisplayTree, TransformsAndBounds) {
    auto stage = std::make_shared<Stage>(800, 600);
    auto c = std::make_shared<Container>();
    c->x = 100;
    c->y = 50;
    c->scaleX = 2;
    stage->addChild(c);
    auto s = box(10, 0, 20, 30);
    c->addChild(s);
    Point g = s->localToGlobal({5, 5});
    EXPECT_FLOAT_EQ(g.x, 100 + 2 * (10 + 5));
    EXPECT_FLOAT_EQ(g.y, 55);
    Point back = s->globalToLocal(g);
    EXPECT_NEAR(back.x, 5, 1e-4);
    EXPECT_NEAR(back.y, 5, 1e-4);

    // A null target space means stage coordinates: x is 100 + 2 * 10 = 120 and the width 2 * 20 =
    // 40.
    Rect r = s->getBounds(nullptr);
    EXPECT_FLOAT_EQ(r.x, 120);
    EXPECT_FLOAT_EQ(r.width, 40);
    EXPECT_FLOAT_EQ(c->width(), 40);
    // Setting a width changes the scale, not the content: 20 wanted over 20 unscaled gives a
    // scaleX of 1.
    c->setWidth(20);
    EXPECT_FLOAT_EQ(c->scaleX, 1);

    // With y pointing down, a quarter turn takes (10, 0) to (0, 10), which the container's
    // position moves to (100, 60).
    c->rotation = 90;
    Point q = c->localToGlobal({10, 0});
    EXPECT_NEAR(q.x, 100, 1e-4);
    EXPECT_NEAR(q.y, 60, 1e-4);

    // A mask clips the bounds the parent sees.
    auto masked = holder("m", box(0, 0, 100, 100));
    masked->maskRect = Rect{0, 0, 40, 40};
    auto outer = holder("o", masked);
    EXPECT_FLOAT_EQ(outer->width(), 40);
}

TEST(DisplayTree, CodeDrawnShapesHitByTheirOutline) {
    // For the circle, (65, 65) is 15 away on both axes: 225 + 225 = 450 exceeds 20 * 20 = 400, so
    // it misses despite lying within the bounding box. The point (70, 50) is exactly on the radius
    // and counts as a hit.
    Shape s;
    s.fillCircle(50, 50, 20, 0xffcc33);
    s.fillRoundRect(100, 0, 40, 40, 10, 0xff7a59);
    struct Case { float x, y; bool hit; } cases[] = {
        {50, 50, true}, {70, 50, true}, {65, 65, false},  // circle: inside, edge, box corner outside
        {120, 20, true}, {101, 1, false}, {105, 5, true},  // round rect: centre, cut corner, inside the curve
        {90, 20, false},
    };
    for (auto& c : cases) EXPECT_EQ(s.hitLocal(c.x, c.y), c.hit) << c.x << "," << c.y;
    // Bounds cover both shapes together, from the circle's left edge at 50 - 20 = 30 to the round
    // rectangle's right edge at 100 + 40 = 140.
    Rect b = s.localBounds();
    EXPECT_FLOAT_EQ(b.x, 30);
    EXPECT_FLOAT_EQ(b.right(), 140);
}

// Pointer targets: the topmost visible object that takes input.
class HitTest : public ::testing::Test {
protected:
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(400, 300);
    DisplayObjectPtr at(float x, float y) { return stage->hitTarget(x, y); }
};

// The boxes overlap from 50 to 100, so (75, 75) is in both and depth decides, while (25, 25) is
// only in the lower one. Adding a child again raises it to the top and so changes the answer.
TEST_F(HitTest, TopmostWinsAndArtGoesToItsContainer) {
    auto under = holder("under", box(0, 0, 100, 100));
    auto over = holder("over", box(50, 50, 100, 100));
    stage->addChild(under);
    stage->addChild(over);
    EXPECT_EQ(at(75, 75), over);
    EXPECT_EQ(at(25, 25), under);
    EXPECT_EQ(at(300, 250), nullptr);
    stage->addChild(under);  // now on top
    EXPECT_EQ(at(75, 75), under);
}

// Only `visible` takes an object out of hit testing, so a fully transparent container can serve as
// a press area.
TEST_F(HitTest, AlphaZeroStillTakesPressesInvisibleDoesNot) {
    auto c = holder("c", box(0, 0, 100, 100));
    stage->addChild(c);
    c->alpha = 0;
    EXPECT_EQ(at(10, 10), c);
    c->visible = false;
    EXPECT_EQ(at(10, 10), nullptr);
}

TEST_F(HitTest, MouseFlags) {
    auto under = holder("under", box(0, 0, 100, 100));
    auto button = std::make_shared<Container>();
    auto inner = holder("inner", box(0, 0, 100, 100));
    button->addChild(inner);
    stage->addChild(under);
    stage->addChild(button);
    EXPECT_EQ(at(10, 10), inner);
    // With mouseChildren off, a hit on the contents is credited to the button itself.
    button->mouseChildren = false;
    EXPECT_EQ(at(10, 10), button);
    button->mouseChildren = true;
    // The press falls through to `under` and isn't handed up to the button, although the button
    // still accepts input.
    inner->mouseEnabled = false;  // its art lets presses through to what lies below
    EXPECT_EQ(at(10, 10), under);
    // With both flags off, neither the button nor anything inside it can be a target.
    button->mouseEnabled = false;
    button->mouseChildren = false;
    EXPECT_EQ(at(10, 10), under);
}

// The mask limits all three checks alike: the stage's search, the test against bounds and the test
// against drawn content. The point (60, 60) is inside the box but outside the 50 x 50 mask.
TEST_F(HitTest, MasksCutTheHitArea) {
    auto c = holder("c", box(0, 0, 100, 100));
    c->maskRect = Rect{0, 0, 50, 50};
    stage->addChild(c);
    EXPECT_EQ(at(40, 40), c);
    EXPECT_EQ(at(60, 60), nullptr);
    EXPECT_TRUE(c->hitTestPoint(40, 40));
    EXPECT_FALSE(c->hitTestPoint(60, 60));        // bounds are clipped by the mask
    EXPECT_FALSE(c->hitTestPoint(60, 60, true));  // and so is drawn content
}

TEST_F(HitTest, DrawnArtHitsByItsAlpha) {
    // The symbol is loaded from a string, so the test needs no asset files.
    ArtLibrary art;
    ASSERT_TRUE(art.loadModuleFromString(R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:kv="https://kelvanto.app/art">
      <g kv:symbol="test.ball"><circle cx="50" cy="50" r="48" fill="#ffcc33" stroke="#3b2a1a" stroke-width="4"/></g>
    </svg>)", "test.svg"));
    auto ball = art.create("test.ball");
    ball->x = 100;
    ball->y = 100;
    stage->addChild(ball);
    EXPECT_EQ(at(150, 150), ball);     // centre
    // In the ball's own space this is (4, 4), about 65 from the centre at (50, 50). The circle
    // reaches only 50: its radius of 48 plus half the stroke width of 4.
    EXPECT_EQ(at(104, 104), nullptr);  // inside the bounds, outside the circle
    ball->alpha = 0;
    EXPECT_EQ(at(150, 150), ball);     // invisible to the eye, not to the finger
}
