#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Object.h"
#include "platform/routines/Enumerator.h"

namespace Platform {

class Component;

// One engine routine: a body stepped by the engine on behalf of its owner
// component. Shared by the engine's routine list and every Coroutine handle;
// only the main thread touches it.
struct CoroutineState {
    enum class WaitKind { NextFrame, Seconds, Realtime, EndOfFrame, FixedUpdate, Custom, Child };

    Handle<Component> owner;
    std::uint64_t ownerId = 0;
    Enumerator body;
    WaitKind wait = WaitKind::NextFrame;
    std::int64_t yieldFrame = 0;   // frame in which the current wait began
    double resumeAt = 0;           // clock value for Seconds and Realtime
    std::int64_t targetCount = 0;  // frame (EndOfFrame) or fixed step (FixedUpdate) to resume at
    std::shared_ptr<CustomYieldInstruction> custom;
    std::shared_ptr<CoroutineState> child;
    bool done = false;
};

// The handle StartCoroutine returns: can be yielded by another routine
// (which then waits for this one to end) and passed to StopCoroutine.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<CoroutineState> state) : state_(std::move(state)) {}

    [[nodiscard]] bool IsValid() const noexcept { return state_ != nullptr; }
    // True once the body ended, failed or was stopped.
    [[nodiscard]] bool IsDone() const noexcept { return !state_ || state_->done; }
    [[nodiscard]] const std::shared_ptr<CoroutineState>& State() const noexcept { return state_; }

    friend bool operator==(const Coroutine& a, const Coroutine& b) noexcept { return a.state_ == b.state_; }

private:
    std::shared_ptr<CoroutineState> state_;
};

inline YieldValue::YieldValue(const Coroutine& coroutine) : value_(WaitForCoroutine{coroutine.State()}) {}

}  // namespace Platform
