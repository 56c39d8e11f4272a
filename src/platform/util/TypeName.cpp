/*
 * Turns the names in type_info into readable ones with the C++ ABI's demangler, and cuts them down
 * to the last scope for ShortName.
 */
#include "platform/util/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Platform {

namespace {

std::string Demangled(const char* mangled) {
    int status = 0;
    // The demangler returns a malloc'd buffer, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

}  // namespace

std::string DemangledName(const std::type_info& type) { return Demangled(type.name()); }

std::string DemangledName(std::type_index type) { return Demangled(type.name()); }

std::string ShortName(const std::type_info& type) {
    std::string full = DemangledName(type);
    // Drop template arguments, then everything up to the last scope separator.
    int depth = 0;
    std::string plain;
    for (char ch : full) {
        // Raising depth before the push and lowering it after drops both brackets:
        // "a::Box<b::Item>" becomes "a::Box", then "Box". Otherwise rfind would stop at the "::"
        // inside the arguments.
        if (ch == '<') ++depth;
        if (depth == 0) plain.push_back(ch);
        if (ch == '>') --depth;
    }
    auto pos = plain.rfind("::");
    return pos == std::string::npos ? plain : plain.substr(pos + 2);
}

}  // namespace Platform
