#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Orvex::PromoSystem {

class ObjectCopier;

// A class takes part in the deep copy by listing its fields in a free
// function found by argument-dependent lookup:
//
//   void CopyFields(const T& source, T& target, ObjectCopier& copier);
//
// which assigns each field that is not a plain value copier.Copy(source.field).
// Fields it does not list keep the member-for-member clone of the source.
template <class T>
concept FieldListed = requires(const T& source, T& target, ObjectCopier& copier) {
    CopyFields(source, target, copier);
};

// One deep copy (ObjectExtensions::Copy). It keeps a table from every shared
// object copied so far to its copy, by identity, so two fields sharing one
// object share one copy, and a cycle (closed through a weak reference) is
// closed in the copy too. Plain values (numbers, enumerations, texts) are
// copied as they are; a function reference becomes none; shared and unique
// pointers, weak references, optionals and lists are copied element by
// element; a listed class is cloned member for member and then its listed
// fields are replaced by their deep copies.
class ObjectCopier {
public:
    template <class T>
    [[nodiscard]] T Copy(const T& source) {
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>) {
            return source;
        } else if constexpr (IsFunction<T>::value) {
            return T{};
        } else {
            return CopyComposite(source);
        }
    }

private:
    template <class T>
    struct IsFunction : std::false_type {};
    template <class R, class... A>
    struct IsFunction<std::function<R(A...)>> : std::true_type {};

    template <class U>
    [[nodiscard]] std::shared_ptr<U> CopyComposite(const std::shared_ptr<U>& source) {
        if (!source) return nullptr;
        if (auto it = copies_.find(source.get()); it != copies_.end())
            return std::static_pointer_cast<U>(it->second);
        auto clone = std::make_shared<U>(*source);
        copies_.emplace(source.get(), clone);
        if constexpr (FieldListed<U>) CopyFields(*source, *clone, *this);
        return clone;
    }
    template <class U>
    [[nodiscard]] std::weak_ptr<U> CopyComposite(const std::weak_ptr<U>& source) {
        return CopyComposite(source.lock());
    }
    template <class U>
    [[nodiscard]] std::unique_ptr<U> CopyComposite(const std::unique_ptr<U>& source) {
        if (!source) return nullptr;
        return std::make_unique<U>(Copy(*source));
    }
    template <class U>
    [[nodiscard]] std::optional<U> CopyComposite(const std::optional<U>& source) {
        if (!source) return std::nullopt;
        return Copy(*source);
    }
    template <class U, class A>
    [[nodiscard]] std::vector<U, A> CopyComposite(const std::vector<U, A>& source) {
        std::vector<U, A> copy;
        copy.reserve(source.size());
        for (const U& element : source) copy.push_back(Copy(element));
        return copy;
    }
    template <class T>
    requires FieldListed<T>
    [[nodiscard]] T CopyComposite(const T& source) {
        T clone(source);
        CopyFields(source, clone, *this);
        return clone;
    }

    std::unordered_map<const void*, std::shared_ptr<void>> copies_;
};

class ObjectExtensions {
public:
    ObjectExtensions() = delete;

    // A deep copy of `source` of the same type (see ObjectCopier).
    template <class T>
    [[nodiscard]] static T Copy(const T& source) {
        ObjectCopier copier;
        return copier.Copy(source);
    }
};

}  // namespace Orvex::PromoSystem
