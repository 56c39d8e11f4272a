/*
 * Resolves text keys to locations through an ordered list of locators, then hands those locations
 * to the resource manager for loading, sizing or building node trees. Providers have to be
 * registered first, by InitializeAsync for the built-in ones, because a catalog naming an
 * unregistered provider is refused; an accepted catalog adds a locator, and key lookups see its
 * content from then on. The two operations that finish in a callback here, catalog loading and
 * instantiation, test the manager's lifetime token before touching `this`. Tracked instances keep
 * their template load in a map until they are released.
 */
#include "platform/assets/AssetSystem.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/assets/Providers.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace Platform::Assets {

// The initialisers read `settings_`, not the parameter, which has already been moved from. This
// relies on `settings_` being declared before `http_` and `store_` in the class, since members are
// initialised in declaration order.
AssetSystem::AssetSystem(AssetSystemSettings settings)
    : settings_(std::move(settings)),
      http_(settings_.http != nullptr ? settings_.http : &Http::CurlHttpClient::Shared()),
      store_(std::make_shared<ContentStore>(settings_.contentStorePath)) {}

AssetSystem::~AssetSystem() = default;

AsyncOperationHandle<bool> AssetSystem::InitializeAsync() {
    if (!initialized_) {
        initialized_ = true;
        manager_.Properties().SetPropertyValue(RuntimePathProperty, settings_.runtimeDataPath.string());
        manager_.AddProvider(std::make_shared<ContentCatalogProvider>(*http_));
        manager_.AddProvider(std::make_shared<AssetBundleProvider>(*http_, store_));
        manager_.AddProvider(std::make_shared<BundledAssetProvider>());
        manager_.AddProvider(std::make_shared<NodeTemplateProvider>());
        manager_.AddProvider(std::make_shared<TextureProvider>());
        manager_.AddProvider(std::make_shared<GraphicAssetProvider>());
    }
    return manager_.CreateCompletedOperation<bool>(true, true, nullptr, "InitializeAsync");
}

std::optional<RuntimeData> AssetSystem::ReadRuntimeData(std::string& error) const {
    auto path = settings_.runtimeDataPath / RuntimeDataFileName;
    std::error_code ec;
    // The error_code overload reports a missing file through `ec` instead of throwing. The size is
    // checked before the buffer is allocated, so a file over the 1 MiB limit is refused without
    // being read.
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > MaxRuntimeDataBytes) {
        error = "Cannot read the runtime data " + path.string();
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // With exceptions turned off, bad JSON, including an empty file, comes back as a discarded
    // value, which the check below turns into an error.
    auto json = nlohmann::json::parse(text, nullptr, false);
    auto locations = json.is_object() ? json.find("catalogLocations") : json.end();
    if (json.is_discarded() || !json.is_object() || locations == json.end() || !locations->is_array()) {
        error = "Malformed runtime data " + path.string();
        return std::nullopt;
    }
    RuntimeData data;
    for (const auto& item : *locations) {
        // An item without a text `internalId` is skipped rather than failing the file, so the
        // result can hold fewer locations than the array, or none. Keys are optional: a location
        // without them is kept with an empty list.
        if (!item.is_object() || !item.contains("internalId") || !item["internalId"].is_string()) continue;
        RuntimeData::CatalogLocation location;
        location.internalId = item["internalId"].get<std::string>();
        if (auto keys = item.find("keys"); keys != item.end() && keys->is_array()) {
            for (const auto& key : *keys) {
                if (key.is_string()) location.keys.push_back(key.get<std::string>());
            }
        }
        data.catalogLocations.push_back(std::move(location));
    }
    return data;
}

void AssetSystem::AddResourceLocator(std::shared_ptr<IResourceLocator> locator) {
    locators_.push_back(std::move(locator));
}

