/*
 * Keeps one set of state for the content layer and moves it between content versions.
 * Initialization loads the settings, then SetEnvironmentAsync loads a catalog from the build, the
 * disk cache or the remote address and installs it on the main thread, with a rollback on failure.
 * Downloading fetches the remote files of another version while the installed one stays in use,
 * and its result can be installed later. The current version number also drives the load path, so
 * it is changed only through SetCurrentContentVersion. Most calls need InitializeAsync to have
 * loaded the settings first and throw otherwise.
 */
#include "core/environment/ZQAddressedAssets.h"

#include <fstream>
#include <map>
#include <mutex>
#include <set>

#include "core/environment/LocalServerIPCanvas.h"
#include "core/environment/RemoteCatalogWatcher.h"
#include "core/environment/TextAssetProvider.h"
#include "core/environment/ZQAddressedAssetsRuntimeSettings.h"
#include "core/runtime/MainThreadDispatcher.h"
#include "platform/assets/Providers.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/http/HttpClient.h"
#include "platform/log/Log.h"

namespace Orvex::AddressedAssets {

using namespace Platform::Assets;

namespace {

// The layer's state for the current engine; dropped when the engine goes.
struct LayerState {
    // The one member that survives the teardown hook.
    AddressedAssetsConfiguration configuration;
    std::unique_ptr<AssetSystem> system;
    // Created together with the system, so System() must have run before this is used. Shared with
    // the text provider, whose callbacks may outlive this state.
    std::shared_ptr<ContentStore> rawCache;
    std::int32_t currentContentVersion = 0;
    // Set from a stored preference at each initialization. While true, SetEnvironmentAsync
    // installs no catalog.
    bool fastMode = false;
    // Null until InitializeAsync has loaded it, which is how RequireSettings tells that the layer
    // is not initialized.
    std::shared_ptr<ZQAddressedAssetsRuntimeSettings> settings;
    std::shared_ptr<IGlobalAddressedAssetsListener> listener;
    // Being non-null is what counts as polling, even while its loop is stopped during an
    // environment switch.
    std::shared_ptr<RemoteCatalogWatcher> watcher;
    struct AutoReleased {
        std::string type;
        OperationHandle handle;
    };
    // Holds one load per key, with the type needed to locate that key again when a new catalog
    // arrives.
    std::map<std::string, AutoReleased> autoReleased;
    // Where the build's own catalog lies, with its runtime properties already evaluated.
    std::string mainCatalogPath;
};

LayerState& State() {
    static LayerState state;
    return state;
}

// Registers the hook once, during static initialization; the hook itself can run for several
// engines in turn.
const bool teardownRegistered = [] {
    Platform::Engine::RegisterTeardownHook([] {
        auto& state = State();
        // The loop is stopped before the state it reports on is replaced.
        if (state.watcher) state.watcher->StopCheckingForUpdates();
        AddressedAssetsConfiguration configuration = state.configuration;
        state = LayerState{};
        state.configuration = configuration;
    });
    return true;
}();

// Looks at the configuration on each call; without a configured client the shared one serves.
Platform::Http::IHttpClient& Http() {
    auto* http = State().configuration.http;
    return http != nullptr ? *http : Platform::Http::CurlHttpClient::Shared();
}

ZQAddressedAssetsRuntimeSettings& RequireSettings() {
    if (!State().settings) throw AddressedAssetsNotInitializedException();
    return *State().settings;
}

// Replaces every occurrence of {0}, {1} and so on. The search goes on behind the inserted value,
// so a value that contains its own placeholder does not cause an endless loop.
std::string Format(std::string text, std::initializer_list<std::string> values) {
    std::size_t index = 0;
    for (const auto& value : values) {
        std::string placeholder = "{" + std::to_string(index++) + "}";
        for (auto at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + value.size())) {
            text.replace(at, placeholder.size(), value);
        }
    }
    return text;
}

// A path segment made from outside text: only letters, digits, '.', '-' and
// '_' are kept (others become '_'), and "." or ".." cannot result.
std::string SafeSegment(const std::string& text) {
    std::string segment;
    for (char c : text) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '-' || c == '_';
        segment += keep ? c : '_';
    }
    // An empty text becomes "_" and ".." becomes "_..", so the segment can neither vanish from the
    // path nor climb out of its folder.
    if (segment.empty() || segment == "." || segment == "..") segment = "_" + segment;
    return segment;
}

// Besides storing the number, this rewrites the load path in the manager's runtime properties, so
// locations resolved afterwards point at that version. Before the settings exist only the number
// is kept.
void SetCurrentContentVersion(std::int32_t version, const EnvironmentContext* environment = nullptr) {
    auto& state = State();
    state.currentContentVersion = version;
    if (state.settings) {
        const EnvironmentContext& env = environment != nullptr ? *environment : state.settings->environment;
        state.settings->UpdateDynamicLoadPath(env, version, state.system->Manager().Properties());
    }
}

