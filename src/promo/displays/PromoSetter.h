#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "core/util/Json.h"
#include "platform/graphics/Color.h"

namespace Orvex::PromoSystem {

// A layout's binding table names its setters with texts that arrive with
// downloaded content. They are never looked up by reflection: every view
// component kind lists the one-argument setters a binding may call in a
// static table, and the fill calls only what such a table holds. A name that
// no table of the target holds, a target of the wrong kind or a value the
// setter cannot take fails the fill with a PromoSetException before anything
// of that binding is called.

// A fill that cannot go on: an unknown set key, an unknown setter name, a
// target of the wrong kind or a set value the setter cannot take. The text
// names the set key, the setter and the component kind.
class PromoSetException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one argument a setter takes.
enum class PromoSetValueKind { Bool, Text, Color };

// A set value converted for its setter (alternatives in the order of
// PromoSetValueKind).
using PromoSetValue = std::variant<bool, std::string, Platform::Graphics::Color>;

// Converts a sets-dictionary value for a setter of `kind`:
// - Bool: a boolean, or the text "true" or "false" in any case;
// - Text: a text, or a number (written as its JSON number text);
// - Color: an object with the numbers "r", "g", "b" and optionally "a"
//   (1 when absent), or a list of three or four numbers in that order.
// Anything else throws PromoSetException naming `setKey` and `setterName`.
[[nodiscard]] PromoSetValue ConvertSetValue(const Core::Json::Value& value, PromoSetValueKind kind,
                                            std::string_view setKey, std::string_view setterName);

class IPromoSetTarget;

// One named setter of a component kind. `apply` is called only on a target
// whose FindPromoSetter gave this entry, with a value of `kind`.
struct PromoSetter {
    std::string_view name;
    PromoSetValueKind kind = PromoSetValueKind::Text;
    void (*apply)(IPromoSetTarget& target, const PromoSetValue& value) = nullptr;
};

// A view component that a promotion set's bindings can write. Each kind
// answers from its own static table first and then from its base's, so a
// subclass keeps every setter of the classes it derives from. Main thread only.
class IPromoSetTarget {
public:
    virtual ~IPromoSetTarget() = default;
    // The setter of that name, or null. Entries live for the whole program.
    [[nodiscard]] virtual const PromoSetter* FindPromoSetter(std::string_view name) const = 0;

protected:
    IPromoSetTarget() = default;
    IPromoSetTarget(const IPromoSetTarget&) = default;
    IPromoSetTarget& operator=(const IPromoSetTarget&) = default;

    [[nodiscard]] static const PromoSetter* FindIn(std::span<const PromoSetter> table, std::string_view name);
};

namespace Detail {

template <class>
struct SetterTraits;
template <class C, class A>
struct SetterTraits<void (C::*)(A)> {
    using Class = C;
    using Argument = std::remove_cvref_t<A>;
};

template <class A>
constexpr PromoSetValueKind KindOf() {
    if constexpr (std::is_same_v<A, bool>) {
        return PromoSetValueKind::Bool;
    } else if constexpr (std::is_same_v<A, std::string>) {
        return PromoSetValueKind::Text;
    } else {
        static_assert(std::is_same_v<A, Platform::Graphics::Color>, "a setter takes a bool, a text or a colour");
        return PromoSetValueKind::Color;
    }
}

}  // namespace Detail

// The table entry of a one-argument member setter `Method` (void, taking a
// bool, a std::string or a colour) of a class that derives from
// IPromoSetTarget: MakePromoSetter<&ActionComponent::SetActionId>("SetActionId").
template <auto Method>
constexpr PromoSetter MakePromoSetter(std::string_view name) {
    using Traits = Detail::SetterTraits<decltype(Method)>;
    using Class = typename Traits::Class;
    using Argument = typename Traits::Argument;
    static_assert(std::is_base_of_v<IPromoSetTarget, Class>, "a setter's class is an IPromoSetTarget");
    return PromoSetter{name, Detail::KindOf<Argument>(), [](IPromoSetTarget& target, const PromoSetValue& value) {
                           (static_cast<Class&>(target).*Method)(std::get<Argument>(value));
                       }};
}

}  // namespace Orvex::PromoSystem
