/*
 * Measures the time from start() to stop() on the runtime's clock and keeps the plausible samples,
 * from which delay() takes a mean.
 */
#include "remote/manager/DelayClickManager.h"

#include "runtime/Clock.h"
#include "runtime/Runtime.h"

namespace remote {

void DelayClickManager::start() {
    if (rt::Runtime::exists()) startedAt_ = rt::Runtime::current().clock().now();
}

void DelayClickManager::stop() {
    if (!rt::Runtime::exists()) return;
    const int d = static_cast<int>(rt::Runtime::current().clock().now() - startedAt_);
    if (d < MIN_SAMPLE || d > MAX_SAMPLE) return;
    // The oldest sample goes first: with 11 held, one is removed and the new one makes 11 again.
    if (data.size() > 10) data.erase(data.begin());
    data.push_back(d);
    if (auto saved = onSample) saved();
}

int DelayClickManager::delay() const {
    if (data.size() < 5) return DEFAULT_DELAY;
    long long sum = 0;
    for (int v : data) sum += v;
    // For example, 300, 400, 500, 600 and 701 sum to 2501 and give 500.
    return static_cast<int>(sum / static_cast<long long>(data.size()));
}

}  // namespace remote
