#pragma once
#include <memory>

namespace gamebase {

// One instance per launch of a game: made on first use of I(), dropped by destory() (the
// teardown), so the next launch starts fresh. peek() reads without making one, for code that may
// run after the teardown (a chain that began before it). The holder is never destroyed, so a
// late use during static teardown finds it empty instead of freed.
// T may define attach() (called once after it is made, e.g. to subscribe to the hub) and
// detach() (called by destory()).
template <class T>
class LaunchSingleton {
public:
    static std::shared_ptr<T> I() {
        auto& s = slot();
        if (!s) {
            s = std::make_shared<T>();
            if constexpr (requires(T& t) { t.attach(); }) s->attach();
        }
        return s;
    }
    static std::shared_ptr<T> peek() { return slot(); }
    static void destory() {
        auto p = std::move(slot());
        slot().reset();
        if constexpr (requires(T& t) { t.detach(); })
            if (p) p->detach();
    }

private:
    static std::shared_ptr<T>& slot() {
        static auto* s = new std::shared_ptr<T>();
        return *s;
    }
};

}  // namespace gamebase
