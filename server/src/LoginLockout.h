#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "NowFn.h"

namespace rankd {

// Failed-login counting per account and per address. `failures` failures, each within
// `seconds` of the previous one, lock for `seconds`; an idle count is forgotten after as long.
// Kept in memory: a restart unlocks everyone, which costs an attacker a restart per minute.
class LoginLockout {
public:
    LoginLockout(int accountFailures, int accountSeconds, int addressFailures, int addressSeconds, NowFn now);

    bool accountLocked(std::int64_t playerId);
    bool addressLocked(const std::string& address);
    // A wrong password (playerId > 0) or an unknown user (playerId 0).
    void failed(std::int64_t playerId, const std::string& address);
    void succeeded(std::int64_t playerId);

private:
    struct Count {
        int failures = 0;
        std::int64_t lastMs = 0;
        std::int64_t lockedUntilMs = 0;
    };
    bool locked(Count& c, std::int64_t nowMs, std::int64_t windowMs);
    static void add(Count& c, std::int64_t nowMs, int limit, std::int64_t windowMs);

    int accountFailures_, addressFailures_;
    std::int64_t accountMs_, addressMs_;
    NowFn now_;
    std::mutex mutex_;
    std::unordered_map<std::int64_t, Count> accounts_;
    std::unordered_map<std::string, Count> addresses_;
};

}  // namespace rankd
