#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/environment/AddressedAssetsTypes.h"
#include "platform/assets/AssetSystem.h"
#include "platform/tasks/Task.h"

namespace Platform::Http {
class IHttpClient;
}

namespace Orvex::AddressedAssets {

class ZQAddressedAssetsRuntimeSettings;

// Where the layer finds the build's content and how it reaches the network.
// Set before the first use of the layer (programs at start-up, tests in
// their fixture); it holds until the engine goes.
struct AddressedAssetsConfiguration {
    // The build's runtime data folder: "settings.json", "zq_settings.json",
    // "catalog.json" and the build's own content.
    std::filesystem::path runtimeDataPath = "BuildContent";
    // Borrowed; outlives the layer. Null: the process-wide libcurl client.
    Platform::Http::IHttpClient* http = nullptr;
};

// The content layer: the one door to the asset-addressing system, with the
// content-version logic on top (catalog of a version from the build, the
// on-disk cache or the remote storage; install and revert; downloads with
// progress; the last-installed version per environment; the watcher of a
// local content server). Main thread only, except where a member says
// otherwise; asynchronous members continue on the main thread.
//
// Player preferences: "zqaddr_is_fast_mode_build_" (read once and deleted
// at initialisation) and "<environment>_<application version>_<generation>
// ___zr_catalog_version__" (the version last installed, written only by a
// successful install). Files in the persistent data folder: cached catalogs
// in "zq_catalog_cache/<environment>/<generation>/catalog_<N>.json", raw files
// in "zq_raw_cache", downloaded bundles in "zq_content_store".
class ZQAddressedAssets {
public:
    static constexpr const char* FastModePreference = "zqaddr_is_fast_mode_build_";
    static constexpr const char* CatalogVersionPreferenceSuffix = "___zr_catalog_version__";
    static constexpr const char* CatalogCacheFolder = "zq_catalog_cache";
    static constexpr const char* RawCacheFolder = "zq_raw_cache";
    static constexpr const char* ContentStoreFolder = "zq_content_store";
    static constexpr const char* BuildCatalogFileName = "catalog.json";
    static constexpr const char* LocalServerCanvasKey = "LocalServerIPCanvas";
    static constexpr double LocalServerTimeoutSeconds = 3;

    static void Configure(AddressedAssetsConfiguration configuration);

    // ---- content versions ---------------------------------------------------
    static Platform::Task<std::int32_t> InitializeAsync(
        EnvironmentContext environmentContext,
        std::optional<InitializationSettings> initializationSettings = {});
    [[nodiscard]] static std::int32_t CurrentContentVersion();
    // Throws AddressedAssetsNotInitializedException before initialisation.
    [[nodiscard]] static std::int32_t BundledContentVersion();
    [[nodiscard]] static bool IsPollingLatest();
    [[nodiscard]] static std::optional<bool> IsNewContentAvailable();
    static Platform::Task<bool> IsNewContentAvailableAsync();
    static Platform::Task<void> SetEnvironmentAsync(EnvironmentContext environment);
    static Platform::Task<ContentDownloadOperationResult> DownloadCatalogContentAsync(
        std::int32_t catalogVersion, std::vector<std::string> contentLabels,
        std::function<void(const ContentDownloadProgress&)> progressCallback = {});
    static Platform::Task<ContentDownloadOperationResult> DownloadLatestCatalogContentAsync(
        std::vector<std::string> contentLabels,
        std::function<void(const ContentDownloadProgress&)> progressCallback = {});
    // Installs the catalog of that version (-1: the watcher's latest). Faults
    // with CatalogLoadException when no catalog came back and with
    // CatalogInstallException when the install failed (the previous catalog
    // is then back and nothing is reported as installed).
    static Platform::Task<void> LoadAndInstallCatalogAsync(std::int32_t catalogVersion);
    static Platform::Task<void> LoadAndInstallLatestCatalogAsync() { return LoadAndInstallCatalogAsync(-1); }
    // Installs catalog data already at hand (a download's result).
    static Platform::Task<void> InstallCatalogAsync(
        std::shared_ptr<Platform::Assets::ContentCatalogData> catalog, std::int32_t version);

    // The name of the last-installed preference for the current environment.
    [[nodiscard]] static std::string LastInstalledVersionPreference();
    [[nodiscard]] static std::filesystem::path CachedCatalogPath(std::int32_t version);
    [[nodiscard]] static std::string RemoteCatalogPath(std::int32_t version);
    [[nodiscard]] static std::shared_ptr<ZQAddressedAssetsRuntimeSettings> RuntimeSettings();

