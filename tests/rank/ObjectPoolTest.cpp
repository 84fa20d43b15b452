/*
 * Exercises ObjectPool, which keeps disposed objects in a separate free list per class and hands
 * back the latest one before it builds another. Each test resets the pool first, since the
 * instance is shared.
 */
#include <gtest/gtest.h>

#include "rank/protocol/ObjectPool.h"

using rank::ObjectPool;

namespace {
struct Base {
    virtual ~Base() = default;
    int n = 0;
};
struct Derived : Base {
    explicit Derived(int v = 0) { n = v; }
};
struct Many {
    Many(int, int, int, int, int, int, int, int, int, int) {}
};
}  // namespace

TEST(ObjectPool, ReturnsTheMostRecentlyDisposedUnchanged) {
    ObjectPool::reset();
    auto& pool = ObjectPool::instance();
    auto a = pool.getObject<Derived>(1);
    auto b = pool.getObject<Derived>(2);
    EXPECT_NE(a, b);
    b->n = 7;
    // Raw pointers are kept because the moves below empty a and b.
    Derived* rawA = a.get();
    Derived* rawB = b.get();
    pool.disposeObject(std::move(a));
    pool.disposeObject(std::move(b));
    EXPECT_EQ(pool.freeCount<Derived>(), 2u);
    auto c = pool.getObject<Derived>(9);
    EXPECT_EQ(c.get(), rawB);
    EXPECT_EQ(c->n, 7);  // not reset
    EXPECT_EQ(pool.getObject<Derived>().get(), rawA);
    EXPECT_EQ(pool.getObject<Derived>(5)->n, 5);  // empty again: a new one
}

TEST(ObjectPool, DisposeUsesTheObjectsOwnClassOrTheGivenOne) {
    ObjectPool::reset();
    auto& pool = ObjectPool::instance();
    std::shared_ptr<Base> asBase = pool.getObject<Derived>(3);
    pool.disposeObject(asBase);
    EXPECT_EQ(pool.freeCount<Derived>(), 1u);
    EXPECT_EQ(pool.freeCount<Base>(), 0u);
    // Takes the Derived just pooled, its n still 3, and files it under Base; the next line but one
    // gets that same object back.
    pool.disposeObjectAs<Base>(pool.getObject<Derived>());
    EXPECT_EQ(pool.freeCount<Base>(), 1u);
    EXPECT_EQ(pool.getObject<Base>()->n, 3);
}

TEST(ObjectPool, TenArgumentsAtMost) {
    ObjectPool::reset();
    EXPECT_TRUE((ObjectPool::instance().getObject<Many>(1, 2, 3, 4, 5, 6, 7, 8, 9, 10)));
    // Eleven arguments still compile, but yield null.
    EXPECT_FALSE((ObjectPool::instance().getObject<Many>(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11)));
}
