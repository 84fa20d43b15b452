#include "LoginLockout.h"

namespace rankd {

namespace {
constexpr std::size_t kSweepAbove = 50000;

template <typename Map>
void sweep(Map& m, std::int64_t nowMs, std::int64_t windowMs) {
    if (m.size() <= kSweepAbove) return;
    for (auto it = m.begin(); it != m.end();) {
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
    if (limit > 0 && c.failures >= limit) c.lockedUntilMs = nowMs + windowMs;
}

bool LoginLockout::accountLocked(std::int64_t playerId) {
    std::lock_guard lock(mutex_);
    auto it = accounts_.find(playerId);
    return it != accounts_.end() && locked(it->second, now_(), accountMs_);
}

bool LoginLockout::addressLocked(const std::string& address) {
    std::lock_guard lock(mutex_);
    auto it = addresses_.find(address);
    return it != addresses_.end() && locked(it->second, now_(), addressMs_);
}

void LoginLockout::failed(std::int64_t playerId, const std::string& address) {
    std::int64_t nowMs = now_();
    std::lock_guard lock(mutex_);
    if (playerId > 0 && accountFailures_ > 0) {
        Count& c = accounts_[playerId];
        locked(c, nowMs, accountMs_);
        add(c, nowMs, accountFailures_, accountMs_);
        sweep(accounts_, nowMs, accountMs_);
    }
    if (addressFailures_ > 0) {
        Count& c = addresses_[address];
        locked(c, nowMs, addressMs_);
        add(c, nowMs, addressFailures_, addressMs_);
        sweep(addresses_, nowMs, addressMs_);
    }
}

void LoginLockout::succeeded(std::int64_t playerId) {
    std::lock_guard lock(mutex_);
    accounts_.erase(playerId);
}

}  // namespace rankd
