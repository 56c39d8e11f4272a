#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/config/ConfigurationExceptions.h"
#include "core/util/Json.h"
#include "platform/util/TypeName.h"

// The conversions between the values the JSON reader yields and the types of
// row fields. A cell is converted by the conversion chosen for its field and
// the result must then be of the field's type; both steps fail the same way
// (an exception whose text the table load reports).
//
// Field types and what the data may hold for them:
// - bool, the signed and unsigned integers of 8 to 64 bits, float, double
//   ("primitive"): any number or boolean, converted (fractions go to the
//   nearest integer, halves to the even one; out of range fails), or a text
//   that reads as one; null fails.
// - Text (text that may be absent): a string, or null for no text.
// - std::string (text that must be present): a string.
// - std::optional<P> of a primitive P: null, or a value the reader yields as
//   exactly P (a 32-bit integer for std::optional<std::int32_t>).
// - std::vector<E>: a list, each entry converted for E; null gives no entries.
// - Core::Json::Value: anything; Core::Json::Map, Core::Json::Value::List: an
//   object or list, or null for an empty one.
// - a type marked UseConstructorAttribute (a static member
//   `UseConstructorAttribute = true`), or a field so marked: a value built by
//   the type's constructor taking the value as the reader yields it.
// - any other type: nothing converts into it.
// Characters are no field type here.
namespace Orvex::Configuration {

class FieldInfo;
template <class T>
class TypedValueConvertor;

// Text of a text column: absent ("no text") when the data holds null or
// lacks the column, which is not the same as the empty text.
using Text = std::optional<std::string>;

namespace Internal {

template <class T>
inline constexpr bool IsCharacter =
    std::same_as<T, char> || std::same_as<T, wchar_t> || std::same_as<T, char8_t> ||
    std::same_as<T, char16_t> || std::same_as<T, char32_t>;

template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {
    using Element = E;
};

template <class T>
struct IsOptional : std::false_type {};
template <class P>
struct IsOptional<std::optional<P>> : std::true_type {
    using Inner = P;
};

}  // namespace Internal

// bool, the integers of 8 to 64 bits and the two floats.
template <class T>
concept PrimitiveValue = std::same_as<T, bool> ||(std::integral<T> && !Internal::IsCharacter<T>) ||
                         std::same_as<T, float> || std::same_as<T, double>;

// A type whose values are built by its own constructor from the raw value.
template <class T>
concept MarkedUseConstructor = requires {
    { T::UseConstructorAttribute } -> std::convertible_to<bool>;
}
&&static_cast<bool>(T::UseConstructorAttribute);

// The name of a field type in failure texts: "int32", "float", "text",
// "optional int32", "array of int32", "object".
template <class T>
[[nodiscard]] std::string TypeDisplayName() {
    if constexpr (std::same_as<T, bool>) {
        return "bool";
    } else if constexpr (std::same_as<T, float>) {
        return "float";
    } else if constexpr (std::same_as<T, double>) {
        return "double";
    } else if constexpr (std::integral<T> && !Internal::IsCharacter<T>) {
        return std::string(std::is_signed_v<T> ? "int" : "uint") + std::to_string(sizeof(T) * 8);
    } else if constexpr (std::same_as<T, Text> || std::same_as<T, std::string>) {
        return "text";
    } else if constexpr (Internal::IsOptional<T>::value) {
        return "optional " + TypeDisplayName<typename Internal::IsOptional<T>::Inner>();
    } else if constexpr (Internal::IsVector<T>::value) {
        return "array of " + TypeDisplayName<typename Internal::IsVector<T>::Element>();
    } else if constexpr (std::same_as<T, Core::Json::Value>) {
        return "value";
    } else if constexpr (std::same_as<T, Core::Json::Map>) {
        return "object";
    } else if constexpr (std::same_as<T, Core::Json::Value::List>) {
        return "list";
    } else {
        return Platform::ShortTypeName<T>();
    }
}

// The name of a value's kind in failure texts: "null", "bool", "int32",
// "int64", "uint64", "float", "double", "text", "list", "object".
[[nodiscard]] std::string_view ValueKindName(const Core::Json::Value& value) noexcept;

// A conversion of a value as the JSON reader yields it into a value of some
// type. Conversions are stateless: one instance of each serves every load,
// on any thread.
class ValueConvertor {
public:
    virtual ~ValueConvertor() = default;
    ValueConvertor() = default;
    ValueConvertor(const ValueConvertor&) = delete;
    ValueConvertor& operator=(const ValueConvertor&) = delete;

