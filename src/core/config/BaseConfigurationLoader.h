#pragma once

#include <any>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/config/IConfigurationLoader.h"
#include "core/config/IFileReader.h"
#include "core/config/ITable.h"
#include "core/config/ReentrantReaderWriterLock.h"
#include "core/config/TaskAwaiters.h"
#include "core/config/Type.h"
#include "core/util/Json.h"
#include "platform/tasks/Task.h"

namespace Orvex::Configuration {

// The configuration loader: owns the cache of loaded tables, loads a table
// the first time it is asked for (synchronously or asynchronously), preloads
// tables on worker threads, skips tables whose schema generator version it
// cannot read, and tells the plugins (ConfigurationService's list) when
// tables were loaded, changed or dropped. Reading a data file is the data
// parser's job.
//
// Per table type the loader is absent, loading (an entry in
// `tablesBeingLoaded`) or cached (an entry in `tablesInstances`, possibly of
// no table). `dataLock` guards the two maps, not the rows.
//
// Owned by std::shared_ptr (make it with std::make_shared): running loads
// keep it alive. Every operation may be called from any thread.
class BaseConfigurationLoader : public IConfigurationLoader,
                                public IConfigurationInternalProvider,
                                public std::enable_shared_from_this<BaseConfigurationLoader> {
public:
    enum class LockType { Read = 0, UpgradeRead = 1, Write = 2 };

    ~BaseConfigurationLoader() override = default;
    BaseConfigurationLoader(const BaseConfigurationLoader&) = delete;
    BaseConfigurationLoader& operator=(const BaseConfigurationLoader&) = delete;

    using IConfigurationLoader::Get;
    using IConfigurationLoader::IsLoaded;

    // The synchronous read. A type without a table schema gives null. A
    // cached table is returned as it is. A table that another operation is
    // loading throws ConfigurationAccessDuringConfigurationLoadException.
    // Otherwise the table is loaded on the calling thread, which blocks until
    // it is read: off the main thread always; on the main thread only when
    // the reader can read the file without waiting (else null, and nothing is
    // cached). A loaded table is given to the plugins, then cached; a load
    // that yields no table or fails leaves nothing behind, so a later read
    // tries again. Load failures are TableLoadingException.
    [[nodiscard]] std::shared_ptr<ITable> Get(const Type& tableType) override;
    // The asynchronous read: preloads the table and its direct dependencies
    // (joining loads already running), then yields the cached table, or null
    // when the cache holds no table for it. A type without a table schema
    // fails the task (Platform::ArgumentException).
    [[nodiscard]] Platform::Task<std::shared_ptr<ITable>> GetAsync(const Type& tableType) override;
    // PreloadAsync of every registered table, in registry order, without dependencies.
    [[nodiscard]] Platform::Task<void> PreloadAllAsync(ProgressCallback progress) override;
    // Empties the loads in progress and the cache, then calls
    // OnTablesCacheClear on every plugin. Loads still running are not
    // cancelled: the preload that started them still caches their tables.
    void ClearEntireCache() override;
    // Whether the cache has an entry for the type (an entry of no table counts).
    [[nodiscard]] bool IsLoaded(const Type& tableType) override;
    // Under read mode: the cached table's ReplaceValue (Table::ReplaceValue;
    // a table not cached is left alone), then, unless `batchMode`,
    // OnTableDataModified on every plugin.
    void ReplaceValueInTable(const Type& tableType, const std::any& key, std::string_view fieldName,
                             const Core::Json::Value& value, bool batchMode) override;
    void TriggerOnTableDataModifiedEvent() override;

    // Loads the given tables (and, with `loadDependencies`, each one's direct
    // dependencies) in parallel, one worker task per table. A table already
    // cached is skipped; one being loaded by another operation is waited for
    // (until that operation has cached it) but not cached by this one. With
    // `progress`, each table this operation loads adds 100 / N (N: the tables
    // waited for, joined ones included), rounded to the nearest integer with
    // halves to even, capped at 100; a successful preload ends by reporting
    // 100. When any table fails, every
    // load in progress is forgotten (also other operations'), nothing of this
    // preload is cached and the task fails with the first failure in set-up
    // order. Otherwise each table is cached (also when it is no table) and the
    // plugins are told, in set-up order, on the thread that finished last.
    [[nodiscard]] Platform::Task<void> PreloadAsync(bool loadDependencies, std::vector<Type> tableTypes,
                                                    ProgressCallback progress);
    // The type's table dependencies; Platform::ArgumentException for a type
    // without a table schema.
    [[nodiscard]] std::vector<Type> GetDependencies(const Type& tableType) const;
    // Loads one table: no table when its schema version is incompatible and
    // its data source is Legacy; otherwise the parser fills it and it is
    // post-processed. Every failure is a TableLoadingException (a failure of
    // another kind becomes one whose reason is its full text). Awaits without
    // returning to the caller's thread or context.
    [[nodiscard]] Platform::Task<std::shared_ptr<ITable>> LoadTableDataAsync(Type tableType);
    [[nodiscard]] Platform::Task<std::shared_ptr<ITable>> LoadTableAsync(Type tableType) {
        return LoadTableDataAsync(tableType);
    }
    template <class T>
    [[nodiscard]] Platform::Task<std::shared_ptr<T>> LoadTableAsync() {
        Platform::Task<std::shared_ptr<ITable>> untyped = LoadTableDataAsync(Type::Of<T>());
        std::shared_ptr<ITable> table = co_await Internal::WithoutContext(std::move(untyped));
        co_return std::dynamic_pointer_cast<T>(table);
    }

    // Runs `action` holding `dataLock` in `lockType` mode and releases that
    // mode whether it succeeds or fails; its failure passes through.
    template <class F>
    decltype(auto) CallWithLock(LockType lockType, F&& action) {
        LockScope scope(dataLock, lockType);
        return action();
    }

    [[nodiscard]] const std::shared_ptr<IFileReader>& Reader() const noexcept { return reader; }

protected:
    BaseConfigurationLoader(std::shared_ptr<IDataParser> dataParser, std::shared_ptr<IFileReader> reader);

private:
    using TableTask = Platform::Task<std::shared_ptr<ITable>>;

    class LockScope {
    public:
        LockScope(ReentrantReaderWriterLock& lock, LockType type);
        ~LockScope();
        LockScope(const LockScope&) = delete;
        LockScope& operator=(const LockScope&) = delete;

    private:
        ReentrantReaderWriterLock& lock_;
        LockType type_;
    };

    // A load a preload started: `task` is the worker's load; `cached` is what
    // other operations join, and ends only once the preload has cached the
    // table (or, when it does not, with the load's own outcome), so a joiner
    // never finds the cache still empty.
    struct OwnLoad {
        TableTask task;
        Type type;
        Platform::TaskCompletionSource<std::shared_ptr<ITable>> cached;
    };
    struct PreloadSetUp {
        PreloadSetUp() = default;
        PreloadSetUp(const PreloadSetUp&) = delete;
        PreloadSetUp& operator=(const PreloadSetUp&) = delete;
        // However the preload ends, its joiners are released.
        ~PreloadSetUp() {
            for (auto& own : loaded) Platform::Detail::Forward(own.task, own.cached);
        }

        std::vector<TableTask> toWait;
        std::vector<OwnLoad> loaded;
    };

    // Under write mode.
    void SetUpLoad(const Type& type, PreloadSetUp& setUp);
    // Under write mode: removes the in-progress entry of `type` when it is `task`.
    void ForgetOwnLoad(const Type& type, const TableTask& task);
    // Tells the plug-ins; they are handed `batchReader` (the loader's reader
    // when null).
    void NotifyProcessed(const std::shared_ptr<ITable>& table, const Type& type,
                         const std::shared_ptr<IFileReader>& batchReader = nullptr);

    std::unordered_map<Type, std::shared_ptr<ITable>> tablesInstances;
    std::unordered_map<Type, TableTask> tablesBeingLoaded;
    std::shared_ptr<IDataParser> dataParser;
    std::shared_ptr<IFileReader> reader;
    ReentrantReaderWriterLock dataLock;
};

}  // namespace Orvex::Configuration
