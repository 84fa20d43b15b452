#pragma once
#include <functional>
#include <vector>

#include "core/Single.h"

namespace remote {

// The player's reaction time after a game ends: start() when the result is reported, stop() at the
// next press. Samples (ms) are kept in the shell's save file as `clickData`: the shell sets
// `onSample` at start to write that file.
class DelayClickManager : public core::Single<DelayClickManager> {
public:
    static constexpr int MIN_SAMPLE = 50, MAX_SAMPLE = 5000;
    static constexpr int DEFAULT_DELAY = 1000;
    std::vector<int> data;
    bool hasData = false;  // a save that held samples was read
    std::function<void()> onSample;  // after each kept sample

    void start();
    // One sample: kept when it lies within 50..5000 ms; the list keeps at most 11; then onSample.
    void stop();
    // 1000 ms with fewer than 5 samples, else their mean without the fraction.
    int delay() const;

private:
    double startedAt_ = 0;
};

}  // namespace remote
