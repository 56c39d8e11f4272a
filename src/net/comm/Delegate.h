#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Orvex::Net {

template <class Signature>
class Delegate;

// A callback with an identity: copies of one Delegate are the same callback,
// two Delegates made from the same lambda are not. NetworkComm keys its
// anonymous listeners by it, so the caller keeps the Delegate it added to
// remove the listener later. An empty Delegate holds no callback.
template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, Delegate> && std::is_invocable_r_v<R, F&, Args...>)
        Delegate(
            F function)  // NOLINT(google-explicit-constructor): a lambda converts as it does to std::function
        : function_(std::make_shared<const std::function<R(Args...)>>(std::move(function))) {}

    R operator()(Args... args) const { return (*function_)(std::forward<Args>(args)...); }

    [[nodiscard]] explicit operator bool() const noexcept { return function_ && *function_; }
    // Stable while any copy lives.
    [[nodiscard]] const void* Identity() const noexcept { return function_.get(); }

    friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
        return a.function_ == b.function_;
    }

private:
    std::shared_ptr<const std::function<R(Args...)>> function_;
};

}  // namespace Orvex::Net
