#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Orvex::Utility {

// The values EnumExtensions::ToName searches for names; specialise for an
// enumeration with values outside it.
template <class E>
struct EnumNameRange {
    static constexpr int Min = -128;
    static constexpr int Max = 255;
};

namespace Internal {

template <auto V>
constexpr std::string_view EnumValueSignature() {
    return __PRETTY_FUNCTION__;
}

// The declared name of V, read from the compiler's function signature, which
// spells a named value "[V = Ns::E::Name]" and an unnamed one "[V = (Ns::E)5]".
template <auto V>
constexpr std::string_view EnumValueName() {
    constexpr std::string_view signature = EnumValueSignature<V>();
    constexpr std::size_t start = signature.rfind("V = ") + 4;
    constexpr std::string_view value = signature.substr(start, signature.size() - 1 - start);
    if constexpr (value.empty() || value.front() == '(' || value.front() == '-' ||
                  (value.front() >= '0' && value.front() <= '9')) {
        return {};
    } else {
        constexpr std::size_t scope = value.rfind("::");
        return scope == std::string_view::npos ? value : value.substr(scope + 2);
    }
}

template <class E, int... I>
constexpr auto MakeNameTable(std::integer_sequence<int, I...>) {
    return std::array<std::string_view, sizeof...(I)>{EnumValueName<static_cast<E>(
        static_cast<std::underlying_type_t<E>>(EnumNameRange<E>::Min + I))>()...};
}

}  // namespace Internal

struct EnumExtensions {
    EnumExtensions() = delete;

    // The declared name of a scoped enumeration's value, or none when the
    // value has no name (or lies outside EnumNameRange<E>).
    template <class E>
    requires(std::is_enum_v<E> && !std::is_convertible_v<E, std::underlying_type_t<E>>)
        [[nodiscard]] static constexpr std::optional<std::string_view> ToName(E value) {
        constexpr int min = EnumNameRange<E>::Min;
        constexpr int max = EnumNameRange<E>::Max;
        constexpr auto names = Internal::MakeNameTable<E>(std::make_integer_sequence<int, max - min + 1>());
        const auto raw = static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(value));
        if (raw < min || raw > max) return std::nullopt;
        const std::string_view name = names[static_cast<std::size_t>(raw - min)];
        if (name.empty()) return std::nullopt;
        return name;
    }
};

}  // namespace Orvex::Utility
