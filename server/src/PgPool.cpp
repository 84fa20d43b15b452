/*
 * Lends out at most `size_` connections, each until a deadline. A lease takes a free connection or
 * opens one, registers it with the watchdog thread, and on destruction unregisters it and hands it
 * back to be kept or closed. When a deadline passes, the watchdog shuts the socket down, so a
 * thread blocked in libpq gets an error instead of waiting on. `mutex_` guards the free list and
 * the open count, `watchMutex_` the watch list and the stop flag.
 */
#include "PgPool.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <pqxx/except>
#include <pqxx/nontransaction>

#include "PgConnection.h"
#include "StorageError.h"

namespace rankd {

// A lease's deadline and its own descriptor of the connection's socket: shutting that down ends
// whatever libpq waits for, and being a duplicate it cannot name another socket later.
struct PgPool::Watch {
    Clock::time_point deadline;
    int fd = -1;
    std::atomic<bool> expired{false};
    ~Watch() {
        if (fd >= 0) ::close(fd);
    }
};

PgPool::PgPool(std::string conninfo, int size, int busyMs)
    : conninfo_(std::move(conninfo)), size_(size), busyMs_(busyMs) {
    watchdog_ = std::thread([this] { watchLoop(); });
}

PgPool::~PgPool() {
    {
        // Set under the lock, so the watchdog cannot miss it between testing the flag and going to
        // sleep.
        std::lock_guard lock(watchMutex_);
        stopping_ = true;
    }
    watchWake_.notify_all();
    watchdog_.join();
}

PgPool::Lease::Lease(PgPool& pool, std::unique_ptr<PgConnection> c, std::shared_ptr<Watch> watch)
    : pool_(&pool), c_(std::move(c)), watch_(std::move(watch)) {}

PgPool::Lease::Lease(Lease&& other) noexcept
    : pool_(other.pool_),
      c_(std::move(other.c_)),
      watch_(std::move(other.watch_)),
      discard_(other.discard_) {}

PgPool::Lease::~Lease() {
    // A moved-from lease holds no connection and gives nothing back.
    if (!c_) return;
    // Comes before reading `expired`: once unregistered, the watchdog can no longer change the
    // flag or touch the socket.
    pool_->unwatch(watch_);
    const bool expired = watch_->expired;
    if (expired) pool_->up_ = false;
    pool_->giveBack(std::move(c_), !expired && !discard_);
}

pqxx::connection_base& PgPool::Lease::operator*() {
    return *c_;
}
pqxx::connection_base* PgPool::Lease::operator->() {
    return c_.get();
}
bool PgPool::Lease::expired() const {
    return watch_ && watch_->expired;
}

PgPool::Lease PgPool::lease(Clock::time_point deadline) {
    std::unique_ptr<PgConnection> c;
    {
        std::unique_lock lock(mutex_);
        while (free_.empty() && open_ >= size_) {
            // A timeout alone is not failure: a connection or slot freed at the last moment is
            // still taken.
            if (freed_.wait_until(lock, deadline) == std::cv_status::timeout && free_.empty() &&
                open_ >= size_) {
                throw StorageError("no free database connection");
            }
        }
        if (!free_.empty()) {
            c = std::move(free_.back());
            free_.pop_back();
        } else {
            // Reserves the slot before connecting outside the lock. With size 4 and 3 open, one
            // caller raises the count to 4 and the next waits; a failed connect returns the slot.
            ++open_;
        }
    }
    const bool fresh = !c;
    if (fresh) {
        try {
            c = std::make_unique<PgConnection>(conninfo_, deadline);
        } catch (const std::exception& e) {
            up_ = false;
            std::lock_guard lock(mutex_);
            --open_;
            freed_.notify_one();
            // libpq's message may quote the connection string's host but never its password.
            throw StorageError(std::string("connect: ") + e.what());
        }
    }
    auto w = std::make_shared<Watch>();
    w->deadline = deadline;
    w->fd = ::fcntl(c->sock(), F_DUPFD_CLOEXEC, 0);
    watch(w);
    Lease lease(*this, std::move(c), std::move(w));
    if (fresh) {
        try {
            pqxx::nontransaction setup(*lease);
            // Every commit is on disk before the answer; PostgreSQL's own limits stay for a
            // server that runs but waits on a lock.
            setup.exec("SET synchronous_commit = on; SET lock_timeout = " + std::to_string(busyMs_) +
                       "; SET statement_timeout = " + std::to_string(busyMs_ * 2));
            setup.commit();
        } catch (const std::exception& e) {
            // The lease's destructor then closes the connection and frees its slot.
            lease.discard();
            up_ = false;
            throw StorageError(std::string("connect: ") + e.what());
        }
    }
    return lease;
}

void PgPool::giveBack(std::unique_ptr<PgConnection> c, bool keep) {
    keep = keep && c->is_open();
    if (keep) up_ = true;
    std::lock_guard lock(mutex_);
    if (keep) {
        free_.push_back(std::move(c));
    } else {
        --open_;
        c.reset();
    }
    // Needed in both cases: a waiter can use the returned connection or open one in the freed
    // slot.
    freed_.notify_one();
}

void PgPool::watch(const std::shared_ptr<Watch>& w) {
    bool first;
    {
        std::lock_guard lock(watchMutex_);
        // Wakes the watchdog only for a new earliest deadline: if it sleeps until 500, a lease
        // ending at 300 must wake it, one ending at 800 need not.
        first = watched_.empty() || w->deadline < watched_.begin()->first;
        watched_.emplace(w->deadline, w);
    }
    if (first) watchWake_.notify_one();
}

void PgPool::unwatch(const std::shared_ptr<Watch>& w) {
    std::lock_guard lock(watchMutex_);
    // Leases may share a deadline, so the entry is matched by pointer. Finding none means the
    // watchdog has already removed it.
    auto [from, to] = watched_.equal_range(w->deadline);
    for (auto it = from; it != to; ++it) {
        if (it->second == w) {
            watched_.erase(it);
            return;
        }
    }
}

void PgPool::watchLoop() {
    std::unique_lock lock(watchMutex_);
    while (!stopping_) {
        if (watched_.empty()) {
            watchWake_.wait(lock);
            continue;
        }
        auto next = watched_.begin()->first;
        if (Clock::now() < next) {
            // May wake early for a nearer deadline or for stopping, so the loop starts over and
            // looks at the first entry again.
            watchWake_.wait_until(lock, next);
            continue;
        }
        // Under the lock: the lease cannot end (and close the connection) meanwhile.
        auto w = watched_.begin()->second;
        watched_.erase(watched_.begin());
        w->expired = true;
        if (w->fd >= 0) ::shutdown(w->fd, SHUT_RDWR);
    }
}

}  // namespace rankd