    // The type it produces (for ArrayConversion: the element type).
    [[nodiscard]] virtual std::type_index ValueType() const noexcept = 0;

    // The conversion for a type: primitive → PrimitiveTypeConversor; marked
    // UseConstructorAttribute → ConstructorConversor; std::vector →
    // ArrayConversion over the element type (chosen by the same rule);
    // otherwise NOPConversion.
    template <class T>
    [[nodiscard]] static const TypedValueConvertor<T>& CreateConvertor();
    // The conversion for a field: ConstructorConversor of the field's type
    // when the field itself is marked UseConstructorAttribute, else the
    // conversion of the field's type.
    [[nodiscard]] static const ValueConvertor& CreateConvertor(const FieldInfo& fi);
};

// A conversion into T.
template <class T>
class TypedValueConvertor : public ValueConvertor {
public:
    [[nodiscard]] std::type_index ValueType() const noexcept override { return typeid(T); }
    // The value as a T, ready to store into a T field; `objToConvert` may be
    // left moved from. Throws InvalidCastException, OverflowException or
    // FormatException.
    [[nodiscard]] virtual T ConvertValue(Core::Json::Value&& objToConvert) const = 0;
    [[nodiscard]] T ConvertValue(const Core::Json::Value& objToConvert) const {
        return ConvertValue(Core::Json::Value(objToConvert));
    }
};

namespace Internal {

// How much of a value's text a conversion failure quotes, so that a huge bad
// value does not become as large a log line: its first MaxQuotedValueBytes
// bytes (fewer where that would split a UTF-8 sequence), then, when more
// follow, "... (<N> more bytes)" ("byte" for one).
inline constexpr std::size_t MaxQuotedValueBytes = 200;
[[nodiscard]] std::string QuotedValueText(std::string_view text);

[[noreturn]] void ThrowStoreFailure(const Core::Json::Value& value, const std::string& fieldType);
[[noreturn]] void ThrowNoValue(const std::string& targetType);
[[noreturn]] void ThrowNotConvertible(const Core::Json::Value& value, const std::string& targetType);
[[noreturn]] void ThrowOverflow(const std::string& numberText, const std::string& targetType);
[[noreturn]] void ThrowFormat(std::string_view text, const std::string& targetType);

// Text parses in the invariant number format. Integers: optional white space,
// an optional sign and decimal digits. Floats: as the JSON reader reads a
// number text (also Infinity and NaN). Booleans: true or false in any letter
// case, with optional white space.
[[nodiscard]] std::optional<bool> ParseBooleanText(std::string_view text);
// Sets `overflow` when the text is an integer outside the 64-bit range.
[[nodiscard]] std::optional<std::int64_t> ParseSignedText(std::string_view text, bool& overflow);
[[nodiscard]] std::optional<std::uint64_t> ParseUnsignedText(std::string_view text, bool& overflow);
[[nodiscard]] std::optional<double> ParseFloatText(std::string_view text);

template <class T>
T IntegerFromSigned(std::int64_t value) {
    if constexpr (std::same_as<T, bool>) {
        return value != 0;
    } else if constexpr (std::floating_point<T>) {
        return static_cast<T>(value);
    } else {
        if (!std::in_range<T>(value)) ThrowOverflow(std::to_string(value), TypeDisplayName<T>());
        return static_cast<T>(value);
    }
}

template <class T>
T IntegerFromUnsigned(std::uint64_t value) {
    if constexpr (std::same_as<T, bool>) {
        return value != 0;
    } else if constexpr (std::floating_point<T>) {
        return static_cast<T>(value);
    } else {
        if (!std::in_range<T>(value)) ThrowOverflow(std::to_string(value), TypeDisplayName<T>());
        return static_cast<T>(value);
    }
}

[[nodiscard]] float ToSingle(double value) noexcept;

template <class T>
T FromFloating(double value) {
    if constexpr (std::same_as<T, bool>) {
        return value != 0.0;
    } else if constexpr (std::same_as<T, double>) {
        return value;
    } else if constexpr (std::same_as<T, float>) {
        return ToSingle(value);
    } else {
        // Nearest integer, halves to the even neighbour (the default rounding
        // mode), then the range check on the rounded value.
        const double rounded = std::nearbyint(value);
        const double lowest = static_cast<double>(std::numeric_limits<T>::min());
        const double upperExclusive = std::ldexp(1.0, std::numeric_limits<T>::digits);
        if (!std::isfinite(value) || rounded < lowest || rounded >= upperExclusive) {
            ThrowOverflow(Core::Json::RoundTripText(value), TypeDisplayName<T>());
        }
        return static_cast<T>(rounded);
    }
}

template <class T>
T FromText(const std::string& text) {
    if constexpr (std::same_as<T, bool>) {
        if (auto parsed = ParseBooleanText(text)) return *parsed;
    } else if constexpr (std::floating_point<T>) {
        if (auto parsed = ParseFloatText(text)) return FromFloating<T>(*parsed);
    } else {
        bool overflow = false;
        if constexpr (std::is_signed_v<T>) {
            if (auto parsed = ParseSignedText(text, overflow)) return IntegerFromSigned<T>(*parsed);
        } else {
            if (auto parsed = ParseUnsignedText(text, overflow)) return IntegerFromUnsigned<T>(*parsed);
        }
        if (overflow) ThrowOverflow(text, TypeDisplayName<T>());
    }
    ThrowFormat(text, TypeDisplayName<T>());
}

}  // namespace Internal

// Primitive types. A value already of the type passes unchanged; otherwise a
// number converts to any numeric type (to an integer: the nearest, halves to
// even; outside the range fails), a boolean becomes 1 or 0, a number becomes
// a boolean that is true when not zero, a text is parsed as the target type;
// null, lists and objects fail.
template <PrimitiveValue T>
class PrimitiveTypeConversor final : public TypedValueConvertor<T> {
public:
    using TypedValueConvertor<T>::ConvertValue;
    [[nodiscard]] T ConvertValue(Core::Json::Value&& objToConvert) const override {
        using Core::Json::Kind;
        switch (objToConvert.GetKind()) {
            case Kind::Null:
                Internal::ThrowNoValue(TypeDisplayName<T>());
            case Kind::Bool: {
                const bool value = objToConvert.Get<bool>();
                if constexpr (std::same_as<T, bool>) {
                    return value;
                } else {
                    return static_cast<T>(value ? 1 : 0);
                }
            }
            case Kind::Int32:
                return Internal::IntegerFromSigned<T>(objToConvert.Get<std::int32_t>());
            case Kind::Int64:
                return Internal::IntegerFromSigned<T>(objToConvert.Get<std::int64_t>());
            case Kind::UInt64:
                return Internal::IntegerFromUnsigned<T>(objToConvert.Get<std::uint64_t>());
            case Kind::Float:
                if constexpr (std::same_as<T, float>) return objToConvert.Get<float>();
                return Internal::FromFloating<T>(objToConvert.Get<float>());
            case Kind::Double:
                return Internal::FromFloating<T>(objToConvert.Get<double>());
            case Kind::String:
                return Internal::FromText<T>(objToConvert.Get<std::string>());
            case Kind::List:
            case Kind::Map:
                break;
        }
        Internal::ThrowNotConvertible(objToConvert, TypeDisplayName<T>());
    }

