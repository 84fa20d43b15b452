/*
 * Runs queued tasks on a fixed set of threads, which sleep on one condition variable and share one
 * mutex-guarded queue.
 */
#include "WorkerPool.h"

namespace rankd {

WorkerPool::WorkerPool(int threads, std::size_t capacity) : capacity_(capacity) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { loop(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

bool WorkerPool::submit(Task task) {
    {
        std::lock_guard lock(mutex_);
        // Only waiting tasks count, not running ones: with one thread busy and a capacity of 2,
        // two more are queued and the next is refused.
        if (stopping_ || tasks_.size() >= capacity_) return false;
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
    return true;
}

std::size_t WorkerPool::waiting() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

void WorkerPool::loop() {
    while (true) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            // Empty here means stopping, so queued tasks are finished before a thread ends.
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        try {
            task();
        } catch (...) {
            // A task reports its own failures; one that throws must not take the thread down.
        }
    }
}

}  // namespace rankd
