/*
 * Loads tables through the data parser, caches them by type and tells the plugins about it. Get
 * reads one table on the calling thread, while GetAsync and PreloadAllAsync go through
 * PreloadAsync, which starts a worker task per table, waits for all of them and then registers the
 * results. Both routes enter a type in tablesBeingLoaded under the write lock before loading and
 * end in LoadTableDataAsync, so a second operation joins or refuses a running load. The entry
 * holds a task that others can wait on, and it completes after the table is cached or the load is
 * given up. Plugin callbacks run with dataLock held.
 */
#include "core/config/BaseConfigurationLoader.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

#include "core/config/ConfigurationExceptions.h"
#include "core/config/ConfigurationService.h"
#include "core/config/FileReaderExtensions.h"
#include "core/config/ListedFileReader.h"
#include "core/config/SchemaVersionManager.h"
#include "core/config/TableRuntimeInfo.h"
#include "core/runtime/MainThreadDispatcher.h"
#include "core/runtime/NoSynchronizationContextScope.h"
#include "platform/tasks/Tasks.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Configuration {

namespace {

// The progress of one preload: each table it loads adds `increment` to
// `percentage` (capped at 100), reported one call at a time.
class PreloadProgress {
public:
    // `waitedFor` includes joined loads, which do not report themselves. With four tables, one of
    // them joined, the three own loads reach 75 and Completed adds the jump to 100.
    PreloadProgress(ProgressCallback callback, std::size_t waitedFor)
        : callback_(std::move(callback)), increment_(Increment(waitedFor)) {}

    void TableLoaded() {
        // The callback runs inside the lock, on whichever thread finished the load, so reports
        // arrive in rising order and a slow callback holds up the next one.
        std::lock_guard lock(mutex_);
        percentage_ = std::min(100, percentage_ + increment_);
        callback_(percentage_);
    }
    // The preload is complete: 100, unless the last table already reported it.
    void Completed() {
        std::lock_guard lock(mutex_);
        // Six tables add 17 each and hit the cap with the last one, so nothing is repeated here.
        // Three tables add 33 each and stop at 99, so 100 is still to be reported.
        if (percentage_ == 100) return;
        percentage_ = 100;
        callback_(percentage_);
    }

private:
    // 100 / N divided as 32-bit floats, to the nearest integer, halves to even.
    static int Increment(std::size_t waitedFor) {
        if (waitedFor == 0) return 0;
        // Eight tables give 12.5, which becomes 12. More than 200 tables round to 0, so the
        // callback then sees 0 until Completed.
        return static_cast<int>(std::nearbyint(100.0f / static_cast<float>(waitedFor)));
    }

    std::mutex mutex_;
    ProgressCallback callback_;
    int increment_;
    int percentage_ = 0;
};

bool LoaderOnMainThread() {
    // Without a dispatcher no main thread is known: every caller may block.
    std::shared_ptr<Core::IMainThreadDispatcher> dispatcher = Core::MainThreadDispatcher::Implementation();
    return dispatcher != nullptr && dispatcher->IsMainThread();
}

}  // namespace

// ---- lock scope ----------------------------------------------------------------

BaseConfigurationLoader::LockScope::LockScope(ReentrantReaderWriterLock& lock, LockType type)
    : lock_(lock), type_(type) {
    switch (type_) {
        case LockType::Read:
            lock_.EnterReadLock();
            break;
        case LockType::UpgradeRead:
            lock_.EnterUpgradeableReadLock();
            break;
        case LockType::Write:
            lock_.EnterWriteLock();
            break;
    }
}

// Leaves the same mode the constructor entered, also when the guarded action throws.
BaseConfigurationLoader::LockScope::~LockScope() {
    switch (type_) {
        case LockType::Read:
            lock_.ExitReadLock();
            break;
        case LockType::UpgradeRead:
            lock_.ExitUpgradeableReadLock();
            break;
        case LockType::Write:
            lock_.ExitWriteLock();
            break;
    }
}

// ---- loader --------------------------------------------------------------------

BaseConfigurationLoader::BaseConfigurationLoader(std::shared_ptr<IDataParser> dataParser,
                                                 std::shared_ptr<IFileReader> reader)
    : dataParser(std::move(dataParser)), reader(std::move(reader)) {
    // The parameters have the members' names and were moved from above, so the check has to go
    // through `this`.
    if (this->dataParser == nullptr) throw Platform::ArgumentNullException("dataParser");
    if (this->reader == nullptr) throw Platform::ArgumentNullException("reader");
}

