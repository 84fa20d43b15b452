#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "SqliteDb.h"

namespace rankd {

// The one writer. Request threads hand it jobs; it takes every job waiting at that moment, runs
// each inside its own savepoint of one transaction and commits the group with one sync. A job is
// answered only after the commit returned, so an acknowledged write is durable; a job that throws
// is rolled back alone and answered with its error.
class WriteQueue {
public:
    // Runs on the writer after the group committed, before the answer goes out; may complete
    // the answer (in-memory state that must only ever show committed data is updated here).
    using AfterCommit = std::function<void(SqliteDb&, nlohmann::json& answer)>;
    using Job = std::function<nlohmann::json(SqliteDb&, AfterCommit&)>;
    struct Outcome {
        int error = 0;  // 0, or the code the request is answered with
        nlohmann::json answer;
    };

    // Takes the writer connection (with the schema applied).
    explicit WriteQueue(std::unique_ptr<SqliteDb> db);
    ~WriteQueue();
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    // Blocks until the job's group committed (or failed).
    Outcome run(Job job);
    using Done = std::function<void(Outcome)>;
    // The same without waiting: `done` runs on the writer once the group committed (or failed);
    // false (and `done` not run) when the queue is stopping.
    bool submit(Job job, Done done);
    // Groups committed so far, for logs and tests of batching.
    std::uint64_t commits() const;
    // Jobs queued behind the group being written.
    std::size_t waiting() const;

private:
    struct Pending {
        Job job;
        AfterCommit after;
        std::promise<Outcome> done;
        Done callback;  // instead of `done` when set
    };
    void loop();
    void runGroup(std::deque<Pending>& group);

    std::unique_ptr<SqliteDb> db_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Pending> waiting_;
    bool stopping_ = false;
    std::uint64_t commits_ = 0;
    std::thread thread_;
};

}  // namespace rankd
