#include "platform/util/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Platform {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortName(const std::type_info& type) {
    std::string full = DemangledName(type);
    // Drop template arguments, then everything up to the last scope separator.
    int depth = 0;
    std::string plain;
    for (char ch : full) {
        if (ch == '<') ++depth;
        if (depth == 0) plain.push_back(ch);
        if (ch == '>') --depth;
    }
    auto pos = plain.rfind("::");
    return pos == std::string::npos ? plain : plain.substr(pos + 2);
}

}  // namespace Platform
