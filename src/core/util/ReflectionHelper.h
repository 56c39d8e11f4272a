#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "platform/util/Exceptions.h"
#include "platform/util/TypeName.h"

namespace Orvex::Core {

// A type known to the ReflectionHelper registry.
struct RegisteredType {
    std::type_index type;
    std::string fullName;   // namespace-qualified, parts joined by '.': "Tessel.RttProto.Ping"
    std::string shortName;  // without namespace: "Ping"
};

// Finds types by name. C++ has no run-time reflection, so the types that can
// be found are registered up front (usually at start-up, by the library that
// owns them); so are the one-argument methods GetCompiledMethod can bind.
// Every operation may be called from any thread.
class ReflectionHelper {
public:
    ReflectionHelper() = delete;

    // Registers T under `fullName`, or when empty under its C++ name with "::"
    // written as '.', and under its short name. Registering a name again
    // replaces the earlier type: a later registration wins a short-name search.
    // Any registration forgets the cached answers of earlier searches.
    template <class T>
    static const RegisteredType& RegisterType(std::string fullName = {}) {
        if (fullName.empty()) fullName = DottedName(Platform::TypeName<T>());
        return Register(typeid(T), std::move(fullName));
    }

    // Names may come from outside (stored records, messages), so at most this
    // many misses are cached between two registrations; later misses are
    // answered the same way, only not remembered.
    static constexpr std::size_t MaxCachedMisses = 4096;

    // The type registered under the full name `typeName`; failing that and
    // with `unknownNamespace` set, the type last registered whose short name is
    // `typeName` (a name holding a full stop never matches there). Answers,
    // misses included (up to MaxCachedMisses), are cached per name. When
    // nothing is found, logs "Reflection: Failed to find type " and the name
    // and returns null.
    [[nodiscard]] static const RegisteredType* FindType(std::string_view typeName,
                                                        bool unknownNamespace = false);
    // How many misses the two caches hold now.
    [[nodiscard]] static std::size_t CachedMissCount();

    // The latest registration of `type`, or null when it was never
    // registered. Neither caches nor logs.
    [[nodiscard]] static const RegisteredType* FindRegisteredType(const std::type_info& type);

    // Registers `method` of Target (taking one T, returning TResult) under `methodName`.
    template <class Target, class T, class TResult>
    static void RegisterMethod(std::string methodName, TResult (Target::*method)(T)) {
        std::function<TResult(void*, T)> invoker = [method](void* target, T argument) -> TResult {
            return (static_cast<Target*>(target)->*method)(std::forward<T>(argument));
        };
        AddMethod(typeid(Target), std::move(methodName), typeid(T), typeid(TResult), std::move(invoker));
    }
    template <class Target, class T, class TResult>
    static void RegisterMethod(std::string methodName, TResult (Target::*method)(T) const) {
        std::function<TResult(void*, T)> invoker = [method](void* target, T argument) -> TResult {
            return (static_cast<const Target*>(target)->*method)(std::forward<T>(argument));
        };
        AddMethod(typeid(Target), std::move(methodName), typeid(T), typeid(TResult), std::move(invoker));
    }

    // A callable that invokes the registered method `methodName` taking one T
    // on `target`, looked up on the target's run-time type, then on Target.
    // The callable borrows `target`: the caller keeps it alive while calling.
    // A null target throws Platform::ArgumentNullException naming "target", an
    // empty name one naming "methodName"; an unknown method throws
    // Platform::ArgumentException.
    template <class T, class TResult, class Target>
    [[nodiscard]] static std::function<TResult(T)> GetCompiledMethod(Target* target,
                                                                     std::string_view methodName) {
        if (target == nullptr) throw Platform::ArgumentNullException("target");
        if (methodName.empty()) throw Platform::ArgumentNullException("methodName");
        void* object = const_cast<std::remove_const_t<Target>*>(target);
        std::any found;
        if constexpr (std::is_polymorphic_v<Target>) {
            found = FindMethod(typeid(*target), methodName, typeid(T), typeid(TResult));
            if (found.has_value()) object = const_cast<void*>(dynamic_cast<const void*>(target));
        }
        if (!found.has_value()) found = FindMethod(typeid(Target), methodName, typeid(T), typeid(TResult));
        if (!found.has_value()) {
            throw Platform::ArgumentException("No public method " + std::string(methodName) + " taking " +
                                              Platform::TypeName<T>() + " on " +
                                              Platform::TypeName<Target>() + ".");
        }
        auto invoker = std::any_cast<std::function<TResult(void*, T)>>(std::move(found));
        return [invoker = std::move(invoker), object](T argument) -> TResult {
            return invoker(object, std::forward<T>(argument));
        };
    }

    // A C++ type name with "::" written as '.' (an object's default text form).
    [[nodiscard]] static std::string DottedName(std::string cppName);

private:
    static const RegisteredType& Register(const std::type_info& type, std::string fullName);
    static void AddMethod(const std::type_info& target, std::string name, const std::type_info& argument,
                          const std::type_info& result, std::any invoker);
    // The invoker registered under the key; empty when there is none.
    [[nodiscard]] static std::any FindMethod(const std::type_info& target, std::string_view name,
                                             const std::type_info& argument, const std::type_info& result);
};

}  // namespace Orvex::Core