    static const PrimitiveTypeConversor& Instance() {
        static const PrimitiveTypeConversor instance;
        return instance;
    }
};

// A new T built by the constructor that takes the value as the reader yields
// it (std::string, bool, std::int32_t, std::int64_t, std::uint64_t, float,
// double, Core::Json::Value::List or Core::Json::Map); fails when T has no
// such constructor, and for null.
template <class T>
class ConstructorConversor final : public TypedValueConvertor<T> {
public:
    using TypedValueConvertor<T>::ConvertValue;
    [[nodiscard]] T ConvertValue(Core::Json::Value&& objToConvert) const override {
        using Core::Json::Kind;
        switch (objToConvert.GetKind()) {
            case Kind::Null:
                break;
            case Kind::Bool:
                return Make(objToConvert, objToConvert.Get<bool>());
            case Kind::Int32:
                return Make(objToConvert, objToConvert.Get<std::int32_t>());
            case Kind::Int64:
                return Make(objToConvert, objToConvert.Get<std::int64_t>());
            case Kind::UInt64:
                return Make(objToConvert, objToConvert.Get<std::uint64_t>());
            case Kind::Float:
                return Make(objToConvert, objToConvert.Get<float>());
            case Kind::Double:
                return Make(objToConvert, objToConvert.Get<double>());
            case Kind::String:
                return Make(objToConvert, std::move(objToConvert.Get<std::string>()));
            case Kind::List:
                return Make(objToConvert, std::move(objToConvert.Get<Core::Json::Value::List>()));
            case Kind::Map:
                return Make(objToConvert, std::move(objToConvert.Get<Core::Json::Map>()));
        }
        ThrowNoConstructor(objToConvert);
    }

