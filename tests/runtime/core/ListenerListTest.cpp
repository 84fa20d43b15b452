#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/ListenerList.h"

using rt::ListenerList;

namespace {

// An entry: a name for the call log and an action run when it is called.
struct Named {
    std::string name;
    std::function<void()> action;
};
using List = ListenerList<Named>;

// Dispatches once and returns the names called, in order.
std::string run(List& list, std::string& log) {
    log.clear();
    list.dispatch([&](Named& n) {
        log += n.name;
        if (n.action) n.action();
    });
    return log;
}

// Counts its own destruction, to see when a removed entry's captures go.
struct Tracer {
    explicit Tracer(int* d) : destroyed(d) {}
    int* destroyed;
    ~Tracer() { ++*destroyed; }
};

}  // namespace

TEST(ListenerList, OrderIsPriorityThenOrderOfAdding) {
    List l;
    std::string log;
    l.add({"a", {}});
    l.add({"b", {}}, 5);
    l.add({"c", {}}, -2);
    l.add({"d", {}}, 5);
    l.add({"e", {}});
    EXPECT_EQ(run(l, log), "bdaec");
    EXPECT_EQ(l.size(), 5u);
}

// The changes a called entry makes to the list, and what the dispatch in progress and the next one call.
TEST(ListenerList, ChangesDuringADispatch) {
    struct Case {
        const char* what;
        std::function<void(List&, std::vector<List::Id>&)> change;  // run by "b" of a, b, c, d
        const char* during;
        const char* next;
    };
    const Case cases[] = {
        {"remove self", [](List& l, auto& ids) { l.remove(ids[1]); }, "abcd", "acd"},
        {"remove one not yet called", [](List& l, auto& ids) { l.remove(ids[2]); }, "abd", "abd"},
        {"remove one already called", [](List& l, auto& ids) { l.remove(ids[0]); }, "abcd", "bcd"},
        {"add at the end", [](List& l, auto&) { l.add({"x", {}}); }, "abcd", "abcdx"},
        {"add before the running one", [](List& l, auto&) { l.add({"x", {}}, 9); }, "abcd", "xabcd"},
        {"clear", [](List& l, auto&) { l.clear(); }, "ab", ""},
        {"remove by predicate", [](List& l, auto&) { l.removeIf([](const Named& n) { return n.name != "a"; }); },
         "ab", "a"},
        {"refile a later one first", [](List& l, auto& ids) { l.refile(ids[3], 9, {"D", {}}); }, "abcd", "Dabc"},
        {"refile an earlier one last", [](List& l, auto& ids) { l.refile(ids[0], -9, {"A", {}}); }, "abcd", "bcdA"},
        {"refile, then remove", [](List& l, auto& ids) {
             l.refile(ids[2], 9, {"C", {}});
             l.remove(ids[2]);
         }, "abd", "abd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        List l;
        std::vector<List::Id> ids;
        bool changed = false;
        ids.push_back(l.add({"a", {}}));
        ids.push_back(l.add({"b", [&] {
                                 if (changed) return;
                                 changed = true;
                                 c.change(l, ids);
                             }}));
        ids.push_back(l.add({"c", {}}));
        ids.push_back(l.add({"d", {}}));
        std::string log;
        EXPECT_EQ(run(l, log), c.during);
        EXPECT_EQ(run(l, log), c.next);
        EXPECT_EQ(l.size(), std::string(c.next).size());
    }
}

TEST(ListenerList, ANestedDispatchCallsWhatWasAddedBeforeItAndItsRemovalsHoldOutside) {
    List l;
    std::string log;
    List::Id c = 0;
    bool nested = false;
    l.add({"a", [&] {
               if (nested) return;
               nested = true;
               l.add({"x", {}});
               // The inner dispatch sees x (added before it started) and removes c for both.
               l.dispatch([&](Named& n) {
                   log += "(" + n.name + ")";
                   if (n.name == "b") l.remove(c);
               });
           }});
    l.add({"b", {}});
    c = l.add({"c", {}});
    l.dispatch([&](Named& n) {
        log += n.name;
        if (n.action) n.action();
    });
    EXPECT_EQ(log, "a(a)(b)(x)b");
    EXPECT_EQ(run(l, log), "abx");
}

TEST(ListenerList, RemovedEntriesLiveUntilTheOutermostDispatchEnds) {
    int destroyed = 0;
    ListenerList<std::shared_ptr<Tracer>> l;
    List::Id self = 0;
    int seenInside = -1;
    self = l.add(std::make_shared<Tracer>(&destroyed));
    l.add(std::make_shared<Tracer>(&destroyed));
    l.dispatch([&](std::shared_ptr<Tracer>& t) {
        if (!l.contains(self)) return;
        l.remove(self);
        l.clear();
        seenInside = destroyed;
        EXPECT_EQ(t->destroyed, &destroyed);  // still whole after its own removal
    });
    EXPECT_EQ(seenInside, 0);
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(l.empty());

    // Outside a dispatch the entry goes at once.
    auto id = l.add(std::make_shared<Tracer>(&destroyed));
    l.remove(id);
    EXPECT_EQ(destroyed, 3);
}

TEST(ListenerList, ARemovedEntrysDestructorMayChangeTheList) {
    ListenerList<std::shared_ptr<void>> l;
    // The entry's only payload adds an entry to the list when it goes.
    struct AddsOnDestroy {
        explicit AddsOnDestroy(ListenerList<std::shared_ptr<void>>* l) : list(l) {}
        ListenerList<std::shared_ptr<void>>* list;
        ~AddsOnDestroy() { list->add(std::make_shared<int>(7)); }
    };
    auto id = l.add(std::make_shared<AddsOnDestroy>(&l));
    l.dispatch([&](std::shared_ptr<void>&) { l.remove(id); });
    EXPECT_EQ(l.size(), 1u);
    l.remove(l.add(std::make_shared<AddsOnDestroy>(&l)));
    EXPECT_EQ(l.size(), 2u);
}

TEST(ListenerList, DestroyedFromInsideACall) {
    auto l = std::make_unique<List>();
    std::string log;
    std::string capture = "still here";
    l->add({"a", [&] { l.reset(); }});
    l->add({"b", {}});
    List* raw = l.get();
    raw->dispatch([&](Named& n) {
        log += n.name;
        n.action();
        log += n.name;  // the running entry outlives the list until its call returns
    });
    EXPECT_EQ(log, "aa");
    EXPECT_EQ(l, nullptr);
}

TEST(ListenerList, DestroyedInsideANestedDispatchOfTheSameEntry) {
    auto l = std::make_unique<List>();
    std::string log;
    int depth = 0;
    l->add({"a", {}});
    l->add({"b", {}});
    List* raw = l.get();
    raw->dispatch([&](Named& n) {
        log += n.name;
        if (++depth == 1) {
            raw->dispatch([&](Named& m) {
                log += "(" + m.name + ")";
                l.reset();
                log += m.name;  // both dispatches are in this entry's call
            });
        }
        log += n.name;
    });
    EXPECT_EQ(log, "a(a)aa");
}

TEST(ListenerList, AVisitorReturningFalseStopsOnlyItsDispatch) {
    ListenerList<int> l;
    for (int i = 0; i < 5; ++i) l.add(i);
    std::vector<int> seen;
    l.dispatch([&](int& v) {
        seen.push_back(v);
        return v < 2;
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

TEST(ListenerList, AThrowingVisitorLeavesTheListUsable) {
    List l;
    std::string log;
    auto a = l.add({"a", {}});
    l.add({"b", {}});
    EXPECT_THROW(l.dispatch([&](Named& n) {
        l.remove(a);  // waits for the dispatch to end, which it does by the exception
        throw std::runtime_error(n.name);
    }), std::runtime_error);
    EXPECT_FALSE(l.dispatching());
    EXPECT_EQ(run(l, log), "b");
}

TEST(ListenerList, IdsAreNeverValidInAnotherList) {
    List one, two;
    auto a = one.add({"a", {}});
    auto b = two.add({"b", {}});
    EXPECT_NE(a, b);
    EXPECT_NE(a, 0u);
    EXPECT_FALSE(two.remove(a));
    EXPECT_FALSE(two.refile(a, 1, {"z", {}}));
    EXPECT_EQ(two.find(a), nullptr);
    EXPECT_FALSE(one.remove(0));
    ASSERT_NE(one.find(a), nullptr);
    EXPECT_EQ(one.find(a)->name, "a");
    EXPECT_TRUE(one.remove(a));
    EXPECT_FALSE(one.remove(a));
    EXPECT_EQ(two.size(), 1u);
}

TEST(ListenerList, QueriesSeeOnlyLiveEntries) {
    ListenerList<int> l;
    auto a = l.add(1);
    l.add(2);
    l.dispatch([&](int& v) {
        if (v == 1) l.remove(a);
        EXPECT_FALSE(l.anyOf([](int x) { return x == 1; }));  // gone for the second call too
        EXPECT_EQ(l.countIf([](int) { return true; }), 1u);
    });
    EXPECT_EQ(l.size(), 1u);
}
