/*
 * Runs posted work items on a fixed set of threads sharing one queue, one mutex and one stop flag.
 * Post wakes a worker, which takes the oldest item and runs it with the mutex released.
 * Destruction discards items not yet started and waits for running ones.
 */
#include "platform/tasks/ThreadPool.h"

#include <algorithm>
#include <exception>

#include "platform/log/Log.h"

namespace Platform {

ThreadPool::ThreadPool(std::size_t workerCount) {
    workers_.reserve(workerCount);
    for (std::size_t i = 0; i < workerCount; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

ThreadPool::~ThreadPool() {
    // Declared outside the locked block so the discarded items, and what they captured, are
    // destroyed without the mutex held.
    std::deque<MoveOnlyFunction<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(queue_);
    }
    available_.notify_all();
    for (auto& worker : workers_) worker.join();
}

ThreadPool& ThreadPool::Shared() {
    // hardware_concurrency may report 0; the clamp still gives two workers.
    static ThreadPool pool(std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 4));
    return pool;
}

void ThreadPool::Post(MoveOnlyFunction<void()> work) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        queue_.push_back(std::move(work));
    }
    available_.notify_one();
}

void ThreadPool::WorkerLoop() {
    for (;;) {
        MoveOnlyFunction<void()> work;
        {
            std::unique_lock lock(mutex_);
            available_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        try {
            work();
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
}

}  // namespace Platform
