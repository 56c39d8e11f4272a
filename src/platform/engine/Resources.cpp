/*
 * Finds assets by name, building them on first request. Factories wait in a process-wide registry,
 * while loaded assets belong to the current engine and are looked up in its cache first. JSON
 * files join the same path: AddDataFolder registers a factory per file, which later reads the file
 * and picks a data factory by its "type" field.
 */
#include "platform/engine/Resources.h"

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {

constexpr std::uintmax_t MaxResourceFileBytes = 16 * 1024 * 1024;

struct ResourceRegistry {
    std::mutex mutex;
    std::map<std::string, Resources::Factory> factories;
    std::map<std::string, Resources::DataFactory> dataTypes;
};

// A function-local static is built on the first call, so registering works even during the static
// initialization of other source files.
ResourceRegistry& GetRegistry() {
    static ResourceRegistry registry;
    return registry;
}

std::unique_ptr<Asset> LoadDataFile(const std::filesystem::path& file) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size > MaxResourceFileBytes) {
        Log::Error("[Resources] Cannot read resource file " + file.string());
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    auto json = nlohmann::json::parse(buffer.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("type") || !json["type"].is_string()) {
        Log::Error("[Resources] Malformed resource file " + file.string());
        return nullptr;
    }
    // Copied out under the lock and called after it is released, because std::mutex is not
    // recursive and a factory may itself use the registry. LoadAsset does the same.
    Resources::DataFactory factory;
    {
        auto& registry = GetRegistry();
        std::lock_guard lock(registry.mutex);
        auto it = registry.dataTypes.find(json["type"].get<std::string>());
        if (it != registry.dataTypes.end()) factory = it->second;
    }
    if (!factory) {
        Log::Error("[Resources] Unknown resource type \"" + json["type"].get<std::string>() + "\" in " +
                   file.string());
        return nullptr;
    }
    // Stands in for a missing "data" field, so the factory still receives an object.
    static const nlohmann::json empty = nlohmann::json::object();
    return factory(json.contains("data") ? json["data"] : empty);
}

}  // namespace

void Resources::Register(const std::string& name, Factory factory) {
    auto& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    registry.factories[name] = std::move(factory);
}

void Resources::RegisterDataType(const std::string& typeName, DataFactory factory) {
    auto& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    registry.dataTypes[typeName] = std::move(factory);
}

void Resources::AddDataFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // With the error code, a folder that cannot be opened yields no entries instead of throwing,
    // and ec is reported after the loop.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        auto file = entry.path();
        // Only the path is captured; the file is read when the asset is loaded. "enemy.boss.json"
        // registers as "enemy.boss", and replaces an earlier factory of that name.
        Register(file.stem().string(), [file] { return LoadDataFile(file); });
    }
    if (ec) Log::Error("[Resources] Cannot list resources folder " + folder.string());
}

void Resources::Unregister(const std::string& name) {
    auto& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    // Removes only the factory; an asset already loaded is still found through the engine's cache.
    registry.factories.erase(name);
}

std::vector<std::string> Resources::Names() {
    auto& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    std::vector<std::string> names;
    names.reserve(registry.factories.size());
    for (const auto& [name, factory] : registry.factories) names.push_back(name);
    return names;
}

Asset* Resources::LoadAsset(const std::string& name) {
    auto& engine = Engine::Current();
    if (Asset* loaded = engine.Resources().Find(name)) return loaded;
    Factory factory;
    {
        auto& registry = GetRegistry();
        std::lock_guard lock(registry.mutex);
        auto it = registry.factories.find(name);
        if (it == registry.factories.end()) return nullptr;
        factory = it->second;
    }
    std::unique_ptr<Asset> asset = factory();
    // A failed build is not cached, so the next call runs the factory again.
    if (!asset) return nullptr;
    // Taken before the move, which leaves asset empty.
    Asset* raw = asset.get();
    engine.AdoptResource(name, std::move(asset));
    return raw;
}

Asset* ResourceCache::Find(const std::string& name) const {
    auto it = loaded_.find(name);
    // The entry is a handle, so a destroyed asset reads as null here and LoadAsset builds a new
    // one.
    return it == loaded_.end() ? nullptr : it->second.Get();
}

}  // namespace Platform
