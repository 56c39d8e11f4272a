#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetTypes.h"

namespace Platform::Assets {

class ResourceLocation;
using LocationPtr = std::shared_ptr<const ResourceLocation>;

// What a catalog says about a location beyond its address.
struct LocationData {
    // Bytes to fetch when the location is remote and not yet stored locally.
    std::int64_t size = 0;
    // The content's hash as the build tool wrote it (empty: none). Files with
    // the same hash are the same bytes wherever they are served from.
    std::string hash;
    // Raw-request options: the location is a raw file fetched by itself (not
    // from a bundle); `decryptionKey` (hex, may be empty) deciphers it.
    bool raw = false;
    std::string decryptionKey;

    friend bool operator==(const LocationData&, const LocationData&) = default;
};

// Where and how one asset is loaded: the provider that loads it, its address
// for that provider (`internalId`, which may hold runtime properties in
// braces, "{DynamicLoadPath}/x.bundle") and the locations it needs loaded first.
// Immutable once made; shared by locators and operations.
class ResourceLocation {
public:
    ResourceLocation(std::string primaryKey, std::string internalId, std::string providerId,
                     std::string resourceType, std::vector<LocationPtr> dependencies = {},
                     LocationData data = {});

    [[nodiscard]] const std::string& PrimaryKey() const noexcept { return primaryKey_; }
    [[nodiscard]] const std::string& InternalId() const noexcept { return internalId_; }
    [[nodiscard]] const std::string& ProviderId() const noexcept { return providerId_; }
    [[nodiscard]] const std::string& ResourceType() const noexcept { return resourceType_; }
    [[nodiscard]] const std::vector<LocationPtr>& Dependencies() const noexcept { return dependencies_; }
    [[nodiscard]] bool HasDependencies() const noexcept { return !dependencies_.empty(); }
    [[nodiscard]] const LocationData& Data() const noexcept { return data_; }
    // The location as shown in messages: its internal id.
    [[nodiscard]] const std::string& ToString() const noexcept { return internalId_; }

    // Same address, provider, type, data and (deeply) the same dependencies.
    [[nodiscard]] static bool Same(const ResourceLocation& a, const ResourceLocation& b);

private:
    std::string primaryKey_;
    std::string internalId_;
    std::string providerId_;
    std::string resourceType_;
    std::vector<LocationPtr> dependencies_;
    LocationData data_;
};

// True when `type` (a location's type) satisfies a request for `requested`
// (empty: any type).
[[nodiscard]] inline bool TypeMatches(const std::string& requested, const std::string& type) {
    return requested.empty() || requested == type;
}

// Answers which locations a key has. Locators are added to the asset system
// by catalogs; keys are addresses and labels.
class IResourceLocator {
public:
    virtual ~IResourceLocator() = default;
    [[nodiscard]] virtual const std::string& LocatorId() const = 0;
    [[nodiscard]] virtual std::vector<std::string> Keys() const = 0;
    // Appends the locations of `key` whose type matches `type`; false when none.
    virtual bool Locate(const std::string& key, const std::string& type,
                        std::vector<LocationPtr>& out) const = 0;
};

// A locator over a map from key to locations.
class ResourceLocationMap final : public IResourceLocator {
public:
    explicit ResourceLocationMap(std::string locatorId) : locatorId_(std::move(locatorId)) {}
    void Add(const std::string& key, LocationPtr location) { locations_[key].push_back(std::move(location)); }

    [[nodiscard]] const std::string& LocatorId() const override { return locatorId_; }
    [[nodiscard]] std::vector<std::string> Keys() const override;
    bool Locate(const std::string& key, const std::string& type,
                std::vector<LocationPtr>& out) const override;

private:
    std::string locatorId_;
    std::map<std::string, std::vector<LocationPtr>> locations_;
};

// A content catalog: the locations of one content set and the keys of each.
//
// Stored as JSON (format 1):
//   {"format": 1, "locatorId": "...",
//    "locations": [{"keys": ["Configurations/a.json", "config"], "internalId": "...",
//                   "provider": "...", "type": "TextAsset", "dependencies": [0],
//                   "size": 0, "hash": "", "raw": false, "decryptionKey": ""}]}
// The first key is the location's primary key. A dependency is the index of
// an earlier location. Bump CatalogFormat on an incompatible change; a reader
// refuses any other format.
class ContentCatalogData final : public LoadedAsset {
public:
    static constexpr const char* TypeName = "ContentCatalogData";
    static constexpr int CatalogFormat = 1;
    static constexpr std::size_t MaxCatalogBytes = 32 * 1024 * 1024;
    static constexpr std::size_t MaxLocations = 200000;
    static constexpr std::size_t MaxKeysPerLocation = 256;
    static constexpr std::size_t MaxDependencies = 256;

    struct Entry {
        std::vector<std::string> keys;
        LocationPtr location;
    };

    [[nodiscard]] std::string AssetTypeName() const override { return TypeName; }

    // Reads a catalog; null with `error` set when the text is not a valid one.
    [[nodiscard]] static std::shared_ptr<ContentCatalogData> Parse(std::string_view text, std::string& error);
    [[nodiscard]] std::string ToJson() const;

    [[nodiscard]] const std::string& LocatorId() const noexcept { return locatorId_; }
    void SetLocatorId(std::string id) { locatorId_ = std::move(id); }
    [[nodiscard]] const std::vector<Entry>& Entries() const noexcept { return entries_; }
    void AddEntry(std::vector<std::string> keys, LocationPtr location);
    // Every key of the catalog, each once, in first-seen order.
    [[nodiscard]] std::vector<std::string> Keys() const;
    [[nodiscard]] std::shared_ptr<ResourceLocationMap> CreateLocator() const;

    // Where the catalog was read from (set by whoever loaded it).
    [[nodiscard]] const std::string& Location() const noexcept { return location_; }
    void SetLocation(std::string location) { location_ = std::move(location); }

private:
    std::string locatorId_;
    std::vector<Entry> entries_;
    std::string location_;
};

}  // namespace Platform::Assets
