#pragma once

#include <memory>
#include <string>

#include "platform/assets/ContentStore.h"
#include "platform/assets/ResourceManager.h"

namespace Platform::Http {
class IHttpClient;
}

namespace Orvex::AddressedAssets {

// Turns raw content files into text assets. A local path is read from disk;
// a remote one comes from the raw-asset cache, downloaded once over HTTP GET
// and kept there (keyed by the file's hash when the catalog gives one, so a
// file the build shipped is never downloaded again, else by its address).
// With a decryption key in the location's raw-request options the bytes are
// deciphered (AES, key in hex); otherwise they are read as UTF-8.
class TextAssetProvider final : public Platform::Assets::IResourceProvider {
public:
    static constexpr const char* Id = "Orvex.AddressedAssets.TextAssetProvider";
    static constexpr std::size_t MaxFileBytes = 64 * 1024 * 1024;
    static constexpr double TimeoutSeconds = 60;

    // The client is borrowed and outlives the provider; the cache is shared
    // with the layer, so a download or cached read still running when the
    // layer goes keeps it.
    TextAssetProvider(Platform::Http::IHttpClient& http,
                      std::shared_ptr<Platform::Assets::ContentStore> rawCache)
        : http_(&http), rawCache_(std::move(rawCache)) {}

    [[nodiscard]] std::string ProviderId() const override { return Id; }
    [[nodiscard]] bool CanProvide(const std::string& type,
                                  const Platform::Assets::ResourceLocation& location) const override;
    void Provide(const Platform::Assets::ProvideHandle& handle) override;
    [[nodiscard]] std::int64_t DownloadSize(
        const Platform::Assets::ResourceLocation& location) const override;

    // The raw cache's key of a location (runtime properties evaluated).
    [[nodiscard]] static std::string CacheKey(const Platform::Assets::ResourceLocation& location);

protected:
    [[nodiscard]] std::string DefaultType() const override { return Platform::Assets::TextAsset::TypeName; }

private:
    Platform::Http::IHttpClient* http_;
    std::shared_ptr<Platform::Assets::ContentStore> rawCache_;
};

}  // namespace Orvex::AddressedAssets
