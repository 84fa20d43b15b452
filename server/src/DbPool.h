#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "SqliteDb.h"

namespace rankd {

// Read connections shared by the request threads. A lease hands one connection to one thread
// and puts it back when it ends; new connections are opened on demand.
class DbPool {
public:
    explicit DbPool(std::string path, int busyMs = 2000);

    class Lease {
    public:
        Lease(DbPool& pool, std::unique_ptr<SqliteDb> db) : pool_(&pool), db_(std::move(db)) {}
        Lease(Lease&&) = default;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        SqliteDb& operator*() { return *db_; }
        SqliteDb* operator->() { return db_.get(); }

    private:
        friend class DbPool;
        DbPool* pool_;
        std::unique_ptr<SqliteDb> db_;
    };

    Lease lease();
    // Runs at every lease, before the connection is handed out (tests stand in a busy database).
    void setLeaseHook(std::function<void()> hook);
    // Opens a connection with the server's pragmas (WAL, synchronous=FULL, foreign keys).
    static std::unique_ptr<SqliteDb> open(const std::string& path, int busyMs = 2000);

private:
    std::string path_;
    int busyMs_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<SqliteDb>> free_;
    std::function<void()> hook_;
};

}  // namespace rankd
