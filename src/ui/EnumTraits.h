#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "core/util/EnumExtensions.h"

namespace Orvex::UI {

namespace Internal {

using Orvex::Utility::EnumNameRange;

// The declared names of every value of EnumNameRange<E>, computed once.
template <class E>
inline constexpr auto nameTable = Orvex::Utility::Internal::MakeNameTable<E>(
    std::make_integer_sequence<int, EnumNameRange<E>::Max - EnumNameRange<E>::Min + 1>());

template <class E>
constexpr bool IsNamedValue(int value) {
    using U = std::underlying_type_t<E>;
    // Values the underlying type cannot hold would wrap onto other members.
    if (static_cast<std::int64_t>(static_cast<U>(value)) != value) return false;
    return !nameTable<E>[static_cast<std::size_t>(value - EnumNameRange<E>::Min)].empty();
}

template <class E>
constexpr std::size_t NamedValueCount() {
    std::size_t count = 0;
    for (int v = EnumNameRange<E>::Min; v <= EnumNameRange<E>::Max; ++v) {
        if (IsNamedValue<E>(v)) ++count;
    }
    return count;
}

template <class E>
constexpr auto NamedValues() {
    std::array<E, NamedValueCount<E>()> values{};
    std::size_t i = 0;
    for (int v = EnumNameRange<E>::Min; v <= EnumNameRange<E>::Max; ++v) {
        if (IsNamedValue<E>(v)) values[i++] = static_cast<E>(static_cast<std::underlying_type_t<E>>(v));
    }
    return values;
}

}  // namespace Internal

// The members of a scoped enumeration, for code that walks them in order
// (the window manager's layers and groups). By default: every value of
// Orvex::Utility::EnumNameRange<E> that has a declared name, in ascending
// value, found at compile time. An enumeration with values outside that range
// widens the range, or specialises EnumTraits with its own `Values`.
template <class E>
struct EnumTraits {
    static_assert(std::is_enum_v<E> && !std::is_convertible_v<E, std::underlying_type_t<E>>,
                  "EnumTraits is for scoped enumerations");
    static constexpr auto Values = Internal::NamedValues<E>();
};

// The members in ascending numeric value, whatever order a specialisation lists them in.
template <class E>
[[nodiscard]] std::vector<E> EnumMembersAscending() {
    std::vector<E> members(std::begin(EnumTraits<E>::Values), std::end(EnumTraits<E>::Values));
    std::sort(members.begin(), members.end(),
              [](E a, E b) { return static_cast<std::int64_t>(a) < static_cast<std::int64_t>(b); });
    return members;
}

// The member's declared name, or its number for a value without a name.
template <class E>
[[nodiscard]] std::string EnumMemberName(E value) {
    if (auto name = Orvex::Utility::EnumExtensions::ToName(value)) return std::string(*name);
    return std::to_string(static_cast<std::int64_t>(value));
}

}  // namespace Orvex::UI
