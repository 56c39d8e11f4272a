#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace Platform {

// The readable full name of a type ("Orvex::Core::ApplicationEvents").
[[nodiscard]] std::string DemangledName(const std::type_info& type);
[[nodiscard]] std::string DemangledName(std::type_index type);
// The name without namespaces or enclosing classes ("ApplicationEvents").
[[nodiscard]] std::string ShortName(const std::type_info& type);

template <class T>
[[nodiscard]] std::string TypeName() {
    return DemangledName(typeid(T));
}
template <class T>
[[nodiscard]] std::string ShortTypeName() {
    return ShortName(typeid(T));
}

}  // namespace Platform
