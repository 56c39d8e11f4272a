#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/util/MoveOnlyFunction.h"

namespace Platform {

// The worker threads behind Tasks::Run. Workers have no synchronization
// context. A failure escaping a work item is logged.
class ThreadPool {
public:
    explicit ThreadPool(std::size_t workerCount);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // The process-wide pool, started on first use, joined at process exit.
    static ThreadPool& Shared();

    void Post(MoveOnlyFunction<void()> work);
    [[nodiscard]] std::size_t WorkerCount() const noexcept { return workers_.size(); }

private:
    void WorkerLoop();

    std::mutex mutex_;
    std::condition_variable available_;
    std::deque<MoveOnlyFunction<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace Platform
