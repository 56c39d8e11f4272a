/*
 * Lets a source signal cancellation once and run the callbacks registered through its tokens.
 * Source and tokens share one state, while a registration refers to it weakly and removes its
 * callback by id. The state's mutex settles whether Cancel or Register runs a callback; neither
 * holds it during the call.
 */
#include "platform/tasks/CancellationToken.h"

#include <algorithm>
#include <atomic>

#include "platform/util/Exceptions.h"

namespace Platform {

namespace Detail {

struct CancellationState {
    struct Entry {
        std::uint64_t id;
        std::function<void()> callback;
    };
    std::mutex mutex;
    std::atomic<bool> cancelled{false};
    std::vector<Entry> callbacks;
    std::uint64_t nextId = 0;
};

}  // namespace Detail

CancellationTokenRegistration::CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancellationTokenRegistration& CancellationTokenRegistration::operator=(
    CancellationTokenRegistration&& other) noexcept {
    if (this != &other) {
        Dispose();
        state_ = std::move(other.state_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

CancellationTokenRegistration::~CancellationTokenRegistration() { Dispose(); }

// Finds nothing once Cancel has taken the list, so the callback may still run during or after this
// call.
void CancellationTokenRegistration::Dispose() {
    auto state = state_.lock();
    state_.reset();
    if (!state || id_ == 0) return;
    // Outlives the lock below, so the callback's captures are destroyed with the mutex free; their
    // destructors may use this state again.
    std::function<void()> removed;
    {
        std::lock_guard lock(state->mutex);
        auto it = std::find_if(state->callbacks.begin(), state->callbacks.end(),
                               [this](const auto& e) { return e.id == id_; });
        if (it != state->callbacks.end()) {
            removed = std::move(it->callback);
            state->callbacks.erase(it);
        }
    }
    id_ = 0;
}

bool CancellationToken::IsCancellationRequested() const noexcept {
    return state_ != nullptr && state_->cancelled.load(std::memory_order_acquire);
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state_) return {};
    {
        std::lock_guard lock(state_->mutex);
        // Cancel sets the flag under this same mutex, so a callback either joins the list before
        // Cancel takes it or runs below on the calling thread.
        if (!state_->cancelled.load(std::memory_order_acquire)) {
            // The first id is 1, which leaves 0 to mean no registration.
            std::uint64_t id = ++state_->nextId;
            state_->callbacks.push_back({id, std::move(callback)});
            return CancellationTokenRegistration(state_, id);
        }
    }
    callback();
    return {};
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<Detail::CancellationState>()) {}

void CancellationTokenSource::Cancel() {
    std::vector<Detail::CancellationState::Entry> callbacks;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->cancelled.exchange(true, std::memory_order_acq_rel)) return;
        callbacks.swap(state_->callbacks);
    }
    // Newest first: ids 1, 2, 3 run as 3, 2, 1.
    for (auto it = callbacks.rbegin(); it != callbacks.rend(); ++it) it->callback();
}

bool CancellationTokenSource::IsCancellationRequested() const noexcept {
    return state_->cancelled.load(std::memory_order_acquire);
}

}  // namespace Platform
