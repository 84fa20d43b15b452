/*
 * Checks that destroying the bound clock ends the platform's whole binding, and that a request
 * made with nothing bound reports its error through the callback before request() returns.
 */
#include <gtest/gtest.h>

#include "rank/protocol/PostLoaderEx.h"
#include "rank/protocol/RankPlatform.h"
#include "runtime/Clock.h"
#include "runtime/HttpClient.h"
#include "runtime/Log.h"

using rank::RankPlatform;

TEST(RankPlatform, AClockThatGoesEndsItsBinding) {
    rt::Log::setQuiet(true);
    auto& platform = RankPlatform::I();
    rt::HttpClient http;
    std::uint64_t first = 0;
    {
        rt::Clock clock;
        platform.bind(clock, http);
        EXPECT_EQ(platform.clock(), &clock);
        EXPECT_EQ(platform.http(), &http);
        first = platform.binding();
        EXPECT_NE(first, 0u);
    }
    // The HTTP client is still alive here, yet its pointer is cleared along with the clock's, and
    // the binding number has moved on from the one saved inside the block.
    EXPECT_EQ(platform.clock(), nullptr);
    EXPECT_EQ(platform.http(), nullptr);
    EXPECT_NE(platform.binding(), first);

    // With nothing to run on, a request fails at once instead of waiting forever.
    int state = 0;
    rank::PostLoaderEx::instance().request("http://127.0.0.1:1/api/Test.php", {{"type", 8}}, {}, {}, 5000, {},
                                           [&](const rank::SError& e) { state = e.state; });
    EXPECT_EQ(state, -1);
    EXPECT_FALSE(rank::PostLoaderEx::instance().isLoading());
    rank::PostLoaderEx::reset();
    platform.unbind();
}
