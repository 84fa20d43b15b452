/*
 * Drives a whole Runtime frame by frame and checks the order of passes inside a frame, the
 * exactness of frame time, and what happens to objects, timers and tweens when a Runtime ends. The
 * fixture gives each of its tests a Runtime on fresh directories. The lifetime tests build their
 * own, because they need control over what exists before and after it. Time is advanced by step,
 * runFrames and runFor, so expected values follow from frame counts and not from waiting.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/ArtLibrary.h"
#include "runtime/Clip.h"
#include "runtime/Clock.h"
#include "runtime/Container.h"
#include "runtime/FileStore.h"
#include "runtime/FrameRegistry.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/Tween.h"

using namespace rt;

namespace {
// A fresh storage and documents directory per runtime, removed afterwards.
struct TempDirs {
    std::filesystem::path root;
    TempDirs() {
        static int n = 0;
        // The process id keeps test processes running side by side apart, and the counter
        // separates instances within one process.
        root = std::filesystem::temp_directory_path() / ("kv_core_rt_" + std::to_string(getpid()) + "_" + std::to_string(++n));
        std::filesystem::create_directories(root);
    }
    ~TempDirs() {
        // The error_code overload reports failure without throwing, which matters in a destructor.
        // A directory that can't be removed is left behind.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    Runtime::Options options() const {
        Runtime::Options o;
        o.storageDir = (root / "storage").string();
        o.documentsDir = (root / "documents").string();
        return o;
    }
};

constexpr const char* kSpinner = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:kv="https://kelvanto.app/art">
  <g kv:symbol="test.spinner" kv:frames="3">
    <g kv:frame="1"><rect width="10" height="10" fill="#ffcc33"/></g>
    <g kv:frame="2"><rect width="20" height="10" fill="#ff7a59"/></g>
    <g kv:frame="3"><rect width="30" height="10" fill="#9b7bff"/></g>
  </g>
</svg>)";
}  // namespace

class RuntimeFixture : public ::testing::Test {
protected:
    // Declared before the runtime so that it is built first and destroyed last: the directories
    // still exist while the Runtime shuts down.
    TempDirs dirs;
    // Inside the fixture's tests the name rt means this pointer and hides the namespace.
    std::unique_ptr<Runtime> rt = std::make_unique<Runtime>(dirs.options());
};

TEST_F(RuntimeFixture, OneFrameRunsItsPassesInOrder) {
    std::vector<std::string> log;
    // Half a frame, so the timer is already due in the first step.
    rt->clock().setTimeout(Runtime::FRAME_MS / 2, [&] { log.push_back("timer"); });
    ASSERT_TRUE(rt->files().write(FileStore::Dir::Storage, "note.txt", "hi"));
    // The callback waits for the step. If read called it at once, "file" would stand before
    // "timer" in the log.
    auto read = rt->files().read(FileStore::Dir::Storage, "note.txt", [&](const std::string&) { log.push_back("file"); },
                                 [&](const std::string& e) { log.push_back("file failed: " + e); });

    auto ticker = std::make_shared<Container>();  // not on the stage: it still gets frame ticks
    ticker->addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("enter"); });
    TweenVars v;
    v.x = 100;
    v.onUpdate = [&] { log.push_back("tween"); };
    Tween::to(ticker, 10, v);

    ASSERT_TRUE(rt->art().loadModuleFromString(kSpinner, "test.svg"));
    auto clip = rt->art().create("test.spinner");
    ASSERT_EQ(clip->totalFrames(), 3);
    // The clip starts on frame 1, so the first step moves it to frame 2 and runs this script as
    // the last entry of the log.
    clip->addFrameScript(2, [&] { log.push_back("clip"); });
    rt->stage().addChild(clip);
    clip->play();

    rt->step();
    EXPECT_EQ(log, (std::vector<std::string>{"timer", "file", "enter", "tween", "clip"}));
    EXPECT_EQ(clip->currentFrame(), 2);
    // Two more steps go from frame 2 to 3 and then wrap to 1.
    rt->step();
    rt->step();
    EXPECT_EQ(clip->currentFrame(), 1);  // loops
    rt->stage().removeChild(clip.get());
    rt->step();
    EXPECT_EQ(clip->currentFrame(), 1);  // off the stage it stands still
}

TEST_F(RuntimeFixture, HeadlessTimeIsExactFrames) {
    // 24 frames make 1000 ms, so a frame is about 41.67 ms. Counting whole milliseconds per frame
    // would drift: 24 times 42 is already 1008. Below, 500 ms adds 12 frames for 36 in all, and
    // 1440 more frames add 60000 ms to 1500.
    rt->runFrames(24);
    EXPECT_DOUBLE_EQ(rt->clock().now(), 1000);
    EXPECT_EQ(getTimer(), 1000);
    EXPECT_EQ(rt->frameCount(), 24u);
    rt->runFor(500);
    EXPECT_EQ(rt->frameCount(), 36u);
    EXPECT_EQ(getTimer(), 1500);
    rt->runFrames(24 * 60);
    EXPECT_EQ(getTimer(), 61500);  // no drift over a minute
}

TEST_F(RuntimeFixture, EnterFrameListenersChangingDuringTheBroadcast) {
    auto a = std::make_shared<Container>();
    auto b = std::make_shared<Container>();
    int aTicks = 0, bTicks = 0, lateTicks = 0;
    ListenerId bId = b->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++bTicks; });
    a->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        ++aTicks;
        b->removeEventListener(bId);
        // This listener belongs to a, which is released on the next line, so it goes with its
        // object and never ticks.
        a->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++lateTicks; });
        a.reset();  // the object releases itself inside its own handler
    });
    rt->step();
    EXPECT_EQ(aTicks, 1);
    EXPECT_EQ(a, nullptr);
    rt->step();
    EXPECT_EQ(bTicks, 1);  // registered first, b ran in frame one before a removed it
    EXPECT_EQ(lateTicks, 0);
    EXPECT_EQ(rt->frames().listenerCount(), 0);
}

TEST_F(RuntimeFixture, StandaloneClocksAndEnginesDoNotTakeOverTheRuntimes) {
    { Clock spare; }
    // Created after another Clock has come and gone. The scope must still attach to the runtime's
    // clock, or the step below would not fire its timer.
    TimerScope scope;
    int fired = 0;
    scope.setTimeout(10, [&] { ++fired; });
    auto o = std::make_shared<Container>();
    TweenVars v;
    v.x = 4;
    Tween::to(o, 0.01, v);
    rt->step();
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(o->x, 4);
    EXPECT_EQ(&rt->clock(), Clock::current());
}

TEST_F(RuntimeFixture, QuitStopsTheLoop) {
    // Frames end at about 41.7, 83.3 and 125 ms, so the timer fires in the third one. The loop
    // then stops and the other 97 requested frames are not run.
    rt->clock().setTimeout(100, [&] { rt->quit(3); });
    rt->runFrames(100);
    EXPECT_TRUE(rt->quitRequested());
    EXPECT_EQ(rt->exitCode(), 3);
    EXPECT_EQ(rt->frameCount(), 3u);
}

TEST(RuntimeLifetime, ListenersAddedBeforeTheRuntimeGetFrameTicks) {
    auto early = std::make_shared<Container>();
    int ticks = 0;
    // No Runtime exists yet, so this registration has to be kept somewhere that the Runtime
    // created below will find.
    early->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++ticks; });
    TempDirs dirs;
    Runtime rt(dirs.options());
    rt.runFrames(3);
    EXPECT_EQ(ticks, 3);
}

TEST(RuntimeLifetime, ASecondRuntimeAfterTheFirstWorks) {
    auto survivor = std::make_shared<Container>();
    int oldTimer = 0;
    struct Owner {
        TimerScope timers;
    };
    // Lives outside the block so that its TimerScope is destroyed after the first Runtime and its
    // clock.
    auto owner = std::make_shared<Owner>();
    {
        TempDirs dirs;
        Runtime first(dirs.options());
        EXPECT_EQ(&Runtime::current(), &first);
        first.stage().addChild(survivor);
        owner->timers.setTimeout(1000, [&] { ++oldTimer; });
        survivor->addEventListener(Event::ENTER_FRAME, [](Event&) {});
        TweenVars v;
        v.alpha = 0;
        Tween::to(survivor, 5, v);
        // Two frames are about 83 ms, so the 1000 ms timer and the tween are both unfinished when
        // the first Runtime is destroyed.
        first.runFrames(2);
    }
    EXPECT_FALSE(Runtime::exists());
    EXPECT_EQ(survivor->parent(), nullptr);  // the stage let go of it
    EXPECT_EQ(Tween::count(), 0);
    owner.reset();  // its scope outlived the clock it used: harmless

    TempDirs dirs;
    Runtime second(dirs.options());
    EXPECT_EQ(&Runtime::current(), &second);
    EXPECT_EQ(getTimer(), 0);
    int fired = 0;
    TimerScope scope;  // on the new runtime's clock
    scope.setTimeout(50, [&] { ++fired; });
    TweenVars v;
    v.x = 10;
    auto obj = std::make_shared<Container>();
    Tween::to(obj, 0.1, v);
    // 200 ms covers both the 50 ms timer and the short tween, which shows that timers and tweens
    // now run on the second Runtime.
    second.runFor(200);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(oldTimer, 0);
    EXPECT_FLOAT_EQ(obj->x, 10);
}

// Asking for the runtime when none is alive is an ordering fault: logged and thrown, never papered
// over with a made-up runtime.
TEST(RuntimeLife, CurrentWithoutARuntimeIsALoggedFaultAndMakesNone) {
    // Holds only if every earlier test in the process has destroyed its Runtime.
    ASSERT_FALSE(Runtime::exists());
    std::vector<std::string> lines;
    Log::setSink([&](const std::string& l) { lines.push_back(l); });
    Log::setQuiet(true);
    EXPECT_THROW(Runtime::current(), std::logic_error);
    Log::setSink({});
    Log::setQuiet(false);
    EXPECT_FALSE(Runtime::exists());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "runtime: Runtime::current() called while no runtime exists");
    EXPECT_EQ(getTimer(), 0) << "the guarded helpers still answer without one";

    TempDirs dirs;
    Runtime later(dirs.options());
    EXPECT_EQ(&Runtime::current(), &later);
}