void DropAutoReleased() {
    auto& state = State();
    // The map is emptied before any release, so code that runs during a release does not find
    // entries that are about to go. The clear is needed because a moved-from map has no guaranteed
    // content.
    auto loads = std::move(state.autoReleased);
    state.autoReleased.clear();
    for (auto& [key, entry] : loads) {
        if (entry.handle.IsValid()) state.system->Release(entry.handle);
    }
}

// ---- catalog cache ---------------------------------------------------------------

void SaveCatalogToDisk(const ContentCatalogData& catalog, std::int32_t version) {
    // The bundled catalog is read from the build itself and needs no copy.
    if (version == ZQAddressedAssets::BundledContentVersion()) return;
    auto path = ZQAddressedAssets::CachedCatalogPath(version);
    std::error_code ec;
    // A file that is already there is kept, so the first catalog saved for a version stays.
    if (std::filesystem::exists(path, ec)) return;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << catalog.ToJson();
    // A failed write is only logged; the install or download that led here still counts as
    // successful.
    if (!out) Platform::Log::Error("Cannot cache the catalog of content version " + std::to_string(version));
}

// The raw files the build ships go into the raw cache under their hashes
// once per installed application version, so that no catalog makes the
// game download a file it already has.
void EnsureBuildRawFilesCached() {
    auto& state = State();
    // The application version is part of the marker, so an updated application caches its files
    // anew.
    std::string marker = "build-raw-files:" + Platform::Application::Version();
    if (state.rawCache->Contains(marker)) return;
    std::error_code ec;
    auto size = std::filesystem::file_size(state.mainCatalogPath, ec);
    // The size is tested before memory is reserved for the text. Every early return from here on
    // leaves the marker unwritten, so the next successful install tries again.
    if (ec || size > ContentCatalogData::MaxCatalogBytes) return;
    std::ifstream in(state.mainCatalogPath, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    std::string error;
    auto catalog = ContentCatalogData::Parse(text, error);
    if (!catalog) return;
    for (const auto& entry : catalog->Entries()) {
        const auto& location = *entry.location;
        // Without a hash there is no key under which the text provider would find the file as a
        // shipped one.
        if (!location.Data().raw || location.Data().hash.empty()) continue;
        std::string path = state.system->Manager().TransformInternalId(location);
        // A web address means the build does not contain the file, so there is nothing local to
        // copy.
        if (IsWebAddress(path)) continue;
        std::ifstream file(path, std::ios::binary);
        if (!file) continue;
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Must equal TextAssetProvider::CacheKey for the same location, or the provider would
        // download the file despite this copy.
        state.rawCache->Write("hash:" + location.Data().hash, bytes);
    }
    // Written last, so a pass that is cut short is repeated.
    state.rawCache->Write(marker, "");
}

// ---- catalog loader --------------------------------------------------------------

Platform::Task<std::shared_ptr<ContentCatalogData>> LoadCatalogAsync(std::int32_t versionToLoad) {
    // Loads a catalog without installing it. -1 is refused with an exception, while asking for the
    // version already in use only logs a warning and loads it again.
    auto& settings = RequireSettings();
    if (versionToLoad == -1) throw InvalidVersionException();
    if (versionToLoad == State().currentContentVersion) {
        Platform::Log::Warning(Format("Trying to load an already loaded content! [content version: {0}]",
                                      {std::to_string(versionToLoad)}));
    }
    std::string path;
    // The nearest source wins. If the bundled version is 3, then 3 comes from the build; 5 comes
    // from the cached catalog_5.json when that file exists, and otherwise from the remote address.
    if (versionToLoad == settings.BundledContentVersion()) {
        path = State().mainCatalogPath;
    } else {
        path = ZQAddressedAssets::CachedCatalogPath(versionToLoad).string();
        std::error_code ec;
        // A "jar:" path names an entry inside an archive, which a plain file test cannot see, so
        // it is kept even when the test finds nothing.
        if (!std::filesystem::exists(path, ec) && path.rfind("jar:", 0) != 0) {
            path = ZQAddressedAssets::RemoteCatalogPath(versionToLoad);
        }
    }
    auto location = std::make_shared<ResourceLocation>(path, path, ContentCatalogProvider::Id,
                                                       ContentCatalogData::TypeName);
    auto load = State().system->LoadAssetAsync<ContentCatalogData>(location);
    auto done = load.WhenDone();
    co_await done;
    std::shared_ptr<ContentCatalogData> data;
    std::exception_ptr error;
    // The result or the exception is copied out first, because the handle is released below.
    if (load.Status() == AsyncOperationStatus::Succeeded) {
        data = load.Result();
        if (data) data->SetLocation(path);
    } else {
        error = load.OperationException();
    }
    // Released before the rethrow, so a failed load gives up its handle too.
    if (load.IsValid()) State().system->Release(load);
    if (error) std::rethrow_exception(error);
    co_return data;
}

// Runs on the main thread. True when the catalog is installed; otherwise the
// previous version and locators are back.
bool InstallOnMainThread(const std::shared_ptr<ContentCatalogData>& newData, std::int32_t version) {
    auto& state = State();
    auto& settings = RequireSettings();
    // Going back to an older version is allowed and only logged.
    if (version < state.currentContentVersion) {
        Platform::Log::Info(Format("Reverting latest content version from {0} to {1}",
                                   {std::to_string(state.currentContentVersion), std::to_string(version)}));
    }
    // These copies are what the rollback at the end restores; they must be taken before the
    // locators are cleared.
    auto keptLocators = state.system->ResourceLocators();
    std::int32_t keptVersion = state.currentContentVersion;
    state.system->ClearResourceLocators();
    // The properties and the load path are set for the new version before the catalog is
    // initialized, so whatever is evaluated during initialization already sees that version.
    settings.SetRuntimeProperties(settings.propertyProcessorDelegate, state.system->Manager().Properties());
    SetCurrentContentVersion(version);

    auto init = state.system->InitializeCatalog(newData);
    // The status is read without waiting, so this relies on InitializeCatalog returning a finished
    // operation.
    bool succeeded = init.Status() == AsyncOperationStatus::Succeeded;
    // The reason is turned into text while the handle is still held.
    std::string reason = succeeded ? "" : Platform::Log::DescribeException(init.OperationException());
    state.system->Release(init);

    if (succeeded) {
        // SetEnvironmentAsync reads this preference to choose the version to load, so it is
        // written only after a successful install.
        Platform::PlayerPrefs::SetInt(ZQAddressedAssets::LastInstalledVersionPreference(), version);
        Platform::PlayerPrefs::Save();
        SaveCatalogToDisk(*newData, version);
        EnsureBuildRawFilesCached();
        return true;
    }
    Platform::Log::Error("Installing content version " + std::to_string(version) + " failed: " + reason);
    // The version goes back first, which also restores the load path. Then the locators a failed
    // attempt may have added are cleared, and the kept ones return in their old order.
    SetCurrentContentVersion(keptVersion);
    state.system->ClearResourceLocators();
    for (const auto& locator : keptLocators) state.system->AddResourceLocator(locator);
    return false;
}

// Blocks the caller until the main thread has done the work, which is why the lambda may capture
// local variables by reference.
bool Install(const std::shared_ptr<ContentCatalogData>& newData, std::int32_t version) {
    bool installed = false;
    Core::MainThreadDispatcher::InvokeAndWait([&] { installed = InstallOnMainThread(newData, version); });
    return installed;
}

[[noreturn]] void ThrowInstallFailed(std::int32_t version) {
    throw CatalogInstallException(
        Format("Failed to install catalog content version {0}!", {std::to_string(version)}));
}

// Keeps the auto-released loads whose locations the new catalog leaves as
// they are, releases the others, installs, tells the listener.
void InstallContentCatalog(const std::shared_ptr<ContentCatalogData>& data, std::int32_t version) {
    // The comparison must come before Install, because Locate on the system answers from the old
    // catalog only until the locators are replaced.
    auto& state = State();
    auto locator = data->CreateLocator();
    for (auto it = state.autoReleased.begin(); it != state.autoReleased.end();) {
        std::vector<LocationPtr> before;
        std::vector<LocationPtr> after;
        state.system->Locate(it->first, it->second.type, before);
        locator->Locate(it->first, it->second.type, after);
        // Unchanged means the same number of locations, equal one by one in the same order. A key
        // with two locations before and three after is released; one that neither catalog knows
        // compares equal and stays.
        bool unchanged = before.size() == after.size();
        for (std::size_t i = 0; unchanged && i < before.size(); ++i) {
            unchanged = ResourceLocation::Same(*before[i], *after[i]);
        }
        if (unchanged) {
            ++it;
            continue;
        }
        if (it->second.handle.IsValid()) state.system->Release(it->second.handle);
        // erase returns the next entry, so the loop advances only in the branch that keeps a load.
        it = state.autoReleased.erase(it);
    }
    // Throws when the install was rolled back, so the listener hears only of versions really in
    // use.
    if (!Install(data, version)) ThrowInstallFailed(version);
    if (state.listener) state.listener->OnNewContentInstalled(version);
}

// Answers true only when an override address is set, the server there answers, and the environment
// has been switched to it. InitializeAsync uses the answer to decide whether to poll.
Platform::Task<bool> MaybeSetLocalServerAsRemotePath() {
    auto& settings = RequireSettings();
    if (settings.dataStorageEndpointOverride.empty()) co_return false;
    std::string address = settings.dataStorageEndpointOverride;

    std::vector<LocationPtr> canvasLocations;
    // With a canvas in the content the user can edit the address, and the coroutine waits until it
    // is submitted. Without one the override is tried as it stands.
    if (State().system->Locate(ZQAddressedAssets::LocalServerCanvasKey, NodeTemplate::TypeName,
                               canvasLocations)) {
        auto instantiate = State().system->InstantiateAsync(ZQAddressedAssets::LocalServerCanvasKey);
        auto done = instantiate.WhenDone();
        co_await done;
        Platform::GameObject* node = instantiate.Result().Get();
        // When the node is missing or lacks the component, the override address is kept and the
        // probe goes ahead.
        auto* canvas = node != nullptr ? node->GetComponent<LocalServerIPCanvas>() : nullptr;
        if (canvas != nullptr) {
            canvas->SetText(address);
            auto submitted = canvas->WaitForSubmitAsync();
            address = co_await submitted;
        }
        if (node != nullptr) State().system->ReleaseInstance(node);
    } else {
        Platform::Log::Warning(std::string("No ") + ZQAddressedAssets::LocalServerCanvasKey +
                               " to ask for the local content server; trying " + address);
    }

    // Any successful answer will do, since the body is not read. It is limited to 1024 * 1024 =
    // 1048576 bytes.
    auto probe = Http().GetAsync(address, ZQAddressedAssets::LocalServerTimeoutSeconds, 1024 * 1024);
    Platform::Http::HttpResponse response = co_await probe;
    // Fetched again because the settings may have been replaced while the coroutine was suspended;
    // if they are gone, this throws.
    auto& current = RequireSettings();
    if (!response.IsSuccess()) {
        Platform::Log::Error("Local content server " + address + " did not answer (" + response.Describe() +
                             "); keeping the endpoint " + current.environment.DataStorageEndpoint);
        co_return false;
    }
    current.dataStorageEndpointOverride = address;
    // Works on a copy in which only the endpoint differs; SetEnvironmentAsync stores it and then
    // loads and installs the catalog for it.
    EnvironmentContext environment = current.environment;
    environment.DataStorageEndpoint = address;
    auto switched = ZQAddressedAssets::SetEnvironmentAsync(environment);
    co_await switched;
    co_return true;
}

}  // namespace

