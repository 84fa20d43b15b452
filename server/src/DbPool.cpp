#include "DbPool.h"

namespace rankd {

DbPool::DbPool(std::string path, int busyMs) : path_(std::move(path)), busyMs_(busyMs) {}

DbPool::Lease::~Lease() {
    if (!db_) return;  // moved from
    std::lock_guard lock(pool_->mutex_);
    pool_->free_.push_back(std::move(db_));
}

DbPool::Lease DbPool::lease() {
    {
        std::lock_guard lock(mutex_);
        if (!free_.empty()) {
            auto db = std::move(free_.back());
            free_.pop_back();
            return Lease(*this, std::move(db));
        }
    }
    return Lease(*this, open(path_, busyMs_));
}

std::unique_ptr<SqliteDb> DbPool::open(const std::string& path, int busyMs) {
    auto db = std::make_unique<SqliteDb>(path, busyMs);
    db->exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
    return db;
}

}  // namespace rankd
