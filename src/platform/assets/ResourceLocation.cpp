#include "platform/assets/ResourceLocation.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>

#include "platform/engine/Prefab.h"

namespace Platform::Assets {

AssetPtr AssetBundle::LoadAsset(const std::string& name, const std::string& type) const {
    if (!TypeMatches(type, TextAsset::TypeName)) return nullptr;
    auto it = texts_.find(name);
    if (it == texts_.end()) return nullptr;
    auto asset = std::make_shared<TextAsset>(it->second);
    asset->SetName(name);
    return asset;
}

namespace {
// Values made in code, by name. Thread-safe.
template <class T>
class NamedRegistry {
public:
    void Register(const std::string& name, T value) {
        std::lock_guard lock(mutex_);
        values_[name] = std::move(value);
    }
    void Unregister(const std::string& name) {
        std::lock_guard lock(mutex_);
        values_.erase(name);
    }
    [[nodiscard]] T Find(const std::string& name) {
        std::lock_guard lock(mutex_);
        auto it = values_.find(name);
        return it == values_.end() ? T{} : it->second;
    }

private:
    std::mutex mutex_;
    std::map<std::string, T> values_;
};

template <class T>
NamedRegistry<T>& Registry() {
    static NamedRegistry<T> registry;
    return registry;
}
using TexturePtr = std::shared_ptr<const Graphics::Texture>;
using MaterialPtr = std::shared_ptr<Graphics::Material>;
using SpritePtr = std::shared_ptr<const Platform::Sprite>;
using AtlasPtr = std::shared_ptr<const Platform::SpriteAtlas>;
}  // namespace

void NodeTemplates::Register(const std::string& name, NodeTemplate::Builder builder) {
    Registry<NodeTemplate::Builder>().Register(name, std::move(builder));
}
void NodeTemplates::Unregister(const std::string& name) {
    Registry<NodeTemplate::Builder>().Unregister(name);
}
NodeTemplate::Builder NodeTemplates::Find(const std::string& name) {
    return Registry<NodeTemplate::Builder>().Find(name);
}

void TextureAssets::Register(const std::string& name, TexturePtr texture) {
    Registry<TexturePtr>().Register(name, std::move(texture));
}
void TextureAssets::Unregister(const std::string& name) { Registry<TexturePtr>().Unregister(name); }
TexturePtr TextureAssets::Find(const std::string& name) { return Registry<TexturePtr>().Find(name); }

void MaterialAssets::Register(const std::string& name, MaterialPtr material) {
    Registry<MaterialPtr>().Register(name, std::move(material));
}
void MaterialAssets::Unregister(const std::string& name) { Registry<MaterialPtr>().Unregister(name); }
MaterialPtr MaterialAssets::Find(const std::string& name) { return Registry<MaterialPtr>().Find(name); }

void SpriteAssets::Register(const std::string& name, SpritePtr sprite) {
    Registry<SpritePtr>().Register(name, std::move(sprite));
}
void SpriteAssets::Unregister(const std::string& name) { Registry<SpritePtr>().Unregister(name); }
SpritePtr SpriteAssets::Find(const std::string& name) { return Registry<SpritePtr>().Find(name); }

void SpriteAtlasAssets::Register(const std::string& name, AtlasPtr atlas) {
    Registry<AtlasPtr>().Register(name, std::move(atlas));
}
void SpriteAtlasAssets::Unregister(const std::string& name) { Registry<AtlasPtr>().Unregister(name); }
AtlasPtr SpriteAtlasAssets::Find(const std::string& name) { return Registry<AtlasPtr>().Find(name); }

GameObject* NodeTemplate::Instantiate(GameObject* parent) const {
    return Prefab::Build(Name(), builder_, parent);
}

ResourceLocation::ResourceLocation(std::string primaryKey, std::string internalId, std::string providerId,
                                   std::string resourceType, std::vector<LocationPtr> dependencies,
                                   LocationData data)
    : primaryKey_(std::move(primaryKey)),
      internalId_(std::move(internalId)),
      providerId_(std::move(providerId)),
      resourceType_(std::move(resourceType)),
      dependencies_(std::move(dependencies)),
      data_(std::move(data)) {}

bool ResourceLocation::Same(const ResourceLocation& a, const ResourceLocation& b) {
    if (a.internalId_ != b.internalId_ || a.providerId_ != b.providerId_ ||
        a.resourceType_ != b.resourceType_ || !(a.data_ == b.data_) ||
        a.dependencies_.size() != b.dependencies_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.dependencies_.size(); ++i) {
        if (!Same(*a.dependencies_[i], *b.dependencies_[i])) return false;
    }
    return true;
}

std::vector<std::string> ResourceLocationMap::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(locations_.size());
    for (const auto& [key, unused] : locations_) keys.push_back(key);
    return keys;
}

bool ResourceLocationMap::Locate(const std::string& key, const std::string& type,
                                 std::vector<LocationPtr>& out) const {
    auto it = locations_.find(key);
    if (it == locations_.end()) return false;
    bool found = false;
    for (const auto& location : it->second) {
        if (!TypeMatches(type, location->ResourceType())) continue;
        out.push_back(location);
        found = true;
    }
    return found;
}

