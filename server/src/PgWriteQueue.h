#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <pqxx/connection_base>

#include "PgPool.h"
#include "RankBackend.h"

namespace rankd {

// Score uploads of one server, written in batches: a thread takes every upload waiting and
// writes them in one transaction of two round trips, the reads (locks, login keys, players,
// stored scores, tie numbers) and then the writes with the COMMIT, with the upload rule applied
// in between. Rows are locked in one order by every batch of every server (request-limit
// buckets by name, players by id, board counters by key), so batches never deadlock. Uploads of
// one player are serialised by the player's row; a board's count and version live in one of
// kShards counter rows, a random one per batch, so batches of several servers on one hot board
// rarely wait for each other. kWriters threads write batches at once (their commits share
// PostgreSQL's syncs), each on shards of its own, so each shard's changes reach Redis in commit
// order. Every upload has a deadline: a batch whose earliest deadline passes before its COMMIT
// is sent is rolled back.
class PgWriteQueue {
  public:
    using Clock = PgPool::Clock;
    // Counter rows per board: the chance that two concurrent batches on one board pick the same.
    static constexpr int kShards = 16;
    // Batches written at once by one server.
    static constexpr int kWriters = 4;
    // The per-key request limit, taken in the batch for uploads by key; perSecond <= 0: none.
    struct KeyLimit {
        double perSecond = 0, burst = 1;
    };
    struct Upload {
        std::int64_t gameid = 0, boardId = 0;
        std::int64_t playerId = 0;  // 0: the player of keyName
        std::string keyName;        // the hex hash of the login key (with playerId 0)
        double score = 0;
        std::int64_t rankType = 0;
        bool override = false;
        std::int64_t nowMs = 0;
    };
    struct Written {
        int error = 0;             // a protocol code or 10000; 0: taken
        RankBackend::Upload up;    // rank 0: not known yet
        bool changed = false;      // the stored score changed
        std::int64_t playerId = 0;
        int shard = 0;             // the board counter this change counted on
        std::int64_t version = 0;  // the counter's version after this change
        std::int64_t seq = 0;      // the stored score's tie order
        std::optional<std::int64_t> oldSeq;
        std::string failure;  // why the batch failed (for the log)
    };
    // Once per upload, on the writer thread, after its batch committed or failed.
    using Done = std::function<void(const Written&)>;
    // After each commit, on the writer in commit order, before any Done of the batch: may fill
    // in ranks (the Redis step); must not throw.
    using AfterCommit = std::function<void(const std::vector<Upload>&, std::vector<Written>&)>;

    PgWriteQueue(PgPool& pool, AfterCommit after, KeyLimit limit);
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
    void loop(int writer);
    // The batch's statements, prepared on the connection (once).
    static void prepare(pqxx::connection_base& c);
    // Throws StorageError when the batch did not commit (or may not have).
    void write(int writer, const std::vector<Upload>& batch, Clock::time_point deadline, std::vector<Written>& out);

    PgPool& pool_;
    AfterCommit after_;
    KeyLimit limit_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Pending> waiting_;
    bool stopping_ = false;
    std::uint64_t commits_ = 0;
    std::vector<std::thread> threads_;
};

}  // namespace rankd
