/*
 * Pins down how events are delivered, first on a lone EventDispatcher and then along a tree of
 * Containers. Each test registers lambdas that write to a local counter or log, dispatches an
 * Event held on the stack, and compares what was written. Several listeners change the dispatcher,
 * the tree or its ownership while a dispatch is running. The expected logs therefore fix which
 * changes take effect at once and which wait for the next dispatch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Container.h"
#include "runtime/EventDispatcher.h"

using namespace rt;

TEST(EventDispatcher, PrioritiesHigherFirstThenOrderOfAdding) {
    EventDispatcher d;
    std::string order;
    d.addEventListener("x", [&](Event&) { order += "a"; });
    // The arguments after the listener are the capture flag and the priority. b and d share
    // priority 5 and run first in the order they were added, then a and c at the default, which
    // gives "bdac".
    d.addEventListener("x", [&](Event&) { order += "b"; }, false, 5);
    d.addEventListener("x", [&](Event&) { order += "c"; });
    d.addEventListener("x", [&](Event&) { order += "d"; }, false, 5);
    d.addEventListener("y", [&](Event&) { order += "!"; });
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_EQ(order, "bdac");
}

TEST(EventDispatcher, RemovalByIdAndOwner) {
    EventDispatcher d;
    int a = 0, b = 0, c = 0;
    int owner1 = 0, owner2 = 0;
    ListenerId ia = d.addEventListener("x", [&](Event&) { ++a; });
    // The last argument is an owner key passed by address. The two ints only supply distinct
    // addresses here, so removing by &owner1 must leave the listener of owner2 in place.
    d.addEventListener("x", [&](Event&) { ++b; }, false, 0, &owner1);
    d.addEventListener("x", [&](Event&) { ++c; }, false, 0, &owner2);
    d.removeEventListener(ia);
    d.removeEventListenersOf(&owner1);
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 1);
    EXPECT_TRUE(d.hasEventListener("x"));
    d.removeAllEventListeners();
    EXPECT_FALSE(d.hasEventListener("x"));
}

TEST(EventDispatcher, ChangesDuringDispatch) {
    EventDispatcher d;
    std::vector<std::string> calls;
    // Declared before the first listener because that lambda captures it by reference. The id is
    // filled in when the second listener is added, before any dispatch reads it.
    ListenerId second = 0;
    d.addEventListener("x", [&](Event&) {
        calls.push_back("first");
        d.removeEventListener(second);  // removed before its turn: never called
        d.addEventListener("x", [&](Event&) { calls.push_back("added"); });  // waits for the next dispatch
    });
    second = d.addEventListener("x", [&](Event&) { calls.push_back("second"); });
    Event e1("x");
    d.dispatchEvent(e1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    Event e2("x");
    // The first listener runs again here: it removes an id that is already gone, which must do
    // nothing, and adds another "added" listener that waits in turn. That is why "added" appears
    // once and not twice.
    d.dispatchEvent(e2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(EventDispatcher, DispatcherReleasedByItsOwnListener) {
    auto d = std::make_shared<EventDispatcher>();
    int after = 0;
    d->addEventListener("x", [&](Event&) { d.reset(); });
    d->addEventListener("x", [&](Event&) { ++after; });
    Event e("x");
    // The call goes through a raw pointer because the first listener empties d, the only owner,
    // while dispatchEvent is still running. The dispatch has to finish without the dispatcher, and
    // the second listener is dropped.
    EventDispatcher* raw = d.get();
    raw->dispatchEvent(e);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(after, 0);
}

TEST(EventDispatcher, StopImmediatePropagationSkipsTheRest) {
    EventDispatcher d;
    int later = 0;
    d.addEventListener("x", [&](Event& e) { e.stopImmediatePropagation(); });
    d.addEventListener("x", [&](Event&) { ++later; });
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_EQ(later, 0);
}

TEST(EventDispatcher, ScopedListenerRemovesOnDestruction) {
    auto d = std::make_shared<EventDispatcher>();
    int n = 0;
    {
        ScopedListener s(d, d->addEventListener("x", [&](Event&) { ++n; }));
        Event e("x");
        d->dispatchEvent(e);
    }
    Event e("x");
    d->dispatchEvent(e);
    EXPECT_EQ(n, 1);
    // Outliving its dispatcher is harmless.
    ScopedListener late(d, d->addEventListener("x", [](Event&) {}));
    d.reset();
    // With the dispatcher gone there is nothing left to remove, so reset only has to empty the
    // handle, which then tests false.
    late.reset();
    EXPECT_FALSE(late);
}

TEST(EventDispatcher, ListenerThrowingIsLoggedAndTheRestRun) {
    EventDispatcher d;
    int n = 0;
    d.addEventListener("x", [](Event&) { throw std::runtime_error("boom"); });
    d.addEventListener("x", [&](Event&) { ++n; });
    Event e("x");
    // The exception must stay inside dispatchEvent. If it escaped, the test would fail here and
    // the second listener would not have counted.
    d.dispatchEvent(e);
    EXPECT_EQ(n, 1);
}

// Capture, target and bubble phases through a three-level tree.
TEST(DisplayEvents, PhasesInOrder) {
    auto root = std::make_shared<Container>();
    auto mid = std::make_shared<Container>();
    auto leaf = std::make_shared<Container>();
    root->name = "root";
    mid->name = "mid";
    leaf->name = "leaf";
    root->addChild(mid);
    mid->addChild(leaf);
    std::vector<std::string> log;
    for (auto* n : {root.get(), mid.get(), leaf.get()}) {
        // n is captured by value since the loop variable changes on each pass. A capture listener
        // at the target itself is not called, so the log has no "leaf:cap" entry.
        n->addEventListener("tap", [&, n](Event& e) {
            log.push_back(n->name + (e.eventPhase == EventPhase::Capturing ? ":cap" : ":?"));
        }, true);
        // One non-capture listener serves both the target and the bubble phase, and ":?" would
        // show up in the log for a wrong phase. target stays the leaf throughout, while
        // currentTarget follows the node being visited.
        n->addEventListener("tap", [&, n](Event& e) {
            log.push_back(n->name + (e.eventPhase == EventPhase::AtTarget ? ":at" : e.eventPhase == EventPhase::Bubbling ? ":bub" : ":?"));
            EXPECT_EQ(e.target, leaf.get());
            EXPECT_EQ(e.currentTarget, n);
        });
    }
    Event bubbling("tap", true);
    leaf->dispatchEvent(bubbling);
    EXPECT_EQ(log, (std::vector<std::string>{"root:cap", "mid:cap", "leaf:at", "mid:bub", "root:bub"}));

    log.clear();
    // A event that does not bubble still goes down through the capture listeners of the ancestors;
    // only the way back up is left out.
    Event flat("tap", false);
    leaf->dispatchEvent(flat);
    EXPECT_EQ(log, (std::vector<std::string>{"root:cap", "mid:cap", "leaf:at"}));
}

TEST(DisplayEvents, StopPropagationInCaptureAndBubble) {
    auto root = std::make_shared<Container>();
    auto mid = std::make_shared<Container>();
    auto leaf = std::make_shared<Container>();
    root->addChild(mid);
    mid->addChild(leaf);
    int atLeaf = 0, atRoot = 0, midSecond = 0;
    // Stopping on the way down at mid means the leaf, though it is the target, is not reached.
    mid->addEventListener("a", [](Event& e) { e.stopPropagation(); }, true);
    leaf->addEventListener("a", [&](Event&) { ++atLeaf; });
    Event a("a", true);
    leaf->dispatchEvent(a);
    EXPECT_EQ(atLeaf, 0);

    // stopPropagation lets the rest of the current node's listeners run.
    mid->addEventListener("b", [](Event& e) { e.stopPropagation(); });
    mid->addEventListener("b", [&](Event&) { ++midSecond; });
    root->addEventListener("b", [&](Event&) { ++atRoot; });
    Event b("b", true);
    leaf->dispatchEvent(b);
    EXPECT_EQ(midSecond, 1);
    EXPECT_EQ(atRoot, 0);
}

TEST(DisplayEvents, PreventDefaultOnlyWhenCancelable) {
    auto o = std::make_shared<Container>();
    o->addEventListener("x", [](Event& e) { e.preventDefault(); });
    Event plain("x");
    EXPECT_TRUE(o->dispatchEvent(plain));
    // The constructor takes bubbles and then cancelable. dispatchEvent returns false only for the
    // second event, because preventDefault has no effect on one that is not cancelable.
    Event cancelable("x", false, true);
    EXPECT_FALSE(o->dispatchEvent(cancelable));
}

TEST(DisplayEvents, TargetRemovedFromTreeByItsOwnListenerStillBubblesThePathOfDispatch) {
    auto root = std::make_shared<Container>();
    auto leaf = std::make_shared<Container>();
    root->addChild(leaf);
    int atRoot = 0;
    // The tree and the local pointer are the two owners of leaf, so the target is released inside
    // its own listener. root still gets the event because the path is fixed when the dispatch
    // starts.
    leaf->addEventListener("x", [&](Event&) { root->removeChild(leaf.get()); leaf.reset(); });
    root->addEventListener("x", [&](Event&) { ++atRoot; });
    Event e("x", true);
    DisplayObject* raw = leaf.get();
    raw->dispatchEvent(e);
    EXPECT_EQ(atRoot, 1);
    EXPECT_EQ(root->numChildren(), 0);
}
