#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <pqxx/connection>

namespace rankd {

// PostgreSQL connections shared by the request threads, at most `size` open. A lease that
// waits longer than `waitMs` for one throws StorageError; a connection found broken when its
// lease ends is closed, so a restarted PostgreSQL is picked up by the next lease.
class PgPool {
public:
    PgPool(std::string conninfo, int size, int waitMs, int busyMs);
    ~PgPool();

    class Lease {
    public:
        Lease(PgPool& pool, std::unique_ptr<pqxx::connection> c) : pool_(&pool), c_(std::move(c)) {}
        Lease(Lease&&) = default;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        pqxx::connection& operator*() { return *c_; }
        pqxx::connection* operator->() { return c_.get(); }

    private:
        PgPool* pool_;
        std::unique_ptr<pqxx::connection> c_;
    };

    Lease lease();

private:
    void giveBack(std::unique_ptr<pqxx::connection> c);

    std::string conninfo_;
    int size_;
    int waitMs_;
    int busyMs_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<pqxx::connection>> free_;
    int open_ = 0;
};

}  // namespace rankd
