#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "PgPool.h"
#include "RankBackend.h"

namespace rankd {

// Score uploads of one server, written in batches: a thread takes every upload waiting and
// writes them in one transaction of two round trips, the reads (board rows locked in key
// order, players, stored scores, tie numbers) and then the writes with the COMMIT, with the
// upload rule applied in between. A hot board so takes a batch per commit, and groups of two
// servers take board locks in one order, so they cannot deadlock. Every upload has a deadline:
// a batch whose earliest deadline passes before its COMMIT is sent is rolled back.
class PgWriteQueue {
  public:
    using Clock = PgPool::Clock;
    struct Upload {
        std::int64_t gameid = 0, boardId = 0, playerId = 0;
        double score = 0;
        std::int64_t rankType = 0;
        bool override = false;
        std::int64_t nowMs = 0;
    };
    struct Written {
        int error = 0;             // a protocol code or 10000; 0: taken
        RankBackend::Upload up;    // rank 0: not known yet
        bool changed = false;      // the stored score changed
        std::int64_t version = 0;  // the board's version after this change
        std::int64_t seq = 0;      // the stored score's tie order
        std::optional<std::int64_t> oldSeq;
        std::string failure;  // why the batch failed (for the log)
    };
    // Once per upload, on the writer thread, after its batch committed or failed.
    using Done = std::function<void(const Written&)>;
    // After each commit, on the writer in commit order, before any Done of the batch: may fill
    // in ranks (the Redis step); must not throw.
    using AfterCommit = std::function<void(const std::vector<Upload>&, std::vector<Written>&)>;

    PgWriteQueue(PgPool& pool, AfterCommit after);
    ~PgWriteQueue();
    PgWriteQueue(const PgWriteQueue&) = delete;
    PgWriteQueue& operator=(const PgWriteQueue&) = delete;

    // False when the writer is stopping (nothing is done then).
    bool submit(const Upload& upload, Clock::time_point deadline, Done done);
    std::uint64_t commits() const;

  private:
    struct Pending {
        Upload upload;
        Clock::time_point deadline;
        Done done;
    };
    void loop();
    // Throws StorageError when the batch did not commit (or may not have).
    void write(const std::vector<Upload>& batch, Clock::time_point deadline, std::vector<Written>& out);

    PgPool& pool_;
    AfterCommit after_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Pending> waiting_;
    bool stopping_ = false;
    std::uint64_t commits_ = 0;
    std::thread thread_;
};

}  // namespace rankd
