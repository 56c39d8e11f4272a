/*
 * Turns file names into asset keys and loads the text behind them, with a different path for
 * main-thread and other callers. On the main thread, MainThreadLocation first proves that the
 * bundle is loaded, then builds a location that the synchronous provider serves. Other threads go
 * through the dispatcher to LoadOnMainThread, which awaits the load under a timeout and reports
 * through a promise. The constructor has to run first, since it sets the shared base path and
 * registers the provider those locations name. Handles obtained here are released once their
 * status and text have been read.
 */
#include "core/config/AddressedAssetReader.h"

#include <memory>
#include <mutex>

#include "core/config/SyncBundledAssetProvider.h"
#include "core/environment/ZQAddressedAssets.h"
#include "core/runtime/MainThreadDispatcher.h"
#include "core/runtime/TaskExtensions.h"
#include "platform/assets/AssetSystem.h"

namespace Orvex::Configuration {

using AddressedAssets::ZQAddressedAssets;
using namespace Platform::Assets;

namespace {

// Guards sharedBasePath, which one thread may read while a new reader replaces it; BasePath
// therefore returns a copy, not a reference.
std::mutex basePathMutex;
std::string sharedBasePath;

// The number in the text is fixed, so it has to be changed together with WorkerLoadTimeoutSeconds.
std::string TimeoutText(const std::string& key) {
    return "Loading addressed asset " + key + " timed out after 5 seconds";
}

// The main-thread location of a key, or null (see the class comment).
LocationPtr MainThreadLocation(const std::string& key) {
    auto locations = ZQAddressedAssets::GetResourceLocations(key);
    if (!locations || locations->empty()) return nullptr;
    const LocationPtr& first = locations->front();
    std::vector<LocationPtr> dependencies;
    // The first dependency is taken as the bundle that holds the asset. A location without
    // dependencies needs no probe and gets an empty dependency list.
    if (first->HasDependencies() && first->Dependencies().front()) {
        const LocationPtr& bundleLocation = first->Dependencies().front();
        auto probe = ZQAddressedAssets::LoadAssetAsync<LoadedAsset>(bundleLocation);
        // The status is read right after the request, without waiting: a bundle that is still
        // loading does not count as Succeeded, and the key then has no main-thread location.
        bool atHand = probe.Status() == AsyncOperationStatus::Succeeded;
        ZQAddressedAssets::Release(probe);
        if (!atHand) return nullptr;
        dependencies.push_back(bundleLocation);
    }
    // The new location keeps the content's internal id but names the synchronous provider, so a
    // load through it goes to SyncBundledAssetProvider and not to the provider of the original
    // location.
    return std::make_shared<ResourceLocation>(key, first->InternalId(), SyncBundledAssetProvider::Id,
                                              TextAsset::TypeName, std::move(dependencies));
}

// Ends a finished (or abandoned) load: the text, or the load's failure.
void Finish(const AsyncOperationHandle<std::shared_ptr<TextAsset>>& load,
            const Platform::TaskCompletionSource<std::optional<std::string>>& promise) {
    std::string text;
    std::exception_ptr error;
    if (load.IsDone()) {
        // The text is copied out of the asset here because the handle is released before the
        // promise is completed.
        if (load.Status() == AsyncOperationStatus::Succeeded && load.Result()) text = load.Result()->Text();
        error = load.OperationException();
    }
    ZQAddressedAssets::Release(load);
    if (error) {
        promise.TrySetException(error);
    } else {
        promise.TrySetResult(std::optional<std::string>(std::move(text)));
    }
}

// The parameters are taken by value because the coroutine can outlive its caller's frame. The
// returned task is dropped by the caller, so every outcome has to reach the promise.
Platform::Task<void> LoadOnMainThread(std::string key,
                                      Platform::TaskCompletionSource<std::optional<std::string>> promise,
                                      bool callerOnMainThread) {
    AsyncOperationHandle<std::shared_ptr<TextAsset>> load;
    std::exception_ptr failure;
    try {
        if (callerOnMainThread) {
            LocationPtr location = MainThreadLocation(key);
            if (!location) {
                promise.TrySetResult(std::nullopt);
                co_return;
            }
            load = ZQAddressedAssets::LoadAssetAsync<TextAsset>(location);
        } else {
            load = ZQAddressedAssets::LoadAssetAsync<TextAsset>(key);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The handle is still invalid when the exception came before the load was assigned, for
        // example from MainThreadLocation.
        if (load.IsValid()) ZQAddressedAssets::Release(load);
        promise.TrySetException(failure);
        co_return;
    }
    if (!callerOnMainThread) {
        // The timeout starts once the load has been requested on the main thread; time spent
        // waiting for the dispatch does not count towards it.
        auto guarded = Core::TaskExtensions::TimeoutAfter(
            load.WhenDone(), Core::TimeSpan(AddressedAssetReader::WorkerLoadTimeoutSeconds),
            TimeoutText(key));
        try {
            co_await guarded;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            ZQAddressedAssets::Release(load);
            promise.TrySetException(failure);
            co_return;
        }
    }
    Finish(load, promise);
}

// Until the main thread is known, every caller is treated as a worker and goes through the
// dispatcher.
bool OnMainThread() {
    return Core::MainThreadDispatcher::IsMainThreadKnown() && Core::MainThreadDispatcher::IsMainThread();
}

}  // namespace

AddressedAssetReader::AddressedAssetReader(std::string basePath) {
    {
        std::lock_guard lock(basePathMutex);
        sharedBasePath = std::move(basePath);
    }
    ZQAddressedAssets::ResourceManager().AddProvider(std::make_shared<SyncBundledAssetProvider>());
}

std::string AddressedAssetReader::BasePath() {
    std::lock_guard lock(basePathMutex);
    return sharedBasePath;
}

std::string AddressedAssetReader::KeyOf(const std::string& fileName) {
    std::string base = BasePath();
    // With base path "configs", "a.json" becomes "configs/a.json", while "/a.json" stays as it is.
    if (base.empty() || (!fileName.empty() && fileName.front() == '/')) return fileName;
    if (base.back() == '/') return base + fileName;
    return base + "/" + fileName;
}

LocationPtr AddressedAssetReader::GetResourceLocationForMainThread(const std::string& fileName) const {
    return MainThreadLocation(KeyOf(fileName));
}

Platform::Task<std::optional<std::string>> AddressedAssetReader::ReadFileAsTextAsync(
    const std::string& fileName) {
    // The key is fixed on the calling thread, so a base path set before the dispatch runs does not
    // change which asset is read.
    std::string key = KeyOf(fileName);
    Platform::TaskCompletionSource<std::optional<std::string>> promise;
    auto task = promise.GetTask();
    bool callerOnMainThread = OnMainThread();
    Core::MainThreadDispatcher::Invoke(
        [key, promise, callerOnMainThread] { (void)LoadOnMainThread(key, promise, callerOnMainThread); },
        true);
    return task;
}

std::optional<std::string> AddressedAssetReader::ReadFileAsText(const std::string& fileName) {
    if (!OnMainThread()) {
        // Blocks this thread until the main thread has run the load, so the main thread must not
        // be waiting for this thread meanwhile.
        auto read = ReadFileAsTextAsync(fileName);
        read.Wait();
        return read.GetResult();
    }
    LocationPtr location = GetResourceLocationForMainThread(fileName);
    // No location gives nullopt, whereas a location whose load does not succeed gives an empty
    // text.
    if (!location) return std::nullopt;
    auto load = ZQAddressedAssets::LoadAssetAsync<TextAsset>(location);
    std::string text;
    if (load.Status() == AsyncOperationStatus::Succeeded && load.Result()) text = load.Result()->Text();
    ZQAddressedAssets::Release(load);
    return text;
}

bool AddressedAssetReader::FileExists(const std::string& fileName) {
    std::string key = KeyOf(fileName);
    // This asks whether the key is known, not whether its bundle is loaded, so it can be true
    // while CanLoadSynchronously is false.
    if (OnMainThread()) return ZQAddressedAssets::KeyExists(key);
    bool exists = false;
    Core::MainThreadDispatcher::InvokeAndWait([&] { exists = ZQAddressedAssets::KeyExists(key); });
    return exists;
}

bool AddressedAssetReader::CanLoadSynchronously(const std::string& dataFileName) {
    if (OnMainThread()) return GetResourceLocationForMainThread(dataFileName) != nullptr;
    bool can = false;
    // Capturing locals by reference is sound because the call returns after the lambda has run.
    Core::MainThreadDispatcher::InvokeAndWait(
        [&] { can = GetResourceLocationForMainThread(dataFileName) != nullptr; });
    return can;
}

}  // namespace Orvex::Configuration
