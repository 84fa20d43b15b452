// Number and list tools, text parameters, rectangles, request data and the hub: no display needed.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gamebase/data/Bounds.h"
#include "gamebase/utils/GameObjectPool.h"
#include "gamebase/utils/construct.h"
#include "gamebase/event/GameEvent.h"
#include "gamebase/event/GameEventDispatcher.h"
#include "gamebase/utils/LangUtil.h"
#include "gamebase/utils/MyMaths.h"

using namespace gamebase;

// Fixing the seed makes the 5000 draws the same on each run. The range is half open: 3 may come
// up, 6 may not.
TEST(MyMaths, RealDrawsStayBelowMax) {
    MyMaths::seed(7);
    for (int i = 0; i < 5000; ++i) {
        double v = MyMaths::getRandom(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
    }
}

// With the third argument true, both bounds are rounded and both can be drawn, each whole number
// equally often.
TEST(MyMaths, WholeDrawsCoverRoundedBoundsEvenly) {
    struct Case {
        double min, max;
        int lo, hi;
    };
    // The last case pins halves rounding upwards: -1.5 becomes -1 and 1.5 becomes 2. std::round
    // would give -2 for the lower bound and fail here.
    for (auto c : {Case{0, 3, 0, 3}, Case{0.4, 2.6, 0, 3}, Case{-1.5, 1.5, -1, 2}}) {
        MyMaths::seed(11);
        std::map<int, int> seen;
        const int n = 8000;
        for (int i = 0; i < n; ++i) {
            double v = MyMaths::getRandom(c.min, c.max, true);
            // The draw is still a double, so it has to be checked before the cast below, which
            // would silently cut off a fraction.
            ASSERT_EQ(v, std::floor(v));
            ++seen[static_cast<int>(v)];
        }
        // The map is sorted by key, so its first and last entries are the lowest and highest
        // numbers drawn.
        ASSERT_EQ(seen.begin()->first, c.lo) << c.min;
        ASSERT_EQ(seen.rbegin()->first, c.hi) << c.max;
        // Each case spans four whole numbers, so 8000 draws should give about 2000 apiece, and the
        // 12 percent tolerance allows 240 either way.
        const double expected = static_cast<double>(n) / (c.hi - c.lo + 1);
        for (auto& [v, count] : seen) EXPECT_NEAR(count, expected, expected * 0.12) << v;
    }
}

// Chances are given in percent. The two ends must be certain, so a single wrong answer in 2000
// tries fails the test.
TEST(MyMaths, ProbabilityEnds) {
    MyMaths::seed(3);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_FALSE(MyMaths::probability(0));
        ASSERT_TRUE(MyMaths::probability(100));
    }
}

TEST(MyMaths, WeightedPickFollowsRunningSums) {
    MyMaths::seed(5);
    std::vector<int> counts(3);
    const int n = 10000;
    // The result is an index into the weights, here 0, 1 or 2. The -1 given for an empty list
    // would turn into a huge index in this cast.
    for (int i = 0; i < n; ++i) ++counts[static_cast<size_t>(MyMaths::getProbability({50, 30, 20}))];
    EXPECT_NEAR(counts[0], n * 0.5, n * 0.03);
    EXPECT_NEAR(counts[1], n * 0.3, n * 0.03);
    EXPECT_NEAR(counts[2], n * 0.2, n * 0.03);
    // The running sums are 0, 0 and 5, so an entry of weight zero cannot be picked and index 2 is
    // the sole outcome.
    EXPECT_EQ(MyMaths::getProbability({0, 0, 5}), 2);
    EXPECT_EQ(MyMaths::getProbability({}), -1);
}

TEST(MyMaths, RandomAryDrawsWithoutReplacement) {
    MyMaths::seed(9);
    const std::vector<int> list{1, 2, 3, 4};
    // Asking for more than the list holds gives the whole list once, not repeats. The multisets
    // compare the contents without regard to order.
    auto all = MyMaths::randomAry(list, 10);
    EXPECT_EQ(std::multiset<int>(all.begin(), all.end()), std::multiset<int>(list.begin(), list.end()));
    auto two = MyMaths::randomAry(list, 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NE(two[0], two[1]);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4}));  // the given list is untouched
    // Every order turns up: the draw is not a fixed permutation.
    std::set<std::vector<int>> orders;
    // Without a length the whole list is shuffled. Four different values have 4! = 24 orders, so
    // 400 shuffles give each about 17 chances to appear.
    for (int i = 0; i < 400; ++i) orders.insert(MyMaths::randomAry(list));
    EXPECT_EQ(orders.size(), 24u);
}

