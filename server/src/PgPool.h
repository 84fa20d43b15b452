#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <pqxx/connection_base>
#include <string>
#include <thread>
#include <vector>

namespace rankd {

class PgConnection;

// PostgreSQL connections shared by the request threads, at most `size` open, each use bounded by
// the server's own deadline. A stopped PostgreSQL answers no query and enforces none of its own
// time-outs while the kernel keeps its sockets alive, so the pool does not rely on them: a
// connection is opened by polling its socket until the deadline, and a watchdog shuts the socket
// of a lease whose deadline passed, which ends any wait in libpq with a broken connection (and
// PostgreSQL rolls back what that connection had not committed). Such a connection, and one
// found broken, is closed when its lease ends; the next lease opens a fresh one.
class PgPool {
  public:
    using Clock = std::chrono::steady_clock;

    PgPool(std::string conninfo, int size, int busyMs);
    ~PgPool();
    PgPool(const PgPool&) = delete;
    PgPool& operator=(const PgPool&) = delete;

    struct Watch;
    class Lease {
      public:
        Lease(PgPool& pool, std::unique_ptr<PgConnection> c, std::shared_ptr<Watch> watch);
        Lease(Lease&&) noexcept;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        pqxx::connection_base& operator*();
        pqxx::connection_base* operator->();
        // The deadline passed while the lease was held (its socket is shut).
        bool expired() const;
        // Closes the connection when the lease ends (left mid-transaction, for instance).
        void discard() { discard_ = true; }

      private:
        PgPool* pool_;
        std::unique_ptr<PgConnection> c_;
        std::shared_ptr<Watch> watch_;
        bool discard_ = false;
    };

    // A connection until `deadline`; throws StorageError when none is free or none can be
    // opened before it.
    Lease lease(Clock::time_point deadline);
    // The same with the pool's own deadline (`busyMs` from now).
    Lease lease() { return lease(Clock::now() + std::chrono::milliseconds(busyMs_)); }
    // What the pool saw last: false after a failed connect or a passed deadline, true again
    // after a lease ended well.
    bool up() const { return up_; }
    int busyMs() const { return busyMs_; }

  private:
    void giveBack(std::unique_ptr<PgConnection> c, bool keep);
    void watch(const std::shared_ptr<Watch>& w);
    void unwatch(const std::shared_ptr<Watch>& w);
    void watchLoop();

    std::string conninfo_;
    int size_;
    int busyMs_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<PgConnection>> free_;
    int open_ = 0;
    std::atomic<bool> up_{true};

    std::mutex watchMutex_;
    std::condition_variable watchWake_;
    std::multimap<Clock::time_point, std::shared_ptr<Watch>> watched_;
    bool stopping_ = false;
    std::thread watchdog_;
};

}  // namespace rankd
