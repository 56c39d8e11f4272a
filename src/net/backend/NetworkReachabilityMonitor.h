#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "net/comm/CommTypes.h"
#include "platform/net/IReachability.h"
#include "platform/tasks/CancellationToken.h"

namespace Orvex::Net {

// Watches the device's internet reachability while a service connection is
// open and tells the connection once when it is lost.
//
// Start begins a check loop: the first query runs at once on the caller's
// thread; while the device is reachable (over any kind of network), the
// next query follows after NetworkReachabilityIntervalCheck on the engine's
// real-time clock, on the main thread. When a query reports no reachability
// the loop cancels itself and calls onNetworkNotReachable, once; it then
// stays stopped until the next Start. Stop (the same as Cleanup) ends the loop
// quietly; a wait already scheduled then finds the loop cancelled and does
// nothing.
//
// Without a live engine the loop makes its first query only.
//
// Ownership: the callback and the reachability are kept by the loop (shared),
// so a loop that outlives the monitor's owner still only calls what it was
// given; the owner makes its callback safe to call late (a weak reference).
class NetworkReachabilityMonitor {
public:
    static constexpr TimeSpan DefaultNetworkReachabilityIntervalCheck{1.0};

    // `reachability` null: Platform::Net::AlwaysReachable.
    explicit NetworkReachabilityMonitor(
        std::function<void()> onNetworkNotReachable,
        std::shared_ptr<const Platform::Net::IReachability> reachability = nullptr);
    NetworkReachabilityMonitor(std::function<void()> onNetworkNotReachable, TimeSpan interval,
                               std::shared_ptr<const Platform::Net::IReachability> reachability = nullptr);
    ~NetworkReachabilityMonitor();
    NetworkReachabilityMonitor(const NetworkReachabilityMonitor&) = delete;
    NetworkReachabilityMonitor& operator=(const NetworkReachabilityMonitor&) = delete;

    // Cleanup, then a new loop. Any thread.
    void Start();
    void Stop();
    // Cancels and forgets the running loop, if any. Any thread, also from
    // inside the callback.
    void Cleanup();

    [[nodiscard]] bool IsRunning() const;

    // Read at every wait, so a change reaches a running loop at its next wait.
    [[nodiscard]] TimeSpan NetworkReachabilityIntervalCheck() const;
    void SetNetworkReachabilityIntervalCheck(TimeSpan interval);

private:
    struct Shared;
    struct Loop;

    static void Check(const std::shared_ptr<Loop>& loop);

    std::shared_ptr<Shared> shared_;
    mutable std::mutex mutex_;  // guards source_
    std::optional<Platform::CancellationTokenSource> source_;
};

}  // namespace Orvex::Net
