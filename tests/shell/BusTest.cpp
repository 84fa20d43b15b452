// The shell bus: priorities, order, removal during a send.
#include <gtest/gtest.h>

#include "shell/event/MyEventDispatcher.h"

using namespace shell;

// Each test subscribes lambdas to the single dispatcher returned by MyEventDispatcher::I(), sends
// by type name and checks what the lambdas wrote into local variables. Those locals are captured
// by reference, so a subscription must not be called after its test body ends. TearDown therefore
// releases the singletons after each test.
struct Bus : ::testing::Test {
    void TearDown() override { core::Singletons::releaseAll(); }
};

TEST_F(Bus, HigherPriorityFirstThenOrderOfSubscription) {
    std::string seen;
    auto& bus = MyEventDispatcher::I();
    bus.addEventListener("t", [&](MyEvent&) { seen += "a"; });
    // The fourth argument is the priority. With 1, b runs before a and c, which share the default
    // and keep their order of subscription, hence "bac". The 5 on "u" has no effect on a send of
    // "t".
    bus.addEventListener("t", [&](MyEvent&) { seen += "b"; }, false, 1);
    bus.addEventListener("t", [&](MyEvent&) { seen += "c"; });
    bus.addEventListener("u", [&](MyEvent&) { seen += "x"; }, false, 5);
    bus.dispatchEvent("t");
    EXPECT_EQ(seen, "bac");
}

TEST_F(Bus, DataReachesTheHandlerAndSendIsSynchronous) {
    auto& bus = MyEventDispatcher::I();
    int got = 0;
    std::string order;
    bus.addEventListener("outer", [&](MyEvent& e) {
        got = std::any_cast<int>(e.data);
        order += "o1";
        // The nested send returns after its listeners have run, so "i" lands between "o1" and
        // "o2".
        MyEventDispatcher::I().dispatchEvent("inner");
        order += "o2";
    });
    bus.addEventListener("inner", [&](MyEvent&) { order += "i"; });
    bus.dispatchEvent("outer", 42);
    EXPECT_EQ(got, 42);
    EXPECT_EQ(order, "o1io2");
}

TEST_F(Bus, RemovedDuringASendIsNotCalledAddedWaitsForTheNext) {
    auto& bus = MyEventDispatcher::I();
    int b = 0, late = 0;
    MyEventDispatcher::Id idB = 0;
    bus.addEventListener("t", [&](MyEvent&) {
        // idB is read when the event is sent, by which time the line after this subscription has
        // filled it in.
        bus.removeEventListener(idB);
        bus.addEventListener("t", [&](MyEvent&) { ++late; });
    });
    idB = bus.addEventListener("t", [&](MyEvent&) { ++b; });
    bus.dispatchEvent("t");
    EXPECT_EQ(b, 0);
    EXPECT_EQ(late, 0);
    bus.dispatchEvent("t");
    // The second send runs the listener added by the first and adds another, which waits in turn,
    // so the count is 1 and not 2.
    EXPECT_EQ(late, 1);
}

TEST_F(Bus, OwnerDropsAllItsSubscriptions) {
    auto& bus = MyEventDispatcher::I();
    int n = 0, other = 0;
    int tag;
    bus.addEventListener("a", [&](MyEvent&) { ++n; }, false, 0, false, &tag);
    bus.addEventListener("b", [&](MyEvent&) { ++n; }, false, 0, false, &tag);
    bus.addEventListener("a", [&](MyEvent&) { ++other; });
    // The address of tag identifies the owner; its value is never read. The ownerless listener on
    // "a" stays.
    bus.removeListenersOf(&tag);
    bus.dispatchEvent("a");
    bus.dispatchEvent("b");
    EXPECT_EQ(n, 0);
    EXPECT_EQ(other, 1);
    EXPECT_FALSE(bus.hasEventListener("b"));
}
