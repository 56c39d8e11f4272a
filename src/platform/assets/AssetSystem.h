#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/assets/AssetTypes.h"
#include "platform/assets/AsyncOperation.h"
#include "platform/assets/ContentStore.h"
#include "platform/assets/ResourceLocation.h"
#include "platform/assets/ResourceManager.h"
#include "platform/engine/Object.h"
#include "platform/http/HttpClient.h"

namespace Platform {
class GameObject;
}

namespace Platform::Assets {

class InvalidKeyException : public std::runtime_error {
public:
    explicit InvalidKeyException(const std::string& key)
        : std::runtime_error("No location found for key " + key), key_(key) {}
    [[nodiscard]] const std::string& Key() const noexcept { return key_; }

private:
    std::string key_;
};

struct AssetSystemSettings {
    // The build's own content: "settings.json" (runtime data), its catalog and
    // the files the catalog names with "{RuntimePath}".
    std::filesystem::path runtimeDataPath;
    // Where downloaded bundles are kept.
    std::filesystem::path contentStorePath;
    // Borrowed; must outlive the asset system. Null: CurlHttpClient::Shared().
    Http::IHttpClient* http = nullptr;
};

// The build's runtime data ("settings.json" in the runtime data folder):
//   {"catalogLocations": [{"keys": ["AddressablesMainContentCatalog"], "internalId":
//   "{RuntimePath}/catalog.json"}]}
struct RuntimeData {
    struct CatalogLocation {
        std::vector<std::string> keys;
        std::string internalId;
    };
    std::vector<CatalogLocation> catalogLocations;
};

// How the locations of several keys combine.
enum class MergeMode { None, UseFirst, Union, Intersection };

// The asset-addressing system: locators from content catalogs, loading by key
// or location through the resource manager, download of dependencies and
// instantiation of object templates. Main thread only. Handles it returns
// are released through Release (or ReleaseInstance for instances).
class AssetSystem {
public:
    static constexpr const char* MainCatalogKey = "AddressablesMainContentCatalog";
    static constexpr const char* RuntimeDataFileName = "settings.json";
    static constexpr const char* RuntimePathProperty = "RuntimePath";
    static constexpr std::size_t MaxRuntimeDataBytes = 1024 * 1024;

    explicit AssetSystem(AssetSystemSettings settings);
    ~AssetSystem();
    AssetSystem(const AssetSystem&) = delete;
    AssetSystem& operator=(const AssetSystem&) = delete;

    // The folder name of this platform in content paths.
    [[nodiscard]] static std::string PlatformFolderName() { return "Linux"; }

    // Registers the built-in providers and the RuntimePath property; loads
    // no catalog. Completes at once; a second call does nothing more.
    AsyncOperationHandle<bool> InitializeAsync();
    [[nodiscard]] bool IsInitialized() const noexcept { return initialized_; }
    // None (with `error`) when the runtime data file is missing or malformed.
    [[nodiscard]] std::optional<RuntimeData> ReadRuntimeData(std::string& error) const;
    [[nodiscard]] const std::filesystem::path& RuntimeDataPath() const noexcept {
        return settings_.runtimeDataPath;
    }

    [[nodiscard]] ResourceManager& Manager() noexcept { return manager_; }
    [[nodiscard]] ContentStore& Store() noexcept { return *store_; }
    [[nodiscard]] Http::IHttpClient& HttpClient() noexcept { return *http_; }

    // ---- locators ---------------------------------------------------------
    void AddResourceLocator(std::shared_ptr<IResourceLocator> locator);
    void RemoveResourceLocator(const std::shared_ptr<IResourceLocator>& locator);
    void ClearResourceLocators();
    [[nodiscard]] const std::vector<std::shared_ptr<IResourceLocator>>& ResourceLocators() const noexcept {
        return locators_;
    }
    // Adds the catalog's locator. Fails, adding nothing, when a location
    // names a provider that is not registered. Completes at once.
    AsyncOperationHandle<std::shared_ptr<IResourceLocator>> InitializeCatalog(
        const std::shared_ptr<ContentCatalogData>& catalog);
    // Loads a catalog file (local path or address) and initialises it.
    AsyncOperationHandle<std::shared_ptr<IResourceLocator>> LoadContentCatalogAsync(const std::string& path);

    // The locations of `key` of that type over every locator, in locator order.
    bool Locate(const std::string& key, const std::string& type, std::vector<LocationPtr>& out) const;

