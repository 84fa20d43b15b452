/*
 * Gathers jobs from blocked callers and commits them in groups on one writer thread. run() queues
 * a job and waits on its future; loop() moves waiting jobs into a group of its own, and runGroup()
 * executes it with the mutex released, so new jobs can queue meanwhile. A job's own failure
 * reaches only its caller, while a failure of the transaction reaches the whole group.
 */
#include "PgWriteQueue.h"

#include <algorithm>

#include <pqxx/pqxx>

#include "StorageError.h"

namespace rankd {

namespace {
constexpr std::size_t kMaxGroup = 256;
}

PgWriteQueue::PgWriteQueue(PgPool& pool) : pool_(pool) { thread_ = std::thread([this] { loop(); }); }

// Jobs already queued still run: loop() returns only once stopping_ is set and the queue is empty.
PgWriteQueue::~PgWriteQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

std::uint64_t PgWriteQueue::commits() const {
    std::lock_guard lock(mutex_);
    return commits_;
}

void PgWriteQueue::run(std::pair<std::int64_t, std::int64_t> order, Job job, After after) {
    std::future<void> f;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) throw StorageError("writer stopped");
        waiting_.push_back({order, std::move(job), std::move(after), {}, nullptr});
        // Taken under the lock, as the writer may move the entry away once it is released.
        f = waiting_.back().done.get_future();
    }
    wake_.notify_one();
    f.get();
}

void PgWriteQueue::loop() {
    for (;;) {
        std::deque<Pending> group;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            if (waiting_.empty()) return;  // stopping, nothing left
            while (!waiting_.empty() && group.size() < kMaxGroup) {
                group.push_back(std::move(waiting_.front()));
                waiting_.pop_front();
            }
        }
        // Stable, so jobs with equal order keep their arrival order.
        std::stable_sort(group.begin(), group.end(),
                         [](const Pending& a, const Pending& b) { return a.order < b.order; });
        runGroup(group);
    }
}

void PgWriteQueue::runGroup(std::deque<Pending>& group) {
    std::exception_ptr failed;
    // A pooled connection PostgreSQL dropped fails before anything commits: once more on a fresh one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        failed = nullptr;
        try {
            auto c = pool_.lease();
            pqxx::work w(*c);
            for (auto& p : group) {
                // A second attempt runs the jobs again, so an error from the first must not
                // survive; a job may thus be called twice.
                p.error = nullptr;
                pqxx::subtransaction s(w);
                try {
                    p.job(s);
                    s.commit();
                } catch (const pqxx::broken_connection&) {
                    // Leaves the whole transaction instead of failing this job alone, which leads
                    // to the second attempt.
                    throw;
                } catch (...) {
                    p.error = std::current_exception();
                    s.abort();
                }
            }
            w.commit();
            break;
        } catch (const pqxx::broken_connection& e) {
            failed = std::make_exception_ptr(StorageError(std::string("upload: ") + e.what()));
        } catch (const StorageError&) {
            failed = std::current_exception();
            break;
        } catch (const std::exception& e) {
            failed = std::make_exception_ptr(StorageError(std::string("upload: ") + e.what()));
            break;
        }
    }
    if (!failed) {
        std::lock_guard lock(mutex_);
        ++commits_;
    }
    for (auto& p : group) {
        if (failed) {
            p.done.set_exception(failed);
        } else if (p.error) {
            p.done.set_exception(p.error);
        } else {
            // Runs before the promise is set, so a caller returning from run() finds this step
            // done.
            p.after();
            p.done.set_value();
        }
    }
}

}  // namespace rankd
