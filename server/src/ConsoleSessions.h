#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "NowFn.h"

namespace rankd {

// The console's logged-in operators. A session id is 32 random bytes that only the browser's
// cookie holds; the server keeps its hash (so a lookup's timing tells nothing about valid ids)
// with the operator's name and the session's own form token. A session ends at logout, after
// kIdleMs without a request, or kMaxAgeMs after login. In memory: a restart logs everyone out,
// and a console behind several servers needs its requests to reach the server that logged it in.
class ConsoleSessions {
public:
    static constexpr std::int64_t kIdleMs = 30 * 60 * 1000;
    static constexpr std::int64_t kMaxAgeMs = 12 * 60 * 60 * 1000;
    static constexpr std::size_t kMaxSessions = 1000;  // beyond, the least recently used one ends

    struct Session {
        std::string op;    // the operator's name, as the audit log writes it
        std::string csrf;  // the token every change of this session must carry
    };
    struct Opened {
        std::string id;  // for the cookie only; never kept
        Session session;
    };

    explicit ConsoleSessions(NowFn now);

    Opened open(const std::string& op);
    // The live session of `id` (and it counts as used now), or nothing.
    std::optional<Session> find(const std::string& id);
    void close(const std::string& id);
    std::size_t size() const;

private:
    struct Entry {
        Session session;
        std::int64_t openedMs = 0;
        std::int64_t usedMs = 0;
    };
    bool expired(const Entry& e, std::int64_t nowMs) const;

    NowFn now_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Entry> byHash_;
};

}  // namespace rankd