// ---- listener and result -------------------------------------------------------

SafeListener::SafeListener(std::shared_ptr<IGlobalAddressedAssetsListener> listener)
    : listener_(std::move(listener)), mainContext_(Platform::SynchronizationContext::Current()) {}

// Every notification passes through here. An exception from the listener is logged and does not
// reach the code that reported the event.
void SafeListener::Run(std::function<void(IGlobalAddressedAssetsListener&)> call) {
    auto listener = listener_;
    if (!listener) return;
    // Holds its own reference to the listener, so a call that runs later still finds it alive,
    // even if this object is gone.
    auto guarded = [listener, call = std::move(call)] {
        try {
            call(*listener);
        } catch (const std::exception& e) {
            Platform::Log::Exception(e);
        }
    };
    // From another thread the call is queued and this returns at once, so the caller must not
    // expect the listener to have run.
    if (mainContext_ != nullptr && !mainContext_->IsOnContextThread()) {
        mainContext_->Post(std::move(guarded));
        return;
    }
    // The inner handler covers the listener's own exceptions; this one covers the dispatcher's.
    try {
        Core::MainThreadDispatcher::Invoke(std::move(guarded), true);
    } catch (const std::exception& e) {
        Platform::Log::Exception(e);
    }
}

void SafeListener::OnInitialized(std::int32_t version, bool fastMode) {
    Run([=](IGlobalAddressedAssetsListener& l) { l.OnInitialized(version, fastMode); });
}
void SafeListener::OnStartedCheckingForUpdates() {
    Run([](IGlobalAddressedAssetsListener& l) { l.OnStartedCheckingForUpdates(); });
}
void SafeListener::OnFinishedCheckingForUpdates(bool available, std::int32_t version) {
    Run([=](IGlobalAddressedAssetsListener& l) { l.OnFinishedCheckingForUpdates(available, version); });
}
// The capture copies the string behind the reference, which the queued call needs because the
// caller's string may be gone by then.
void SafeListener::OnDownloadProgress(std::int32_t version, const std::string& asset, float progression) {
    Run([=](IGlobalAddressedAssetsListener& l) { l.OnDownloadProgress(version, asset, progression); });
}
void SafeListener::OnContentDownloadFinished(const ContentDownloadOperationResult& result) {
    Run([result](IGlobalAddressedAssetsListener& l) { l.OnContentDownloadFinished(result); });
}
void SafeListener::OnNewContentInstalled(std::int32_t version) {
    Run([=](IGlobalAddressedAssetsListener& l) { l.OnNewContentInstalled(version); });
}