void AssetSystem::RemoveResourceLocator(const std::shared_ptr<IResourceLocator>& locator) {
    // Matches by pointer, not by content, and drops every occurrence if the same locator was added
    // more than once.
    locators_.erase(std::remove(locators_.begin(), locators_.end(), locator), locators_.end());
}

void AssetSystem::ClearResourceLocators() { locators_.clear(); }

AsyncOperationHandle<std::shared_ptr<IResourceLocator>> AssetSystem::InitializeCatalog(
    const std::shared_ptr<ContentCatalogData>& catalog) {
    using Result = std::shared_ptr<IResourceLocator>;
    if (!catalog) {
        return Failed<Result>(std::make_exception_ptr(std::runtime_error("No catalog data to initialise.")),
                              "InitializeCatalog");
    }
    // Collects every unknown provider before failing, so one error lists them all; the set names
    // each once, in sorted order. The check comes before the locator is created, so a refused
    // catalog leaves the list untouched.
    std::set<std::string> missing;
    for (const auto& entry : catalog->Entries()) {
        if (!manager_.HasProvider(entry.location->ProviderId())) missing.insert(entry.location->ProviderId());
    }
    if (!missing.empty()) {
        std::string names;
        for (const auto& name : missing) names += (names.empty() ? "" : ", ") + name;
        return Failed<Result>(
            std::make_exception_ptr(std::runtime_error("The catalog " + catalog->Location() +
                                                       " names unknown providers: " + names)),
            "InitializeCatalog");
    }
    Result locator = catalog->CreateLocator();
    AddResourceLocator(locator);
    return manager_.CreateCompletedOperation<Result>(locator, true, nullptr, "InitializeCatalog");
}

AsyncOperationHandle<std::shared_ptr<IResourceLocator>> AssetSystem::LoadContentCatalogAsync(
    const std::string& path) {
    using Result = std::shared_ptr<IResourceLocator>;
    auto location = std::make_shared<ResourceLocation>(path, path, ContentCatalogProvider::Id,
                                                       ContentCatalogData::TypeName);
    auto load = LoadAssetAsync<ContentCatalogData>(location);
    auto operation = std::make_shared<AsyncOperation<Result>>("LoadContentCatalog");
    operation->AddDependency(load.Operation());
    // The callback holds the outer operation weakly, since that operation already depends on the
    // load; a strong reference back could keep both alive in a ring.
    std::weak_ptr<AsyncOperation<Result>> weak = operation;
    std::weak_ptr<bool> alive = manager_.Lifetime();
    load.Completed([this, alive, weak, load](AsyncOperationBase& done) {
        auto self = weak.lock();
        if (alive.expired() || !self) return;
        // The catalog pointer is copied out before the load is released, so the data stays alive
        // for InitializeCatalog below.
        auto catalog = load.Result();
        Release(load);
        if (done.Status() != AsyncOperationStatus::Succeeded || !catalog) {
            self->Complete(nullptr, false, done.OperationException());
            return;
        }
        // InitializeCatalog returns an operation that is already complete, so its result and
        // status can be copied at once and its handle released straight after.
        auto init = InitializeCatalog(catalog);
        self->Complete(init.Result(), init.Status() == AsyncOperationStatus::Succeeded,
                       init.OperationException());
        Release(init);
    });
    return AsyncOperationHandle<Result>(operation);
}

bool AssetSystem::Locate(const std::string& key, const std::string& type,
                         std::vector<LocationPtr>& out) const {
    bool found = false;
    // Locate has to stay on the left of `||`: with `found` first, short-circuiting would skip the
    // remaining locators after the first hit, and their locations would be missing from `out`.
    for (const auto& locator : locators_) found = locator->Locate(key, type, out) || found;
    return found;
}

