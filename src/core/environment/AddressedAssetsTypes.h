#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tasks/SynchronizationContext.h"
#include "platform/tasks/Task.h"

namespace Platform::Assets {
class ContentCatalogData;
}

namespace Orvex::AddressedAssets {

// The downloadable content of one build environment.
struct RuntimeProfile {
    std::string identifier;
    std::string generationVersion;    // the content generation: a path segment of remote addresses
    std::int32_t contentVersion = 0;  // the content version shipped with the build
};

// What the content layer needs of a build environment.
struct EnvironmentContext {
    EnvironmentContext() = default;
    EnvironmentContext(std::string dataStorageEndpoint, std::string name, RuntimeProfile runtimeProfile)
        : DataStorageEndpoint(std::move(dataStorageEndpoint)),
          Name(std::move(name)),
          RuntimeProfile(std::move(runtimeProfile)) {}

    std::string DataStorageEndpoint;  // base address of the remote content storage
    std::string Name;
    struct RuntimeProfile RuntimeProfile;
};

inline constexpr const char* NotInitializedMessage =
    "Please Initialize ZQAddressedAssets Before Any API Calls";
inline constexpr const char* InvalidVersionMessage = "The requested content version to load is invalid!";

class AddressedAssetsNotInitializedException : public std::logic_error {
public:
    AddressedAssetsNotInitializedException() : std::logic_error(NotInitializedMessage) {}
};

class InvalidVersionException : public std::invalid_argument {
public:
    InvalidVersionException() : std::invalid_argument(InvalidVersionMessage) {}
};

// A catalog that could not be provided ("Failed to load catalog content version 15!").
class CatalogLoadException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A catalog whose installation failed; the previous catalog was put back
// ("Failed to install catalog content version 15!").
class CatalogInstallException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ContentDownloadOperationResult;

// Progress of a content download.
struct ContentDownloadProgress {
    float Progress = 0;           // 0 to 1
    std::string DownloadedAsset;  // the name of the operation that just finished
};

// The one listener of the content layer. Every call arrives on the main
// thread (the layer wraps the listener in a SafeListener).
class IGlobalAddressedAssetsListener {
public:
    virtual ~IGlobalAddressedAssetsListener() = default;
    virtual void OnInitialized(std::int32_t currentContentVersion, bool fastModeEnabled) = 0;
    virtual void OnStartedCheckingForUpdates() = 0;
    virtual void OnFinishedCheckingForUpdates(bool newContentAvailable, std::int32_t newContentVersion) = 0;
    virtual void OnDownloadProgress(std::int32_t newContentVersion, const std::string& downloadedAsset,
                                    float progression) = 0;
    virtual void OnContentDownloadFinished(const ContentDownloadOperationResult& result) = 0;
    virtual void OnNewContentInstalled(std::int32_t installedContentVersion) = 0;
};

// Runs every call of the wrapped listener on the main thread: at once when
// already there; from another thread, in the main thread's next frame
// through the engine's main queue (captured when the SafeListener is made,
// on the main thread), which drops the call once the engine is gone. A call
// that throws is logged. Holds the listener until the layer lets go of it.
class SafeListener final : public IGlobalAddressedAssetsListener {
public:
    explicit SafeListener(std::shared_ptr<IGlobalAddressedAssetsListener> listener);
    void OnInitialized(std::int32_t currentContentVersion, bool fastModeEnabled) override;
    void OnStartedCheckingForUpdates() override;
    void OnFinishedCheckingForUpdates(bool newContentAvailable, std::int32_t newContentVersion) override;
    void OnDownloadProgress(std::int32_t newContentVersion, const std::string& downloadedAsset,
                            float progression) override;
    void OnContentDownloadFinished(const ContentDownloadOperationResult& result) override;
    void OnNewContentInstalled(std::int32_t installedContentVersion) override;

private:
    void Run(std::function<void(IGlobalAddressedAssetsListener&)> call);
    std::shared_ptr<IGlobalAddressedAssetsListener> listener_;
    std::shared_ptr<Platform::SynchronizationContext> mainContext_;
};

// A runtime property's value by name.
using RuntimePropertyProcessDelegate = std::function<std::string(const std::string& propertyName)>;

struct InitializationSettings {
    bool LatestPolling = false;
    RuntimePropertyProcessDelegate ProcessRuntimeProperty;

    // Wraps `listener` in a SafeListener; null removes it.
    void SetEventListener(std::shared_ptr<IGlobalAddressedAssetsListener> listener) {
        EventListener = listener ? std::make_shared<SafeListener>(std::move(listener)) : nullptr;
    }
    std::shared_ptr<IGlobalAddressedAssetsListener> EventListener;
};

// The outcome of a content download: what was fetched and the catalog to
// install. `Success` when it holds the catalog.
class ContentDownloadOperationResult {
public:
    ContentDownloadOperationResult() = default;
    ContentDownloadOperationResult(std::int32_t version, std::int32_t count, std::int64_t size,
                                   std::shared_ptr<Platform::Assets::ContentCatalogData> catalog)
        : Version(version), Count(count), Size(size), ContentCatalogData(std::move(catalog)) {}

    std::int32_t Version = -1;
    std::int32_t Count = 0;  // locations downloaded
    std::int64_t Size = 0;   // bytes to download
    std::shared_ptr<Platform::Assets::ContentCatalogData> ContentCatalogData;

    [[nodiscard]] bool Success() const noexcept { return ContentCatalogData != nullptr; }
    // Installs the downloaded catalog as Version (as LoadAndInstallCatalogAsync
    // does after loading). Faults when there is none or the install failed.
    [[nodiscard]] Platform::Task<void> InstallContent() const;
    // Every key of the downloaded catalog; empty without one.
    [[nodiscard]] std::vector<std::string> GetKeys() const;
};

}  // namespace Orvex::AddressedAssets