std::vector<Type> BaseConfigurationLoader::GetDependencies(const Type& tableType) const {
    std::optional<TableRuntimeInfo> info = TableRuntimeInfo::GetTableRuntimeFromType(tableType);
    if (!info) {
        throw Platform::ArgumentException("The type " + tableType.FullName() + " carries no table schema.");
    }
    return info->GetTableDependencies();
}

Platform::Task<std::shared_ptr<ITable>> BaseConfigurationLoader::LoadTableDataAsync(Type tableType) {
    // Keeps the loader alive while the coroutine is suspended, since the caller may drop its own
    // pointer meanwhile.
    auto self = shared_from_this();
    std::string tableName;
    std::shared_ptr<ITable> table;
    try {
        std::optional<TableRuntimeInfo> record = TableRuntimeInfo::GetTableRuntimeFromType(tableType);
        if (!record) {
            throw Platform::InvalidOperationException("The type " + tableType.FullName() +
                                                      " carries no table schema.");
        }
        tableName = record->Schema.TableName;
        // Both conditions are needed to skip a table: one with an incompatible version but another
        // data source still goes to the parser. The null returned here is a successful result,
        // which a preload caches as an entry of no table and Get does not cache.
        if (!SchemaVersionManager::IsCompatibleVersion(record->Schema.SchemaVersion) &&
            record->Schema.DataType == TableSchemaAttribute::DataSourceType::Legacy) {
            co_return nullptr;
        }
        TableTask injected = dataParser->InjectData(*record, reader);
        table = co_await Internal::WithoutContext(std::move(injected));
        if (table == nullptr) throw TableLoadingException(tableName, "InjectData failed!");
        // Runs inside the try block and before the table is handed out, so a failure here also
        // becomes a TableLoadingException and nobody sees a half-processed table.
        table->PostProcessData();
    } catch (const TableLoadingException&) {
        // Passed on unchanged, so that the handler below does not wrap it a second time.
        throw;
    } catch (...) {
        throw TableLoadingException(tableName, FailureText(std::current_exception()));
    }
    co_return table;
}

void BaseConfigurationLoader::SetUpLoad(const Type& type, PreloadSetUp& setUp) {
    // An entry of no table counts as cached too, so such a type is not loaded again until the
    // cache is cleared.
    if (tablesInstances.contains(type)) return;
    if (auto running = tablesBeingLoaded.find(type); running != tablesBeingLoaded.end()) {
        setUp.toWait.push_back(running->second);
        return;
    }
    auto self = shared_from_this();
    TableTask task = Platform::Tasks::Run([self, type] { return self->LoadTableDataAsync(type); });
    // This preload waits for the worker's task itself. The map gets `cached` instead, which ends
    // after this preload has moved on, so other operations do not wake before the table is
    // registered.
    setUp.toWait.push_back(task);
    OwnLoad& own = setUp.loaded.emplace_back(OwnLoad{task, type, {}});
    tablesBeingLoaded.emplace(type, own.cached.GetTask());
}

void BaseConfigurationLoader::ForgetOwnLoad(const Type& type, const TableTask& task) {
    auto running = tablesBeingLoaded.find(type);
    // The entry may belong to someone else by now: after ClearEntireCache another operation can
    // have started a new load of the same type. Comparing the tasks leaves that newer entry in
    // place.
    if (running != tablesBeingLoaded.end() && running->second == task) tablesBeingLoaded.erase(running);
}

void BaseConfigurationLoader::NotifyProcessed(const std::shared_ptr<ITable>& table, const Type& type,
                                              const std::shared_ptr<IFileReader>& batchReader) {
    const std::optional<TableRuntimeInfo> record = TableRuntimeInfo::GetTableRuntimeFromType(type);
    const std::shared_ptr<IFileReader>& handed = batchReader != nullptr ? batchReader : reader;
    ConfigurationService::NotifyPlugins(
        [&](IConfigurationPlugin& plugin) { plugin.OnProcessedTable(table, record, handed); });
}

