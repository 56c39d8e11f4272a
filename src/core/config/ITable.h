#pragma once

#include <any>
#include <cstddef>
#include <memory>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "core/util/Json.h"

namespace Orvex::Configuration {

// A row of some table, untyped: what ITable::CreateEntity gives and
// ITable::AddEntity takes.
class EntityHandle {
public:
    template <class E>
    explicit EntityHandle(std::shared_ptr<E> row) : row_(std::move(row)), rowType_(typeid(E)) {}

    [[nodiscard]] void* Get() const noexcept { return row_.get(); }
    [[nodiscard]] std::type_index RowType() const noexcept { return rowType_; }
    // The row, or null when it is not an E.
    template <class E>
    [[nodiscard]] std::shared_ptr<E> As() const {
        if (rowType_ != std::type_index(typeid(E))) return nullptr;
        return std::static_pointer_cast<E>(row_);
    }

private:
    std::shared_ptr<void> row_;
    std::type_index rowType_;
};

// The untyped view of a table that the loader, the data parser and the
// plugins use. Implemented by Table<K, E> (see Table.h), which documents
// each operation.
class ITable {
public:
    virtual ~ITable() = default;
    ITable() = default;
    ITable(const ITable&) = delete;
    ITable& operator=(const ITable&) = delete;

    // Changes one cell of one row. `key` holds either a key of the table's
    // key type or a value to convert into one (a Json::Value, a text or a
    // number).
    virtual void ReplaceValue(const std::any& key, std::string_view fieldName,
                              const Core::Json::Value& value) = 0;
    // A new row with every field at its default.
    [[nodiscard]] virtual EntityHandle CreateEntity() const = 0;
    // Throws InvalidCastException when the row is not of the table's row type.
    virtual void AddEntity(const EntityHandle& entity) = 0;
    virtual void PostProcessData() = 0;
    // A key of the table (held in the std::any) from a map of column name to value.
    [[nodiscard]] virtual std::any ParsePrimaryKey(const Core::Json::Map& keyDict) const = 0;

    [[nodiscard]] virtual std::size_t Count() const noexcept = 0;
    // Makes room for `rowCount` rows before they are added.
    virtual void Reserve(std::size_t rowCount) = 0;
};

}  // namespace Orvex::Configuration
