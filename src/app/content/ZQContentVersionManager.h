#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/content/ZQContentProjectSettings.h"
#include "core/environment/AddressedAssetsTypes.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"

namespace Orvex::Net {
class IProtoNetworkHandler;
}

namespace Corvalis::Content {

// The base path of the configuration reader: table files are the addressed
// text assets "Configurations/<file>".
inline constexpr const char* ConfigurationsBasePath = "Configurations";

// Decides which content version the game runs on. It initialises the content
// layer for the selected build environment, learns the newest version from
// the backend's session response (or the layer's own update check),
// downloads that version's catalog, checks that it holds every
// configuration table, installs it and reloads all tables; when the reload
// fails it goes back to the last version whose configuration loaded. It
// remembers, per application version, the last version that applied and the
// last one that failed (player preferences AppliedVersionPreferencePrefix and
// FailedVersionPreferencePrefix followed by the application version), and
// publishes the metric records of each step (ContentMetricEvents.h) and
// Configuration.ConfigurationLoadedEvent after an applied update.
//
// Downloaded content is checked only for the presence of its configuration
// keys; it is not signed.
//
// One instance for the application, made when the container is built. Main
// thread only: the content layer's listener calls and the backend's version
// callback arrive there; every log line starts with LogPrefix. Only one
// download and apply at a time is expected; nothing guards a second one.
class ZQContentVersionManager {
public:
    static constexpr const char* LogPrefix = "[ZQContentVersionManager]: ";
    static constexpr const char* AppliedVersionPreferencePrefix = "ZQ_LAST_APPLIED_CONTENT_VERSION_";
    static constexpr const char* FailedVersionPreferencePrefix = "ZQ_LAST_FAILED_CONTENT_VERSION_";
    // The reason of a download failure whose result came back without a catalog.
    static constexpr const char* OperationFailedReason = "operation_failed";

    // Keeps the settings and registers with the backend client (borrowed,
    // may be null; it outlives the manager) for the version announced in
    // each session response.
    ZQContentVersionManager(ZQContentProjectSettings settings,
                            Orvex::Net::IProtoNetworkHandler* backendClient);
    ~ZQContentVersionManager();
    ZQContentVersionManager(const ZQContentVersionManager&) = delete;
    ZQContentVersionManager& operator=(const ZQContentVersionManager&) = delete;

    // The newest content version known; negative: unknown.
    [[nodiscard]] std::int32_t LatestContentVersion() const noexcept { return latestContentVersion_; }
    [[nodiscard]] const std::vector<std::string>& DownloadedAssets() const noexcept {
        return downloadedAssets_;
    }
    [[nodiscard]] bool PendingUpdatesReadyToInstall() const noexcept { return pendingUpdatesReadyToInstall_; }

    // Initialises the content layer for the selected build environment and
    // follows later changes of the selection. Faults with the layer's error
    // (logged first).
    [[nodiscard]] Platform::Task<void> InitializeAsync();
    // Downloads, checks and applies the newest version; none when nothing was
    // downloaded (unknown newest version, already current, failed before
    // under this application version, or a download error).
    [[nodiscard]] Platform::Task<std::optional<Orvex::AddressedAssets::ContentDownloadOperationResult>>
    DownloadAndApplyConfiguration();
    // Checks the keys, installs, reloads every table; false (after a restore
    // when the reload failed) when the result did not apply.
    [[nodiscard]] Platform::Task<bool> InstallCatalogAndReloadConfiguration(
        Orvex::AddressedAssets::ContentDownloadOperationResult result, double startTimestamp);
    [[nodiscard]] Platform::Task<std::optional<Orvex::AddressedAssets::ContentDownloadOperationResult>>
    DownloadCatalog(std::int32_t contentVersion);
    [[nodiscard]] Platform::Task<void> InstallPendingUpdates();
    // Goes back to the last version applied under this application version
    // (the shipped one when none is remembered or when that is the current
    // one), reloads every table and publishes the restore record; faults
    // with the restore's own error when it failed.
    [[nodiscard]] Platform::Task<void> RestoreLastConfigurationAppliedSuccessfully(std::exception_ptr error);
    // Whether the downloaded catalog holds the key of every configuration
    // table; at the first missing one, logs it, publishes the mismatch record
    // and answers false.
    [[nodiscard]] bool CheckConfigurationKeys(
        const Orvex::AddressedAssets::ContentDownloadOperationResult& result);

    void SaveSuccessfullyAppliedContentVersion(std::int32_t version);
    [[nodiscard]] std::int32_t GetLastContentVersionAppliedSuccessfully() const;
    void SaveFailedContentVersion(std::int32_t version);
    [[nodiscard]] std::int32_t GetLastFailedContentVersion() const;

    // The configuration keys the catalog must hold, in table order.
    [[nodiscard]] static std::vector<std::string> ExpectedConfigurationKeys();

    // Switches the content layer to the newly selected build environment.
    void UpdateSettings();

private:
    class Listener;
    friend class Listener;

    void OnNewContentVersion(std::int32_t version);
    void OnInitialized(std::int32_t currentContentVersion);
    void OnFinishedCheckingForUpdates(bool newContentAvailable, std::int32_t newContentVersion);
    void OnDownloadProgress(const std::string& downloadedAsset);
    void OnContentDownloadFinished(const Orvex::AddressedAssets::ContentDownloadOperationResult& result);
    void OnNewContentInstalled(std::int32_t installedContentVersion);

    ZQContentProjectSettings settings_;
    std::int32_t latestContentVersion_ = -1;
    std::vector<std::string> downloadedAssets_;
    bool pendingUpdatesReadyToInstall_ = false;
    Orvex::AddressedAssets::ContentDownloadOperationResult latestContentDownloadOperationResult_;
    std::shared_ptr<Listener> listener_;  // the layer's listener; forgets this manager when it goes
    Platform::Subscription environmentChanged_;
    Orvex::Net::IProtoNetworkHandler* backendClient_;
};

}  // namespace Corvalis::Content
