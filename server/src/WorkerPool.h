#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace rankd {

// A fixed set of threads running tasks in the order given. With a capacity, submit() refuses a
// task instead of queueing it once that many wait, so a flood is answered at once rather than
// piling up. The destructor runs what is queued, then joins.
class WorkerPool {
public:
    using Task = std::function<void()>;

    explicit WorkerPool(int threads, std::size_t capacity = std::numeric_limits<std::size_t>::max());
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // False (and the task dropped) when `capacity` tasks already wait or the pool is stopping.
    bool submit(Task task);
    std::size_t waiting() const;

private:
    void loop();

    std::size_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace rankd
