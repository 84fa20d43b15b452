#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "NowFn.h"

namespace rankd {

// Token buckets by name (an address or a login key): `perSecond` sustained, `burst` at once.
// A rate of 0 turns the limit off. Thread-safe.
class RateLimiter {
public:
    RateLimiter(double perSecond, double burst, NowFn now);
    // Takes one token from the bucket of `name`; false when it is empty.
    bool allow(const std::string& name);
    std::size_t trackedNames() const;

private:
    struct Bucket {
        double tokens;
        std::int64_t lastMs;
    };
    void sweep(std::int64_t nowMs);

    double perSecond_;
    double burst_;
    NowFn now_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace rankd
