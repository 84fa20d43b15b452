/*
 * Keeps operator sessions in a map under the hash of their id, with one mutex around every access
 * to it. open() clears out expired entries, makes room when the map is full and hands back the raw
 * id, which is not stored. find() hashes the id it is given, removes the entry if its time is up
 * and otherwise renews its idle time.
 */
#include "ConsoleSessions.h"

#include <sodium.h>

namespace rankd {

namespace {

std::string randomHex(std::size_t bytes) {
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), raw.size());
    // sodium_bin2hex also writes a closing NUL, so 32 bytes need 65 characters here, and the
    // pop_back leaves 64 digits.
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
    hex.pop_back();
    return hex;
}

std::string keyOf(const std::string& id) {
    unsigned char out[32];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(id.data()), id.size(), nullptr, 0);
    return std::string(reinterpret_cast<const char*>(out), sizeof out);
}

}  // namespace

ConsoleSessions::ConsoleSessions(NowFn now) : now_(std::move(now)) {}

bool ConsoleSessions::expired(const Entry& e, std::int64_t nowMs) const {
    // Use renews only usedMs, so a session in steady use still ends at kMaxAgeMs.
    return nowMs - e.usedMs >= kIdleMs || nowMs - e.openedMs >= kMaxAgeMs;
}

ConsoleSessions::Opened ConsoleSessions::open(const std::string& op) {
    Opened out{randomHex(32), {op, randomHex(32)}};
    const std::int64_t nowMs = now_();
    std::lock_guard lock(mutex_);
    for (auto it = byHash_.begin(); it != byHash_.end();) it = expired(it->second, nowMs) ? byHash_.erase(it) : std::next(it);
    if (byHash_.size() >= kMaxSessions) {
        // Still full after the purge, so the map is not empty and begin() is a valid entry.
        auto oldest = byHash_.begin();
        for (auto it = byHash_.begin(); it != byHash_.end(); ++it) {
            if (it->second.usedMs < oldest->second.usedMs) oldest = it;
        }
        byHash_.erase(oldest);
    }
    byHash_[keyOf(out.id)] = Entry{out.session, nowMs, nowMs};
    return out;
}

std::optional<ConsoleSessions::Session> ConsoleSessions::find(const std::string& id) {
    if (id.empty()) return std::nullopt;
    const std::string key = keyOf(id);
    const std::int64_t nowMs = now_();
    std::lock_guard lock(mutex_);
    auto it = byHash_.find(key);
    if (it == byHash_.end()) return std::nullopt;
    if (expired(it->second, nowMs)) {
        byHash_.erase(it);
        return std::nullopt;
    }
    it->second.usedMs = nowMs;
    return it->second.session;
}

void ConsoleSessions::close(const std::string& id) {
    const std::string key = keyOf(id);
    std::lock_guard lock(mutex_);
    byHash_.erase(key);
}

std::size_t ConsoleSessions::size() const {
    std::lock_guard lock(mutex_);
    return byHash_.size();
}

}  // namespace rankd
