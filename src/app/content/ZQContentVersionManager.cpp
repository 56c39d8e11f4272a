/*
 * Moves the running game to a new content version and backs out when its tables do not load. The
 * newest version number comes from the backend callback or the content layer's listener;
 * DownloadAndApplyConfiguration compares it with the current and last failed versions, then runs
 * download, key check, install and table reload in that order. The listener's finish report and
 * the install step share a pending flag and a stored result. The outcome of an apply goes to the
 * player preferences, which gate later downloads and choose the version to restore.
 * InitializeAsync is what hands the listener to the layer.
 */
#include "app/content/ZQContentVersionManager.h"

#include <algorithm>
#include <typeinfo>

#include "app/content/ContentMetricEvents.h"
#include "core/config/ConfigurationExceptions.h"
#include "core/config/ConfigurationService.h"
#include "core/config/TableRuntimeInfo.h"
#include "core/environment/BuildEnvironmentRouter.h"
#include "core/environment/ZQAddressedAssets.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/runtime/MainThreadDispatcher.h"
#include "net/backend/IProtoNetworkHandler.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/util/TypeName.h"

namespace Corvalis::Content {

using Orvex::AddressedAssets::ContentDownloadOperationResult;
using Orvex::AddressedAssets::ZQAddressedAssets;
using Orvex::Configuration::ConfigurationService;
using Orvex::Core::GlobalEventDispatcher;

namespace {

// The full line is built before the dispatch and owned by the closure, so it stays valid even if
// the write runs after the caller has returned.
void Write(Platform::LogLevel level, std::string text) {
    Orvex::Core::MainThreadDispatcher::Invoke(
        [level, line = std::string(ZQContentVersionManager::LogPrefix) + std::move(text)] {
            Platform::Log::Write(level, line);
        },
        true);
}
void Info(std::string text) { Write(Platform::LogLevel::Info, std::move(text)); }
void Error(std::string text) { Write(Platform::LogLevel::Error, std::move(text)); }
void LogException(const std::exception_ptr& error) {
    Write(Platform::LogLevel::Exception, Platform::Log::DescribeException(error));
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
std::string Quoted(std::int32_t value) { return Quoted(std::to_string(value)); }

// The short type name of a failure ("TableLoadingException").
std::string TypeNameOf(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        // An exception_ptr cannot be inspected directly, so it is thrown again and the handlers
        // sort it. typeid on the caught reference gives the dynamic type, so a derived exception
        // is reported by its own name and not as std::exception.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return Platform::ShortName(typeid(e));
    } catch (...) {
        // Something thrown that does not derive from std::exception offers no type to ask for
        // here, so a fixed word stands in.
        return "Exception";
    }
}

// Only a TableLoadingException knows a table. A null error or any other type gives no value, and
// the restore record is then made without a table name.
std::optional<std::string> TableNameOf(const std::exception_ptr& error) {
    if (!error) return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const Orvex::Configuration::TableLoadingException& e) {
        return e.TableName();
    } catch (...) {
        return std::nullopt;
    }
}

// The one clock for durations: startTimestamp must come from here too, because
// InstallCatalogAndReloadConfiguration subtracts it from a second reading. A start of 20.0 and an
// end of 26.5 are published as 6.5 seconds.
double GameClockSeconds() { return Platform::Time::GameTimeAsDouble(); }

// The separator goes between parts only: "a" and "b" joined with ", " give "a, b", one part comes
// back unchanged and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i != 0) out += separator;
        out += parts[i];
    }
    return out;
}

}  // namespace

