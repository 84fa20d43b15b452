// The client on a whole headless runtime: its clock drives the 10 ms timer, its HTTP client the
// transfers, and a runtime that is replaced leaves the client working on the new one.
#include <gtest/gtest.h>

#include <filesystem>

#include "RankTestServer.h"
#include "rank/protocol/ObjectPool.h"
#include "rank/protocol/PostLoaderEx.h"
#include "rank/protocol/RankLib.h"
#include "rank/protocol/RankPlatform.h"
#include "rank/timer/TimerManager.h"
#include "runtime/Clock.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"

using namespace rank;
using ranktest::Reply;

namespace {

class RankOnRuntime : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Log::setQuiet(true);
        drop();
        dir = std::filesystem::temp_directory_path() /
              ("kv_rank_rt_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        runtime = makeRuntime();
        RankLib::instance().init("k", 50000, server.url());
    }
    void TearDown() override {
        drop();
        runtime.reset();
        std::filesystem::remove_all(dir);
    }
    std::unique_ptr<rt::Runtime> makeRuntime() {
        rt::Runtime::Options o;
        o.storageDir = (dir / "storage").string();
        o.documentsDir = (dir / "documents").string();
        return std::make_unique<rt::Runtime>(o);
    }
    static void drop() {
        PostLoaderEx::reset();
        ObjectPool::reset();
        TimerManager::reset();
        RankPlatform::I().unbind();
    }
    // Frames until done() or the frame limit.
    template <class Pred>
    void runUntil(Pred done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) runtime->step();
    }

    std::filesystem::path dir;
    ranktest::RankTestServer server;
    std::unique_ptr<rt::Runtime> runtime;
};

}  // namespace

TEST_F(RankOnRuntime, AnswerArrivesThroughTheFrameLoop) {
    server.script({Reply::answer({{"state", 0}, {"type", 3}, {"rank", 6}})});
    int rank = 0;
    RankLib::instance().uploadScore(50001, 40, 1, false, {}, [&](const SRank& r) { rank = r.rank; });
    runUntil([&] { return rank != 0; }, 24 * 5);
    EXPECT_EQ(rank, 6);
    EXPECT_FALSE(PostLoaderEx::instance().isLoading());
}

TEST_F(RankOnRuntime, NoAnswerTimesOutOnTheRuntimeClock) {
    server.script({Reply::never()});
    double sentAt = runtime->clock().now(), firedAt = -1;
    RankLib::instance().load(7, {}, {}, [&](const std::any& d) {
        firedAt = runtime->clock().now();
        EXPECT_EQ(std::any_cast<int>(d), 7);
    }, 500);
    runUntil([&] { return firedAt >= 0; }, 24 * 3);
    ASSERT_GE(firedAt, 0);
    // Long timers advance every 100 ms; a frame adds at most one frame's worth of lateness.
    EXPECT_GE(firedAt - sentAt, 400);
    EXPECT_LE(firedAt - sentAt, 600 + rt::Runtime::FRAME_MS);
    server.release();
}

TEST_F(RankOnRuntime, ANewRuntimeCarriesOn) {
    server.script({Reply::never()});
    int timeOuts = 0;
    RankLib::instance().load({}, {}, {}, [&](const std::any&) { ++timeOuts; }, 300);
    runtime->runFrames(2);
    // The runtime goes with the request in flight; its transfer can never answer now, and the
    // channel must not stay stuck on it.
    runtime.reset();
    server.release();
    runtime = makeRuntime();
    int rank = 0;
    bool answered = false;
    // The abandoned request may still reach the stand-in server after this: give it an answer too.
    const auto answer = Reply::answer({{"state", 0}, {"type", 3}, {"rank", 2}});
    server.script({answer, answer});
    RankLib::instance().uploadScore(50001, 40, 1, false, {}, [&](const SRank& r) {
        rank = r.rank;
        answered = true;
    });
    runUntil([&] { return answered; }, 24 * 5);
    EXPECT_EQ(timeOuts, 1);  // the old request timed out on the new clock
    EXPECT_EQ(rank, 2);      // and the waiting one went out after it
}
