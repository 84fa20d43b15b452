#pragma once
// Runs the leaderboard client on its own virtual clock and HTTP client, and leaves no client state
// behind for the next test.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "rank/protocol/ObjectPool.h"
#include "rank/protocol/PostLoaderEx.h"
#include "rank/protocol/RankLib.h"
#include "rank/protocol/RankPlatform.h"
#include "rank/timer/TimerManager.h"
#include "runtime/Clock.h"
#include "runtime/HttpClient.h"
#include "runtime/Log.h"

namespace ranktest {

class RankFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Log::setQuiet(true);
        dropClient();
        rank::RankPlatform::I().bind(clock, http);
    }
    void TearDown() override {
        dropClient();
        rank::RankPlatform::I().unbind();
    }
    static void dropClient() {
        rank::PostLoaderEx::reset();
        rank::ObjectPool::reset();
        rank::TimerManager::reset();
        rank::RankLib::instance().init("", 0, "");
    }

    // Delivers finished transfers until nothing is in flight. The virtual clock stands still, so no
    // time-out fires while a loopback answer is on its way.
    void flush() {
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);  // hang guard only
        auto& h = *rank::RankPlatform::I().http();
        h.poll();
        while (h.busy()) {
            ASSERT_LT(std::chrono::steady_clock::now(), guard) << "transfer never finished";
            std::this_thread::yield();
            h.poll();
        }
    }
    // Delivers transfers, virtual clock standing still, until pred() holds (e.g. the stand-in server
    // has a request in hand, so a time-out cannot overtake its arrival).
    template <class Pred>
    void pollUntil(Pred pred) {
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);  // hang guard only
        auto& h = *rank::RankPlatform::I().http();
        while (!pred()) {
            ASSERT_LT(std::chrono::steady_clock::now(), guard) << "condition never came";
            std::this_thread::yield();
            h.poll();
        }
    }
    // Moves virtual time on in steps of the client's 10 ms tick, delivering transfers between steps.
    void advance(double ms) {
        const double end = clock.now() + ms;
        while (clock.now() < end) {
            clock.advanceTo(std::min(end, clock.now() + 10));
            rank::RankPlatform::I().http()->poll();
        }
    }

    rt::Clock clock;
    rt::HttpClient http;
};

}  // namespace ranktest
