/*
 * Refills token buckets lazily: allow() credits a bucket for the time since its last use, then
 * takes a token. Buckets are touched only under the mutex, which sweep() expects its caller to
 * hold.
 */
#include "RateLimiter.h"

#include <algorithm>

namespace rankd {

namespace {
// Above this many names the full buckets are dropped, so a flood of addresses cannot grow memory.
constexpr std::size_t kSweepAbove = 50000;
}  // namespace

RateLimiter::RateLimiter(double perSecond, double burst, NowFn now)
    : perSecond_(perSecond), burst_(std::max(1.0, burst)), now_(std::move(now)) {}

bool RateLimiter::allow(const std::string& name) {
    if (perSecond_ <= 0) return true;
    std::int64_t nowMs = now_();
    std::lock_guard lock(mutex_);
    auto [it, fresh] = buckets_.try_emplace(name, Bucket{burst_, nowMs});
    Bucket& b = it->second;
    // The clock is read before the lock, so another thread may have stored a later time. At 2 per
    // second, 500 ms add 1 token.
    if (!fresh && nowMs > b.lastMs) {
        b.tokens = std::min(burst_, b.tokens + double(nowMs - b.lastMs) * perSecond_ / 1000.0);
        b.lastMs = nowMs;
    }
    bool ok = b.tokens >= 1.0;
    if (ok) b.tokens -= 1.0;
    if (buckets_.size() > kSweepAbove) sweep(nowMs);
    return ok;
}

void RateLimiter::sweep(std::int64_t nowMs) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        double refilled = it->second.tokens + double(nowMs - it->second.lastMs) * perSecond_ / 1000.0;
        // A bucket that would be full again equals a fresh one, so dropping it changes no answer.
        it = refilled >= burst_ ? buckets_.erase(it) : std::next(it);
    }
}

std::size_t RateLimiter::trackedNames() const {
    std::lock_guard lock(mutex_);
    return buckets_.size();
}

}  // namespace rankd
