#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Orvex::Net {

// The session requests of one connection that still wait for their outcome.
// A request is pending from just before it is sent until one of its
// outcomes takes it out: its answer, its time-out, or the end of the
// connection it was sent on (TakeAll, from the connection's
// TerminateSession). Whoever takes it settles it, so each request is settled
// once, and an outcome that comes after the connection's end (a late
// time-out or answer) finds nothing and does nothing, also when a newer
// connection is open by then.
//
// Threads: any. `whileHeld` actions run under the one lock: a connection
// that sets its session up in Take's action and marks it ended in TakeAll's
// never sets a session up on a connection that has already ended. They must
// not call back into this object.
template <class TRequest>
class PendingSessionRequests {
public:
    using Request = std::shared_ptr<TRequest>;

    PendingSessionRequests() = default;
    PendingSessionRequests(const PendingSessionRequests&) = delete;
    PendingSessionRequests& operator=(const PendingSessionRequests&) = delete;

    void Add(Request request) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(request));
    }

    // Takes `request` out and runs `whileHeld` under the lock; false, and
    // nothing run, when it was settled already.
    template <class F>
    [[nodiscard]] bool Take(const Request& request, F&& whileHeld) {
        std::lock_guard lock(mutex_);
        if (std::erase(pending_, request) == 0) return false;
        std::forward<F>(whileHeld)();
        return true;
    }
    [[nodiscard]] bool Take(const Request& request) {
        return Take(request, [] {});
    }

    // Runs `whileHeld` under the lock, then takes every pending request out
    // and returns them, oldest first.
    template <class F>
    [[nodiscard]] std::vector<Request> TakeAll(F&& whileHeld) {
        std::lock_guard lock(mutex_);
        std::forward<F>(whileHeld)();
        return std::exchange(pending_, {});
    }

private:
    std::mutex mutex_;
    std::vector<Request> pending_;
};

// Runs `settle` on the main thread at its next drain, also when called on
// the main thread, so that no session callback runs inside the call that
// ended its connection (CreateSession, Close, a channel's close). Without a
// main-thread dispatcher (no engine) nothing runs.
void SettleOnMainThread(std::function<void()> settle);

}  // namespace Orvex::Net
