/*
 * Builds small SVG symbol modules in memory, creates clips from them by symbol name, then moves
 * the playhead and checks which children stand on the timeline. Object identity is the main
 * evidence: a test keeps the pointers it got on one frame and compares them with what the clip
 * holds on a later one. A module has to be loaded before its symbols can be created, so the tests
 * start with load. Log lines go into a vector shared through the fixture, which lets a test count
 * how often a problem was reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/ArtLibrary.h"
#include "runtime/ArtTypes.h"
#include "runtime/Clip.h"
#include "runtime/Log.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"

namespace {

// Log lines seen while the fixture lives.
class ClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Log::setQuiet(true);
        // The sink captures this fixture, so TearDown has to clear it before the fixture and its
        // vector are destroyed.
        rt::Log::setSink([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        rt::Log::setSink(nullptr);
        rt::Log::setQuiet(false);
    }
    // Wraps the body in an svg root that declares both namespaces. A failed assertion here returns
    // from this helper alone; the calling test still runs on.
    void load(const std::string& body) {
        std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:kv=\"https://kelvanto.app/art\">\n" + body + "\n</svg>";
        ASSERT_TRUE(lib.loadModuleFromString(svg, "t.svg"));
    }
    // Counts matching lines, not matches: a line that holds the text twice adds one.
    int linesWith(const std::string& s) const {
        int n = 0;
        for (auto& l : lines) n += l.find(s) != std::string::npos;
        return n;
    }
    rt::ArtLibrary lib;
    std::vector<std::string> lines;
};

// Put in front of a test's own symbols, so their use elements have two different targets to point
// at.
const char* PIECE = R"svg(<g kv:symbol="piece"><rect width="10" height="10"/></g>
<g kv:symbol="other"><circle r="5"/></g>)svg";

}  // namespace

TEST_F(ClipTest, FrameChildrenKeepTheirIdentityAcrossFrames) {
    load(std::string(PIECE) + R"svg(
<g kv:symbol="box" kv:frames="4">
  <use href="#piece" kv:name="a" kv:frame="1-3"/>
  <text kv:name="t" kv:frame="1" x="0" y="20">one</text>
  <text kv:name="t" kv:frame="2" x="50" y="20">two</text>
  <rect kv:frame="1" width="5" height="5"/>
  <use href="#piece" kv:name="b" kv:frame="1-2"/>
  <use href="#other" kv:name="b" kv:frame="3"/>
</g>)svg");
    auto box = lib.create("box");
    // Frame 1 holds a, the first t, the unnamed rect and the first b, in declaration order, which
    // puts the rect at index 2. The second t and the second b belong to later frames.
    ASSERT_EQ(box->numChildren(), 4);
    auto a1 = box->getChildByName("a");
    auto t1 = box->getChild<rt::TextField>("t");
    auto b1 = box->getChild<rt::Clip>("b");
    auto leaf1 = box->getChildAt(2);
    ASSERT_TRUE(a1 && t1 && b1 && leaf1);
    EXPECT_EQ(t1->text(), "one");
    t1->setText("bound");

    box->gotoAndStop(2);
    EXPECT_EQ(box->numChildren(), 3);
    EXPECT_EQ(box->getChildByName("a"), a1);
    ASSERT_EQ(box->getChild<rt::TextField>("t"), t1);  // same name, same kind: the same field
    EXPECT_EQ(t1->text(), "bound");                     // code's text stays
    EXPECT_FLOAT_EQ(t1->x, 50);                         // the new declaration places it
    EXPECT_EQ(box->getChildByName("b"), b1);

    box->gotoAndStop(3);
    EXPECT_EQ(box->getChildByName("a"), a1);
    EXPECT_EQ(box->getChildByName("t"), nullptr);
    auto b3 = box->getChild<rt::Clip>("b");
    ASSERT_NE(b3, nullptr);
    EXPECT_NE(b3, b1);  // same name, another symbol: another object
    EXPECT_EQ(b3->symbolName(), "other");
    // The local pointer keeps the replaced clip alive after the timeline let go of it, so its
    // parent can still be read.
    EXPECT_EQ(b1->parent(), nullptr);

    box->gotoAndStop(1);
    // leaf1 still owns the old shape, so a new one cannot reuse its address and the comparison of
    // pointers is sound. The same goes for t1 below.
    EXPECT_NE(box->getChildAt(2), leaf1);  // declared again after a gap: created anew
    EXPECT_EQ(box->getChildAt(2)->className(), "Shape");
    EXPECT_NE(box->getChildByName("t"), t1);
}

TEST_F(ClipTest, CodeChildrenStayAndCodeRemovalsHold) {
    load(std::string(PIECE) + R"svg(
<g kv:symbol="box" kv:frames="3">
  <use href="#piece" kv:name="low"/>
  <use href="#piece" kv:name="mid" kv:frame="1-2"/>
  <use href="#piece" kv:name="top"/>
</g>)svg");
    auto box = lib.create("box");
    auto mine = std::make_shared<rt::Shape>();
    mine->name = "mine";
    // The children are now low, mine, mid, top; taking mid out leaves the three that frame 2 is
    // checked for.
    box->addChildAt(mine, 1);  // above "low"
    auto mid = box->getChildByName("mid");
    box->removeChild(mid.get());

    box->gotoAndStop(2);
    EXPECT_EQ(box->getChildByName("mid"), nullptr);  // removed by code, its declaration goes on
    ASSERT_EQ(box->numChildren(), 3);
    EXPECT_EQ(box->getChildAt(0)->name, "low");
    EXPECT_EQ(box->getChildAt(1), mine);
    EXPECT_EQ(box->getChildAt(2)->name, "top");

    // Frame 3 lies outside the range 1-2 of mid. Leaving the range ends the effect of the removal;
    // without this step mid would stay away, as it did on frame 2.
    box->gotoAndStop(3);
    box->gotoAndStop(1);  // the declaration starts again
    ASSERT_NE(box->getChildByName("mid"), nullptr);
    EXPECT_NE(box->getChildByName("mid"), mid);
    std::vector<std::string> order;
    for (auto& c : box->children()) order.push_back(c->name);
    EXPECT_EQ(order, (std::vector<std::string>{"low", "mine", "mid", "top"}));
}

TEST_F(ClipTest, LabelsPlayStopLoopAndFrameScripts) {
    load(R"svg(
<g kv:symbol="anim">
  <g kv:frame="1" kv:label="idle"><rect width="4" height="4"/></g>
  <g kv:frame="2-3" kv:label="walk"><rect width="6" height="6"/></g>
  <g kv:frame="4" kv:label="end"><rect width="8" height="8"/></g>
</g>)svg");
    auto c = lib.create("anim");
    EXPECT_EQ(c->totalFrames(), 4);
    EXPECT_EQ(c->currentFrame(), 1);
    EXPECT_FALSE(c->isPlaying());
    c->gotoAndStop("walk");
    EXPECT_EQ(c->currentFrame(), 2);
    c->nextFrame();
    EXPECT_EQ(c->currentLabel(), "walk");  // frame 3 has none: the nearest one before
    // An unknown label leaves the playhead on frame 3 and logs one line.
    c->gotoAndStop("nowhere");
    EXPECT_EQ(c->currentFrame(), 3);
    EXPECT_EQ(linesWith("nowhere"), 1);
    EXPECT_EQ(c->frameOfLabel("end"), 4);
    // A number past the end is held to the last frame, 4.
    c->gotoAndStop(99);
    EXPECT_EQ(c->currentFrame(), 4);

    std::vector<int> seen;
    c->addFrameScript(2, [&] { seen.push_back(2); });
    // The clip stores this script, so it captures a raw pointer: a shared one would make the clip
    // own itself and never be freed.
    c->addFrameScript(4, [&, raw = c.get()] {
        seen.push_back(4);
        raw->gotoAndStop("walk");  // a script may move its own timeline
    });
    c->gotoAndPlay(1);
    // The three steps reach frames 2, 3 and 4. The script on 4 then jumps to walk, which is frame
    // 2, so the script there runs a second time within the same step and the clip ends up stopped.
    for (int i = 0; i < 3; ++i) c->advance();
    EXPECT_EQ(seen, (std::vector<int>{2, 4, 2}));
    EXPECT_FALSE(c->isPlaying());
    EXPECT_EQ(c->currentFrame(), 2);

    // With the script on frame 4 still set, the clip would jump back to walk instead of looping to
    // frame 1.
    c->addFrameScript(2, nullptr);
    c->addFrameScript(4, nullptr);
    c->gotoAndPlay(3);
    c->advance();
    c->advance();  // loops
    EXPECT_EQ(c->currentFrame(), 1);
    c->stop();
    c->advance();
    EXPECT_EQ(c->currentFrame(), 1);
}

TEST_F(ClipTest, MotionInterpolatesOverTheRange) {
    load(std::string(PIECE) + R"svg(
<g kv:symbol="mover">
  <use href="#piece" kv:name="p" x="100" y="10" opacity="0.8" kv:frame="1-5" kv:tween="x:0>40 a:1>0.5 r:0>90 s:1>2"/>
</g>)svg");
    auto m = lib.create("mover");
    // Expected values per frame. Progress is (frame - 1) / 4, so frame 3 is halfway: x is 100 + 20
    // = 120, alpha 0.8 * 0.75 = 0.6, rotation 45 and scale 1.5. The x of the tween is added to the
    // declared one, and its alpha multiplies the declared opacity.
    struct Row {
        int frame;
        float x, alpha, rotation, scale;
    } rows[] = {{1, 100, 0.8f, 0, 1}, {3, 120, 0.6f, 45, 1.5f}, {5, 140, 0.4f, 90, 2}};
    auto p = m->getChildByName("p");
    for (const auto& r : rows) {
        m->gotoAndStop(r.frame);
        ASSERT_EQ(m->getChildByName("p"), p);
        EXPECT_FLOAT_EQ(p->x, r.x) << r.frame;
        EXPECT_FLOAT_EQ(p->y, 10) << r.frame;
        EXPECT_NEAR(p->alpha, r.alpha, 1e-5) << r.frame;
        EXPECT_FLOAT_EQ(p->rotation, r.rotation) << r.frame;
        EXPECT_FLOAT_EQ(p->scaleX, r.scale) << r.frame;
    }
    p->x = 999;  // motion re-applies over code's position
    // Frame 2 is a quarter of the way: 100 + 10 = 110.
    m->gotoAndStop(2);
    EXPECT_FLOAT_EQ(p->x, 110);
}

TEST_F(ClipTest, MissingSymbolsGiveEmptyClipsAndOneLine) {
    load(R"svg(<g kv:symbol="holder"><use href="#ghost" kv:name="g"/><use href="#anim2" kv:name="n" kv:play="stop"/>
<use href="#anim2" kv:name="p"/></g>
<g kv:symbol="anim2"><g kv:frame="1"><rect width="2" height="2"/></g><g kv:frame="2"><rect width="3" height="3"/></g></g>)svg");
    // An unknown name gives an empty clip of one frame rather than null, plus a log line.
    auto none = lib.create("does.not.exist");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->numChildren(), 0);
    EXPECT_EQ(none->totalFrames(), 1);
    EXPECT_EQ(linesWith("does.not.exist"), 1);

    auto h1 = lib.create("holder");
    auto h2 = lib.create("holder");
    auto g = h1->getChild<rt::Clip>("g");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->numChildren(), 0);
    EXPECT_EQ(linesWith("ghost"), 1);  // reported once, however often the holder is built
    EXPECT_FALSE(h1->getChild<rt::Clip>("n")->isPlaying());
    EXPECT_TRUE(h1->getChild<rt::Clip>("p")->isPlaying());  // nested timelines play by default
    EXPECT_FALSE(h1->isPlaying());                            // what code creates starts stopped
}

TEST_F(ClipTest, ASymbolContainingItselfIsCutOff) {
    load(R"svg(<g kv:symbol="loop"><rect width="2" height="2"/><use href="#loop"/></g>)svg");
    auto c = lib.create("loop");
    int depth = 0;
    // A complete level has two children, the rect and the nested clip. The walk goes down through
    // index 1 and ends at the first clip without both, or at a child that is no clip.
    for (rt::Clip* p = c.get(); p && p->numChildren() == 2; p = dynamic_cast<rt::Clip*>(p->getChildAt(1).get())) ++depth;
    // The bounds accept a depth from 4 to 63, so the limit can move within that range without
    // breaking the test.
    EXPECT_GT(depth, 3);
    EXPECT_LT(depth, 64);
    EXPECT_EQ(linesWith("too deep"), 1);
}
