#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "core/util/Json.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Configuration {

namespace Internal {

template <class T>
struct IsOptionalKey : std::false_type {};
template <class P>
struct IsOptionalKey<std::optional<P>> : std::true_type {};

template <class T>
concept HasHashCode = requires(const T& value) {
    { value.GetHashCode() } -> std::convertible_to<std::int32_t>;
};

// A key component's own 32-bit hash. An absent optional component (text with
// no value) cannot be hashed: Platform::NullReferenceException.
template <class T>
std::uint32_t ComponentHash(const T& value) {
    if constexpr (IsOptionalKey<T>::value) {
        if (!value) throw Platform::NullReferenceException();
        return ComponentHash(*value);
    } else if constexpr (HasHashCode<T>) {
        return static_cast<std::uint32_t>(value.GetHashCode());
    } else if constexpr (std::same_as<T, bool>) {
        return value ? 1u : 0u;
    } else if constexpr (std::integral<T> && sizeof(T) <= 4) {
        return static_cast<std::uint32_t>(value);
    } else if constexpr (std::integral<T>) {
        const auto bits = static_cast<std::uint64_t>(value);
        return static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32);
    } else {
        return static_cast<std::uint32_t>(std::hash<T>()(value));
    }
}

// Whether `other` equals `mine`, asked of `mine`: an absent optional
// component of `mine` cannot be compared (Platform::NullReferenceException);
// one of `other` is simply unequal.
template <class T>
bool ComponentEquals(const T& mine, const T& other) {
    if constexpr (IsOptionalKey<T>::value) {
        if (!mine) throw Platform::NullReferenceException();
        if (!other) return false;
        return *mine == *other;
    } else if constexpr (HasHashCode<T>) {
        return mine.Equals(other);
    } else {
        return mine == other;
    }
}

template <class T>
std::string ComponentText(const T& value) {
    if constexpr (IsOptionalKey<T>::value) {
        return value ? ComponentText(*value) : std::string("null");
    } else if constexpr (requires { value.ToString(); }) {
        return value.ToString();
    } else if constexpr (std::same_as<T, std::string>) {
        return value;
    } else if constexpr (std::same_as<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::integral<T>) {
        return std::to_string(value);
    } else if constexpr (std::floating_point<T>) {
        return Core::Json::RoundTripText(value);
    } else {
        return "?";
    }
}

}  // namespace Internal

template <class... Components>
class ComposedPrimaryKey;

// A composite primary key of two components, set at creation. A table with a
// composite key declares a nested `Key` derived from it (or from the
// three-part form) and builds it from its key columns.
template <class T1, class T2>
class ComposedPrimaryKey<T1, T2> {
public:
    ComposedPrimaryKey(T1 key1, T2 key2) : key1_(std::move(key1)), key2_(std::move(key2)) {}

    [[nodiscard]] const T1& Key1() const noexcept { return key1_; }
    [[nodiscard]] const T2& Key2() const noexcept { return key2_; }

    // Equal components by value, compared in order Key1, Key2.
    [[nodiscard]] bool Equals(const ComposedPrimaryKey& other) const {
        return Internal::ComponentEquals(key1_, other.key1_) && Internal::ComponentEquals(key2_, other.key2_);
    }
    // h(Key2) XOR (h(Key1) + 17), wrapping 32-bit arithmetic.
    [[nodiscard]] std::int32_t GetHashCode() const {
        const std::uint32_t h1 = Internal::ComponentHash(key1_);
        const std::uint32_t h2 = Internal::ComponentHash(key2_);
        return std::bit_cast<std::int32_t>(h2 ^ (h1 + 17u));
    }
    // "(a, 1)"
    [[nodiscard]] std::string ToString() const {
        return "(" + Internal::ComponentText(key1_) + ", " + Internal::ComponentText(key2_) + ")";
    }

    friend bool operator==(const ComposedPrimaryKey& a, const ComposedPrimaryKey& b) { return a.Equals(b); }

private:
    T1 key1_;
    T2 key2_;
};

// The three-part form.
template <class T1, class T2, class T3>
class ComposedPrimaryKey<T1, T2, T3> {
public:
    ComposedPrimaryKey(T1 key1, T2 key2, T3 key3)
        : key1_(std::move(key1)), key2_(std::move(key2)), key3_(std::move(key3)) {}

    [[nodiscard]] const T1& Key1() const noexcept { return key1_; }
    [[nodiscard]] const T2& Key2() const noexcept { return key2_; }
    [[nodiscard]] const T3& Key3() const noexcept { return key3_; }

    [[nodiscard]] bool Equals(const ComposedPrimaryKey& other) const {
        return Internal::ComponentEquals(key1_, other.key1_) &&
               Internal::ComponentEquals(key2_, other.key2_) && Internal::ComponentEquals(key3_, other.key3_);
    }
    // h(Key2) XOR (h(Key1) + 17) XOR (h(Key3) + 31), wrapping 32-bit arithmetic.
    [[nodiscard]] std::int32_t GetHashCode() const {
        const std::uint32_t h1 = Internal::ComponentHash(key1_);
        const std::uint32_t h2 = Internal::ComponentHash(key2_);
        const std::uint32_t h3 = Internal::ComponentHash(key3_);
        return std::bit_cast<std::int32_t>(h2 ^ (h1 + 17u) ^ (h3 + 31u));
    }
    [[nodiscard]] std::string ToString() const {
        return "(" + Internal::ComponentText(key1_) + ", " + Internal::ComponentText(key2_) + ", " +
               Internal::ComponentText(key3_) + ")";
    }

    friend bool operator==(const ComposedPrimaryKey& a, const ComposedPrimaryKey& b) { return a.Equals(b); }

private:
    T1 key1_;
    T2 key2_;
    T3 key3_;
};

// The hash and equality a table uses for its keys (and their text in
// messages): the composite keys' own, the components' for simple keys.
template <class K>
struct KeyHash {
    std::size_t operator()(const K& key) const { return Internal::ComponentHash(key); }
};
template <class K>
struct KeyEquals {
    bool operator()(const K& a, const K& b) const { return Internal::ComponentEquals(a, b); }
};
template <class K>
[[nodiscard]] std::string KeyText(const K& key) {
    return Internal::ComponentText(key);
}

}  // namespace Orvex::Configuration
