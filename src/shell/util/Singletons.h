#pragma once
#include <functional>
#include <memory>

namespace shell {

// Process-wide single instances are created on first use and released together, newest first, when
// the app (or a test) ends, so none outlives the runtime whose objects it holds.
class Singletons {
public:
    static void add(std::function<void()> release);
    static void releaseAll();
};

template <class T>
class Single {
public:
    static T& I() {
        if (!inst_) {
            inst_ = std::make_unique<T>();
            Singletons::add([] { release(); });
        }
        return *inst_;
    }
    static bool exists() { return inst_ != nullptr; }
    static void release() {
        auto gone = std::move(inst_);  // the instance is unreachable while it tears down
    }

private:
    static inline std::unique_ptr<T> inst_;
};

}  // namespace shell
