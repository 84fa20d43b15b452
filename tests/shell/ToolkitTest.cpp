// The shell toolkit, the frame process, buttons, the debug console and the sound managers.
#include "ShellFixture.h"

#include "runtime/ArtLibrary.h"
#include "runtime/Clip.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/PointerEvent.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"
#include "shell/game/utils/Process.h"
#include "shell/kest/myTools/DebugText.h"
#include "shell/kest/myTools/EmptySprite.h"
#include "shell/kest/myTools/MyMaths.h"
#include "shell/kest/myTools/ObjectPool.h"
#include "shell/kest/myTools/TouchScreenButton.h"
#include "shell/manager/ScreenManager.h"
#include "shell/manager/VolumeManager.h"

using namespace shell;
using namespace shelltest;

namespace {
// Exercises the shell's shared helpers on a booted runtime, one test for each behaviour. The first
// tests call static helpers and compare returned values, while later ones act through events sent
// to a clip or the stage and then read frames, volumes or logged lines. Every test boots in SetUp,
// after the base fixture's own, because the tests use the runtime, its stage and its art. Several
// helpers are reached through a shared I() instance, so calls within a test build on each other
// and their order matters.
class Toolkit : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        boot();
    }
};
}  // namespace

TEST_F(Toolkit, ProbabilityAndWeightedDraws) {
    int never = 0, always = 0, half = 0;
    for (int i = 0; i < 2000; ++i) {
        never += MyMaths::probability(0);
        always += MyMaths::probability(100);
        half += MyMaths::probability(50);
    }
    EXPECT_EQ(never, 0);
    EXPECT_EQ(always, 2000);
    // The spread of 2000 even draws is about 22, so 120 is over five deviations and a chance
    // failure is very unlikely.
    EXPECT_NEAR(half, 1000, 120);
    int picks[2] = {0, 0};
    for (int i = 0; i < 4000; ++i) picks[MyMaths::getProbability(std::vector<std::string>{"1", "3"})]++;
    // Weights 1 and 3 give index 1 about 3000 of the 4000 draws and index 0 about 1000, hence a
    // ratio near 3.
    EXPECT_NEAR(static_cast<double>(picks[1]) / picks[0], 3.0, 0.5);
    // With no weight to draw on, the result settles on the last index, 1 here, and stays usable as
    // an index.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(MyMaths::getProbability(std::vector<int>{0, 0}), 1);
    for (int i = 0; i < 200; ++i) {
        int v = static_cast<int>(MyMaths::getRandom(2.4, 4.6, true));
        EXPECT_TRUE(v >= 2 && v <= 5) << v;
    }
}

