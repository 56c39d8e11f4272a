#pragma once

#include <string>
#include <typeinfo>

namespace Platform {

// The readable full name of a type ("Orvex::Core::ApplicationEvents").
[[nodiscard]] std::string DemangledName(const std::type_info& type);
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
