/*
 * Keeps one process-wide list of registered table types and builds their runtime info on demand.
 * RegisterTable fills the list; GetTablesRuntimeInfo turns it into infos, from which the data file
 * names are derived. Both go through the registry's mutex.
 */
#include "core/config/TableRuntimeInfo.h"

#include <algorithm>
#include <mutex>

#include "core/config/FieldInfo.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Configuration {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<Type> tables;
};

// Made at first use, which the language keeps thread-safe, so tables may register during static
// initialization in whatever order the files run.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

const TableSchemaAttribute& RequireSchema(const Type& type) {
    const TableSchemaAttribute* schema = type.Schema();
    if (schema == nullptr) {
        throw Platform::InvalidOperationException("The type " + type.FullName() +
                                                  " carries no table schema.");
    }
    return *schema;
}

}  // namespace

// Throws InvalidOperationException for a type without a schema; callers unsure of the type use
// TryGetTableRuntimeInfoFromType.
TableRuntimeInfo::TableRuntimeInfo(Type tableType) : TableType(tableType), Schema(RequireSchema(tableType)) {}

std::vector<Type> TableRuntimeInfo::GetTableDependencies() const {
    const EntityFields* fields = TableType.RowFields();
    return fields != nullptr ? fields->ForeignKeyTables() : std::vector<Type>{};
}

std::vector<TableRuntimeInfo> TableRuntimeInfo::AllTablesRuntimeInfo() {
    return ConfigurationUtils::GetTablesRuntimeInfo();
}

bool TableRuntimeInfo::TryGetTableRuntimeInfoFromType(const Type& type,
                                                      std::optional<TableRuntimeInfo>& tableInfo) {
    // Tested first because the constructor would throw. On failure an info left from an earlier
    // call is cleared.
    if (!type.HasSchema()) {
        tableInfo.reset();
        return false;
    }
    tableInfo.emplace(type);
    return true;
}

std::optional<TableRuntimeInfo> TableRuntimeInfo::GetTableRuntimeFromType(const Type& type) {
    std::optional<TableRuntimeInfo> info;
    TryGetTableRuntimeInfoFromType(type, info);
    return info;
}

std::vector<std::string> TableRuntimeInfo::GetTableFilenames() {
    std::vector<std::string> names;
    // A FileName of "items" gives "items.json", in registration order.
    for (const auto& info : AllTablesRuntimeInfo()) names.push_back(info.Schema.FileName + ".json");
    return names;
}

bool ConfigurationUtils::RegisterTable(const Type& tableType) {
    // Checked before the type is stored, so a type without a schema never enters the list.
    RequireSchema(tableType);
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (std::find(registry.tables.begin(), registry.tables.end(), tableType) != registry.tables.end())
        return false;
    registry.tables.push_back(tableType);
    return true;
}

std::vector<TableRuntimeInfo> ConfigurationUtils::GetTablesRuntimeInfo() {
    std::vector<Type> tables;
    {
        Registry& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        // Copied so that the infos are built after the mutex is released.
        tables = registry.tables;
    }
    std::vector<TableRuntimeInfo> infos;
    infos.reserve(tables.size());
    for (const auto& type : tables) infos.emplace_back(type);
    return infos;
}

}  // namespace Orvex::Configuration
