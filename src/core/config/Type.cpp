#include "core/config/Type.h"

#include <cxxabi.h>

#include <cstdlib>

#include "core/config/FieldInfo.h"

namespace Orvex::Configuration {

namespace {

std::string IndexName(const std::type_index& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (demangled == nullptr) return type.name();
    std::string name(demangled);
    std::free(demangled);
    return name;
}

}  // namespace

std::shared_ptr<ITable> Type::CreateInstance() const {
    if (descriptor_->create == nullptr) {
        throw Platform::InvalidOperationException("The type " + FullName() + " carries no table schema.");
    }
    return descriptor_->create();
}

const EntityFields* Type::RowFields() const {
    return descriptor_->fields != nullptr ? &descriptor_->fields() : nullptr;
}

std::string Type::DottedName(std::string_view cppName) {
    std::string name;
    name.reserve(cppName.size());
    for (std::size_t i = 0; i < cppName.size(); ++i) {
        if (cppName[i] == ':' && i + 1 < cppName.size() && cppName[i + 1] == ':') {
            name += '.';
            ++i;
        } else {
            name += cppName[i];
        }
    }
    return name;
}

void Type::ThrowWrongRowType(const std::string& table, const std::type_index& declared,
                             const std::type_index& actual) {
    throw Platform::InvalidOperationException("The table schema of " + table + " names the row type " +
                                              IndexName(declared) + ", but the table's rows are " +
                                              IndexName(actual) + ".");
}

}  // namespace Orvex::Configuration
