/*
 * Hands out the clock and HTTP client in use, choosing between an explicitly bound pair and those
 * of the current runtime. clock(), http() and binding() all run refresh() first, which drops a
 * bound pair whose clock has expired and takes a new number when the followed runtime's clock is
 * replaced. The pointers are therefore good for immediate use, not for keeping.
 */
#include "rank/protocol/RankPlatform.h"

#include <chrono>
#include <cmath>

#include "runtime/Clock.h"
#include "runtime/HttpClient.h"
#include "runtime/Runtime.h"

namespace rank {

RankPlatform& RankPlatform::I() {
    static RankPlatform p;
    return p;
}

void RankPlatform::bind(rt::Clock& clock, rt::HttpClient& http) {
    boundClock_ = &clock;
    boundHttp_ = &http;
    boundLife_ = clock.lifetime();
    // Forgetting the runtime here makes refresh() adopt it under a new number once the bound pair
    // is gone.
    followingRuntime_ = false;
    runtimeLife_.reset();
    binding_ = nextBinding_++;
}

void RankPlatform::unbind() {
    boundClock_ = nullptr;
    boundHttp_ = nullptr;
    binding_ = 0;
    refresh();
}

void RankPlatform::refresh() {
    if (boundClock_) {
        if (!boundLife_.expired()) return;
        boundClock_ = nullptr;
        boundHttp_ = nullptr;
    }
    // An expired clock fails this test even when another runtime already exists, so the switch
    // still changes the binding number.
    if (followingRuntime_ && !runtimeLife_.expired() && rt::Runtime::exists()) return;
    if (rt::Runtime::exists()) {
        runtimeLife_ = rt::Runtime::current().clock().lifetime();
        followingRuntime_ = true;
        binding_ = nextBinding_++;
        return;
    }
    followingRuntime_ = false;
    runtimeLife_.reset();
    binding_ = 0;
}

rt::Clock* RankPlatform::clock() {
    refresh();
    if (boundClock_) return boundClock_;
    if (followingRuntime_) return &rt::Runtime::current().clock();
    return nullptr;
}

rt::HttpClient* RankPlatform::http() {
    refresh();
    if (boundHttp_) return boundHttp_;
    if (followingRuntime_) return &rt::Runtime::current().http();
    return nullptr;
}

std::uint64_t RankPlatform::binding() {
    refresh();
    return binding_;
}

std::int64_t RankPlatform::nowMs() {
    auto* c = clock();
    return c ? static_cast<std::int64_t>(std::floor(c->now())) : 0;
}

std::int64_t RankPlatform::epochMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace rank
