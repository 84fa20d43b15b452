/*
 * Collects write jobs from many threads and commits them in groups on a single thread. run() and
 * submit() append to the queue, loop() takes all of it at once, and runGroup() executes the jobs,
 * commits, runs their after-commit hooks and then delivers the outcomes. The mutex is not held
 * while a group is written, so jobs arriving meanwhile form the next group.
 */
#include "WriteQueue.h"

#include <pthread.h>

#include "RankError.h"
#include "SqliteError.h"

namespace rankd {

WriteQueue::WriteQueue(std::unique_ptr<SqliteDb> db) : db_(std::move(db)) {
    thread_ = std::thread([this] { loop(); });
}

WriteQueue::~WriteQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

// Must not be called from a job, hook or callback: those run on the writer thread, which would
// then wait for itself.
WriteQueue::Outcome WriteQueue::run(Job job) {
    std::future<Outcome> result;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return {code::StorageFailed, {}};
        waiting_.push_back(Pending{std::move(job), {}, {}, {}});
        // The future is taken under the lock, before the writer can move the entry out of the
        // queue.
        result = waiting_.back().done.get_future();
    }
    wake_.notify_one();
    return result.get();
}

bool WriteQueue::submit(Job job, Done done) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        waiting_.push_back(Pending{std::move(job), {}, {}, std::move(done)});
    }
    wake_.notify_one();
    return true;
}

std::uint64_t WriteQueue::commits() const {
    std::lock_guard lock(mutex_);
    return commits_;
}

std::size_t WriteQueue::waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

void WriteQueue::loop() {
    ::pthread_setname_np(::pthread_self(), "rankd-writer");
    while (true) {
        std::deque<Pending> group;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            if (waiting_.empty()) return;  // stopping, and everything queued was answered
            // If three jobs arrived during the last commit, all three go into this group.
            group.swap(waiting_);
        }
        runGroup(group);
    }
}

void WriteQueue::runGroup(std::deque<Pending>& group) {
    std::vector<Outcome> outcomes(group.size());
    bool committed = false;
    try {
        // IMMEDIATE takes the write lock at the start, so a busy database fails here, before a job
        // has run.
        db_->query("BEGIN IMMEDIATE")->run();
        for (std::size_t i = 0; i < group.size(); ++i) {
            db_->query("SAVEPOINT job")->run();
            try {
                outcomes[i].answer = group[i].job(*db_, group[i].after);
                db_->query("RELEASE job")->run();
            } catch (const RankError& e) {
                outcomes[i] = {e.code(), {}};
                // The job's changes are undone, so its hook must not carry them into memory.
                group[i].after = nullptr;
                // ROLLBACK TO undoes the job but leaves the savepoint open; without the RELEASE
                // the next job's savepoint would nest inside it.
                db_->query("ROLLBACK TO job")->run();
                db_->query("RELEASE job")->run();
            } catch (const std::exception&) {
                outcomes[i] = {code::StorageFailed, {}};
                group[i].after = nullptr;
                db_->query("ROLLBACK TO job")->run();
                db_->query("RELEASE job")->run();
            }
        }
        db_->query("COMMIT")->run();
        committed = true;
    } catch (const std::exception&) {
        try {
            // This fails too when no transaction is open, for example after a failed BEGIN, and
            // that error is ignored.
            db_->exec("ROLLBACK");
        } catch (const std::exception&) {
        }
    }
    {
        std::lock_guard lock(mutex_);
        // Counted before the answers go out, so a caller that has its answer finds its group in
        // commits().
        if (committed) ++commits_;
    }
    for (std::size_t i = 0; i < group.size(); ++i) {
        if (committed && group[i].after) {
            try {
                // Hooks run in queue order, so changes to memory follow the order of the writes.
                group[i].after(*db_, outcomes[i].answer);
            } catch (const std::exception&) {
                outcomes[i] = {code::StorageFailed, {}};  // stored, but the answer could not be completed
            }
        }
        // Without a commit nothing was stored, so each job gets StorageFailed, even one that had
        // succeeded or failed with its own code.
        Outcome outcome = committed ? std::move(outcomes[i]) : Outcome{code::StorageFailed, {}};
        if (!group[i].callback) {
            group[i].done.set_value(std::move(outcome));
            continue;
        }
        try {
            group[i].callback(std::move(outcome));
        } catch (...) {
            // The callback answers its request itself; its failure must not stop the writer.
        }
    }
}

}  // namespace rankd