// After a failed or empty download the catalog is null, and InstallCatalogAsync then throws
// CatalogLoadException.
Platform::Task<void> ContentDownloadOperationResult::InstallContent() const {
    return ZQAddressedAssets::InstallCatalogAsync(ContentCatalogData, Version);
}

std::vector<std::string> ContentDownloadOperationResult::GetKeys() const {
    return ContentCatalogData ? ContentCatalogData->Keys() : std::vector<std::string>{};
}

// ---- facade --------------------------------------------------------------------

void ZQAddressedAssets::Configure(AddressedAssetsConfiguration configuration) {
    (void)teardownRegistered;
    // System() builds from the configuration on its first use, so a later change does not alter a
    // system that already exists.
    State().configuration = std::move(configuration);
}

AssetSystem& ZQAddressedAssets::System() {
    (void)teardownRegistered;
    auto& state = State();
    // Built on first use and then kept until the engine's teardown. The raw cache is made in the
    // same step, so the two exist together.
    if (!state.system) {
        std::filesystem::path data = Platform::Application::PersistentDataPath();
        AssetSystemSettings settings;
        settings.runtimeDataPath = state.configuration.runtimeDataPath;
        settings.contentStorePath = data / ContentStoreFolder;
        settings.http = &Http();
        state.system = std::make_unique<AssetSystem>(settings);
        state.rawCache = std::make_shared<ContentStore>(data / RawCacheFolder);
    }
    return *state.system;
}

