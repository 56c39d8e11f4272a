#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Platform {

namespace Detail {
struct CancellationState;
}

class CancellationToken;

// Unregisters its callback on destruction; move-only.
class CancellationTokenRegistration {
public:
    CancellationTokenRegistration() = default;
    CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept;
    CancellationTokenRegistration& operator=(CancellationTokenRegistration&& other) noexcept;
    CancellationTokenRegistration(const CancellationTokenRegistration&) = delete;
    CancellationTokenRegistration& operator=(const CancellationTokenRegistration&) = delete;
    ~CancellationTokenRegistration();

    void Dispose();

private:
    friend class CancellationToken;
    CancellationTokenRegistration(std::weak_ptr<Detail::CancellationState> state, std::uint64_t id)
        : state_(std::move(state)), id_(id) {}
    std::weak_ptr<Detail::CancellationState> state_;
    std::uint64_t id_ = 0;
};

// A view of a cancellation source. Copyable; the default token can never be
// cancelled.
class CancellationToken {
public:
    CancellationToken() = default;
    [[nodiscard]] static CancellationToken None() { return {}; }

    [[nodiscard]] bool CanBeCanceled() const noexcept { return state_ != nullptr; }
    [[nodiscard]] bool IsCancellationRequested() const noexcept;
    // Throws OperationCanceledException when cancelled.
    void ThrowIfCancellationRequested() const;

    // Calls `callback` once, on the cancelling thread, when the source is
    // cancelled; at once (on this thread) when it already is. The callback
    // must not throw.
    [[nodiscard]] CancellationTokenRegistration Register(std::function<void()> callback) const;

    friend bool operator==(const CancellationToken& a, const CancellationToken& b) noexcept {
        return a.state_ == b.state_;
    }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<Detail::CancellationState> state) : state_(std::move(state)) {}
    std::shared_ptr<Detail::CancellationState> state_;
};

// Owns the cancellation of its tokens. Copies share one source.
class CancellationTokenSource {
public:
    CancellationTokenSource();

    // Cancels once: the registered callbacks run on this thread, newest first.
    void Cancel();
    [[nodiscard]] bool IsCancellationRequested() const noexcept;
    [[nodiscard]] CancellationToken Token() const { return CancellationToken(state_); }

private:
    std::shared_ptr<Detail::CancellationState> state_;
};

}  // namespace Platform