// The content layer's listener and the backend's version callback: forwards
// to the manager while it lives (calls arrive on the main thread).
class ZQContentVersionManager::Listener final
    : public Orvex::AddressedAssets::IGlobalAddressedAssetsListener {
public:
    explicit Listener(ZQContentVersionManager* owner) : owner(owner) {}
    void OnInitialized(std::int32_t currentContentVersion, bool) override {
        if (owner != nullptr) owner->OnInitialized(currentContentVersion);
    }
    // The start of a check changes nothing in the manager; only its result does.
    void OnStartedCheckingForUpdates() override {}
    void OnFinishedCheckingForUpdates(bool newContentAvailable, std::int32_t newContentVersion) override {
        if (owner != nullptr) owner->OnFinishedCheckingForUpdates(newContentAvailable, newContentVersion);
    }
    void OnDownloadProgress(std::int32_t, const std::string& downloadedAsset, float) override {
        if (owner != nullptr) owner->OnDownloadProgress(downloadedAsset);
    }
    void OnContentDownloadFinished(const ContentDownloadOperationResult& result) override {
        if (owner != nullptr) owner->OnContentDownloadFinished(result);
    }
    void OnNewContentInstalled(std::int32_t installedContentVersion) override {
        if (owner != nullptr) owner->OnNewContentInstalled(installedContentVersion);
    }

    ZQContentVersionManager* owner;  // null once the manager is gone
};

ZQContentVersionManager::ZQContentVersionManager(ZQContentProjectSettings settings,
                                                 Orvex::Net::IProtoNetworkHandler* backendClient)
    : settings_(std::move(settings)),
      listener_(std::make_shared<Listener>(this)),
      backendClient_(backendClient) {
    if (backendClient_ != nullptr) {
        // The backend client gets a weak reference, so its callback does not keep the listener
        // alive. Both checks are needed: the lock fails once the listener is destroyed, and the
        // owner is null when the content layer still holds the listener after the manager has
        // gone.
        std::weak_ptr<Listener> weak = listener_;
        backendClient_->RegisterToNewContentVersion([weak](std::int32_t version) {
            if (auto listener = weak.lock(); listener != nullptr && listener->owner != nullptr) {
                listener->owner->OnNewContentVersion(version);
            }
        });
    }
}

// The content layer was given a shared pointer to the listener, which may therefore outlive the
// manager. Clearing the owner turns later calls into no-ops instead of calls on a destroyed
// object.
ZQContentVersionManager::~ZQContentVersionManager() { listener_->owner = nullptr; }

std::vector<std::string> ZQContentVersionManager::ExpectedConfigurationKeys() {
    std::vector<std::string> keys;
    for (const std::string& file : Orvex::Configuration::TableRuntimeInfo::GetTableFilenames()) {
        // Must match the catalog's keys character for character, since CheckConfigurationKeys
        // compares whole strings.
        keys.push_back(std::string(ConfigurationsBasePath) + "/" + file);
    }
    return keys;
}

// ---- preferences -------------------------------------------------------------

void ZQContentVersionManager::SaveSuccessfullyAppliedContentVersion(std::int32_t version) {
    // The application version is part of the key, so an update of the application starts with no
    // memory: a mark saved under 1.4.0 is not found under 1.5.0.
    Platform::PlayerPrefs::SetInt(AppliedVersionPreferencePrefix + Platform::Application::Version(), version);
    Platform::PlayerPrefs::Save();
}

std::int32_t ZQContentVersionManager::GetLastContentVersionAppliedSuccessfully() const {
    const std::string key = AppliedVersionPreferencePrefix + Platform::Application::Version();
    // Presence is asked first, so that no stored number has to mean "nothing saved". Until an
    // update has applied under this application version, the answer is the bundled version.
    if (!Platform::PlayerPrefs::HasKey(key)) return ZQAddressedAssets::BundledContentVersion();
    return Platform::PlayerPrefs::GetInt(key);
}

// Holds a single number per application version; a later failure replaces the earlier one.
void ZQContentVersionManager::SaveFailedContentVersion(std::int32_t version) {
    Platform::PlayerPrefs::SetInt(FailedVersionPreferencePrefix + Platform::Application::Version(), version);
    Platform::PlayerPrefs::Save();
}

std::int32_t ZQContentVersionManager::GetLastFailedContentVersion() const {
    // The default of -1 cannot block a download, because DownloadAndApplyConfiguration turns away
    // negative versions before it compares with this value.
    return Platform::PlayerPrefs::GetInt(FailedVersionPreferencePrefix + Platform::Application::Version(),
                                         -1);
}

// ---- initialisation ------------------------------------------------------------