std::shared_ptr<ZQAddressedAssetsRuntimeSettings> ZQAddressedAssets::RuntimeSettings() {
    return State().settings;
}

Platform::Task<std::int32_t> ZQAddressedAssets::InitializeAsync(
    EnvironmentContext environmentContext, std::optional<InitializationSettings> settingsIn) {
    // Missing settings mean the defaults.
    InitializationSettings settings = settingsIn.value_or(InitializationSettings{});
    auto& state = State();
    state.listener = settings.EventListener;

    // Fast mode lasts for one initialization: the preference is read and then deleted, so the next
    // one is normal unless it is set again.
    state.fastMode = Platform::PlayerPrefs::GetInt(FastModePreference, 0) == 1;
    Platform::PlayerPrefs::DeleteKey(FastModePreference);

    auto& system = System();
    auto init = system.InitializeAsync();
    auto initDone = init.WhenDone();
    co_await initDone;
    system.Release(init);

    std::string error;
    auto runtimeData = system.ReadRuntimeData(error);
    if (!runtimeData) throw std::runtime_error(error);
    state.mainCatalogPath.clear();
    for (const auto& location : runtimeData->catalogLocations) {
        // Takes the first location that carries the main catalog key; the others are ignored.
        // Without one there is no bundled catalog to fall back on, and initialization fails below.
        if (std::find(location.keys.begin(), location.keys.end(), AssetSystem::MainCatalogKey) !=
            location.keys.end()) {
            state.mainCatalogPath = system.Manager().Properties().EvaluateString(location.internalId);
            break;
        }
    }
    if (state.mainCatalogPath.empty()) {
        throw std::runtime_error("The runtime data of the build names no main catalog");
    }

    for (const auto& provider : system.Manager().Providers()) {
        // From here on a failed text load is reported as a failure instead of being ignored.
        if (auto* text = dynamic_cast<TextDataProvider*>(provider.get())) text->IgnoreFailures = false;
    }
    // The system outlives a second initialization, so the provider may already be there and must
    // not be added twice.
    bool rawProviderPresent = system.Manager().HasProvider(TextAssetProvider::Id);
    if (!rawProviderPresent)
        system.Manager().AddProvider(std::make_shared<TextAssetProvider>(Http(), state.rawCache));

    // Loads kept from an earlier initialization are released before its settings are replaced.
    DropAutoReleased();
    std::filesystem::path settingsFile =
        system.RuntimeDataPath() / ZQAddressedAssetsRuntimeSettings::FileName;
    std::string overridePath =
        Platform::PlayerPrefs::GetString(ZQAddressedAssetsRuntimeSettings::SettingsPathPreference);
    // A path in the preferences takes precedence over the settings file in the build.
    if (!overridePath.empty()) settingsFile = overridePath;
    state.settings = ZQAddressedAssetsRuntimeSettings::Load(settingsFile, environmentContext,
                                                            settings.ProcessRuntimeProperty);

    // Needs everything prepared above: the settings, the main catalog path and the text provider.
    // The first catalog is installed here.
    auto switched = SetEnvironmentAsync(environmentContext);
    co_await switched;

    // On a repeated initialization the switch above may have restarted the old watcher. It has to
    // go, since its address was fixed when it was built.
    if (state.watcher) {
        state.watcher->StopCheckingForUpdates();
        state.watcher.reset();
    }
    auto probe = MaybeSetLocalServerAsRemotePath();
    // Replaces whatever the caller had set: polling depends only on the local server having
    // answered.
    settings.LatestPolling = co_await probe;
    if (settings.LatestPolling) {
        state.watcher = std::make_shared<RemoteCatalogWatcher>(
            state.settings->DefaultGenerationPath(state.settings->environment), Http());
        state.watcher->StartCheckingForUpdates(state.listener);
    }
    // Comes last, so the listener learns the version that is in use after a possible switch to the
    // local server.
    if (state.listener) state.listener->OnInitialized(state.currentContentVersion, state.fastMode);
    co_return state.currentContentVersion;
}