    static const ConstructorConversor& Instance() {
        static const ConstructorConversor instance;
        return instance;
    }

private:
    template <class A>
    static T Make(const Core::Json::Value& original, A&& argument) {
        if constexpr (std::is_constructible_v<T, A&&>) {
            return T(std::forward<A>(argument));
        } else {
            ThrowNoConstructor(original);
        }
    }
    [[noreturn]] static void ThrowNoConstructor(const Core::Json::Value& value) {
        throw InvalidCastException("The type " + TypeDisplayName<T>() +
                                   " has no constructor that takes a value of type " +
                                   std::string(ValueKindName(value)) + ".");
    }
};

// Arrays: a list becomes a new std::vector<E> with each entry converted by
// the element type's conversion, in order; null gives an empty array;
// anything else cannot be stored in an array field.
template <class E>
class ArrayConversion final : public TypedValueConvertor<std::vector<E>> {
public:
    using TypedValueConvertor<std::vector<E>>::ConvertValue;
    // The element type, as the conversion has it.
    [[nodiscard]] std::type_index ValueType() const noexcept override { return typeid(E); }

    [[nodiscard]] std::vector<E> ConvertValue(Core::Json::Value&& objToConvert) const override {
        if (objToConvert.IsNull()) return {};
        auto* list = objToConvert.TryGet<Core::Json::Value::List>();
        if (list == nullptr) Internal::ThrowStoreFailure(objToConvert, TypeDisplayName<std::vector<E>>());
        std::vector<E> result;
        result.reserve(list->size());
        for (auto& entry : *list) result.push_back(elementTypeConverter.ConvertValue(std::move(entry)));
        return result;
    }

    static const ArrayConversion& Instance() {
        static const ArrayConversion instance;
        return instance;
    }

    const TypedValueConvertor<E>& elementTypeConverter = ValueConvertor::CreateConvertor<E>();
};

// Every other type: the value passes unchanged, so it must already be what
// the field holds (see the list at the top of this file).
template <class T>
class NOPConversion final : public TypedValueConvertor<T> {
public:
    using TypedValueConvertor<T>::ConvertValue;
    [[nodiscard]] T ConvertValue(Core::Json::Value&& objToConvert) const override {
        using Core::Json::Value;
        if constexpr (std::same_as<T, Value>) {
            return std::move(objToConvert);
        } else if constexpr (std::same_as<T, Text>) {
            if (objToConvert.IsNull()) return std::nullopt;
            if (auto* text = objToConvert.TryGet<std::string>()) return std::move(*text);
        } else if constexpr (std::same_as<T, std::string>) {
            if (auto* text = objToConvert.TryGet<std::string>()) return std::move(*text);
        } else if constexpr (Internal::IsOptional<T>::value) {
            using P = typename Internal::IsOptional<T>::Inner;
            if constexpr (PrimitiveValue<P>) {
                if (objToConvert.IsNull()) return std::nullopt;
                if constexpr (std::same_as<P, bool> || std::same_as<P, std::int32_t> ||
                              std::same_as<P, std::int64_t> || std::same_as<P, std::uint64_t> ||
                              std::same_as<P, float> || std::same_as<P, double>) {
                    if (auto* value = objToConvert.TryGet<P>()) return *value;
                }
            }
        } else if constexpr (std::same_as<T, Core::Json::Map> || std::same_as<T, Value::List>) {
            if (objToConvert.IsNull()) return T{};
            if (auto* value = objToConvert.TryGet<T>()) return std::move(*value);
        }
        Internal::ThrowStoreFailure(objToConvert, TypeDisplayName<T>());
    }

    static const NOPConversion& Instance() {
        static const NOPConversion instance;
        return instance;
    }
};

template <class T>
const TypedValueConvertor<T>& ValueConvertor::CreateConvertor() {
    if constexpr (PrimitiveValue<T>) {
        return static_cast<const TypedValueConvertor<T>&>(PrimitiveTypeConversor<T>::Instance());
    } else if constexpr (MarkedUseConstructor<T>) {
        return static_cast<const TypedValueConvertor<T>&>(ConstructorConversor<T>::Instance());
    } else if constexpr (Internal::IsVector<T>::value) {
        return static_cast<const TypedValueConvertor<T>&>(
            ArrayConversion<typename Internal::IsVector<T>::Element>::Instance());
    } else {
        return static_cast<const TypedValueConvertor<T>&>(NOPConversion<T>::Instance());
    }
}

}  // namespace Orvex::Configuration
