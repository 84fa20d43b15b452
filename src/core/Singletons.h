#pragma once
#include <functional>

namespace core {

// The release list of the process-wide single instances (`Single<T>`). They are released together,
// newest first, when the app (or a test) ends, so none outlives the runtime whose objects it holds.
class Singletons {
public:
    static void add(std::function<void()> release);
    static void releaseAll();
};

}  // namespace core
