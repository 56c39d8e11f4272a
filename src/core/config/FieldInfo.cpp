#include "core/config/FieldInfo.h"

namespace Orvex::Configuration {

EntityFields::EntityFields(std::type_index entityType, std::vector<FieldInfo> fields)
    : entityType_(entityType), fields_(std::move(fields)) {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].EntityType() != entityType_) {
            throw Platform::InvalidOperationException("The field " + fields_[i].Name() +
                                                      " belongs to another row type.");
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (fields_[j].Name() == fields_[i].Name()) {
                throw Platform::InvalidOperationException("The field name " + fields_[i].Name() +
                                                          " is used twice.");
            }
        }
    }
}

const FieldInfo* EntityFields::Find(std::string_view name) const noexcept {
    for (const auto& field : fields_) {
        if (field.Name() == name) return &field;
    }
    return nullptr;
}

std::vector<Type> EntityFields::ForeignKeyTables() const {
    std::vector<Type> tables;
    for (const auto& field : fields_) {
        if (!field.IsForeignKey()) continue;
        if (auto table = field.ReferencedTable()) tables.push_back(*table);
    }
    return tables;
}

}  // namespace Orvex::Configuration