Platform::Task<void> BaseConfigurationLoader::PreloadAsync(bool loadDependencies,
                                                           std::vector<Type> tableTypes,
                                                           ProgressCallback progress) {
    // The coroutine uses the members again after its suspension, so it holds its own reference to
    // the loader.
    auto self = shared_from_this();

    // Each given type followed by its direct dependencies. Looked up before
    // any load starts, so a type without a schema leaves nothing running.
    std::vector<Type> order;
    // For types A and B, where A depends on C, the order is A, C, B. Dependencies of C are not
    // followed.
    for (const Type& type : tableTypes) {
        order.push_back(type);
        if (!loadDependencies) continue;
        for (const Type& dependency : GetDependencies(type)) order.push_back(dependency);
    }

    PreloadSetUp setUp;
    // All types are set up under one write lock, so no other operation can start one of them in
    // between. The lock is released before the await, after which the code may go on on another
    // thread.
    CallWithLock(LockType::Write, [&] {
        for (const Type& type : order) SetUpLoad(type, setUp);
    });

    std::shared_ptr<PreloadProgress> reporter;
    if (progress) {
        reporter = std::make_shared<PreloadProgress>(std::move(progress), setUp.toWait.size());
        for (auto& own : setUp.loaded) {
            TableTask task = own.task;
            task.State()->AddContinuation(Platform::Detail::Continuation::ForCallback([reporter, task]() {
                // A failed load adds nothing to the progress. The captured reporter stays alive as
                // long as a continuation may still need it.
                if (task.IsCompletedSuccessfully()) reporter->TableLoaded();
            }));
        }
    }

    std::exception_ptr failure;
    try {
        auto all = Platform::Tasks::WhenAll(setUp.toWait);
        (void)co_await Internal::WithoutContext(std::move(all));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Empties the whole map, so later reads can start afresh instead of meeting entries of
        // this failed preload.
        CallWithLock(LockType::Write, [&] { tablesBeingLoaded.clear(); });
        // Leaving the coroutine destroys `setUp`, whose destructor passes each own load's outcome
        // to the operations that joined it.
        std::rethrow_exception(failure);
    }

    CallWithLock(LockType::Write, [&] {
        // Plug-ins looking for a companion file of each table ask one listing
        // of the folder for the whole batch.
        const std::shared_ptr<IFileReader> batchReader =
            setUp.loaded.size() > 1 ? std::make_shared<ListedFileReader>(reader) : nullptr;
        for (std::size_t i = 0; i < setUp.loaded.size(); ++i) {
            const TableTask& task = setUp.loaded[i].task;
            const Type& type = setUp.loaded[i].type;
            try {
                // Every task has succeeded at this point, so this neither waits nor throws a load
                // failure. The table may be null and is then cached as an entry of no table.
                std::shared_ptr<ITable> table = task.GetResult();
                // The type can be cached already when the in-progress map was emptied during this
                // load and another operation then loaded the same table. Tables registered earlier
                // in this loop stay cached when this throws.
                if (!tablesInstances.try_emplace(type, table).second) {
                    throw Platform::ArgumentException(
                        "An item with the same key has already been added. Key: " + type.FullName());
                }
                tablesBeingLoaded.erase(type);
                NotifyProcessed(table, type, batchReader);
            } catch (...) {
                // The loads not registered yet must not stay "in progress" for
                // good: they would block every later read of their tables.
                for (std::size_t j = i; j < setUp.loaded.size(); ++j) {
                    ForgetOwnLoad(setUp.loaded[j].type, setUp.loaded[j].cached.GetTask());
                }
                throw;
            }
        }
    });
    // Reached after the tables are cached and the plugins told, so a caller that sees 100 can read
    // them. It also covers a preload with nothing to load, which reports just this 100.
    if (reporter) reporter->Completed();
}

Platform::Task<void> BaseConfigurationLoader::PreloadAllAsync(ProgressCallback progress) {
    std::vector<Type> types;
    // Dependencies are not looked up, because the list already holds every table in the registry.
    for (const auto& info : TableRuntimeInfo::AllTablesRuntimeInfo()) types.push_back(info.TableType);
    return PreloadAsync(false, std::move(types), std::move(progress));
}

Platform::Task<std::shared_ptr<ITable>> BaseConfigurationLoader::GetAsync(const Type& tableType) {
    auto self = shared_from_this();
    // The reference parameter may be gone once the coroutine has been suspended, so the type is
    // copied first.
    const Type type = tableType;
    Platform::Task<void> preload;
    // PreloadAsync takes write mode while this mode is held, which is why it is the upgradeable
    // one, as in Get. If the table is cached, its missing dependencies are still loaded.
    CallWithLock(LockType::UpgradeRead, [&] { preload = PreloadAsync(true, {type}, {}); });
    co_await Internal::WithoutContext(std::move(preload));
    // The cache is read anew because it may have been cleared since the preload ended. A missing
    // entry and an entry of no table both give null.
    co_return CallWithLock(LockType::Read, [&]() -> std::shared_ptr<ITable> {
        auto cached = tablesInstances.find(type);
        return cached == tablesInstances.end() ? nullptr : cached->second;
    });
}

