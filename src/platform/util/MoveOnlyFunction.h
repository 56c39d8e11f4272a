/*
 * Hides a callable behind a small virtual interface and owns it on the heap. The converting
 * constructor wraps it in a Model of its decayed type, and operator() forwards the arguments
 * through Concept::Call. Moving hands over the pointer and leaves the source empty.
 */
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace Platform {

// A type-erased callable that may own move-only state (a coroutine handle, a
// task source). std::function needs copyable targets; posted continuations
// and queued actions do not.
template <class Signature>
class MoveOnlyFunction;

template <class R, class... Args>
class MoveOnlyFunction<R(Args...)> {
public:
    MoveOnlyFunction() = default;
    MoveOnlyFunction(std::nullptr_t) {}

    // The first condition leaves moves of MoveOnlyFunction to its own move constructor; the second
    // tests F& because Call invokes fn as an lvalue.
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, MoveOnlyFunction> && std::is_invocable_r_v<R, F&, Args...>)
        MoveOnlyFunction(F&& f)
        : impl_(std::make_unique<Model<std::decay_t<F>>>(std::forward<F>(f))) {}

    MoveOnlyFunction(MoveOnlyFunction&&) noexcept = default;
    MoveOnlyFunction& operator=(MoveOnlyFunction&&) noexcept = default;
    MoveOnlyFunction(const MoveOnlyFunction&) = delete;
    MoveOnlyFunction& operator=(const MoveOnlyFunction&) = delete;

    // Needs a target: check operator bool first where the function may be empty.
    R operator()(Args... args) { return impl_->Call(std::forward<Args>(args)...); }
    explicit operator bool() const noexcept { return impl_ != nullptr; }

private:
    struct Concept {
        virtual ~Concept() = default;
        virtual R Call(Args... args) = 0;
    };
    template <class F>
    struct Model final : Concept {
        explicit Model(F&& f) : fn(std::move(f)) {}
        // Instantiated only when used, so a move-only F still compiles.
        explicit Model(const F& f) : fn(f) {}
        R Call(Args... args) override { return fn(std::forward<Args>(args)...); }
        F fn;
    };
    std::unique_ptr<Concept> impl_;
};

}  // namespace Platform