// Needs no initialization, unlike BundledContentVersion; it gives 0 until a version has been set.
std::int32_t ZQAddressedAssets::CurrentContentVersion() { return State().currentContentVersion; }

std::int32_t ZQAddressedAssets::BundledContentVersion() { return RequireSettings().BundledContentVersion(); }

bool ZQAddressedAssets::IsPollingLatest() { return State().watcher != nullptr; }

// nullopt means that nothing is polling, which differs from false, where the last finished check
// found nothing new.
std::optional<bool> ZQAddressedAssets::IsNewContentAvailable() {
    if (!State().watcher) return std::nullopt;
    return State().watcher->HasNewCatalog();
}

Platform::Task<bool> ZQAddressedAssets::IsNewContentAvailableAsync() {
    // The local copy keeps the watcher alive through the await, even if the state drops it
    // meanwhile.
    auto watcher = State().watcher;
    if (!watcher) co_return false;
    auto check = watcher->HasNewCatalogAsync();
    co_return co_await check;
}

// Name, application version and generation are all part of the key. After an application update
// the key differs, so the lookup finds no stored value and the bundled version is used.
std::string ZQAddressedAssets::LastInstalledVersionPreference() {
    auto& settings = RequireSettings();
    return settings.environment.Name + "_" + Platform::Application::Version() + "_" +
           settings.GenerationVersion() + CatalogVersionPreferenceSuffix;
}

// Kept apart by environment and generation, because the same version number can mean different
// content in each. Both names come from outside and go through SafeSegment; version 12 ends in
// catalog_12.json.
std::filesystem::path ZQAddressedAssets::CachedCatalogPath(std::int32_t version) {
    auto& settings = RequireSettings();
    return std::filesystem::path(Platform::Application::PersistentDataPath()) / CatalogCacheFolder /
           SafeSegment(settings.environment.Name) / SafeSegment(settings.GenerationVersion()) /
           ("catalog_" + std::to_string(version) + ".json");
}

std::string ZQAddressedAssets::RemoteCatalogPath(std::int32_t version) {
    auto& settings = RequireSettings();
    return settings.GetRemoteCatalogPath(settings.environment, version, System().Manager().Properties());
}

Platform::Task<void> ZQAddressedAssets::SetEnvironmentAsync(EnvironmentContext environment) {
    auto& settings = RequireSettings();
    auto& state = State();
    // These loads belong to the old environment and are released while its catalog is still
    // installed.
    DropAutoReleased();
    // Must be set before the preference is read below, because the preference's name contains the
    // environment's name.
    settings.environment = environment;
    // Fast mode sets the bundled version and its load path and leaves the installed locators
    // alone.
    if (state.fastMode) {
        SetCurrentContentVersion(settings.BundledContentVersion());
        co_return;
    }
    // Polling pauses during the switch, so that no new round compares against a version about to
    // change.
    if (state.watcher) state.watcher->StopCheckingForUpdates();
    std::int32_t version =
        Platform::PlayerPrefs::GetInt(LastInstalledVersionPreference(), settings.BundledContentVersion());
    auto load = LoadCatalogAsync(version);
    auto data = co_await load;
    if (!data)
        throw CatalogLoadException(
            Format("Failed to load catalog content version {0}!", {std::to_string(version)}));
    bool installed = Install(data, version);
    // Restarted before a failed install throws, because the rolled-back version needs polling as
    // well.
    if (State().watcher) State().watcher->StartCheckingForUpdates(State().listener);
    if (!installed) ThrowInstallFailed(version);
}

Platform::Task<void> ZQAddressedAssets::LoadAndInstallCatalogAsync(std::int32_t catalogVersion) {
    RequireSettings();
    // -1 asks for the version the watcher read last. If that is unknown too, LoadCatalogAsync
    // throws InvalidVersionException.
    if (catalogVersion == -1 && State().watcher) catalogVersion = State().watcher->LatestContentVersion();
    auto load = LoadCatalogAsync(catalogVersion);
    auto data = co_await load;
    if (!data) {
        throw CatalogLoadException(
            Format("Failed to load catalog content version {0}!", {std::to_string(catalogVersion)}));
    }
    InstallContentCatalog(data, catalogVersion);
}