std::shared_ptr<ITable> BaseConfigurationLoader::Get(const Type& tableType) {
    if (!tableType.HasSchema()) return nullptr;
    std::optional<Platform::TaskCompletionSource<std::shared_ptr<ITable>>> promise;
    {
        // Upgradeable mode is held from the look-up to the insertion, so no other thread can enter
        // the same type between the check and the write.
        LockScope check(dataLock, LockType::UpgradeRead);
        if (auto cached = tablesInstances.find(tableType); cached != tablesInstances.end())
            return cached->second;
        if (!tablesBeingLoaded.contains(tableType)) {
            promise.emplace();
            LockScope write(dataLock, LockType::Write);
            tablesBeingLoaded.emplace(tableType, promise->GetTask());
        }
    }
    // An empty promise means that the type was already in tablesBeingLoaded. The lock has been
    // released by now, so the exception leaves nothing held.
    if (!promise) throw ConfigurationAccessDuringConfigurationLoadException(tableType);

    // Ends a read that caches nothing. The entry is removed before the promise completes, so an
    // operation woken by it finds the type absent and not still loading. Without a failure,
    // joiners get a null table.
    const auto forgetAndComplete = [&](std::exception_ptr failure) {
        CallWithLock(LockType::Write, [&] { ForgetOwnLoad(tableType, promise->GetTask()); });
        if (failure) {
            promise->TrySetException(failure);
            // Nobody may have joined this read; its caller gets the failure.
            (void)promise->GetTask().Exception();
        } else {
            promise->TrySetResult(std::shared_ptr<ITable>());
        }
    };

    std::shared_ptr<ITable> table;
    try {
        if (!LoaderOnMainThread()) {
            TableTask load = LoadTableAsync(tableType);
            load.Wait();
            table = load.GetResult();
        } else {
            // This thread is about to block in Wait. With no synchronization context set, no
            // continuation of the load is queued to it, which would leave both waiting for each
            // other.
            auto scope = Core::NoSynchronizationContextScope::Enter();
            // If the file cannot be read at once, `table` stays null and the read ends below
            // without caching, so a later call tries again.
            if (CanLoadSynchronously(*reader, tableType)) {
                TableTask load = LoadTableAsync(tableType);
                load.Wait();
                table = load.GetResult();
            }
        }
    } catch (...) {
        forgetAndComplete(std::current_exception());
        throw;
    }
    if (table == nullptr) {
        forgetAndComplete(nullptr);
        return nullptr;
    }

    try {
        CallWithLock(LockType::Write, [&] {
            // The plugins are told before the table is cached, so a throwing plugin leaves the
            // cache unchanged. While they run, the type still counts as being loaded.
            NotifyProcessed(table, tableType);
            // Replaces an entry that another operation may have cached after the in-progress map
            // was emptied, where a preload would throw.
            tablesInstances.insert_or_assign(tableType, table);
            ForgetOwnLoad(tableType, promise->GetTask());
        });
    } catch (...) {
        // A plugin failed: nothing is cached and the read ends as failed, for
        // its caller and for whoever joined it.
        forgetAndComplete(std::current_exception());
        throw;
    }
    // Completed after the lock is released and the table is cached, so a joined GetAsync finds it
    // in the cache.
    promise->TrySetResult(table);
    return table;
}

bool BaseConfigurationLoader::IsLoaded(const Type& tableType) {
    return CallWithLock(LockType::Read, [&] { return tablesInstances.contains(tableType); });
}

void BaseConfigurationLoader::ClearEntireCache() {
    CallWithLock(LockType::Write, [&] {
        // A Get still running is not stopped by this either: it caches its table at the end
        // without looking for its entry here.
        tablesBeingLoaded.clear();
        tablesInstances.clear();
        ConfigurationService::NotifyPlugins(
            [](IConfigurationPlugin& plugin) { plugin.OnTablesCacheClear(); });
    });
}

void BaseConfigurationLoader::ReplaceValueInTable(const Type& tableType, const std::any& key,
                                                  std::string_view fieldName, const Core::Json::Value& value,
                                                  bool batchMode) {
    // Read mode is enough because the map itself does not change; it keeps the entry from being
    // cleared while the value is replaced.
    CallWithLock(LockType::Read, [&] {
        auto cached = tablesInstances.find(tableType);
        if (cached != tablesInstances.end() && cached->second != nullptr) {
            cached->second->ReplaceValue(key, fieldName, value);
        }
        // The plugins are told even when the table was not cached. For 50 changes, a caller can
        // pass `batchMode` each time and then call TriggerOnTableDataModifiedEvent once, which
        // gives one notification instead of 50.
        if (!batchMode) {
            ConfigurationService::NotifyPlugins(
                [](IConfigurationPlugin& plugin) { plugin.OnTableDataModified(); });
        }
    });
}

void BaseConfigurationLoader::TriggerOnTableDataModifiedEvent() {
    CallWithLock(LockType::Read, [&] {
        ConfigurationService::NotifyPlugins(
            [](IConfigurationPlugin& plugin) { plugin.OnTableDataModified(); });
    });
}

}  // namespace Orvex::Configuration
