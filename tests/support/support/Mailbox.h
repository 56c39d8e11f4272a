#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace CorvaTest {

// A queue that other threads push into (event handlers on a read thread or a
// worker) and the test pops from, waiting on a condition with a time-out
// rather than sleeping. The time-out only bounds a failing test.
template <class T>
class Mailbox {
public:
    static constexpr std::chrono::milliseconds DefaultTimeout{10000};

    // Notifies under the lock, so a waiter that pops the item and then
    // destroys the mailbox cannot race with the notification.
    void Push(T value) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(value));
        ++pushed_;
        changed_.notify_all();
    }

    // The oldest item, or nothing when none came within `timeout`.
    [[nodiscard]] std::optional<T> Pop(std::chrono::milliseconds timeout = DefaultTimeout) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, timeout, [this] { return !items_.empty(); })) return std::nullopt;
        T value = std::move(items_.front());
        items_.pop_front();
        return value;
    }

    // How many items were ever pushed.
    [[nodiscard]] std::size_t PushedCount() const {
        std::lock_guard lock(mutex_);
        return pushed_;
    }

    [[nodiscard]] std::vector<T> Pending() const {
        std::lock_guard lock(mutex_);
        return std::vector<T>(items_.begin(), items_.end());
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<T> items_;
    std::size_t pushed_ = 0;
};

}  // namespace CorvaTest