Platform::Task<void> ZQAddressedAssets::InstallCatalogAsync(std::shared_ptr<ContentCatalogData> catalog,
                                                            std::int32_t version) {
    RequireSettings();
    if (!catalog) {
        throw CatalogLoadException(
            Format("Failed to load catalog content version {0}!", {std::to_string(version)}));
    }
    InstallContentCatalog(catalog, version);
    co_return;
}

Platform::Task<ContentDownloadOperationResult> ZQAddressedAssets::DownloadLatestCatalogContentAsync(
    std::vector<std::string> contentLabels,
    std::function<void(const ContentDownloadProgress&)> progressCallback) {
    RequireSettings();
    // Without a watcher, or before it has read a version, this is -1 and the download returns an
    // empty result instead of throwing.
    std::int32_t latest = State().watcher ? State().watcher->LatestContentVersion() : -1;
    return DownloadCatalogContentAsync(latest, std::move(contentLabels), std::move(progressCallback));
}

Platform::Task<ContentDownloadOperationResult> ZQAddressedAssets::DownloadCatalogContentAsync(
    std::int32_t catalogVersion, std::vector<std::string> contentLabels,
    std::function<void(const ContentDownloadProgress&)> progressCallback) {
    RequireSettings();
    if (catalogVersion == -1) co_return ContentDownloadOperationResult(-1, 0, 0, nullptr);
    auto& state = State();
    auto load = LoadCatalogAsync(catalogVersion);
    std::shared_ptr<ContentCatalogData> catalog = co_await load;
    // An empty result without a catalog, as for -1; a load that fails with an exception throws
    // instead.
    if (!catalog) co_return ContentDownloadOperationResult(catalogVersion, 0, 0, nullptr);
    // Locates within the downloaded catalog only. Nothing is added to the system, so the installed
    // content keeps working during the download.
    auto locator = catalog->CreateLocator();
    auto& system = *state.system;
    auto& manager = system.Manager();

    // Select with the version's own paths, then go back to the current one.
    std::int32_t keptVersion = state.currentContentVersion;
    // There must be no co_await between this and the switch back below, or other code would see a
    // current version that is not installed.
    SetCurrentContentVersion(catalogVersion);
    std::vector<LocationPtr> selection;
    for (const auto& label : contentLabels) {
        std::vector<LocationPtr> found;
        locator->Locate(label, {}, found);
        for (const auto& location : found) {
            if (!manager.IsRemote(location)) continue;
            // Resolving now fixes the paths of the requested version in the location, so they
            // still hold after the switch back.
            auto resolved = manager.Resolve(location);
            bool duplicate = false;
            for (const auto& chosen : selection)
                duplicate = duplicate || ResourceLocation::Same(*chosen, *resolved);
            // An asset found under two labels is taken once, and one with nothing left to download
            // is left out of the count, the size and the progress.
            if (duplicate || manager.DownloadSize(resolved) <= 0) continue;
            selection.push_back(resolved);
        }
    }
    SetCurrentContentVersion(keptVersion);

    auto sizeHandle = system.GetDownloadSizeAsync(selection);
    std::int64_t size = sizeHandle.Result();
    system.Release(sizeHandle);

    std::vector<LocationPtr> rawFiles;
    std::vector<LocationPtr> rest;
    for (const auto& location : selection) {
        // Raw text files are fetched by loading them, since the text provider writes what it
        // downloads into the raw cache. The rest is only downloaded, not loaded.
        bool raw = location->Data().raw && location->ResourceType() == TextAsset::TypeName;
        (raw ? rawFiles : rest).push_back(location);
    }
    auto rawLoad = system.LoadAssetsAsync<TextAsset>(rawFiles, {});
    auto dependencies = system.DownloadDependenciesAsync(rest);
    auto group = manager.CreateGroupOperation({rawLoad, dependencies}, "DownloadContent");

    // Progress: the two operations and their dependencies, two levels deep.
    std::vector<std::shared_ptr<AsyncOperationBase>> counted;
    std::set<AsyncOperationBase*> seen;
    std::vector<std::shared_ptr<AsyncOperationBase>> level{rawLoad.Operation(), dependencies.Operation()};
    // Depth 0 holds the two operations themselves, depths 1 and 2 their dependencies. Anything
    // deeper is not counted.
    for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
        std::vector<std::shared_ptr<AsyncOperationBase>> next;
        for (const auto& op : level) {
            // An operation that several parents depend on is counted once; otherwise the total
            // could never be reached.
            if (!seen.insert(op.get()).second) continue;
            counted.push_back(op);
            for (const auto& dep : op->Dependencies()) next.push_back(dep);
        }
        level = std::move(next);
    }
    // An operation's callbacks run in the order they were added, so a parent
    // can finish inside its last child's completion before the child's own
    // report: each report first reports the counted children already done.
    struct Progress {
        // The pointers serve only for identity; the list in the coroutine keeps the operations
        // alive until the wait is over.
        std::set<AsyncOperationBase*> counted;
        std::set<AsyncOperationBase*> reported;
        std::size_t total = 0;
        Platform::TaskCompletionSource<void> complete;
        std::function<void(const ContentDownloadProgress&)> callback;
        std::shared_ptr<IGlobalAddressedAssetsListener> listener;
        std::int32_t version = 0;

        void Report(AsyncOperationBase& finished) {
            // An operation may already have been reported through its parent, so its own callback
            // must not count it again.
            if (reported.count(&finished) != 0) return;
            for (const auto& dep : finished.Dependencies()) {
                if (counted.count(dep.get()) != 0 && dep->IsDone()) Report(*dep);
            }
            reported.insert(&finished);
            ContentDownloadProgress report;
            // With 3 of 8 operations reported this is 0.375, and the last report gives exactly 1.
            // The total is not zero, because the starting operations are themselves counted.
            report.Progress = static_cast<float>(reported.size()) / static_cast<float>(total);
            report.DownloadedAsset = finished.DebugName();
            if (callback) callback(report);
            if (listener) listener->OnDownloadProgress(version, report.DownloadedAsset, report.Progress);
            // Completes once, with the last counted operation, and lets the coroutine go on.
            if (reported.size() == total) complete.TrySetResult();
        }
    };
    auto progress = std::make_shared<Progress>();
    progress->total = counted.size();
    progress->callback = progressCallback;
    progress->listener = state.listener;
    progress->version = catalogVersion;
    for (const auto& op : counted) progress->counted.insert(op.get());
    // Kept so that the final message reaches the listener that got the progress, even if another
    // one is set during the download.
    auto listener = state.listener;
    for (const auto& op : counted) {
        // The shared pointer in each callback keeps the progress alive for as long as an operation
        // may still report.
        op->OnCompleted([progress](AsyncOperationBase& finished) { progress->Report(finished); });
    }
    auto groupDone = group.WhenDone();
    co_await groupDone;
    auto allReported = progress->complete.GetTask();
    // The group can be done before the last counted operation has reported. This second wait
    // ensures that the progress reaches 1 before the result is returned.
    co_await allReported;

    // Status and exception are read before the group is released.
    bool succeeded = group.Status() == AsyncOperationStatus::Succeeded;
    if (!succeeded)
        Platform::Log::Warning("Content download of version " + std::to_string(catalogVersion) +
                               " failed: " + Platform::Log::DescribeException(group.OperationException()));
    system.Release(group);
    // A failure still gives the number of files and the size, but a null catalog, so the result
    // cannot be installed.
    ContentDownloadOperationResult result(catalogVersion, static_cast<std::int32_t>(selection.size()), size,
                                          succeeded ? catalog : nullptr);
    if (succeeded) {
        // Saved now so that a later LoadCatalogAsync for this version finds it on disk.
        SaveCatalogToDisk(*catalog, catalogVersion);
        if (listener) listener->OnContentDownloadFinished(result);
    }
    co_return result;
}

