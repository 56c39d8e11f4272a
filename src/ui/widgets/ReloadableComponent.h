#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/util/Json.h"
#include "platform/engine/Component.h"
#include "platform/graphics/Color.h"
#include "platform/tasks/Task.h"

namespace Orvex::UI {

class ReloadableComponent;

// What calling a named setter came to.
enum class SetterCallResult {
    Called = 0,
    // The component's kind declares no setter of that name: nothing was called.
    UnknownSetter = 1,
    // The value is not of the kind the setter takes: nothing was called.
    WrongValue = 2
};

// The named one-argument setters of one component kind: the only names
// through which outside data (an offer's downloaded sets) may reach a
// component. Each kind builds one table, once, from its base kind's table
// and its own setters; nothing is ever called by a name outside a table.
//
// A setter takes one of std::string, bool, std::int32_t, float, double, a
// colour (by value or const reference) or the raw Core::Json::Value. Texts
// take only JSON texts, booleans only JSON booleans, integers only integral
// numbers in the 32-bit range, floats any number, colours an object of the
// numbers "r", "g", "b" and optionally "a" (1 when absent) or a list of three
// or four numbers in that order; anything else is a WrongValue.
class ReloadableSetters {
public:
    // Calls the setter on `target`; false (nothing called) when the value is
    // of the wrong kind or the target is not of the kind that declared it.
    using Adapter = std::function<bool(ReloadableComponent& target, const Core::Json::Value& value)>;

    ReloadableSetters() = default;

    // Adds (or replaces) `name`, calling `setter` on a target of kind C.
    template <class C, class A>
    ReloadableSetters& Add(std::string name, void (C::*setter)(A)) {
        using Argument = std::remove_cvref_t<A>;
        adapters_[std::move(name)] = [setter](ReloadableComponent& target, const Core::Json::Value& value) {
            auto* typed = dynamic_cast<C*>(&target);
            if (typed == nullptr) return false;
            std::optional<Argument> argument = Convert<Argument>(value);
            if (!argument) return false;
            (typed->*setter)(*argument);
            return true;
        };
        return *this;
    }

    // The adapter of `name`; null when the table has none.
    [[nodiscard]] const Adapter* Find(std::string_view name) const;
    [[nodiscard]] bool Contains(std::string_view name) const { return Find(name) != nullptr; }

    template <class T>
    [[nodiscard]] static std::optional<T> Convert(const Core::Json::Value& value) {
        if constexpr (std::is_same_v<T, Core::Json::Value>) {
            return value;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (const auto* text = value.TryGet<std::string>()) return *text;
            return std::nullopt;
        } else if constexpr (std::is_same_v<T, bool>) {
            if (const auto* flag = value.TryGet<bool>()) return *flag;
            return std::nullopt;
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            if (const auto* small = value.TryGet<std::int32_t>()) return *small;
            if (const auto* large = value.TryGet<std::int64_t>()) {
                if (*large >= std::numeric_limits<std::int32_t>::min() &&
                    *large <= std::numeric_limits<std::int32_t>::max()) {
                    return static_cast<std::int32_t>(*large);
                }
            }
            return std::nullopt;
        } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
            if (const auto* f = value.TryGet<float>()) return static_cast<T>(*f);
            if (const auto* d = value.TryGet<double>()) return static_cast<T>(*d);
            if (const auto* i = value.TryGet<std::int32_t>()) return static_cast<T>(*i);
            if (const auto* l = value.TryGet<std::int64_t>()) return static_cast<T>(*l);
            if (const auto* u = value.TryGet<std::uint64_t>()) return static_cast<T>(*u);
            return std::nullopt;
        } else if constexpr (std::is_same_v<T, Platform::Graphics::Color>) {
            return ConvertColor(value);
        } else {
            static_assert(std::is_same_v<T, void>,
                          "a setter takes a text, bool, int32, float, double, colour or JSON value");
        }
    }

private:
    [[nodiscard]] static std::optional<Platform::Graphics::Color> ConvertColor(
        const Core::Json::Value& value);

    std::map<std::string, Adapter, std::less<>> adapters_;
};

// Base of the view pieces of promotion layouts: a piece that fills itself
// (from an offer's data, a configured id, values its setters stored) when
// asked to reload.
//
// Reload protocol: when the piece is enabled and `runOnEnable` is set, it
// starts ReloadComponentAsync() without awaiting it; that reload stays
// reachable through LastEnableReload() (a failure nobody reads reaches the
// task layer's unobserved-failure handler). Each implementation clears
// IsReady when its work is asynchronous, does its work, sets IsReady and
// completes with true. A binder may start the reloads of many pieces at once
// and await them all.
//
// Setters: a piece kind that takes values from outside data declares them
// by overriding Setters(); CallSetter is the only way a binder calls them.
// Main thread only.
class ReloadableComponent : public Platform::Component {
public:
    // Set in the layout.
    bool runOnEnable = false;

    // Fills the piece; completes with true when the piece shows its content.
    [[nodiscard]] virtual Platform::Task<bool> ReloadComponentAsync() = 0;

    // The last reload has finished (written by the piece itself).
    [[nodiscard]] bool IsReady() const noexcept { return isReady_; }
    // The reload the last enable started, if any.
    [[nodiscard]] const std::optional<Platform::Task<bool>>& LastEnableReload() const noexcept {
        return lastEnableReload_;
    }

    // The named setters of this piece's kind; none unless the kind declares
    // some (a kind's table is built once and outlives every piece).
    [[nodiscard]] virtual const ReloadableSetters& Setters() const;
    // Calls the setter `name` with `value`, found only in Setters().
    SetterCallResult CallSetter(std::string_view name, const Core::Json::Value& value);

protected:
    void OnEnable() override;
    void SetIsReady(bool isReady) noexcept { isReady_ = isReady; }

private:
    bool isReady_ = false;
    std::optional<Platform::Task<bool>> lastEnableReload_;
};

}  // namespace Orvex::UI
