#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/config/IConfigurationLoader.h"
#include "core/config/ITable.h"
#include "core/config/TaskAwaiters.h"
#include "core/config/Type.h"
#include "core/util/Json.h"
#include "platform/tasks/Task.h"

namespace Orvex::Configuration {

// The one way every subsystem reads configuration tables: a static facade
// over the configuration loader installed at start-up (see
// BaseConfigurationLoader for how each operation behaves). Every call but
// Setup, the plugin list and Loader throws Platform::NullReferenceException
// before a loader is installed. Any thread.
class ConfigurationService {
public:
    ConfigurationService() = delete;

    // The installed loader; null before Setup.
    [[nodiscard]] static std::shared_ptr<IConfigurationLoader> Loader();
    // Installs `configLoader`, replacing any earlier loader together with its
    // cache (loads still running keep the old loader alive until they end);
    // the plugins stay registered. Null uninstalls.
    static void Setup(std::shared_ptr<IConfigurationLoader> configLoader);

    // Loads every registered table; see BaseConfigurationLoader::PreloadAsync.
    [[nodiscard]] static Platform::Task<void> PreloadAllAsync(ProgressCallback progress = {});

    // The table of type T, loaded synchronously when needed; null for a type
    // that is no declared table, or when the table cannot be had without
    // waiting on the main thread.
    template <class T>
    [[nodiscard]] static std::shared_ptr<T> Get() {
        return RequireLoader()->template Get<T>();
    }
    // The table of type T, loaded with its direct dependencies when needed;
    // null when the loader caches no table for T.
    template <class T>
    [[nodiscard]] static Platform::Task<std::shared_ptr<T>> GetAsync() {
        std::shared_ptr<IConfigurationLoader> loader = RequireLoader();
        Platform::Task<std::shared_ptr<ITable>> untyped = loader->GetAsync(Type::Of<T>());
        std::shared_ptr<ITable> table = co_await Internal::WithoutContext(std::move(untyped));
        co_return std::dynamic_pointer_cast<T>(table);
    }
    template <class T>
    [[nodiscard]] static bool IsLoaded() {
        return RequireLoader()->IsLoaded(Type::Of<T>());
    }

    // Drops every cached table and every load in progress, then tells the plugins.
    static void ClearEntireCache();
    // Changes one cell of a cached table, then (unless `batchMode`) tells the plugins.
    static void ReplaceValueInTable(const Type& tableType, const std::any& key, std::string_view fieldName,
                                    const Core::Json::Value& value, bool batchMode = false);

    // The plugins in list order (a copy). The list lives for the process.
    [[nodiscard]] static std::vector<std::shared_ptr<IConfigurationPlugin>> Plugins();
    // Appends `plugin`; the same plugin may be added twice.
    static void AddPlugin(std::shared_ptr<IConfigurationPlugin> plugin);
    // Removes the first entry that is `plugin`, if any.
    static void Remove(const std::shared_ptr<IConfigurationPlugin>& plugin);

    // Calls `notify` on every plugin, in list order, on the calling thread.
    // A plugin added or removed meanwhile fails the notification
    // (Platform::InvalidOperationException); so does a failure of `notify`,
    // which ends it. Used by the loader.
    static void NotifyPlugins(const std::function<void(IConfigurationPlugin&)>& notify);

private:
    static std::shared_ptr<IConfigurationLoader> RequireLoader();
};

}  // namespace Orvex::Configuration
