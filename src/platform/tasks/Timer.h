#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform {

// A periodic timer: once armed, its callback runs after the due time and then
// once per period until it is disarmed or re-armed. Callbacks may overlap when
// one runs longer than the period. Arm, Disarm and IsArmed may be called from
// any thread, also from inside the callback.
class ITimer {
public:
    using Callback = std::function<void()>;
    virtual ~ITimer() = default;

    // (Re-)arms the timer; a period of zero fires once. Replaces any earlier schedule.
    virtual void Arm(std::chrono::milliseconds dueTime, std::chrono::milliseconds period) = 0;
    // Stops further expiries; a callback already running finishes.
    virtual void Disarm() = 0;
    [[nodiscard]] virtual bool IsArmed() const = 0;
};

// Makes a disarmed timer that calls `callback` at each expiry.
using TimerFactory = std::function<std::unique_ptr<ITimer>(ITimer::Callback callback)>;

// A timer on the real clock: a thread of its own waits for each expiry and
// posts the callback to the shared thread pool. Destroying the timer disarms
// it and waits for the callbacks it posted to finish, so a callback never
// outlives what it captured (do not destroy the timer from its own callback).
class ThreadPoolTimer final : public ITimer {
public:
    explicit ThreadPoolTimer(Callback callback);
    ~ThreadPoolTimer() override;
    ThreadPoolTimer(const ThreadPoolTimer&) = delete;
    ThreadPoolTimer& operator=(const ThreadPoolTimer&) = delete;

    void Arm(std::chrono::milliseconds dueTime, std::chrono::milliseconds period) override;
    void Disarm() override;
    [[nodiscard]] bool IsArmed() const override;

    // A factory of ThreadPoolTimers.
    [[nodiscard]] static TimerFactory Factory();

private:
    void Loop();

    const Callback callback_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::condition_variable idle_;
    bool armed_ = false;
    bool stopping_ = false;
    std::uint64_t generation_ = 0;  // bumped at each Arm and Disarm
    std::chrono::steady_clock::time_point next_;
    std::chrono::milliseconds period_{0};
    int running_ = 0;  // callbacks posted and not yet finished
    std::thread thread_;
};

// A timer for tests: it never fires by itself. Fire() runs one expiry on the
// calling thread when the timer is armed (a one-shot timer is disarmed by it).
class ManualTimer final : public ITimer {
public:
    explicit ManualTimer(Callback callback) : callback_(std::move(callback)) {}

    void Arm(std::chrono::milliseconds dueTime, std::chrono::milliseconds period) override;
    void Disarm() override;
    [[nodiscard]] bool IsArmed() const override;

    // Runs the callback once if armed; answers whether it ran.
    bool Fire();
    [[nodiscard]] std::chrono::milliseconds DueTime() const;
    [[nodiscard]] std::chrono::milliseconds Period() const;
    // How many times Arm was called.
    [[nodiscard]] int ArmCount() const;
    // Disarms the timer for good and drops its callback (its owner is gone).
    void Retire();
    [[nodiscard]] bool IsRetired() const;

private:
    Callback callback_;
    mutable std::mutex mutex_;
    bool armed_ = false;
    bool retired_ = false;
    std::chrono::milliseconds dueTime_{0};
    std::chrono::milliseconds period_{0};
    int armCount_ = 0;
};

// Hands out ManualTimers and keeps them, so a test can fire the timers the
// code under test made. When the code destroys its timer, the kept one is
// retired: firing it does nothing.
class ManualTimerFactory {
public:
    [[nodiscard]] TimerFactory Factory();
    // The timers made so far, oldest first.
    [[nodiscard]] std::vector<std::shared_ptr<ManualTimer>> Timers() const;
    // The latest timer made; null when none.
    [[nodiscard]] std::shared_ptr<ManualTimer> Last() const;

private:
    struct Shared {
        mutable std::mutex mutex;
        std::vector<std::shared_ptr<ManualTimer>> timers;
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace Platform