    // ---- loading ----------------------------------------------------------
    template <class T>
    AsyncOperationHandle<std::shared_ptr<T>> LoadAssetAsync(const std::string& key);
    template <class T>
    AsyncOperationHandle<std::shared_ptr<T>> LoadAssetAsync(const LocationPtr& location);
    // Every asset of the locations; `callback` runs for each one that loads.
    // Fails when any fails.
    template <class T>
    AsyncOperationHandle<std::vector<std::shared_ptr<T>>> LoadAssetsAsync(
        const std::vector<LocationPtr>& locations, std::function<void(const std::shared_ptr<T>&)> callback);
    template <class T>
    AsyncOperationHandle<std::vector<std::shared_ptr<T>>> LoadAssetsAsync(
        const std::vector<std::string>& keys, std::function<void(const std::shared_ptr<T>&)> callback,
        MergeMode mode = MergeMode::Union);

    AsyncOperationHandle<std::vector<LocationPtr>> LoadResourceLocationsAsync(
        const std::vector<std::string>& keys, MergeMode mode, const std::string& type = {});
    [[nodiscard]] std::vector<LocationPtr> Merge(const std::vector<std::string>& keys, MergeMode mode,
                                                 const std::string& type) const;
    AsyncOperationHandle<std::int64_t> GetDownloadSizeAsync(const std::vector<LocationPtr>& locations);
    AsyncOperationHandle<std::int64_t> GetDownloadSizeAsync(const std::vector<std::string>& keys);
    // Loads the dependencies (bundles) of the locations, which stores remote
    // ones in the content store; the bundles stay loaded until the handle is
    // released. Its dependencies are the bundle operations.
    AsyncOperationHandle<bool> DownloadDependenciesAsync(const std::vector<LocationPtr>& locations);
    AsyncOperationHandle<bool> DownloadDependenciesAsync(const std::vector<std::string>& keys,
                                                         MergeMode mode = MergeMode::Union);

    // Builds the object template of `key` under `parent` (null: a root node).
    // Nodes have no transforms here, so `inWorldSpace` changes nothing. With
    // `trackHandle`, ReleaseInstance of the node releases the load too, and so
    // does releasing the returned handle (which also destroys the node). An
    // object template registered in code is built within the call.
    AsyncOperationHandle<Handle<GameObject>> InstantiateAsync(const std::string& key,
                                                              GameObject* parent = nullptr,
                                                              bool inWorldSpace = false,
                                                              bool trackHandle = true);
    // Destroys a node made by InstantiateAsync and releases its load; false
    // for a node it did not make.
    bool ReleaseInstance(GameObject* instance);

    void Release(const OperationHandle& handle) { manager_.Release(handle); }

private:
    template <class T>
    AsyncOperationHandle<std::shared_ptr<T>> Typed(AsyncOperationHandle<AssetPtr> inner,
                                                   const std::string& type);
    template <class T>
    AsyncOperationHandle<T> Failed(std::exception_ptr error, std::string name) {
        return manager_.CreateCompletedOperation<T>(T{}, false, std::move(error), std::move(name));
    }