// The inner loop is the plain reference: draw an index, take that element, erase it. randomAry
// must return the same elements in the same order from the same seed, so any faster way of working
// has to keep both the number of random draws and the mapping from draw to element.
TEST(MyMaths, RandomAryMakesTheDrawsOfTheRemoveFromTheMiddleLoopOnLargeLists) {
    std::vector<int> list(1000);
    for (int i = 0; i < 1000; ++i) list[static_cast<size_t>(i)] = i;
    for (size_t len : {size_t(0), size_t(1), size_t(37), size_t(1000)}) {
        MyMaths::seed(21);
        std::vector<int> pool = list, expected;
        // A length of 0 stands for the whole list, not for an empty result.
        const size_t n = len == 0 ? pool.size() : len;
        while (expected.size() < n) {
            auto i = static_cast<size_t>(MyMaths::random() * static_cast<double>(pool.size()));
            // Keeps the index inside the pool should the scaled draw reach its size.
            if (i >= pool.size()) i = pool.size() - 1;
            expected.push_back(pool[i]);
            // erase closes the gap and keeps the rest in order, which decides what later indices
            // mean. Swapping in the last element would give another sequence.
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // Seeding again replays the numbers the reference loop used; without it the two results
        // could not be compared.
        MyMaths::seed(21);
        EXPECT_EQ(MyMaths::randomAry(list, len), expected) << len;
    }
    // A bank of 200,000 records shuffles into a permutation of itself (quickly: no quadratic loop).
    std::vector<int> big(200000);
    for (int i = 0; i < 200000; ++i) big[static_cast<size_t>(i)] = i;
    auto shuffled = MyMaths::randomAry(big);
    // Once sorted, a permutation equals the original list, so a lost or doubled record shows up as
    // a difference.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, big);
}

// Ranges include both ends, and a start beyond the end gives an empty list.
TEST(MyMaths, ListTools) {
    EXPECT_EQ(MyMaths::createOrderNumberList(1, 10), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(MyMaths::createOrderNumberList(5, 4).empty());
    EXPECT_EQ(MyMaths::limitIn(-5, 0, 100), 0);
    EXPECT_EQ(MyMaths::limitIn(150, 0, 100), 100);
    EXPECT_EQ(MyMaths::limitIn(42, 0, 100), 42);
    std::vector<int> v{1, 2};
    MyMaths::unrepeatPush(v, 2);
    MyMaths::unrepeatPush(v, 3);
    EXPECT_EQ(v, (std::vector<int>{1, 2, 3}));
    std::vector<int> w{4, 5, 4};
    // Only the first match goes, so the second 4 stays. The return value is the value asked for,
    // even when it is not in the list, as with 9 below, so it does not tell whether anything was
    // removed.
    EXPECT_EQ(MyMaths::deleteInAry(w, 4), 4);
    EXPECT_EQ(w, (std::vector<int>{5, 4}));
    EXPECT_EQ(MyMaths::deleteInAry(w, 9), 9);
    EXPECT_EQ(w.size(), 2u);
    EXPECT_DOUBLE_EQ(MyMaths::rToA(M_PI / 2), 90);
}

TEST(LangUtil, ReplacesNumberedParameters) {
    EXPECT_EQ(LangUtil::getString("{0}得了{1}分，{0}!", {"小明", "90"}), "小明得了90分，小明!");
    EXPECT_EQ(LangUtil::getString("共{0}题", {"10"}), "共10题");
    EXPECT_EQ(LangUtil::getString("{0}-{1}", {"a"}), "a-");  // a missing value is empty text
    // Braces without a number are ordinary text and stay as they are.
    EXPECT_EQ(LangUtil::getString("{x} {}", {"a"}), "{x} {}");
}

// The constructor takes left, right, top, bottom: (10, 30, 5, 25) starts at x=10, y=5 and is 20
// wide and 20 high. A point on an edge counts as outside.
TEST(Bounds, MeasuresAndTestsStrictlyInside) {
    Bounds b(0, 100, 0, 100);
    EXPECT_FALSE(b.inside({0, 50}));
    EXPECT_TRUE(b.inside({1, 50}));
    EXPECT_FALSE(b.inside({50, 100}));
    Bounds c(10, 30, 5, 25);
    EXPECT_EQ(c.width(), 20);
    EXPECT_EQ(c.height(), 20);
    EXPECT_EQ(c.centerX(), 20);
    EXPECT_EQ(c.centerY(), 15);
    EXPECT_EQ(c.toString(), "(x=10, y=5, w=20, h=20)");
}

TEST(Bounds, RandomPositionIncludesBothEnds) {
    MyMaths::seed(2);
    Bounds b(10, 30, 5, 25);
    // Each axis has 21 whole positions, 10 to 30 and 5 to 25, so with 3000 draws both ends are all
    // but certain to appear. The sets are sorted, which puts the extremes first and last.
    std::set<int> xs, ys;
    for (int i = 0; i < 3000; ++i) {
        auto p = b.randomPosition();
        ASSERT_EQ(p.x, std::floor(p.x));
        ASSERT_EQ(p.y, std::floor(p.y));
        xs.insert(static_cast<int>(p.x));
        ys.insert(static_cast<int>(p.y));
    }
    EXPECT_EQ(*xs.begin(), 10);
    EXPECT_EQ(*xs.rbegin(), 30);
    EXPECT_EQ(*ys.begin(), 5);
    EXPECT_EQ(*ys.rbegin(), 25);
}

TEST(GameEvent, RequestCarriesDataUnlessEmptyLike) {
    EXPECT_FALSE(GameEvent::carries({}));
    EXPECT_FALSE(GameEvent::carries(false));
    EXPECT_FALSE(GameEvent::carries(0));
    EXPECT_FALSE(GameEvent::carries(0.0));
    EXPECT_FALSE(GameEvent::carries(std::nan("")));
    EXPECT_FALSE(GameEvent::carries(std::string()));
    EXPECT_TRUE(GameEvent::carries(3));
    EXPECT_TRUE(GameEvent::carries(std::string("a")));
    // A list counts as data even when its numbers are all zero; the zero rule applies to a bare
    // number.
    EXPECT_TRUE(GameEvent::carries(std::vector<double>{0, 0}));
}

class HubTest : public ::testing::Test {
protected:
    // The hub is shared by all tests, and the listeners capture locals by reference. Dropping it
    // here keeps them from being called after those locals are gone.
    void TearDown() override { GameEventDispatcher::destory(); }
};

TEST_F(HubTest, DeliversInOrderAndSkipsListenersRemovedMeanwhile) {
    auto hub = GameEventDispatcher::I();
    std::vector<std::string> log;
    // Only the addresses matter: they are the owner keys by which listeners are added and removed.
    int a = 0, b = 0;
    hub->addListener("t", [&](GameEvent&) {
        log.push_back("a");
        hub->removeListener("t", &b);  // the next one must not run
        hub->addListener("t", [&](GameEvent&) { log.push_back("late"); }, &a);
    }, &a);
    hub->addListener("t", [&](GameEvent&) { log.push_back("b"); }, &b);
    GameEventDispatcher::send("t");
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    GameEventDispatcher::send("t");  // the one added during the first dispatch now runs
    // The second send runs "a" and then the "late" added by the first. The "late" that "a" adds
    // this time waits again, so there are three entries, not four.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "late"}));
}

TEST_F(HubTest, DroppedDuringDispatchStopsDeliveryAndSendsGoNowhere) {
    auto hub = GameEventDispatcher::I();
    int later = 0;
    hub->addListener("t", [&](GameEvent&) { GameEventDispatcher::destory(); });
    hub->addListener("t", [&](GameEvent&) { ++later; });
    GameEventDispatcher::send("t");
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(GameEventDispatcher::exists());
    GameEventDispatcher::send("t");  // after the teardown: no hub is made by a sender
    // This check has to come before the I() below, which creates a hub when there is none.
    EXPECT_FALSE(GameEventDispatcher::exists());
    EXPECT_FALSE(GameEventDispatcher::I()->hasListener("t"));  // a fresh, empty hub
}

TEST_F(HubTest, PayloadReachesListener) {
    auto hub = GameEventDispatcher::I();
    int got = 0;
    // any_cast throws unless the stored type is exactly int, so this checks the type of the
    // payload as well as its value.
    hub->addListener("score", [&](GameEvent& e) { got = std::any_cast<int>(e.data); });
    GameEventDispatcher::send("score", 42);
    EXPECT_EQ(got, 42);
}

namespace poolkeys {
struct Twin {};
}  // namespace poolkeys
namespace poolkeys2 {
struct Twin {};
}  // namespace poolkeys2

TEST(Pools, ClassesOfTheSamePlainNameInTwoNamespacesKeepApartPools) {
    // The skin and dump name stay the plain name; the pool key is the full one.
    EXPECT_EQ(gamebase::className<poolkeys::Twin>(), "Twin");
    EXPECT_NE(gamebase::poolKey<poolkeys::Twin>(), gamebase::poolKey<poolkeys2::Twin>());
    EXPECT_EQ(gamebase::poolKey<poolkeys::Twin>(), "poolkeys::Twin");
    auto a = std::make_shared<int>(1);
    gamebase::GameObjectPool::put(gamebase::poolKey<poolkeys::Twin>(), a);
    // The object was put under the other Twin's key. With the plain name as key, this take would
    // hand it to the wrong class.
    EXPECT_EQ(gamebase::GameObjectPool::take(gamebase::poolKey<poolkeys2::Twin>()), nullptr);
    EXPECT_EQ(gamebase::GameObjectPool::take(gamebase::poolKey<poolkeys::Twin>()), a);
}
