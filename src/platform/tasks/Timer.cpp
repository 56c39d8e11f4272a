/*
 * Implements a timer driven by the steady clock and a hand-fired one for tests. In the first, Arm
 * and Disarm only change the schedule under the mutex and signal the timer's thread, which waits
 * out each expiry and posts the callback to the shared pool. In the second, Fire runs the callback
 * on the calling thread, and a handle given to the timer's user retires the shared timer when
 * destroyed.
 */
#include "platform/tasks/Timer.h"

#include "platform/tasks/ThreadPool.h"

namespace Platform {

ThreadPoolTimer::ThreadPoolTimer(Callback callback) : callback_(std::move(callback)) {
    // Started in the body, when the mutex, condition variables and schedule that Loop reads are
    // already initialized.
    thread_ = std::thread([this] { Loop(); });
}

ThreadPoolTimer::~ThreadPoolTimer() {
    {
        std::unique_lock lock(mutex_);
        stopping_ = true;
        armed_ = false;
        ++generation_;
    }
    changed_.notify_all();
    // The join comes before the wait on running_: once the thread has ended, nothing can raise the
    // count again.
    thread_.join();
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return running_ == 0; });
}

void ThreadPoolTimer::Arm(std::chrono::milliseconds dueTime, std::chrono::milliseconds period) {
    {
        std::lock_guard lock(mutex_);
        armed_ = true;
        ++generation_;
        // Negative times count as zero: Arm(-1, 500) expires at once and then every 500 ms, while
        // a negative period makes a one-shot timer.
        next_ =
            std::chrono::steady_clock::now() + (dueTime.count() < 0 ? std::chrono::milliseconds{0} : dueTime);
        period_ = period.count() < 0 ? std::chrono::milliseconds{0} : period;
    }
    changed_.notify_all();
}

void ThreadPoolTimer::Disarm() {
    {
        std::lock_guard lock(mutex_);
        armed_ = false;
        ++generation_;
    }
    changed_.notify_all();
}

bool ThreadPoolTimer::IsArmed() const {
    std::lock_guard lock(mutex_);
    return armed_;
}

TimerFactory ThreadPoolTimer::Factory() {
    return [](Callback callback) -> std::unique_ptr<ITimer> {
        return std::make_unique<ThreadPoolTimer>(std::move(callback));
    };
}

void ThreadPoolTimer::Loop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!armed_) {
            changed_.wait(lock, [this] { return stopping_ || armed_; });
            continue;
        }
        // Remembers which schedule this wait belongs to. An Arm or Disarm during the wait changes
        // the number, so the loop starts over with the new schedule instead of firing the old one.
        const std::uint64_t generation = generation_;
        if (changed_.wait_until(lock, next_, [&] { return stopping_ || generation_ != generation; }))
            continue;
        // Expired under the same schedule.
        if (period_.count() == 0) {
            armed_ = false;
        } else {
            // Counts from the planned expiry, not from now, so late wake-ups do not add up: with a
            // 100 ms period, an expiry due at 1000 but handled at 1030 is followed by one at 1100.
            next_ += period_;
        }
        // Counted before posting and under the mutex, so the destructor cannot miss a callback
        // that is still queued.
        ++running_;
        ThreadPool::Shared().Post([this] {
            callback_();
            std::lock_guard done(mutex_);
            // Notifies with the mutex held, so the waiting destructor cannot go on until this work
            // item releases it.
            if (--running_ == 0) idle_.notify_all();
        });
    }
}

void ManualTimer::Arm(std::chrono::milliseconds dueTime, std::chrono::milliseconds period) {
    std::lock_guard lock(mutex_);
    // After Retire the call is ignored and not counted.
    if (retired_) return;
    armed_ = true;
    dueTime_ = dueTime;
    period_ = period;
    ++armCount_;
}

void ManualTimer::Disarm() {
    std::lock_guard lock(mutex_);
    armed_ = false;
}

bool ManualTimer::IsArmed() const {
    std::lock_guard lock(mutex_);
    return armed_;
}

bool ManualTimer::Fire() {
    Callback callback;
    {
        std::lock_guard lock(mutex_);
        if (!armed_ || retired_) return false;
        // Disarmed before the callback runs, so a one-shot callback that arms the timer again
        // leaves it armed.
        if (period_.count() == 0) armed_ = false;
        // Works on a copy outside the lock: the callback may call Arm, Disarm or Retire without
        // deadlock, and Retire cannot destroy the function while it runs.
        callback = callback_;
    }
    callback();
    return true;
}

std::chrono::milliseconds ManualTimer::DueTime() const {
    std::lock_guard lock(mutex_);
    return dueTime_;
}

std::chrono::milliseconds ManualTimer::Period() const {
    std::lock_guard lock(mutex_);
    return period_;
}

int ManualTimer::ArmCount() const {
    std::lock_guard lock(mutex_);
    return armCount_;
}

void ManualTimer::Retire() {
    // Declared before the lock, hence destroyed after it is released: destructors of captured
    // objects may call back into this timer.
    Callback dropped;
    std::lock_guard lock(mutex_);
    armed_ = false;
    retired_ = true;
    dropped.swap(callback_);
}

bool ManualTimer::IsRetired() const {
    std::lock_guard lock(mutex_);
    return retired_;
}

namespace {

// What the code under test owns: its destruction retires the kept timer.
class ManualTimerHandle final : public ITimer {
public:
    explicit ManualTimerHandle(std::shared_ptr<ManualTimer> timer) : timer_(std::move(timer)) {}
    ~ManualTimerHandle() override { timer_->Retire(); }
    ManualTimerHandle(const ManualTimerHandle&) = delete;
    ManualTimerHandle& operator=(const ManualTimerHandle&) = delete;

    void Arm(std::chrono::milliseconds dueTime, std::chrono::milliseconds period) override {
        timer_->Arm(dueTime, period);
    }
    void Disarm() override { timer_->Disarm(); }
    [[nodiscard]] bool IsArmed() const override { return timer_->IsArmed(); }

private:
    std::shared_ptr<ManualTimer> timer_;
};

}  // namespace

TimerFactory ManualTimerFactory::Factory() {
    // The lambda shares ownership of the list, so it keeps working after the ManualTimerFactory is
    // gone.
    return [shared = shared_](ITimer::Callback callback) -> std::unique_ptr<ITimer> {
        auto timer = std::make_shared<ManualTimer>(std::move(callback));
        {
            std::lock_guard lock(shared->mutex);
            shared->timers.push_back(timer);
        }
        return std::make_unique<ManualTimerHandle>(std::move(timer));
    };
}

std::vector<std::shared_ptr<ManualTimer>> ManualTimerFactory::Timers() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->timers;
}

std::shared_ptr<ManualTimer> ManualTimerFactory::Last() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->timers.empty() ? nullptr : shared_->timers.back();
}

}  // namespace Platform
