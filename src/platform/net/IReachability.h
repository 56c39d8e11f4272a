#pragma once

#include <atomic>
#include <cstdint>

namespace Platform::Net {

// How the device can reach the internet, as a phone reports it.
enum class NetworkReachability : std::int32_t {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

// The operating system's internet reachability.
//
// Contract: InternetReachability is called from any thread (the reachability
// watch of a backend connection queries it where its timer resumes, and once
// on the thread that opens the connection), so an implementation is safe for
// concurrent calls. It answers at once and never blocks on the network.
class IReachability {
public:
    virtual ~IReachability() = default;

    [[nodiscard]] virtual NetworkReachability InternetReachability() const = 0;
};

// The desktop answer: a headless machine has no such query, so the network
// always counts as reachable and a lost connection shows up as a closed
// socket instead.
class AlwaysReachable final : public IReachability {
public:
    [[nodiscard]] NetworkReachability InternetReachability() const override {
        return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
};

// A scriptable reachability for tests: reports what the test set (reachable
// over the local network until told otherwise) and counts the queries.
class FakeReachability final : public IReachability {
public:
    [[nodiscard]] NetworkReachability InternetReachability() const override {
        queryCount_.fetch_add(1, std::memory_order_relaxed);
        return value_.load(std::memory_order_acquire);
    }

    void Set(NetworkReachability value) noexcept { value_.store(value, std::memory_order_release); }
    [[nodiscard]] int QueryCount() const noexcept { return queryCount_.load(std::memory_order_relaxed); }

private:
    std::atomic<NetworkReachability> value_{NetworkReachability::ReachableViaLocalAreaNetwork};
    mutable std::atomic<int> queryCount_{0};
};

}  // namespace Platform::Net
