#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/config/TableSchemaAttribute.h"
#include "core/config/Type.h"

namespace Orvex::Configuration {

// The run-time record of one declared table: its type and its schema.
// Records are made fresh on request; two are equal when their table types
// are, so they serve as map keys.
//
// The static members are the table registry: the list of every table of the
// program, in a stable order. C++ cannot discover types, so each table is
// registered once (ConfigurationUtils::RegisterTable) by the library that
// owns it, at start-up, before anything reads the registry.
class TableRuntimeInfo {
public:
    // Platform::InvalidOperationException when the type has no table schema.
    explicit TableRuntimeInfo(Type tableType);

    Type TableType;
    TableSchemaAttribute Schema;

    friend bool operator==(const TableRuntimeInfo& a, const TableRuntimeInfo& b) noexcept {
        return a.TableType == b.TableType;
    }
    [[nodiscard]] std::size_t Hash() const noexcept { return TableType.Hash(); }

    // The table types that the row type's foreign keys refer to, in the row
    // type's field order; a table referred to twice is listed twice.
    [[nodiscard]] std::vector<Type> GetTableDependencies() const;

    // Every registered table, in registration order. Any thread.
    [[nodiscard]] static std::vector<TableRuntimeInfo> AllTablesRuntimeInfo();
    // True and a new record when the type carries a table schema; false and
    // no record otherwise.
    static bool TryGetTableRuntimeInfoFromType(const Type& type, std::optional<TableRuntimeInfo>& tableInfo);
    template <class T>
    static bool TryGetTableRuntimeInfoFromType(std::optional<TableRuntimeInfo>& tableInfo) {
        return TryGetTableRuntimeInfoFromType(Type::Of<T>(), tableInfo);
    }
    // The same test, returning the record or none.
    [[nodiscard]] static std::optional<TableRuntimeInfo> GetTableRuntimeFromType(const Type& type);
    // Each registered table's FileName followed by ".json", in registry order.
    [[nodiscard]] static std::vector<std::string> GetTableFilenames();
};

// Registration of the program's tables.
class ConfigurationUtils {
public:
    // Adds the table to the end of the registry; a table already there stays
    // where it is (false). Reading the table's schema may throw (see
    // Type::Of). Registering while another thread reads the registry is safe,
    // but the program registers every table before the first read.
    template <DeclaredTable T>
    static bool RegisterTable() {
        return RegisterTable(Type::Of<T>());
    }
    // Platform::InvalidOperationException for a type without a table schema.
    static bool RegisterTable(const Type& tableType);

    // The registry's records, in registration order.
    [[nodiscard]] static std::vector<TableRuntimeInfo> GetTablesRuntimeInfo();
};

}  // namespace Orvex::Configuration

template <>
struct std::hash<Orvex::Configuration::TableRuntimeInfo> {
    std::size_t operator()(const Orvex::Configuration::TableRuntimeInfo& info) const noexcept {
        return info.Hash();
    }
};
