/*
 * Checks at intervals whether the network can be reached and calls back once when it cannot, which
 * also ends the run. Start begins a loop with its own cancellation source, checks at once, and
 * each check schedules the next on the engine's timer. The monitor keeps only the source, while
 * the timers hold the loop and its shared data, so a pending check stays valid after the monitor
 * is gone.
 */
#include "net/backend/NetworkReachabilityMonitor.h"

#include <atomic>

#include "platform/engine/Engine.h"

namespace Orvex::Net {

// What the loops of one monitor share with it.
struct NetworkReachabilityMonitor::Shared {
    std::function<void()> onNetworkNotReachable;
    std::shared_ptr<const Platform::Net::IReachability> reachability;
    // Atomic, so that the interval can be changed while a loop reads it, without the mutex.
    std::atomic<double> intervalSeconds{DefaultNetworkReachabilityIntervalCheck.count()};
};

// One run of the check loop, ended by its own cancellation source.
struct NetworkReachabilityMonitor::Loop {
    std::shared_ptr<Shared> shared;
    Platform::CancellationTokenSource source;
};

NetworkReachabilityMonitor::NetworkReachabilityMonitor(
    std::function<void()> onNetworkNotReachable,
    std::shared_ptr<const Platform::Net::IReachability> reachability)
    : NetworkReachabilityMonitor(std::move(onNetworkNotReachable), DefaultNetworkReachabilityIntervalCheck,
                                 std::move(reachability)) {}

NetworkReachabilityMonitor::NetworkReachabilityMonitor(
    std::function<void()> onNetworkNotReachable, TimeSpan interval,
    std::shared_ptr<const Platform::Net::IReachability> reachability)
    : shared_(std::make_shared<Shared>()) {
    shared_->onNetworkNotReachable = std::move(onNetworkNotReachable);
    shared_->reachability =
        reachability ? std::move(reachability) : std::make_shared<const Platform::Net::AlwaysReachable>();
    shared_->intervalSeconds.store(interval.count());
}

NetworkReachabilityMonitor::~NetworkReachabilityMonitor() { Cleanup(); }

void NetworkReachabilityMonitor::Start() {
    // Cancels an earlier run first, so that two loops never go on side by side.
    Cleanup();
    auto loop = std::make_shared<Loop>();
    loop->shared = shared_;
    {
        std::lock_guard lock(mutex_);
        source_ = loop->source;
    }
    // The first check runs right here, so the callback may be called before Start returns.
    Check(loop);
}

void NetworkReachabilityMonitor::Stop() { Cleanup(); }

void NetworkReachabilityMonitor::Cleanup() {
    std::optional<Platform::CancellationTokenSource> source;
    {
        std::lock_guard lock(mutex_);
        // Taking the source out under the lock and cancelling after it keeps the mutex free during
        // Cancel. A second call finds nothing to cancel.
        source.swap(source_);
    }
    if (source) source->Cancel();
}

bool NetworkReachabilityMonitor::IsRunning() const {
    std::lock_guard lock(mutex_);
    // A run that ended by finding no network leaves its source in place but cancelled, hence the
    // second test.
    return source_ && !source_->IsCancellationRequested();
}

TimeSpan NetworkReachabilityMonitor::NetworkReachabilityIntervalCheck() const {
    return TimeSpan(shared_->intervalSeconds.load());
}

void NetworkReachabilityMonitor::SetNetworkReachabilityIntervalCheck(TimeSpan interval) {
    // A timer already set keeps its old delay; the new interval counts from the next check on.
    shared_->intervalSeconds.store(interval.count());
}

void NetworkReachabilityMonitor::Check(const std::shared_ptr<Loop>& loop) {
    // A cancelled loop ends here, when its pending timer fires, without calling back.
    if (loop->source.IsCancellationRequested()) return;
    if (loop->shared->reachability->InternetReachability() ==
        Platform::Net::NetworkReachability::NotReachable) {
        // Cancelled before the callback, so that the callback sees the monitor as stopped and may
        // call Start again.
        loop->source.Cancel();
        if (loop->shared->onNetworkNotReachable) loop->shared->onNetworkNotReachable();
        return;
    }
    Platform::Engine* engine = Platform::Engine::TryCurrent();
    if (engine == nullptr) return;
    engine->AddTimer(loop->shared->intervalSeconds.load(), true, [loop] { Check(loop); });
}

}  // namespace Orvex::Net
