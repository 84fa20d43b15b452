#pragma once
#include <memory>

#include "core/Singletons.h"

namespace core {

// The app's one holder of single instances: made on first use of I(), dropped by release().
// Listed instances (the default: the process-wide managers) are put on the Singletons release list;
// unlisted ones belong to a shorter life (a game launch, see gamebase::LaunchSingleton) that
// releases them itself. The holder is never destroyed, so a late use during static teardown finds it
// empty instead of freed.
template <class T, bool Listed = true>
class Single {
public:
    static T& I() { return *hold(); }
    static bool exists() { return slot() != nullptr; }
    // Reads without making one, for code that may run after the release.
    static std::shared_ptr<T> peek() { return slot(); }
    static void release() {
        auto gone = std::move(slot());  // the instance is unreachable while it tears down
        slot().reset();
    }

protected:
    static const std::shared_ptr<T>& hold() {
        auto& s = slot();
        if (!s) {
            s = std::make_shared<T>();
            if constexpr (Listed) Singletons::add([] { release(); });
        }
        return s;
    }

private:
    static std::shared_ptr<T>& slot() {
        static auto* s = new std::shared_ptr<T>();
        return *s;
    }
};

}  // namespace core