    // ---- asset operations (forwarded to the asset system) --------------------
    template <class T>
    static Platform::Assets::AsyncOperationHandle<std::shared_ptr<T>> LoadAssetAsync(const std::string& key) {
        return System().LoadAssetAsync<T>(key);
    }
    template <class T>
    static Platform::Assets::AsyncOperationHandle<std::shared_ptr<T>> LoadAssetAsync(
        const Platform::Assets::LocationPtr& location) {
        return System().LoadAssetAsync<T>(location);
    }
    template <class T>
    static Platform::Assets::AsyncOperationHandle<std::vector<std::shared_ptr<T>>> LoadAssetsAsync(
        const std::vector<std::string>& keys, std::function<void(const std::shared_ptr<T>&)> callback,
        Platform::Assets::MergeMode mode = Platform::Assets::MergeMode::Union) {
        return System().LoadAssetsAsync<T>(keys, std::move(callback), mode);
    }
    template <class T>
    static Platform::Assets::AsyncOperationHandle<std::vector<std::shared_ptr<T>>> LoadAssetsAsync(
        const std::vector<Platform::Assets::LocationPtr>& locations,
        std::function<void(const std::shared_ptr<T>&)> callback) {
        return System().LoadAssetsAsync<T>(locations, std::move(callback));
    }
    static Platform::Assets::AsyncOperationHandle<Platform::Handle<Platform::GameObject>> InstantiateAsync(
        const std::string& key, Platform::GameObject* parent = nullptr, bool inWorldSpace = false,
        bool trackHandle = true) {
        return System().InstantiateAsync(key, parent, inWorldSpace, trackHandle);
    }
    static void Release(const Platform::Assets::OperationHandle& handle) { System().Release(handle); }
    static bool ReleaseInstance(Platform::GameObject* instance) { return System().ReleaseInstance(instance); }
    // True when the key has at least one location. Throws before initialisation.
    [[nodiscard]] static bool KeyExists(const std::string& key);
    // The locations of `key` of that type (empty: any); none when there are none.
    [[nodiscard]] static std::optional<std::vector<Platform::Assets::LocationPtr>> GetResourceLocations(
        const std::string& key, const std::string& type = {});
    static Platform::Assets::AsyncOperationHandle<std::vector<Platform::Assets::LocationPtr>>
    LoadResourceLocationsAsync(const std::vector<std::string>& keys, Platform::Assets::MergeMode mode,
                               const std::string& type = {}) {
        return System().LoadResourceLocationsAsync(keys, mode, type);
    }
    static Platform::Assets::AsyncOperationHandle<std::int64_t> GetDownloadSizeAsync(
        const std::vector<std::string>& keys) {
        return System().GetDownloadSizeAsync(keys);
    }
    static Platform::Assets::AsyncOperationHandle<bool> DownloadDependenciesAsync(
        const std::vector<std::string>& keys,
        Platform::Assets::MergeMode mode = Platform::Assets::MergeMode::Union) {
        return System().DownloadDependenciesAsync(keys, mode);
    }
    [[nodiscard]] static Platform::Assets::ResourceManager& ResourceManager() { return System().Manager(); }
    static Platform::Assets::AsyncOperationHandle<std::shared_ptr<Platform::Assets::IResourceLocator>>
    LoadExtraCatalog(const std::string& path) {
        return System().LoadContentCatalogAsync(path);
    }
    static void SetRuntimeProperties(const RuntimePropertyProcessDelegate& process);
    // A load kept in the layer's cache under `key` until the environment
    // changes or an install changes the key's locations; repeated calls share
    // it. The cache releases it: callers never do.
    template <class T>
    static Platform::Assets::AsyncOperationHandle<std::shared_ptr<T>> LoadAutoReleasedAssetAsync(
        const std::string& key);

    template <class T>
    static Platform::Assets::AsyncOperationHandle<std::vector<std::shared_ptr<T>>>
    LoadAutoReleasedAssetsAsync(const std::string& key,
                                std::function<void(const std::shared_ptr<T>&)> callback = {});

    // The asset system itself (created on first use for the current engine).
    [[nodiscard]] static Platform::Assets::AssetSystem& System();

private:
    static void RememberAutoReleased(const std::string& key, const std::string& type,
                                     const Platform::Assets::OperationHandle& handle);
    [[nodiscard]] static std::optional<Platform::Assets::OperationHandle> FindAutoReleased(
        const std::string& key);
};

template <class T>
Platform::Assets::AsyncOperationHandle<std::shared_ptr<T>> ZQAddressedAssets::LoadAutoReleasedAssetAsync(
    const std::string& key) {
    if (auto cached = FindAutoReleased(key)) {
        auto typed = std::dynamic_pointer_cast<Platform::Assets::AsyncOperation<std::shared_ptr<T>>>(
            cached->Operation());
        if (typed) return Platform::Assets::AsyncOperationHandle<std::shared_ptr<T>>(typed);
    }
    auto handle = LoadAssetAsync<T>(key);
    RememberAutoReleased(key, Platform::Assets::TypeNameOf<T>(), handle);
    return handle;
}

template <class T>
Platform::Assets::AsyncOperationHandle<std::vector<std::shared_ptr<T>>>
ZQAddressedAssets::LoadAutoReleasedAssetsAsync(const std::string& key,
                                               std::function<void(const std::shared_ptr<T>&)> callback) {
    using Result = std::vector<std::shared_ptr<T>>;
    if (auto cached = FindAutoReleased(key)) {
        auto typed = std::dynamic_pointer_cast<Platform::Assets::AsyncOperation<Result>>(cached->Operation());
        if (typed) return Platform::Assets::AsyncOperationHandle<Result>(typed);
    }
    auto handle = LoadAssetsAsync<T>(std::vector<std::string>{key}, std::move(callback));
    RememberAutoReleased(key, Platform::Assets::TypeNameOf<T>(), handle);
    return handle;
}

}  // namespace Orvex::AddressedAssets