void ZQContentVersionManager::UpdateSettings() {
    auto* router = Orvex::Core::BuildEnvironmentRouter::Instance();
    auto* settings = router != nullptr ? router->Settings() : nullptr;
    if (settings == nullptr) return;
    // Not awaited: a failure reaches the unobserved-failure handler.
    Platform::Task<void> switching = ZQAddressedAssets::SetEnvironmentAsync(settings->CreateContext());
    (void)switching;
}

Platform::Task<void> ZQContentVersionManager::InitializeAsync() {
    try {
        auto* router = Orvex::Core::BuildEnvironmentRouter::Instance();
        if (router == nullptr)
            throw Platform::InvalidOperationException("BuildEnvironment Settings not found.");
        // The handler captures this, so the subscription is kept in a member and not handed out.
        // It is in place before the first await, so a change of environment during initialisation
        // also reaches UpdateSettings.
        environmentChanged_ =
            router->AddOnEnvironmentChanged([this](Orvex::Core::BuildEnvironment) { UpdateSettings(); });
        auto* settings = router->Settings();
        if (settings == nullptr)
            throw Platform::InvalidOperationException("BuildEnvironment Settings not found.");
        Orvex::AddressedAssets::InitializationSettings initialization;
        // With polling off, OnNewContentVersion accepts the versions announced by the backend; it
        // drops them while the layer polls for itself.
        initialization.LatestPolling = false;
        initialization.SetEventListener(listener_);
        Platform::Task<std::int32_t> initializing =
            ZQAddressedAssets::InitializeAsync(settings->CreateContext(), initialization);
        co_await initializing;
    } catch (...) {
        // The two missing-settings errors thrown above pass through here as well, so each failure
        // is logged once and then faults the returned task.
        std::exception_ptr error = std::current_exception();
        Error("ZQAddressedAssets initialization failed: " + Platform::Log::DescribeException(error));
        std::rethrow_exception(error);
    }
}

void ZQContentVersionManager::OnNewContentVersion(std::int32_t version) {
    if (ZQAddressedAssets::IsPollingLatest()) return;
    Info("New content version detected: " + std::to_string(version));
    // Only the number is recorded. Nothing is downloaded until DownloadAndApplyConfiguration is
    // called.
    latestContentVersion_ = version;
}

void ZQContentVersionManager::OnInitialized(std::int32_t currentContentVersion) {
    Info("Initialized: Content Version " + std::to_string(currentContentVersion));
}

void ZQContentVersionManager::OnFinishedCheckingForUpdates(bool newContentAvailable,
                                                           std::int32_t newContentVersion) {
    if (newContentAvailable) {
        Info("New content version detected: " + std::to_string(newContentVersion) +
             "\nRequesting keys or labels: " + Joined(settings_.keysOrLabelsToDownloadOnBackground, ", "));
    }
    // Stored even when the check found nothing new. If the number equals the current version, the
    // next DownloadAndApplyConfiguration stops at its "nothing new" test.
    latestContentVersion_ = newContentVersion;
}

void ZQContentVersionManager::OnDownloadProgress(const std::string& downloadedAsset) {
    downloadedAssets_.push_back(downloadedAsset);
}

void ZQContentVersionManager::OnContentDownloadFinished(const ContentDownloadOperationResult& result) {
    Info("Downloaded assets:\n- " + Joined(downloadedAssets_, "\n- "));
    Info("New content downloaded finished. Waiting for install command.");
    // Only marks the content as waiting. InstallPendingUpdates later takes the mark down and
    // installs the result stored here.
    pendingUpdatesReadyToInstall_ = true;
    latestContentDownloadOperationResult_ = result;
}

void ZQContentVersionManager::OnNewContentInstalled(std::int32_t installedContentVersion) {
    Info("New content installed. Current version is now: " + std::to_string(installedContentVersion));
}

// ---- downloads -------------------------------------------------------------------

