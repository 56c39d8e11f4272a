#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/config/ComposedPrimaryKey.h"
#include "core/config/ConfigurationExceptions.h"
#include "core/config/ConfigurationService.h"
#include "core/config/IConfigurationLoader.h"
#include "core/config/Type.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"

namespace Orvex::Configuration {

// Something that caches a configuration row and must forget it when the
// table cache is cleared.
class IEntityObserver {
public:
    virtual ~IEntityObserver() = default;
    virtual void ClearCache() = 0;
};

// The plugin that makes row observers forget their rows when the table cache
// is cleared. Observers hold the row object itself, so cell changes reach
// them without a notification. Created on first use, when it adds itself to
// ConfigurationService's plugins; lives for the process.
class EntityObserverManager final : public IConfigurationPlugin {
public:
    [[nodiscard]] static EntityObserverManager& Instance();

    // An observer whose row is cached; kept in the order they resolved.
    void AddObserver(IEntityObserver* observer);
    void RemoveObserver(IEntityObserver* observer);
    [[nodiscard]] std::vector<IEntityObserver*> Observers() const;

    void OnProcessedTable(const std::shared_ptr<ITable>&, const std::optional<TableRuntimeInfo>&,
                          const std::shared_ptr<IFileReader>&) override {}
    // ClearCache on a copy of the observers (each removes itself).
    void OnTablesCacheClear() override;
    void OnTableDataModified() override {}

private:
    // Observers are engine assets: they are destroyed on the main thread and
    // remove themselves then, so a clear on the main thread never meets a
    // destroyed one.
    mutable std::mutex mutex_;
    std::vector<IEntityObserver*> observers;
};

// A data asset that observes one row of TTable: the row whose key is
// `entityKey` (set where the asset is configured), cached on first use.
// Use it on the main thread.
template <class TTable, class EntityType, class KeyType>
class EntityObserver : public Platform::Asset, public IEntityObserver {
public:
    KeyType entityKey{};

    // The cached row; otherwise the synchronous read of TTable (null when it
    // yields no table) and its row with `entityKey`, which is then cached
    // and the observer registered with EntityObserverManager. A key the
    // table lacks throws KeyNotFoundException
    // `Key "<key>" is not present in the configuration table!`.
    [[nodiscard]] std::shared_ptr<EntityType> Entity() {
        if (cachedEntity != nullptr) return cachedEntity;
        std::shared_ptr<TTable> table = ConfigurationService::Get<TTable>();
        if (table == nullptr) return nullptr;
        return Resolve(*table);
    }
    // The same through the asynchronous read. Resumes on the caller's context.
    [[nodiscard]] Platform::Task<std::shared_ptr<EntityType>> EntityAsync() {
        if (cachedEntity != nullptr) co_return cachedEntity;
        Platform::Handle<EntityObserver> self(this);
        Platform::Task<std::shared_ptr<TTable>> read = ConfigurationService::GetAsync<TTable>();
        std::shared_ptr<TTable> table = co_await read;
        EntityObserver* alive = self.Get();
        if (alive == nullptr || table == nullptr) co_return nullptr;
        co_return alive->Resolve(*table);
    }
    // Forgets the row and leaves the manager.
    void ClearCache() override {
        cachedEntity.reset();
        EntityObserverManager::Instance().RemoveObserver(this);
    }
    [[nodiscard]] static Type ObserverOfTableType() { return Type::Of<TTable>(); }

protected:
    EntityObserver() = default;
    void OnDestroy() override { ClearCache(); }

private:
    std::shared_ptr<EntityType> Resolve(const TTable& table) {
        std::shared_ptr<EntityType> row = table.Find(entityKey);
        if (row == nullptr) {
            throw KeyNotFoundException("Key \"" + KeyText(entityKey) +
                                       "\" is not present in the configuration table!");
        }
        cachedEntity = row;
        EntityObserverManager::Instance().AddObserver(this);
        return row;
    }

    std::shared_ptr<EntityType> cachedEntity;
};

}  // namespace Orvex::Configuration
