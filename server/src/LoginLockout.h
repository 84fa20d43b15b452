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

    // Starts a login attempt: false when the account (playerId > 0) or the address is locked;
    // otherwise the attempt is counted as a failure at once, so parallel guesses cannot slip
    // past the limit before their results are in.
    bool tryAttempt(std::int64_t playerId, const std::string& address);
    // The attempt's password was right: clears the account's count and takes the attempt back
    // from the address's.
    void succeeded(std::int64_t playerId, const std::string& address);

    // The counting rule, shared with the stores that keep counts for several servers.
    struct Count {
        int failures = 0;
        std::int64_t lastMs = 0;
        std::int64_t lockedUntilMs = 0;
    };
    // True while locked; a lock that ran out or failures that are old start a fresh count.
    static bool locked(Count& c, std::int64_t nowMs, std::int64_t windowMs);
    static void add(Count& c, std::int64_t nowMs, int limit, std::int64_t windowMs);

private:

    int accountFailures_, addressFailures_;
    std::int64_t accountMs_, addressMs_;
    NowFn now_;
    std::mutex mutex_;
    std::unordered_map<std::int64_t, Count> accounts_;
    std::unordered_map<std::string, Count> addresses_;
};

}  // namespace rankd