// Asks the installed catalog only; a key that exists just in a downloaded version is not found.
bool ZQAddressedAssets::KeyExists(const std::string& key) {
    RequireSettings();
    std::vector<LocationPtr> locations;
    return System().Locate(key, {}, locations);
}

std::optional<std::vector<LocationPtr>> ZQAddressedAssets::GetResourceLocations(const std::string& key,
                                                                                const std::string& type) {
    std::vector<LocationPtr> locations;
    // An unknown key gives nullopt and not an empty list.
    if (!System().Locate(key, type, locations)) return std::nullopt;
    return locations;
}

void ZQAddressedAssets::SetRuntimeProperties(const RuntimePropertyProcessDelegate& process) {
    RequireSettings().SetRuntimeProperties(process, System().Manager().Properties());
}

void ZQAddressedAssets::RememberAutoReleased(const std::string& key, const std::string& type,
                                             const OperationHandle& handle) {
    auto& loads = State().autoReleased;
    // A new load under a known key takes the place of the old one, which is released. When both
    // are the same operation there must be no release, as the entry goes on holding it.
    if (auto it = loads.find(key);
        it != loads.end() && it->second.handle.IsValid() && !(it->second.handle == handle)) {
        System().Release(it->second.handle);
    }
    loads[key] = LayerState::AutoReleased{type, handle};
}

std::optional<OperationHandle> ZQAddressedAssets::FindAutoReleased(const std::string& key) {
    auto& loads = State().autoReleased;
    auto it = loads.find(key);
    // An entry whose handle is no longer valid counts as absent but stays in the map until it is
    // replaced or dropped.
    if (it == loads.end() || !it->second.handle.IsValid()) return std::nullopt;
    return it->second.handle;
}

}  // namespace Orvex::AddressedAssets