Platform::Task<std::optional<ContentDownloadOperationResult>>
ZQContentVersionManager::DownloadAndApplyConfiguration() {
    // Taken before the checks and the download, so the published update time covers download,
    // install and table reload together.
    const double start = GameClockSeconds();
    // The member starts at -1, so a call made before any version was announced ends here.
    if (latestContentVersion_ < 0) {
        Error("Failed to download new configuration. Invalid latest content version!");
        co_return std::nullopt;
    }
    // Tests for equality, not order: with version 7 running and 5 announced, 5 is downloaded, so
    // the backend can also move the game to a lower number.
    if (ZQAddressedAssets::CurrentContentVersion() == latestContentVersion_) {
        Info("Nothing new to download. The current content version is the same as the latest (" +
             std::to_string(latestContentVersion_) + ")");
        co_return std::nullopt;
    }
    // Without this test a version whose tables do not load would be downloaded, installed and
    // rolled back again on every attempt. The mark belongs to one application version, so a new
    // binary tries the content again.
    if (GetLastFailedContentVersion() == latestContentVersion_) {
        Error("The content version " + Quoted(latestContentVersion_) +
              " failed to load in previous runs with the current application binary version " +
              Quoted(Platform::Application::Version()) + ". Skipping this content version.");
        co_return std::nullopt;
    }
    Platform::Task<std::optional<ContentDownloadOperationResult>> downloading =
        DownloadCatalog(latestContentVersion_);
    std::optional<ContentDownloadOperationResult> result = co_await downloading;
    // A download that failed leaves the preferences alone, so the same version can be tried again
    // later. Only a version that was fetched and then did not apply is marked as failed.
    if (!result.has_value() || !result->Success()) co_return result;
    Platform::Task<bool> applying = InstallCatalogAndReloadConfiguration(*result, start);
    const bool applied = co_await applying;
    if (applied) {
        SaveSuccessfullyAppliedContentVersion(result->Version);
    } else {
        // Reached when a configuration key is missing as well as when the reload failed and the
        // earlier content was restored.
        SaveFailedContentVersion(result->Version);
    }
    // Describes the download only: a successful result is returned even when the version was not
    // applied. The saved versions tell the two cases apart.
    co_return result;
}

Platform::Task<std::optional<ContentDownloadOperationResult>> ZQContentVersionManager::DownloadCatalog(
    std::int32_t contentVersion) {
    // Starts a fresh list, so the finish log names the assets of this download and not those of an
    // earlier one.
    downloadedAssets_.clear();
    std::exception_ptr failure;
    try {
        Platform::Task<ContentDownloadOperationResult> downloading =
            ZQAddressedAssets::DownloadCatalogContentAsync(contentVersion,
                                                           settings_.keysOrLabelsToDownloadOnBackground, {});
        ContentDownloadOperationResult result = co_await downloading;
        // No exception exists on this path, so the record carries the fixed reason. The result
        // still goes back to the caller, unlike the exception path below, which returns none.
        if (!result.Success()) {
            GlobalEventDispatcher::Publish(ConfigurationDownloadFailureEvent{
                ZQAddressedAssets::CurrentContentVersion(), contentVersion, OperationFailedReason});
        }
        co_return result;
    } catch (...) {
        failure = std::current_exception();
    }
    LogException(failure);
    GlobalEventDispatcher::Publish(ConfigurationDownloadFailureEvent{
        ZQAddressedAssets::CurrentContentVersion(), contentVersion, TypeNameOf(failure)});
    co_return std::nullopt;
}

// ---- install and restore ---------------------------------------------------------

Platform::Task<bool> ZQContentVersionManager::InstallCatalogAndReloadConfiguration(
    ContentDownloadOperationResult result, double startTimestamp) {
    // Read before the install, which changes the current version; the update record needs both the
    // old and the new number.
    const std::int32_t previousVersion = ZQAddressedAssets::CurrentContentVersion();
    // Runs before anything is installed, so a catalog that lacks a table leaves the running
    // content untouched and needs no restore.
    if (!CheckConfigurationKeys(result)) co_return false;
    if (!pendingUpdatesReadyToInstall_ && result.Success()) {
        // The layer's finish report has not reached this manager (it is not
        // the layer's listener, or the report is still on its way): the
        // result at hand is the content to install, so that an update is
        // never reported applied while the old content stays.
        latestContentDownloadOperationResult_ = result;
        pendingUpdatesReadyToInstall_ = true;
    }
    Platform::Task<void> installing = InstallPendingUpdates();
    co_await installing;
    // C++ does not allow co_await inside a catch handler, so the error is kept here and the
    // restore is awaited after the try block.
    std::exception_ptr failure;
    try {
        // Has to sit between install and preload: tables cached from the previous content could
        // otherwise be served in place of the new ones.
        ConfigurationService::ClearEntireCache();
        Platform::Task<void> preloading = ConfigurationService::PreloadAllAsync();
        co_await preloading;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Configuration::ConfigurationLoadedEvent{});
        GlobalEventDispatcher::Publish(
            ConfigurationUpdateEvent{static_cast<float>(GameClockSeconds() - startTimestamp), previousVersion,
                                     ZQAddressedAssets::CurrentContentVersion(), result.Count, result.Size});
        co_return true;
    }
    LogException(failure);
    Error("Failed to preload configuration files from content version " + Quoted(result.Version));
    // The load error is passed along so that the restore record can name the table and the
    // exception type that caused it.
    Platform::Task<void> restoring = RestoreLastConfigurationAppliedSuccessfully(failure);
    co_await restoring;
    // False even after a restore that worked, because the requested version is not the one now
    // running; the caller then marks it as failed.
    co_return false;
}