    AssetSystemSettings settings_;
    Http::IHttpClient* http_;
    ResourceManager manager_;
    // Shared with the bundle provider's downloads, which may finish after
    // the system is gone and still store what they fetched.
    std::shared_ptr<ContentStore> store_;
    bool initialized_ = false;
    std::vector<std::shared_ptr<IResourceLocator>> locators_;
    std::map<std::uint64_t, OperationHandle> instances_;  // node id -> its template load
};

// ---- templates -------------------------------------------------------------

template <class T>
AsyncOperationHandle<std::shared_ptr<T>> AssetSystem::Typed(AsyncOperationHandle<AssetPtr> inner,
                                                            const std::string& type) {
    auto operation = std::make_shared<AsyncOperation<std::shared_ptr<T>>>(inner.DebugName());
    operation->AddDependency(inner.Operation());
    std::weak_ptr<bool> alive = manager_.Lifetime();
    ResourceManager* manager = &manager_;
    operation->SetReleaseAction([alive, manager, inner] {
        if (!alive.expired()) manager->Release(inner);
    });
    std::weak_ptr<AsyncOperation<std::shared_ptr<T>>> weak = operation;
    inner.Completed([weak, type](AsyncOperationBase& done) {
        auto self = weak.lock();
        if (!self) return;
        auto& typedDone = static_cast<AsyncOperation<AssetPtr>&>(done);
        if (done.Status() != AsyncOperationStatus::Succeeded) {
            self->Complete(nullptr, false, done.OperationException());
            return;
        }
        std::shared_ptr<T> result = std::dynamic_pointer_cast<T>(typedDone.Result());
        if (!result && typedDone.Result()) {
            self->Complete(
                nullptr, false,
                std::make_exception_ptr(std::runtime_error(
                    "The asset " + done.DebugName() + " is a " + typedDone.Result()->AssetTypeName() +
                    ", not a " + (type.empty() ? std::string("LoadedAsset") : type))));
            return;
        }
        self->Complete(result, result != nullptr);
    });
    return AsyncOperationHandle<std::shared_ptr<T>>(operation);
}

template <class T>
AsyncOperationHandle<std::shared_ptr<T>> AssetSystem::LoadAssetAsync(const LocationPtr& location) {
    std::string type = TypeNameOf<T>();
    return Typed<T>(manager_.ProvideResource(location, type), type);
}

template <class T>
AsyncOperationHandle<std::shared_ptr<T>> AssetSystem::LoadAssetAsync(const std::string& key) {
    std::vector<LocationPtr> locations;
    if (!Locate(key, TypeNameOf<T>(), locations)) {
        return Failed<std::shared_ptr<T>>(std::make_exception_ptr(InvalidKeyException(key)), key);
    }
    return LoadAssetAsync<T>(locations.front());
}

template <class T>
AsyncOperationHandle<std::vector<std::shared_ptr<T>>> AssetSystem::LoadAssetsAsync(
    const std::vector<LocationPtr>& locations, std::function<void(const std::shared_ptr<T>&)> callback) {
    std::vector<AsyncOperationHandle<std::shared_ptr<T>>> loads;
    std::vector<OperationHandle> untyped;
    for (const auto& location : locations) {
        loads.push_back(LoadAssetAsync<T>(location));
        untyped.push_back(loads.back());
        if (callback) {
            loads.back().Completed([callback](AsyncOperationBase& done) {
                auto& typedDone = static_cast<AsyncOperation<std::shared_ptr<T>>&>(done);
                if (done.Status() == AsyncOperationStatus::Succeeded) callback(typedDone.Result());
            });
        }
    }
    auto group = manager_.CreateGroupOperation(untyped, "LoadAssets");
    auto operation = std::make_shared<AsyncOperation<std::vector<std::shared_ptr<T>>>>("LoadAssets");
    for (const auto& load : loads) operation->AddDependency(load.Operation());
    std::weak_ptr<bool> alive = manager_.Lifetime();
    ResourceManager* manager = &manager_;
    operation->SetReleaseAction([alive, manager, group] {
        if (!alive.expired()) manager->Release(group);
    });
    std::weak_ptr<AsyncOperation<std::vector<std::shared_ptr<T>>>> weak = operation;
    std::vector<std::weak_ptr<AsyncOperationBase>> weakLoads;
    for (const auto& load : loads) weakLoads.push_back(load.Operation());
    group.Completed([weak, weakLoads](AsyncOperationBase& done) {
        auto self = weak.lock();
        if (!self) return;
        if (done.Status() != AsyncOperationStatus::Succeeded) {
            self->Complete({}, false, done.OperationException());
            return;
        }
        std::vector<std::shared_ptr<T>> results;
        for (const auto& weakLoad : weakLoads) {
            auto load = std::static_pointer_cast<AsyncOperation<std::shared_ptr<T>>>(weakLoad.lock());
            results.push_back(load ? load->Result() : nullptr);
        }
        self->Complete(std::move(results), true);
    });
    return AsyncOperationHandle<std::vector<std::shared_ptr<T>>>(operation);
}

template <class T>
AsyncOperationHandle<std::vector<std::shared_ptr<T>>> AssetSystem::LoadAssetsAsync(
    const std::vector<std::string>& keys, std::function<void(const std::shared_ptr<T>&)> callback,
    MergeMode mode) {
    auto locations = Merge(keys, mode, TypeNameOf<T>());
    if (locations.empty()) {
        return Failed<std::vector<std::shared_ptr<T>>>(
            std::make_exception_ptr(InvalidKeyException(keys.empty() ? std::string() : keys.front())),
            "LoadAssets");
    }
    return LoadAssetsAsync<T>(locations, std::move(callback));
}

}  // namespace Platform::Assets
