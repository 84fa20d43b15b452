/*
 * Hands out idle connections, last returned first, and opens a new one when none is idle; returned
 * connections stay open for the next lease.
 */
#include "DbPool.h"

namespace rankd {

DbPool::DbPool(std::string path, int busyMs) : path_(std::move(path)), busyMs_(busyMs) {}

DbPool::Lease::~Lease() {
    if (!db_) return;  // moved from
    // The pool must outlive its leases, since each one goes back through this pointer.
    std::lock_guard lock(pool_->mutex_);
    pool_->free_.push_back(std::move(db_));
}

void DbPool::setLeaseHook(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
}

DbPool::Lease DbPool::lease() {
    std::function<void()> hook;
    std::unique_ptr<SqliteDb> db;
    {
        std::lock_guard lock(mutex_);
        // Copied so that it can run without the mutex: a hook that blocks then does not hold up
        // other leases.
        if (hook_) hook = hook_;
        if (!free_.empty()) {
            db = std::move(free_.back());
            free_.pop_back();
        }
    }
    Lease lease(*this, std::move(db));  // an idle connection goes back even when the hook throws
    if (hook) hook();
    // Opening happens outside the mutex too, so a slow open does not stall other threads.
    if (!lease.db_) lease.db_ = open(path_, busyMs_);
    return lease;
}

std::unique_ptr<SqliteDb> DbPool::open(const std::string& path, int busyMs) {
    auto db = std::make_unique<SqliteDb>(path, busyMs);
    db->exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
    return db;
}

}  // namespace rankd