TEST_F(Toolkit, ListTools) {
    const std::vector<int> five{1, 2, 3, 4, 5};
    auto two = MyMaths::randomAry(five, 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NE(two[0], two[1]);
    EXPECT_EQ(five, (std::vector<int>{1, 2, 3, 4, 5}));
    // Asking for nine of five yields each item once, not repeats or a failure. The order is
    // random, so the copy is sorted before comparing.
    auto all = MyMaths::randomAry(five, 9);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, five);

    rt::Container c;
    // a3 is left out on purpose: the list ends at the first missing number, so a4 is not collected
    // and the size is 2.
    for (const char* n : {"a1", "a2", "a4"}) {
        auto o = std::make_shared<rt::Container>();
        o->name = n;
        c.addChild(o);
    }
    EXPECT_EQ(MyMaths::buildList(c, "a").size(), 2u);
    EXPECT_EQ(MyMaths::buildList(c, "a", 2, 2).size(), 1u);

    struct R {
        int a, b;
    };
    std::vector<R> rs{{2, 1}, {1, 5}, {2, 0}, {1, 7}};
    // The flag picks the direction per key: a ascending, then b descending among equal a, which
    // gives {1,7}, {1,5}, {2,1}, {2,0}.
    MyMaths::sort<R>(rs, {{[](const R& r) { return r.a; }, true}, {[](const R& r) { return r.b; }, false}});
    EXPECT_EQ(rs[0].b, 7);
    EXPECT_EQ(rs[1].b, 5);
    EXPECT_EQ(rs[2].b, 1);
    EXPECT_EQ(rs[3].b, 0);

    std::vector<int> v{1, 2, 1};
    EXPECT_EQ(MyMaths::deleteInAry(v, 1), 1);
    // Only the first match goes; the later 1 stays.
    EXPECT_EQ(v, (std::vector<int>{2, 1}));
    MyMaths::unrepeatPush(v, 2);
    MyMaths::unrepeatPush(v, 3);
    EXPECT_EQ(v, (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(MyMaths::createOrderNumberList(3, 5), (std::vector<int>{3, 4, 5}));
    EXPECT_DOUBLE_EQ(MyMaths::rToA(M_PI), 180);
    EXPECT_DOUBLE_EQ(MyMaths::limitIn(7, 0, 5), 5);
}

TEST_F(Toolkit, ChangeCoorToIsTheDifferenceOfGlobalOrigins) {
    auto a = std::make_shared<rt::Container>(), b = std::make_shared<rt::Container>();
    auto outer = std::make_shared<rt::Container>();
    outer->x = 100;
    outer->scaleX = 2;
    a->x = 10;
    a->y = 5;
    outer->addChild(a);
    runtime->stage().addChild(outer);
    b->x = 30;
    b->y = 40;
    runtime->stage().addChild(b);
    auto d = MyMaths::changeCoorTo(*a, *b);
    // The parent's scale counts: a sits at 100 + 2 * 10 = 120 on the stage and b at 30, so d.x is
    // 90.
    EXPECT_FLOAT_EQ(d.x, 100 + 20 - 30);
    EXPECT_FLOAT_EQ(d.y, 5 - 40);
}

TEST_F(Toolkit, AutoFixSize) {
    rt::Container c;
    // The last argument stretches each axis on its own: 1280 / 1024 = 1.25 across and 800 / 768
    // down, so proportions are not kept.
    MyMaths::autoFixSize(c, 1280, 800, 1024, 768, 0, 0, true);
    EXPECT_FLOAT_EQ(c.scaleX, 1.25f);
    EXPECT_FLOAT_EQ(c.scaleY, 800.0f / 768);
    MyMaths::autoFixSize(c, 1280, 768, 1024, 768);  // wider screen: letterboxed at the sides
    EXPECT_FLOAT_EQ(c.scaleX, 1);
    // Without stretching, the smaller ratio serves both axes: min(1.25, 1) = 1, leaving 1280 -
    // 1024 = 256 spare, half of it on each side.
    EXPECT_FLOAT_EQ(c.x, 128);
    EXPECT_FLOAT_EQ(c.y, 0);
    MyMaths::autoFixSize(c, 1024, 1000, 1024, 768);  // taller: centred vertically
    EXPECT_FLOAT_EQ(c.scaleY, 1);
    // The ratios are 1 and about 1.3, so the scale is 1 and half of the spare 1000 - 768 = 232
    // goes above.
    EXPECT_FLOAT_EQ(c.y, 116);
}

TEST_F(Toolkit, PoolsHandBackTheLastReturnedAndConstructStopsAtTenArguments) {
    auto a = ObjectPool::getObject<EmptySprite>();
    auto b = ObjectPool::getObject<EmptySprite>();
    ObjectPool::disposeObject(a);
    ObjectPool::disposeObject(b);
    EXPECT_EQ(ObjectPool::getObject<EmptySprite>(), b);
    EXPECT_EQ(ObjectPool::getObject<EmptySprite>(), a);
    struct Many {
        Many(int, int, int, int, int, int, int, int, int, int) {}
    };
    EXPECT_TRUE((ObjectPool::construct<Many>(1, 2, 3, 4, 5, 6, 7, 8, 9, 10)));
    // Too many arguments show up as an empty result at run time, so callers have to check what
    // they get.
    EXPECT_FALSE((ObjectPool::construct<Many>(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11)));

    // EmptySprite comes back blank.
    auto parent = std::make_shared<rt::Container>();
    auto s = ObjectPool::getObject<EmptySprite>();
    parent->addChild(s);
    s->graphics().fillRect(0, 0, 10, 10, 0);
    s->addChild(std::make_shared<rt::Container>());
    s->x = 5;
    s->alpha = 0.2f;
    s->visible = false;
    s->mouseChildren = false;
    s->dispose();
    EXPECT_EQ(s->parent(), nullptr);
    EXPECT_FLOAT_EQ(s->x, 0);
    EXPECT_TRUE(s->visible);
    EXPECT_TRUE(s->mouseChildren);
    EXPECT_TRUE(s->graphics().commands().empty());
    // No disposeObject call was made: dispose() itself puts the sprite back in the pool.
    EXPECT_EQ(ObjectPool::getObject<EmptySprite>(), s);
}

TEST_F(Toolkit, FrameProcessRunsHandlersInOrderTwiceWhenAddedTwice) {
    auto& p = Process::I();
    std::string seen;
    int a = 0, b = 0;
    // Handlers are keyed by address; the values of a and b are never used.
    p.addHandler(&a, [&] { seen += "a"; });
    p.addHandler(&b, [&] {
        seen += "b";
        // Removal happens while the frame's handlers are running and must not skip the next one,
        // so "A" still follows "b" in that frame.
        Process::I().removeHandler(&b);  // a handler may remove itself
    });
    p.addHandler(&a, [&] { seen += "A"; });
    runtime->runFrames(1);
    EXPECT_EQ(seen, "") << "not started";
    p.start();
    // A second start must not run handlers twice a frame: the two frames add "abA" and then "aA".
    p.start();
    runtime->runFrames(2);
    EXPECT_EQ(seen, "abAaA");
    // One call drops both handlers added under this key.
    p.removeHandler(&a);
    EXPECT_FALSE(p.hasHandler(&a));
    p.stop();
    p.addHandler(&a, [&] { seen += "x"; });
    runtime->runFrames(1);
    EXPECT_EQ(seen, "abAaA");
}

TEST_F(Toolkit, TouchButtonFrames) {
    auto box = runtime->art().create("box_setting");
    ASSERT_TRUE(box);
    runtime->stage().addChild(box);
    auto skin = std::dynamic_pointer_cast<rt::Clip>(box->findByName("close_btn"));
    ASSERT_TRUE(skin);
    ASSERT_EQ(skin->totalFrames(), 3);
    auto btn = std::make_shared<TouchScreenButton>(skin);
    EXPECT_TRUE(btn->inPlace());
    int clicks = 0;
    // The listener is on the button while the events go to its skin, so the count shows that the
    // button passes clicks on.
    btn->addEventListener(rt::PointerEvent::CLICK, [&](rt::Event&) { ++clicks; });
    rt::PointerEvent down(rt::PointerEvent::MOUSE_DOWN, 0, 0);
    skin->dispatchEvent(down);
    EXPECT_EQ(skin->currentFrame(), 2);
    rt::PointerEvent up(rt::PointerEvent::MOUSE_UP, 0, 0);
    skin->dispatchEvent(up);
    EXPECT_EQ(skin->currentFrame(), 1);
    rt::PointerEvent click(rt::PointerEvent::CLICK, 0, 0);
    skin->dispatchEvent(click);
    EXPECT_EQ(clicks, 1);
    btn->setSelected(true);
    // Frame 3 serves both the selected and the disabled state; frame 1 is at rest and frame 2
    // pressed.
    EXPECT_EQ(skin->currentFrame(), 3);
    btn->setSelected(false);
    EXPECT_EQ(skin->currentFrame(), 1);
    btn->setEnabled(false);
    EXPECT_EQ(skin->currentFrame(), 3);
    skin->dispatchEvent(down);
    EXPECT_EQ(skin->currentFrame(), 3) << "disabled: presses change nothing";
    skin->dispatchEvent(click);
    EXPECT_EQ(clicks, 1);
    btn->setEnabled(true);
    EXPECT_EQ(skin->currentFrame(), 1);

    // A one-frame clip shows frame 1 for every state.
    auto single = std::make_shared<rt::Clip>();
    auto holder = std::make_shared<rt::Container>();
    holder->addChild(single);
    TouchScreenButton flat(single);
    flat.setEnabled(false);
    EXPECT_EQ(single->currentFrame(), 1);
}

TEST_F(Toolkit, DebugConsoleKeepsTwentyLinesAndATapClearsIt) {
    DebugText::I().print("before create");  // nothing on screen yet
    auto layer = std::make_shared<rt::Container>();
    runtime->stage().addChild(layer);
    DebugText::I().create(layer, 1.5f);
    EXPECT_FALSE(DebugText::I().field()->visible);
    EXPECT_FLOAT_EQ(layer->scaleX, 1.5f);
    // The line printed before create() was dropped, not kept for later.
    EXPECT_TRUE(DebugText::I().lines().empty());
    for (int i = 1; i <= 21; ++i) DebugText::I().print("line", i);
    ASSERT_EQ(DebugText::I().lines().size(), 20u);
    EXPECT_EQ(DebugText::I().lines().front(), "line 2");
    EXPECT_EQ(DebugText::I().lines().back(), "line 21");
    EXPECT_TRUE(DebugText::I().field()->visible);
    // The text lies over the background, which is what takes the clearing tap, so the field must
    // let presses through.
    EXPECT_FALSE(DebugText::I().field()->mouseEnabled);
    EXPECT_NEAR(DebugText::I().field()->fieldWidth, DebugText::I().field()->textWidth() + 10, 0.01);
    EXPECT_NEAR(DebugText::I().background()->scaleY, DebugText::I().field()->fieldHeight, 0.01);
    DebugText::I().print("a", nullptr, true, 2.5);
    EXPECT_EQ(DebugText::I().lines().back(), "a null true 2.5");
    DebugText::I().printLine("-", 3);
    EXPECT_EQ(DebugText::I().lines().back(), "---");
    rt::PointerEvent tap(rt::PointerEvent::CLICK, 0, 0);
    DebugText::I().background()->dispatchEvent(tap);
    EXPECT_TRUE(DebugText::I().lines().empty());
    EXPECT_FALSE(DebugText::I().field()->visible);
}

TEST_F(Toolkit, MusicIsMutedInTheBackgroundAndBackAtFullVolumeOnReturn) {
    auto ui = std::make_shared<rt::Container>();
    ScreenManager orientation(runtime->stagePtr(), ui, nullptr);
    int ch = VolumeManager::I().play("bg1", -1);
    ASSERT_NE(ch, 0);
    EXPECT_FLOAT_EQ(runtime->sound().volume(ch), 1);
    rt::Event off(rt::Event::DEACTIVATE);
    runtime->stage().dispatchEvent(off);
    // Only the volume drops; the channel keeps playing, which is why the same ch can be raised
    // again on return.
    EXPECT_FLOAT_EQ(runtime->sound().volume(ch), 0);
    rt::Event on(rt::Event::ACTIVATE);
    runtime->stage().dispatchEvent(on);
    EXPECT_FLOAT_EQ(runtime->sound().volume(ch), 1);
    EXPECT_TRUE(VolumeManager::I().isPlaying("bg1"));
    // soundOff fades every playing sound over 1000 ms.
    VolumeManager::I().soundOff();
    // Half of the fade has passed, so the volume is near 0.5; the wide bounds allow for time
    // advancing in frames.
    runUntil(runtime->clock().now() + 500);
    float mid = runtime->sound().volume(ch);
    EXPECT_GT(mid, 0.2f);
    EXPECT_LT(mid, 0.8f);
    // 1100 ms in total, past the end of the fade.
    runUntil(runtime->clock().now() + 600);
    EXPECT_FLOAT_EQ(runtime->sound().volume(ch), 0);
    // Channel 0 means nothing was started, the same value ruled out for "bg1" above.
    EXPECT_EQ(VolumeManager::I().play("no_such_sound"), 0);
}

TEST_F(Toolkit, LandscapeAppRefusesTurnsToPortraitOrientations) {
    auto ui = std::make_shared<rt::Container>();
    ScreenManager orientation(runtime->stagePtr(), ui, nullptr);
    struct Case {
        const char* to;
        bool refused;
    } cases[] = {{"rotatedLeft", false}, {"rotatedRight", false}, {"upsideDown", true}, {"unknown", true}, {"default", true}};
    for (auto& c : cases) {
        // A fresh event for each case, since a prevented one would stay prevented and spoil the
        // next check.
        rt::OrientationEvent e(rt::OrientationEvent::ORIENTATION_CHANGING, "rotatedLeft", c.to);
        runtime->stage().dispatchEvent(e);
        EXPECT_EQ(e.isDefaultPrevented(), c.refused) << c.to;
    }
    EXPECT_TRUE(logged("激活窗口"));
    // A refused turn is logged too: "default" is refused above and still leaves this line.
    EXPECT_TRUE(logged("屏幕旋转：rotatedLeft -> default"));
    // runUntil takes a clock time, not a duration. Full screen is checked only once the clock has
    // reached 1100 ms.
    runUntil(1100);
    EXPECT_TRUE(runtime->device().fullScreen());
}
