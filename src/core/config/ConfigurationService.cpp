#include "core/config/ConfigurationService.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "platform/util/Exceptions.h"

namespace Orvex::Configuration {

namespace {

struct ServiceState {
    std::mutex mutex;
    std::shared_ptr<IConfigurationLoader> loader;
    std::vector<std::shared_ptr<IConfigurationPlugin>> plugins;
    std::uint64_t pluginsVersion = 0;
};

ServiceState& State() {
    static ServiceState state;
    return state;
}

}  // namespace

std::shared_ptr<IConfigurationLoader> ConfigurationService::Loader() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.loader;
}

std::shared_ptr<IConfigurationLoader> ConfigurationService::RequireLoader() {
    auto loader = Loader();
    if (loader == nullptr) throw Platform::NullReferenceException();
    return loader;
}

void ConfigurationService::Setup(std::shared_ptr<IConfigurationLoader> configLoader) {
    std::shared_ptr<IConfigurationLoader> previous;
    auto& state = State();
    {
        std::lock_guard lock(state.mutex);
        previous = std::exchange(state.loader, std::move(configLoader));
    }
    // `previous` (and its cache, unless loads still hold it) goes here,
    // outside the lock.
}

Platform::Task<void> ConfigurationService::PreloadAllAsync(ProgressCallback progress) {
    return RequireLoader()->PreloadAllAsync(std::move(progress));
}

void ConfigurationService::ClearEntireCache() { RequireLoader()->ClearEntireCache(); }

void ConfigurationService::ReplaceValueInTable(const Type& tableType, const std::any& key,
                                               std::string_view fieldName, const Core::Json::Value& value,
                                               bool batchMode) {
    RequireLoader()->ReplaceValueInTable(tableType, key, fieldName, value, batchMode);
}

std::vector<std::shared_ptr<IConfigurationPlugin>> ConfigurationService::Plugins() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.plugins;
}

void ConfigurationService::AddPlugin(std::shared_ptr<IConfigurationPlugin> plugin) {
    if (plugin == nullptr) throw Platform::ArgumentNullException("plugin");
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.plugins.push_back(std::move(plugin));
    ++state.pluginsVersion;
}

void ConfigurationService::Remove(const std::shared_ptr<IConfigurationPlugin>& plugin) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    auto found = std::find(state.plugins.begin(), state.plugins.end(), plugin);
    if (found == state.plugins.end()) return;
    state.plugins.erase(found);
    ++state.pluginsVersion;
}

void ConfigurationService::NotifyPlugins(const std::function<void(IConfigurationPlugin&)>& notify) {
    auto& state = State();
    std::uint64_t version = 0;
    {
        std::lock_guard lock(state.mutex);
        version = state.pluginsVersion;
    }
    for (std::size_t index = 0;; ++index) {
        std::shared_ptr<IConfigurationPlugin> plugin;
        {
            std::lock_guard lock(state.mutex);
            if (state.pluginsVersion != version) {
                throw Platform::InvalidOperationException(
                    "Collection was modified; enumeration operation may not execute.");
            }
            if (index >= state.plugins.size()) return;
            plugin = state.plugins[index];
        }
        notify(*plugin);
    }
}

}  // namespace Orvex::Configuration
