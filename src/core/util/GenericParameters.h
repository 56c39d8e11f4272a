#pragma once

#include <any>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace Orvex::Core {

// A text-keyed bag of parameters of any type.
class GenericParameters {
public:
    using Map = std::unordered_map<std::string, std::any>;

    GenericParameters() = default;
    // A bag holding a copy of the given map.
    explicit GenericParameters(Map parameters) : genericParams(std::move(parameters)) {}

    // A new empty bag on every call.
    [[nodiscard]] static GenericParameters NullObject() { return GenericParameters(); }

    void Set(std::string key, std::any value) { genericParams[std::move(key)] = std::move(value); }
    [[nodiscard]] const Map& Parameters() const noexcept { return genericParams; }

    // The stored value of the key, or `defaultValue` for an empty key or one
    // the bag does not hold. With T other than std::any, a value of another
    // type throws std::bad_any_cast.
    template <class T>
    [[nodiscard]] T TryGetParamterValue(std::string_view key, T defaultValue) const {
        if (key.empty()) return defaultValue;
        auto it = genericParams.find(std::string(key));
        if (it == genericParams.end()) return defaultValue;
        if constexpr (std::is_same_v<T, std::any>) {
            return it->second;
        } else {
            return std::any_cast<T>(it->second);
        }
    }

private:
    Map genericParams;
};

}  // namespace Orvex::Core