namespace {

bool ReadText(const nlohmann::json& object, const char* name, std::string& out, std::string& error) {
    auto it = object.find(name);
    if (it == object.end()) return true;
    if (!it->is_string()) {
        error = std::string("member \"") + name + "\" is not a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

std::shared_ptr<ContentCatalogData> ContentCatalogData::Parse(std::string_view text, std::string& error) {
    if (text.size() > MaxCatalogBytes) {
        error = "the catalog is larger than " + std::to_string(MaxCatalogBytes) + " bytes";
        return nullptr;
    }
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "the catalog is not a JSON object";
        return nullptr;
    }
    auto format = json.find("format");
    if (format == json.end() || !format->is_number_integer() || format->get<int>() != CatalogFormat) {
        error = "unsupported catalog format";
        return nullptr;
    }
    auto catalog = std::make_shared<ContentCatalogData>();
    if (!ReadText(json, "locatorId", catalog->locatorId_, error)) return nullptr;
    auto locations = json.find("locations");
    if (locations == json.end() || !locations->is_array()) {
        error = "the catalog has no \"locations\" array";
        return nullptr;
    }
    if (locations->size() > MaxLocations) {
        error = "the catalog has more than " + std::to_string(MaxLocations) + " locations";
        return nullptr;
    }
    for (std::size_t index = 0; index < locations->size(); ++index) {
        const auto& item = (*locations)[index];
        std::string where = "location " + std::to_string(index) + ": ";
        if (!item.is_object()) {
            error = where + "not an object";
            return nullptr;
        }
        std::vector<std::string> keys;
        auto keysIt = item.find("keys");
        if (keysIt == item.end() || !keysIt->is_array() || keysIt->empty() ||
            keysIt->size() > MaxKeysPerLocation) {
            error =
                where + "\"keys\" must be a non-empty array of at most " + std::to_string(MaxKeysPerLocation);
            return nullptr;
        }
        for (const auto& key : *keysIt) {
            if (!key.is_string()) {
                error = where + "a key is not a text";
                return nullptr;
            }
            keys.push_back(key.get<std::string>());
        }
        std::string internalId, provider, type, hash, decryptionKey;
        if (!ReadText(item, "internalId", internalId, error) ||
            !ReadText(item, "provider", provider, error) || !ReadText(item, "type", type, error) ||
            !ReadText(item, "hash", hash, error) || !ReadText(item, "decryptionKey", decryptionKey, error)) {
            error = where + error;
            return nullptr;
        }
        if (internalId.empty() || provider.empty()) {
            error = where + "\"internalId\" and \"provider\" are required";
            return nullptr;
        }
        LocationData data;
        data.hash = std::move(hash);
        data.decryptionKey = std::move(decryptionKey);
        if (auto size = item.find("size"); size != item.end()) {
            if (!size->is_number_integer() || size->get<std::int64_t>() < 0) {
                error = where + "\"size\" must be a non-negative integer";
                return nullptr;
            }
            data.size = size->get<std::int64_t>();
        }
        if (auto raw = item.find("raw"); raw != item.end()) {
            if (!raw->is_boolean()) {
                error = where + "\"raw\" must be a boolean";
                return nullptr;
            }
            data.raw = raw->get<bool>();
        }
        std::vector<LocationPtr> dependencies;
        if (auto deps = item.find("dependencies"); deps != item.end()) {
            if (!deps->is_array() || deps->size() > MaxDependencies) {
                error =
                    where + "\"dependencies\" must be an array of at most " + std::to_string(MaxDependencies);
                return nullptr;
            }
            for (const auto& dep : *deps) {
                if (!dep.is_number_unsigned() || dep.get<std::size_t>() >= index) {
                    error = where + "a dependency must be the index of an earlier location";
                    return nullptr;
                }
                dependencies.push_back(catalog->entries_[dep.get<std::size_t>()].location);
            }
        }
        auto location =
            std::make_shared<ResourceLocation>(keys.front(), std::move(internalId), std::move(provider),
                                               std::move(type), std::move(dependencies), std::move(data));
        catalog->entries_.push_back(Entry{std::move(keys), std::move(location)});
    }
    return catalog;
}

std::string ContentCatalogData::ToJson() const {
    std::unordered_map<const ResourceLocation*, std::size_t> indexOf;
    nlohmann::json locations = nlohmann::json::array();
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        const auto& entry = entries_[index];
        const auto& location = *entry.location;
        indexOf[&location] = index;
        nlohmann::json item;
        item["keys"] = entry.keys;
        item["internalId"] = location.InternalId();
        item["provider"] = location.ProviderId();
        item["type"] = location.ResourceType();
        nlohmann::json deps = nlohmann::json::array();
        for (const auto& dep : location.Dependencies()) {
            auto it = indexOf.find(dep.get());
            if (it != indexOf.end()) deps.push_back(it->second);
        }
        if (!deps.empty()) item["dependencies"] = std::move(deps);
        const auto& data = location.Data();
        if (data.size != 0) item["size"] = data.size;
        if (!data.hash.empty()) item["hash"] = data.hash;
        if (data.raw) item["raw"] = true;
        if (!data.decryptionKey.empty()) item["decryptionKey"] = data.decryptionKey;
        locations.push_back(std::move(item));
    }
    nlohmann::json json;
    json["format"] = CatalogFormat;
    json["locatorId"] = locatorId_;
    json["locations"] = std::move(locations);
    return json.dump();
}

void ContentCatalogData::AddEntry(std::vector<std::string> keys, LocationPtr location) {
    entries_.push_back(Entry{std::move(keys), std::move(location)});
}

std::vector<std::string> ContentCatalogData::Keys() const {
    std::vector<std::string> keys;
    std::set<std::string> seen;
    for (const auto& entry : entries_) {
        for (const auto& key : entry.keys) {
            if (seen.insert(key).second) keys.push_back(key);
        }
    }
    return keys;
}

std::shared_ptr<ResourceLocationMap> ContentCatalogData::CreateLocator() const {
    auto locator = std::make_shared<ResourceLocationMap>(locatorId_);
    for (const auto& entry : entries_) {
        for (const auto& key : entry.keys) locator->Add(key, entry.location);
    }
    return locator;
}

}  // namespace Platform::Assets