// None and UseFirst behave alike: the first key with any location supplies the whole result. Union
// appends in key order and drops repeats. Intersection starts from the first key's list and
// filters it by each later key, keeping the first key's order: {A, B, C} with {C, B} gives {B, C}.
std::vector<LocationPtr> AssetSystem::Merge(const std::vector<std::string>& keys, MergeMode mode,
                                            const std::string& type) const {
    std::vector<LocationPtr> merged;
    auto contains = [](const std::vector<LocationPtr>& list, const LocationPtr& location) {
        return std::any_of(list.begin(), list.end(),
                           [&](const LocationPtr& l) { return ResourceLocation::Same(*l, *location); });
    };
    bool first = true;
    for (const auto& key : keys) {
        std::vector<LocationPtr> found;
        Locate(key, type, found);
        if (mode == MergeMode::None || mode == MergeMode::UseFirst) {
            if (!found.empty()) return found;
            continue;
        }
        if (mode == MergeMode::Union) {
            for (const auto& location : found) {
                if (!contains(merged, location)) merged.push_back(location);
            }
        } else if (first) {
            merged = found;
        } else {
            std::vector<LocationPtr> kept;
            for (const auto& location : merged) {
                if (contains(found, location)) kept.push_back(location);
            }
            merged = std::move(kept);
        }
        // Tells "no key handled yet" apart from "nothing left". Without it, an Intersection whose
        // first key found nothing would start afresh from the second key instead of staying empty.
        first = false;
    }
    return merged;
}

AsyncOperationHandle<std::vector<LocationPtr>> AssetSystem::LoadResourceLocationsAsync(
    const std::vector<std::string>& keys, MergeMode mode, const std::string& type) {
    // Keys that match nothing give a successful operation with an empty list, unlike loading an
    // asset by key, which fails with InvalidKeyException.
    return manager_.CreateCompletedOperation<std::vector<LocationPtr>>(Merge(keys, mode, type), true, nullptr,
                                                                       "LoadResourceLocations");
}

AsyncOperationHandle<std::int64_t> AssetSystem::GetDownloadSizeAsync(
    const std::vector<LocationPtr>& locations) {
    std::int64_t total = 0;
    std::set<std::string> counted;
    for (const auto& location : locations) {
        // Walks the location and its dependencies, direct and indirect, with an explicit stack.
        std::vector<LocationPtr> pending{location};
        while (!pending.empty()) {
            auto next = pending.back();
            pending.pop_back();
            // `counted` spans all the locations, so a bundle of 100 bytes shared by two assets
            // adds 100, not 200. Since dependencies are pushed only on the first visit, a cycle
            // ends as well. Identity is the provider id plus the transformed internal id, so two
            // location objects for the same content count as one.
            if (!counted.insert(next->ProviderId() + "\n" + manager_.TransformInternalId(*next)).second)
                continue;
            for (const auto& dep : next->Dependencies()) pending.push_back(dep);
            auto resolved = manager_.Resolve(next);
            // A location for which no provider is found adds nothing to the total and does not
            // fail the operation.
            if (auto provider =
                    manager_.FindProvider(resolved->ProviderId(), resolved->ResourceType(), *resolved)) {
                total += provider->DownloadSize(*resolved);
            }
        }
    }
    return manager_.CreateCompletedOperation<std::int64_t>(total, true, nullptr, "GetDownloadSize");
}

AsyncOperationHandle<std::int64_t> AssetSystem::GetDownloadSizeAsync(const std::vector<std::string>& keys) {
    return GetDownloadSizeAsync(Merge(keys, MergeMode::Union, {}));
}

AsyncOperationHandle<bool> AssetSystem::DownloadDependenciesAsync(const std::vector<LocationPtr>& locations) {
    std::vector<OperationHandle> bundles;
    std::set<std::string> seen;
    for (const auto& location : locations) {
        // Requests only the direct dependencies, each distinct one once; the locations themselves
        // are not loaded.
        for (const auto& dep : location->Dependencies()) {
            if (!seen.insert(dep->ProviderId() + "\n" + manager_.TransformInternalId(*dep)).second) continue;
            bundles.push_back(manager_.ProvideResource(dep, dep->ResourceType()));
        }
    }
    return manager_.CreateGroupOperation(std::move(bundles), "DownloadDependencies");
}

