#pragma once
#include <memory>

#include "core/Single.h"

namespace gamebase {

// One instance per launch of a game, on the app's one holder (core::Single), unlisted: made on
// first use of I(), dropped by destory() (the teardown), so the next launch starts fresh. peek()
// reads without making one, for code that may run after the teardown (a chain that began before it).
// T may define attach() (called once after it is made, e.g. to subscribe to the hub) and
// detach() (called by destory()).
template <class T>
class LaunchSingleton : public core::Single<T, false> {
    using Holder = core::Single<T, false>;

public:
    static std::shared_ptr<T> I() {
        const bool made = !Holder::exists();
        auto s = Holder::hold();
        if constexpr (requires(T& t) { t.attach(); })
            if (made) s->attach();
        return s;
    }
    static void destory() {
        auto p = Holder::peek();
        Holder::release();
        if constexpr (requires(T& t) { t.detach(); })
            if (p) p->detach();
    }
};

}  // namespace gamebase
