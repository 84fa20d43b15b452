#pragma once
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

#include <pqxx/transaction_base>

#include "PgPool.h"

namespace rankd {

// Score uploads of one server, written in groups: a thread takes every job waiting, runs each
// in its own savepoint of one transaction, commits the group once, then runs each job's
// after-commit step in job order. A board's row lock is then held once per group instead of once
// per upload, so a hot board takes a group per commit time, like the SQLite writer.
class PgWriteQueue {
public:
    // Throws to roll its savepoint back; the exception is rethrown to the job's caller.
    using Job = std::function<void(pqxx::transaction_base&)>;
    // After the group committed, on the writer thread, in job order; must not throw.
    using After = std::function<void()>;

    explicit PgWriteQueue(PgPool& pool);
    ~PgWriteQueue();
    PgWriteQueue(const PgWriteQueue&) = delete;
    PgWriteQueue& operator=(const PgWriteQueue&) = delete;

    // Blocks until the job's group committed (its `after` has run) or failed. A group runs its
    // jobs in `order` (the board), so groups of two servers take board locks in one order and
    // cannot deadlock.
    void run(std::pair<std::int64_t, std::int64_t> order, Job job, After after);
    std::uint64_t commits() const;

private:
    struct Pending {
        std::pair<std::int64_t, std::int64_t> order;
        Job job;
        After after;
        std::promise<void> done;
        std::exception_ptr error;
    };
    void loop();
    void runGroup(std::deque<Pending>& group);

    PgPool& pool_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Pending> waiting_;
    bool stopping_ = false;
    std::uint64_t commits_ = 0;
    std::thread thread_;
};

}  // namespace rankd
