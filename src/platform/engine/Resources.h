#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"

namespace Platform {

// Built-in resources: named assets the build ships with. Each is registered
// process-wide under its name, either with a factory in code or as a data
// file "<name>.json" in a resources folder holding
//   {"type": "<registered data type>", "data": <the asset's values>}.
// Each engine creates a resource on first load and keeps it (engine-owned
// asset) until the engine goes.
class Resources {
public:
    using Factory = std::function<std::unique_ptr<Asset>()>;
    using DataFactory = std::function<std::unique_ptr<Asset>(const nlohmann::json& data)>;

    static void Register(const std::string& name, Factory factory);
    static void RegisterDataType(const std::string& typeName, DataFactory factory);
    // Registers every "*.json" file of `folder` as a resource named after the
    // file. A file that cannot be read or names an unknown type is logged and
    // skipped when it is loaded.
    static void AddDataFolder(const std::filesystem::path& folder);
    static void Unregister(const std::string& name);
    [[nodiscard]] static std::vector<std::string> Names();

    // The resource named `name` when it is a T, else null.
    template <class T>
    [[nodiscard]] static T* Load(const std::string& name) {
        return dynamic_cast<T*>(LoadAsset(name));
    }
    // Every resource that is a T, in name order.
    template <class T>
    [[nodiscard]] static std::vector<T*> LoadAll() {
        std::vector<T*> result;
        for (const auto& name : Names()) {
            if (auto* typed = dynamic_cast<T*>(LoadAsset(name))) result.push_back(typed);
        }
        return result;
    }

    [[nodiscard]] static Asset* LoadAsset(const std::string& name);
};

// The current engine's loaded resources.
class ResourceCache {
public:
    [[nodiscard]] Asset* Find(const std::string& name) const;
    void Store(const std::string& name, Asset* asset) { loaded_[name] = Handle<Asset>(asset); }

private:
    std::map<std::string, Handle<Asset>> loaded_;
};

}  // namespace Platform
