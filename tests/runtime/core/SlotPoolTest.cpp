#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/SlotPool.h"

using rt::SlotPool;

TEST(SlotPool, AStaleRefStaysDeadAfterItsSlotIsReused) {
    SlotPool<std::string> pool;
    auto a = pool.acquire("a");
    ASSERT_TRUE(pool.live(a.index, a.generation));
    EXPECT_TRUE(pool.release(a.index, a.generation));
    auto b = pool.acquire("b");
    ASSERT_EQ(b.index, a.index);  // the freed slot is reused...
    EXPECT_NE(b.generation, a.generation);  // ...under a new generation
    EXPECT_FALSE(pool.live(a.index, a.generation));
    EXPECT_EQ(pool.get(a.index, a.generation), nullptr);
    EXPECT_FALSE(pool.release(a.index, a.generation));  // never releases the new tenant
    ASSERT_NE(pool.get(b.index, b.generation), nullptr);
    EXPECT_EQ(*pool.get(b.index, b.generation), "b");
    EXPECT_EQ(pool.size(), 1u);
}

TEST(SlotPool, DefaultAndOutOfRangeRefsAreNeverLive) {
    SlotPool<int> pool;
    SlotPool<int>::Ref none;
    EXPECT_FALSE(pool.live(none.index, none.generation));
    auto a = pool.acquire(1);
    EXPECT_NE(a.generation, 0u);
    EXPECT_FALSE(pool.live(a.index, 0));
    EXPECT_FALSE(pool.live(a.index + 1, a.generation));
    EXPECT_FALSE(pool.liveAt(a.index + 1));
}

TEST(SlotPool, ReuseIsLastFreedFirstAndSerialsFollowAcquiring) {
    SlotPool<int> pool;
    std::vector<SlotPool<int>::Ref> refs;
    for (int i = 0; i < 4; ++i) refs.push_back(pool.acquire(i));
    pool.releaseAt(1);
    pool.releaseAt(3);
    pool.releaseAt(3);  // twice is harmless
    const auto before = pool.lastSerial();
    auto x = pool.acquire(10);
    auto y = pool.acquire(11);
    auto z = pool.acquire(12);
    EXPECT_EQ(x.index, 3u);
    EXPECT_EQ(y.index, 1u);
    EXPECT_EQ(z.index, 4u);
    EXPECT_EQ(pool.capacity(), 5u);
    EXPECT_EQ(pool.serialAt(x.index), before + 1);
    EXPECT_EQ(pool.serialAt(z.index), before + 3);
    EXPECT_GT(pool.serialAt(y.index), pool.serialAt(0));  // a reused slot counts as new
    EXPECT_EQ(pool.size(), 5u);
}

TEST(SlotPool, AReleasedValuesDestructorMayUseThePool) {
    // The value acquires a slot in its own pool as it goes (a timer's captures scheduling anew).
    struct Reacquires {
        SlotPool<std::shared_ptr<void>>* pool = nullptr;
        ~Reacquires() {
            if (pool) pool->acquire(std::make_shared<int>(1));
        }
    };
    SlotPool<std::shared_ptr<void>> pool;
    auto r = std::make_shared<Reacquires>();
    r->pool = &pool;
    auto a = pool.acquire(std::move(r));
    for (int i = 0; i < 40; ++i) pool.acquire(std::make_shared<int>(i));  // room to move when it grows
    EXPECT_TRUE(pool.release(a.index, a.generation));
    EXPECT_FALSE(pool.live(a.index, a.generation));
    EXPECT_EQ(pool.size(), 41u);
    // The destructor found the slot already free and took it.
    EXPECT_TRUE(pool.liveAt(a.index));
}
