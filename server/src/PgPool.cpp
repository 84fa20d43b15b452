/*
 * Hands out PostgreSQL connections as leases and takes each one back when its lease ends. The
 * mutex guards the free list and the count of open connections, and the condition variable wakes a
 * waiting lease when a connection or a slot comes free. Connecting happens with the mutex
 * released, so a slow connect does not hold up other leases.
 */
#include "PgPool.h"

#include <chrono>

#include <pqxx/except>
#include <pqxx/nontransaction>

#include "StorageError.h"

namespace rankd {

PgPool::PgPool(std::string conninfo, int size, int waitMs, int busyMs)
    : conninfo_(std::move(conninfo)), size_(size), waitMs_(waitMs), busyMs_(busyMs) {}

PgPool::~PgPool() = default;

// A moved-from lease holds null, so a connection goes back only once.
PgPool::Lease::~Lease() {
    if (c_) pool_->giveBack(std::move(c_));
}

PgPool::Lease PgPool::lease() {
    {
        std::unique_lock lock(mutex_);
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs_);
        while (free_.empty() && open_ >= size_) {
            if (freed_.wait_until(lock, until) == std::cv_status::timeout && free_.empty() && open_ >= size_) {
                throw StorageError("no free database connection");
            }
        }
        if (!free_.empty()) {
            auto c = std::move(free_.back());
            free_.pop_back();
            return Lease(*this, std::move(c));
        }
        // Takes the slot before connecting, so concurrent leases cannot pass size_ together; a
        // failed connect gives it back below.
        ++open_;
    }
    try {
        auto c = std::make_unique<pqxx::connection>(conninfo_);
        pqxx::nontransaction setup(*c);
        // Every commit is on disk before the answer; lock waits end before the client's 5 s.
        setup.exec("SET synchronous_commit = on");
        // With a busyMs_ of 2000, a lock wait fails after 2 s and a statement after 4 s.
        setup.exec("SET lock_timeout = " + std::to_string(busyMs_));
        setup.exec("SET statement_timeout = " + std::to_string(busyMs_ * 2));
        setup.commit();
        return Lease(*this, std::move(c));
    } catch (const std::exception& e) {
        std::lock_guard lock(mutex_);
        --open_;
        freed_.notify_one();
        // libpq's message may quote the connection string's host but never its password.
        throw StorageError(std::string("connect: ") + e.what());
    }
}

void PgPool::giveBack(std::unique_ptr<pqxx::connection> c) {
    std::lock_guard lock(mutex_);
    if (c->is_open()) {
        free_.push_back(std::move(c));
    } else {
        --open_;
        c.reset();
    }
    freed_.notify_one();
}

}  // namespace rankd
