/*
 * Decides whether a login may be tried, from failure counts kept per account and per address under
 * one mutex. tryAttempt checks both counts before it adds to either, so a refused attempt is not
 * counted. After a right password the caller reports succeeded, which takes back what tryAttempt
 * had counted in advance.
 */
#include "LoginLockout.h"

namespace rankd {

namespace {
constexpr std::size_t kSweepAbove = 50000;

template <typename Map>
void sweep(Map& m, std::int64_t nowMs, std::int64_t windowMs) {
    if (m.size() <= kSweepAbove) return;
    for (auto it = m.begin(); it != m.end();) {
        // An entry that is still locked stays whatever its age; others go once a whole window has
        // passed without a failure.
        bool idle = it->second.lockedUntilMs <= nowMs && nowMs - it->second.lastMs >= windowMs;
        it = idle ? m.erase(it) : std::next(it);
    }
}
}  // namespace

LoginLockout::LoginLockout(int accountFailures, int accountSeconds, int addressFailures, int addressSeconds,
                           NowFn now)
    : accountFailures_(accountFailures),
      addressFailures_(addressFailures),
      accountMs_(std::int64_t(accountSeconds) * 1000),
      addressMs_(std::int64_t(addressSeconds) * 1000),
      now_(std::move(now)) {}

bool LoginLockout::locked(Count& c, std::int64_t nowMs, std::int64_t windowMs) {
    if (c.lockedUntilMs > nowMs) return true;
    if (c.lockedUntilMs != 0 || nowMs - c.lastMs >= windowMs) {
        c = Count{};  // the lock ran out, or the failures are old: start counting afresh
    }
    return false;
}

void LoginLockout::add(Count& c, std::int64_t nowMs, int limit, std::int64_t windowMs) {
    c.failures += 1;
    c.lastMs = nowMs;
    // A limit of 0 or less counts but does not lock.
    if (limit > 0 && c.failures >= limit) c.lockedUntilMs = nowMs + windowMs;
}

bool LoginLockout::tryAttempt(std::int64_t playerId, const std::string& address) {
    std::int64_t nowMs = now_();
    std::lock_guard lock(mutex_);
    Count* account = nullptr;
    if (playerId > 0 && accountFailures_ > 0) {
        account = &accounts_[playerId];
        if (locked(*account, nowMs, accountMs_)) return false;
    }
    Count* addr = nullptr;
    if (addressFailures_ > 0) {
        addr = &addresses_[address];
        if (locked(*addr, nowMs, addressMs_)) return false;
    }
    if (account) add(*account, nowMs, accountFailures_, accountMs_);
    if (addr) add(*addr, nowMs, addressFailures_, addressMs_);
    // The sweeps come last because they may erase entries, and account and addr point into these
    // maps.
    sweep(accounts_, nowMs, accountMs_);
    sweep(addresses_, nowMs, addressMs_);
    return true;
}

void LoginLockout::succeeded(std::int64_t playerId, const std::string& address) {
    std::lock_guard lock(mutex_);
    accounts_.erase(playerId);
    auto it = addresses_.find(address);
    if (it != addresses_.end() && it->second.failures > 0) {
        // With a limit of 5 the fifth attempt sets the lock; its success brings the count back to
        // 4 and lifts it.
        it->second.failures -= 1;
        // The attempt that just succeeded may have been the one that set the lock.
        if (it->second.failures < addressFailures_) it->second.lockedUntilMs = 0;
    }
}

}  // namespace rankd
