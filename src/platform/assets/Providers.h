#pragma once

#include <memory>
#include <string>

#include "platform/assets/ContentStore.h"
#include "platform/assets/ResourceManager.h"
#include "platform/http/HttpClient.h"
#include "platform/tasks/Task.h"

namespace Platform::Assets {

// The bytes of a local file or of an http(s) address, read off the main
// thread. The task completes on a worker (or the HTTP client's thread) and
// never faults: a failure comes back as `ok` false with a reason.
struct FetchResult {
    bool ok = false;
    std::string bytes;
    std::string error;
};
Task<FetchResult> FetchBytes(const std::string& path, Http::IHttpClient& http, std::size_t maxBytes,
                             double timeoutSeconds);
[[nodiscard]] bool IsWebAddress(const std::string& path);

// Loads a text file (local or remote) and converts it. With IgnoreFailures a
// failed read or conversion still completes the operation as succeeded, with
// no asset; otherwise the operation fails with the reason.
class TextDataProvider : public IResourceProvider {
public:
    static constexpr std::size_t MaxTextBytes = 64 * 1024 * 1024;
    static constexpr double TimeoutSeconds = 60;

    explicit TextDataProvider(Http::IHttpClient& http) : http_(&http) {}
    void Provide(const ProvideHandle& handle) override;

    bool IgnoreFailures = true;

protected:
    // The asset made from the text; null with `error` set when it is unusable.
    virtual AssetPtr Convert(const ResourceLocation& location, const std::string& text,
                             std::string& error) = 0;

private:
    Http::IHttpClient* http_;  // borrowed: the asset system's client outlives its providers
};

// Content catalogs (ContentCatalogData) from catalog files.
class ContentCatalogProvider final : public TextDataProvider {
public:
    static constexpr const char* Id = "Platform.Assets.ContentCatalogProvider";
    using TextDataProvider::TextDataProvider;
    [[nodiscard]] std::string ProviderId() const override { return Id; }

protected:
    [[nodiscard]] std::string DefaultType() const override { return ContentCatalogData::TypeName; }
    AssetPtr Convert(const ResourceLocation& location, const std::string& text, std::string& error) override;
};

// Bundle files: local ones are read from disk; remote ones are downloaded
// once into the content store (keyed by address) and read from it after.
// Either way the answer comes in a later frame, never inside the request.
// A bundle file is JSON: {"format": 1, "assets": {"<name>": "<text>", ...}}.
class AssetBundleProvider final : public IResourceProvider {
public:
    static constexpr const char* Id = "Platform.Assets.AssetBundleProvider";
    static constexpr std::size_t MaxBundleBytes = 256 * 1024 * 1024;
    static constexpr int BundleFormat = 1;
    static constexpr double TimeoutSeconds = 120;

    AssetBundleProvider(Http::IHttpClient& http, std::shared_ptr<ContentStore> store)
        : http_(&http), store_(std::move(store)) {}
    [[nodiscard]] std::string ProviderId() const override { return Id; }
    void Provide(const ProvideHandle& handle) override;
    [[nodiscard]] std::int64_t DownloadSize(const ResourceLocation& location) const override;

    [[nodiscard]] static std::shared_ptr<AssetBundle> ParseBundle(const std::string& bytes,
                                                                  std::string& error);

protected:
    [[nodiscard]] std::string DefaultType() const override { return AssetBundle::TypeName; }

private:
    Http::IHttpClient* http_;  // borrowed, as above
    // Shared with the asset system: a download or stored read still running
    // when the system goes keeps it.
    std::shared_ptr<ContentStore> store_;
};

// Assets inside a bundle (the location's first dependency that is a loaded
// bundle), by internal id; answers in the next frame, as a real load would.
class BundledAssetProvider final : public IResourceProvider {
public:
    static constexpr const char* Id = "Platform.Assets.BundledAssetProvider";
    [[nodiscard]] std::string ProviderId() const override { return Id; }
    void Provide(const ProvideHandle& handle) override;
};

// Object templates registered in code (NodeTemplates), by internal id.
class NodeTemplateProvider final : public IResourceProvider {
public:
    static constexpr const char* Id = "Platform.Assets.NodeTemplateProvider";
    [[nodiscard]] std::string ProviderId() const override { return Id; }
    void Provide(const ProvideHandle& handle) override;

protected:
    [[nodiscard]] std::string DefaultType() const override { return NodeTemplate::TypeName; }
};

// Textures registered in code (TextureAssets), by internal id. Answers
// within the request, as a texture already in memory would.
class TextureProvider final : public IResourceProvider {
public:
    static constexpr const char* Id = "Platform.Assets.TextureProvider";
    [[nodiscard]] std::string ProviderId() const override { return Id; }
    void Provide(const ProvideHandle& handle) override;

protected:
    [[nodiscard]] std::string DefaultType() const override { return TextureAsset::TypeName; }
};

// Materials, sprites and sprite atlases made in code (MaterialAssets,
// SpriteAssets, SpriteAtlasAssets), by internal id and the location's type
// (no type: the first of the three registries that holds the id). Answers
// within the request, as an asset already in memory would.
class GraphicAssetProvider final : public IResourceProvider {
public:
    static constexpr const char* Id = "Platform.Assets.GraphicAssetProvider";
    [[nodiscard]] std::string ProviderId() const override { return Id; }
    [[nodiscard]] bool CanProvide(const std::string& type, const ResourceLocation& location) const override;
    void Provide(const ProvideHandle& handle) override;
};

}  // namespace Platform::Assets
