#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "core/config/ITable.h"
#include "core/config/TableRuntimeInfo.h"
#include "core/config/Type.h"
#include "core/util/Json.h"
#include "platform/tasks/Task.h"

namespace Orvex::Configuration {

class IFileReader;

// Receives a preload's progress in percent. Called on the worker thread that
// finished a table (or on the thread that started the preload), one call at a
// time and with rising values; the last call of a successful preload
// reports 100.
using ProgressCallback = std::function<void(int percentage)>;

// Follows the loader's tables: the A/B-test overrides and the wallet's data
// cache. Notifications run on the thread of the operation that caused them,
// while the loader's lock is held (write mode for OnProcessedTable and
// OnTablesCacheClear, read mode for OnTableDataModified): a plugin may call
// back into the service only in ways that mode allows (IsLoaded and
// ReplaceValueInTable from OnProcessedTable), and must not add or remove
// plugins. A plugin's failure ends the notification and goes to the
// operation that notified.
class IConfigurationPlugin {
public:
    virtual ~IConfigurationPlugin() = default;
    // A table has just been loaded and cached. `table` is null when the load
    // yielded no table (an incompatible schema); `info` is the table's record
    // (none for a type without a schema); `fileReader` is the loader's, for a
    // companion file of the plugin's own.
    virtual void OnProcessedTable(const std::shared_ptr<ITable>& table,
                                  const std::optional<TableRuntimeInfo>& info,
                                  const std::shared_ptr<IFileReader>& fileReader) = 0;
    virtual void OnTablesCacheClear() = 0;
    virtual void OnTableDataModified() = 0;
};

// Turns a table's data file into a filled table (without post-processing).
// Stateless; called from worker threads and from the thread of a synchronous
// read, any number at once.
class IDataParser {
public:
    virtual ~IDataParser() = default;
    // The filled table, or null; a failure is a TableLoadingException.
    [[nodiscard]] virtual Platform::Task<std::shared_ptr<ITable>> InjectData(
        TableRuntimeInfo tableRuntimeInfo, std::shared_ptr<IFileReader> reader) = 0;
};

// What plugins reach through ConfigurationService::Loader().
class IConfigurationInternalProvider {
public:
    virtual ~IConfigurationInternalProvider() = default;
    [[nodiscard]] virtual bool IsLoaded(const Type& tableType) = 0;
    // Tells every plugin OnTableDataModified once (after a batch of cell changes).
    virtual void TriggerOnTableDataModifiedEvent() = 0;
};

// The configuration loader behind ConfigurationService (which documents the
// operations). Table types are passed as Type; the typed helpers cast.
class IConfigurationLoader {
public:
    virtual ~IConfigurationLoader() = default;

    [[nodiscard]] virtual std::shared_ptr<ITable> Get(const Type& tableType) = 0;
    [[nodiscard]] virtual Platform::Task<std::shared_ptr<ITable>> GetAsync(const Type& tableType) = 0;
    [[nodiscard]] virtual Platform::Task<void> PreloadAllAsync(ProgressCallback progress) = 0;
    virtual void ClearEntireCache() = 0;
    [[nodiscard]] virtual bool IsLoaded(const Type& tableType) = 0;
    virtual void ReplaceValueInTable(const Type& tableType, const std::any& key, std::string_view fieldName,
                                     const Core::Json::Value& value, bool batchMode) = 0;

    template <class T>
    [[nodiscard]] std::shared_ptr<T> Get() {
        if constexpr (!DeclaredTable<T>) {
            return nullptr;
        } else {
            return std::dynamic_pointer_cast<T>(Get(Type::Of<T>()));
        }
    }
    template <class T>
    [[nodiscard]] bool IsLoaded() {
        return IsLoaded(Type::Of<T>());
    }
};

}  // namespace Orvex::Configuration
