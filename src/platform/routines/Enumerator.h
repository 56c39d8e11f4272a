#pragma once

#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

#include "platform/util/Exceptions.h"

namespace Platform {

// Wait objects a routine body yields. The engine steps every running routine
// once per frame in its routine phase (after Update) unless the yielded object
// says otherwise.

// `co_yield nullptr`: resume in the next frame's routine phase.
struct WaitForNextFrame {};
// Resume in the first routine phase whose scaled game time has passed the
// yield time plus `seconds` (never in the frame of the yield).
struct WaitForSeconds {
    float seconds = 0;
};
// As WaitForSeconds, on the unscaled real-time clock.
struct WaitForSecondsRealtime {
    float seconds = 0;
};
// Resume in the end-of-frame phase of this frame (of the next one when
// yielded during the end-of-frame phase).
struct WaitForEndOfFrame {};
// Resume right after the FixedUpdate calls of the next fixed step.
struct WaitForFixedUpdate {};

// A wait decided by the object itself: the routine stays suspended while
// KeepWaiting() is true. Polled once per routine phase, on the main thread,
// from the frame after the yield on.
class CustomYieldInstruction {
public:
    virtual ~CustomYieldInstruction() = default;
    [[nodiscard]] virtual bool KeepWaiting() = 0;
};

class WaitUntil final : public CustomYieldInstruction {
public:
    explicit WaitUntil(std::function<bool()> condition) : condition_(std::move(condition)) {}
    [[nodiscard]] bool KeepWaiting() override { return !condition_(); }

private:
    std::function<bool()> condition_;
};

class WaitWhile final : public CustomYieldInstruction {
public:
    explicit WaitWhile(std::function<bool()> condition) : condition_(std::move(condition)) {}
    [[nodiscard]] bool KeepWaiting() override { return condition_(); }

private:
    std::function<bool()> condition_;
};

class Enumerator;
class Coroutine;
struct CoroutineState;

// Waits until an engine routine (started with Component::StartCoroutine) has ended.
struct WaitForCoroutine {
    std::shared_ptr<CoroutineState> state;
};

// Anything with IsCompleted() (a Task) can be yielded: the routine waits until it is.
template <class T>
concept CompletionPollable = requires(const T& t) {
    { t.IsCompleted() } -> std::convertible_to<bool>;
};

// One yielded value. Converts implicitly from every wait object above, from
// nullptr, from a nested Enumerator (run as a child routine on the same owner
// and waited for), from a Coroutine handle and from a task.
class YieldValue {
public:
    using Variant = std::variant<WaitForNextFrame, WaitForSeconds, WaitForSecondsRealtime, WaitForEndOfFrame,
                                 WaitForFixedUpdate, std::shared_ptr<CustomYieldInstruction>,
                                 WaitForCoroutine, std::shared_ptr<Enumerator>>;

    YieldValue() = default;
    YieldValue(std::nullptr_t) {}
    YieldValue(WaitForNextFrame v) : value_(v) {}
    YieldValue(WaitForSeconds v) : value_(v) {}
    YieldValue(WaitForSecondsRealtime v) : value_(v) {}
    YieldValue(WaitForEndOfFrame v) : value_(v) {}
    YieldValue(WaitForFixedUpdate v) : value_(v) {}
    YieldValue(WaitUntil v)
        : value_(std::shared_ptr<CustomYieldInstruction>(std::make_shared<WaitUntil>(std::move(v)))) {}
    YieldValue(WaitWhile v)
        : value_(std::shared_ptr<CustomYieldInstruction>(std::make_shared<WaitWhile>(std::move(v)))) {}
    template <class T>
    requires std::derived_from<T, CustomYieldInstruction> YieldValue(std::shared_ptr<T> v)
        : value_(std::shared_ptr<CustomYieldInstruction>(std::move(v))) {}
    YieldValue(Enumerator nested);
    YieldValue(const Coroutine& coroutine);
    template <class T>
    requires CompletionPollable<T> &&(!std::derived_from<T, CustomYieldInstruction>)YieldValue(T pollable)
        : value_(std::shared_ptr<CustomYieldInstruction>(
              std::make_shared<WaitUntil>([p = std::move(pollable)] { return p.IsCompleted(); }))) {}

    [[nodiscard]] const Variant& Value() const noexcept { return value_; }
    [[nodiscard]] Variant& Value() noexcept { return value_; }

private:
    Variant value_;
};

// A routine body: a C++20 coroutine that yields wait objects. Lazy: nothing
// runs until the first MoveNext. Owns its frame; move-only.
//
// Write bodies as free functions or static members taking their inputs by
// value (or as weak handles). A lambda coroutine's captures live in the lambda
// object, not in the frame, and dangle once the lambda is gone.
class Enumerator {
public:
    struct promise_type {
        YieldValue current;
        std::exception_ptr error;

        Enumerator get_return_object() {
            return Enumerator(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(YieldValue value) {
            current = std::move(value);
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    Enumerator() = default;
    Enumerator(Enumerator&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Enumerator& operator=(Enumerator&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Enumerator(const Enumerator&) = delete;
    Enumerator& operator=(const Enumerator&) = delete;
    ~Enumerator() {
        if (handle_) handle_.destroy();
    }

    // Runs the body to its next yield. True when it yielded (Current() holds
    // the value), false once it has ended. A failure raised by the body is
    // rethrown here; the body has then ended.
    bool MoveNext() {
        if (!handle_ || handle_.done()) return false;
        handle_.resume();
        if (handle_.promise().error) {
            std::exception_ptr error = std::exchange(handle_.promise().error, nullptr);
            std::rethrow_exception(error);
        }
        return !handle_.done();
    }

    [[nodiscard]] YieldValue& Current() { return handle_.promise().current; }

    // Bodies cannot be rewound.
    [[noreturn]] void Reset() { throw NotSupportedException(); }

    [[nodiscard]] bool HasBody() const noexcept { return static_cast<bool>(handle_); }
    [[nodiscard]] bool IsFinished() const noexcept { return !handle_ || handle_.done(); }

private:
    explicit Enumerator(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    std::coroutine_handle<promise_type> handle_;
};

inline YieldValue::YieldValue(Enumerator nested) : value_(std::make_shared<Enumerator>(std::move(nested))) {}

}  // namespace Platform