AsyncOperationHandle<bool> AssetSystem::DownloadDependenciesAsync(const std::vector<std::string>& keys,
                                                                  MergeMode mode) {
    return DownloadDependenciesAsync(Merge(keys, mode, {}));
}

AsyncOperationHandle<Handle<GameObject>> AssetSystem::InstantiateAsync(const std::string& key,
                                                                       GameObject* parent, bool inWorldSpace,
                                                                       bool trackHandle) {
    (void)inWorldSpace;
    // An unknown key yields an already failed load, so that error travels through the same
    // callback as a failed load does.
    auto load = LoadAssetAsync<NodeTemplate>(key);
    auto operation = std::make_shared<AsyncOperation<Handle<GameObject>>>(key);
    operation->AddDependency(load.Operation());
    std::weak_ptr<AsyncOperation<Handle<GameObject>>> weak = operation;
    std::weak_ptr<bool> alive = manager_.Lifetime();
    // The parent may be destroyed while the template loads, so it is held by a handle and checked
    // again later. `hadParent` separates that case from a null parent, which asks for a root node.
    Handle<GameObject> parentHandle(parent);
    bool hadParent = parent != nullptr;
    // Releasing the instantiation's handle releases a tracked instance too.
    auto made = std::make_shared<Handle<GameObject>>();
    // `made` is filled only for a tracked instance, so releasing the handle of an untracked one
    // leaves its node alone. The lookup in `instances_` makes this a no-op when ReleaseInstance
    // has already run.
    operation->SetReleaseAction([this, alive, made] {
        if (alive.expired()) return;
        GameObject* node = made->Get();
        if (node != nullptr && instances_.count(node->InstanceId()) != 0) ReleaseInstance(node);
    });
    load.Completed([this, alive, weak, load, parentHandle, hadParent, trackHandle,
                    made](AsyncOperationBase& done) {
        auto self = weak.lock();
        if (alive.expired() || !self) return;
        if (done.Status() != AsyncOperationStatus::Succeeded || (hadParent && !parentHandle)) {
            // The exception is copied before the load that owns it is released.
            auto error = done.OperationException();
            if (!error && hadParent)
                error = std::make_exception_ptr(std::runtime_error("The parent node is gone."));
            Release(load);
            self->Complete(nullptr, false, error);
            return;
        }
        GameObject* node = load.Result()->Build(parentHandle.Get());
        if (node == nullptr) {
            Release(load);
            self->Complete(nullptr, false,
                           std::make_exception_ptr(
                               std::runtime_error("The template " + done.DebugName() + " built nothing.")));
            return;
        }
        // A tracked instance keeps its template loaded until it is released; an untracked one
        // gives up the load as soon as the node is built, and ReleaseInstance returns false for
        // it. The entry is made before Complete, so whoever is notified by it can already release
        // the instance.
        if (trackHandle) {
            instances_[node->InstanceId()] = load;
            *made = Handle<GameObject>(node);
        } else {
            Release(load);
        }
        self->Complete(Handle<GameObject>(node), true);
    });
    return AsyncOperationHandle<Handle<GameObject>>(operation);
}

bool AssetSystem::ReleaseInstance(GameObject* instance) {
    if (instance == nullptr) return false;
    auto it = instances_.find(instance->InstanceId());
    if (it == instances_.end()) return false;
    // The handle is copied because erasing the entry invalidates `it`. The entry goes before the
    // node is destroyed, so a repeated release finds nothing, and the load is released last, after
    // the node built from it has been passed to Destroy.
    OperationHandle load = it->second;
    instances_.erase(it);
    Object::Destroy(instance);
    Release(load);
    return true;
}

}  // namespace Platform::Assets
