#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "core/util/ReflectionHelper.h"

namespace Orvex::Core {

// A reference to a type that survives being stored: the stored form is the
// type's registered full name (`dataStr`), and reading it back finds the type
// again through ReflectionHelper. Only types registered there can be held or
// read back, so stored text never picks a type the program did not offer.
//
// OnBeforeSerialize fills `dataStr` from the type; OnAfterDeserialize finds
// the type from `dataStr`. Between them the two may disagree: the type is the
// live value, the text only its stored form.
class SerializableType {
public:
    SerializableType() = default;
    // Holds `type` (null: no type). The entry is the registry's and outlives
    // every SerializableType.
    explicit SerializableType(const RegisteredType* type) noexcept : type_(type) {}

    // A reference to T, which must be registered with ReflectionHelper (its
    // latest registration is used); otherwise throws Platform::ArgumentException.
    template <class T>
    [[nodiscard]] static SerializableType Of() {
        return SerializableType(Registered(typeid(T)));
    }

    // The type, or null.
    [[nodiscard]] const RegisteredType* Type() const noexcept { return type_; }
    void SetType(const RegisteredType* type) noexcept { type_ = type; }

    // `dataStr` = the type's registered full name, or empty text without a type.
    void OnBeforeSerialize();
    // The type = the type registered under the full name `dataStr`; null when
    // the text is empty or names no registered type (ReflectionHelper logs the
    // miss). Short names are never searched.
    void OnAfterDeserialize();

    // Whether `other` is present and holds the same C++ type as this one
    // (registrations under different names of one type are equal). `other`
    // must hold a type: comparing with a present reference without one throws
    // Platform::NullReferenceException. A reference without a type compared
    // with one that has a type is unequal.
    [[nodiscard]] bool Equals(const SerializableType* other) const;
    // Any other object: a SerializableType (or a class derived from it) is
    // compared as above; an object of any other class is unequal.
    template <class T>
    requires(!std::is_convertible_v<const T&, const SerializableType*>)
        [[nodiscard]] bool Equals(const T& object) const {
        if constexpr (std::is_base_of_v<SerializableType, T>) {
            return Equals(static_cast<const SerializableType*>(std::addressof(object)));
        } else {
            return false;
        }
    }
    // The same as a.Equals(&b): b must hold a type.
    friend bool operator==(const SerializableType& a, const SerializableType& b) { return a.Equals(&b); }

    // The hash of the held C++ type; without a type throws
    // Platform::NullReferenceException.
    [[nodiscard]] std::size_t GetHashCode() const;

    // The stored form: a registered full name, or empty text for no type.
    std::string dataStr;

private:
    [[nodiscard]] static const RegisteredType* Registered(const std::type_info& type);

    const RegisteredType* type_ = nullptr;
};

// A SerializableType meant to hold T or a type derived from it. It adds no
// members and checks nothing: T only names, where it is declared, what the
// field is for.
template <class T>
class SerializableTypeOf : public SerializableType {
public:
    using SerializableType::SerializableType;
    SerializableTypeOf() = default;
    explicit SerializableTypeOf(const SerializableType& type) : SerializableType(type) {}
};

}  // namespace Orvex::Core

template <>
struct std::hash<Orvex::Core::SerializableType> {
    std::size_t operator()(const Orvex::Core::SerializableType& type) const { return type.GetHashCode(); }
};