bool ZQContentVersionManager::CheckConfigurationKeys(const ContentDownloadOperationResult& result) {
    const std::vector<std::string> keys = result.GetKeys();
    // Works in one direction: extra keys in the catalog are ignored. The search stops at the first
    // missing key, so at most one mismatch record is published per call.
    for (const std::string& expected : ExpectedConfigurationKeys()) {
        if (std::find(keys.begin(), keys.end(), expected) != keys.end()) continue;
        Error("Missing Configuration key " + Quoted(expected) + " in new downloaded catalog version " +
              std::to_string(result.Version));
        GlobalEventDispatcher::Publish(DownloadedConfigurationKeyMismatchEvent{
            expected, ZQAddressedAssets::CurrentContentVersion(), result.Version});
        return false;
    }
    return true;
}

Platform::Task<void> ZQContentVersionManager::InstallPendingUpdates() {
    if (!pendingUpdatesReadyToInstall_) {
        Write(Platform::LogLevel::Warning,
              "InstallPendingUpdates called when there is no pending updates. \nIgnored, but this shouldn't "
              "happen. "
              "Check PendingUpdatesReadyToInstall first.");
        co_return;
    }
    // Lowered before the await, so a second call made while the install is running finds nothing
    // pending and does not install twice.
    pendingUpdatesReadyToInstall_ = false;
    Info("Installing new content...");
    Platform::Task<void> installing = latestContentDownloadOperationResult_.InstallContent();
    co_await installing;
}

Platform::Task<void> ZQContentVersionManager::RestoreLastConfigurationAppliedSuccessfully(
    std::exception_ptr error) {
    const std::int32_t current = ZQAddressedAssets::CurrentContentVersion();
    std::int32_t target = GetLastContentVersionAppliedSuccessfully();
    // With 9 running and 7 remembered, the target is 7. With 7 both running and remembered, 7 is
    // the version that just failed to load, so the bundled version is taken instead.
    if (target == current) target = ZQAddressedAssets::BundledContentVersion();
    Info("Initiating configuration restore.. From content version " + Quoted(current) + " to " +
         Quoted(target));
    const std::int32_t faulty = current;
    bool success = true;
    std::exception_ptr restoreFailure;
    try {
        Platform::Task<void> installing = ZQAddressedAssets::LoadAndInstallCatalogAsync(target);
        co_await installing;
        ConfigurationService::ClearEntireCache();
        Platform::Task<void> preloading = ConfigurationService::PreloadAllAsync();
        co_await preloading;
    } catch (...) {
        success = false;
        // Held back so that the restore record is published for success and failure alike, and
        // thrown again afterwards.
        restoreFailure = std::current_exception();
    }
    // The table and type names come from the error that made the restore necessary. A failure of
    // the restore itself shows only in the success flag here.
    GlobalEventDispatcher::Publish(
        ConfigurationRestoreEvent(faulty, target, success, TableNameOf(error), TypeNameOf(error)));
    if (restoreFailure) std::rethrow_exception(restoreFailure);
    Info("Configuration restored successfully to version " +
         Quoted(ZQAddressedAssets::CurrentContentVersion()));
}

}  // namespace Corvalis::Content
