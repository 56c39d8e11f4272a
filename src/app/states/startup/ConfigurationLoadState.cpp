/*
 * Runs the start-up work between login and the promo system as a chain begun by an event. Entering
 * the state subscribes to the tuning parser and triggers the parse; the parsed event starts a
 * detached coroutine that fetches configuration, loads assets and hands over to the static
 * SetupAndStartGame. Exceptions thrown along that chain surface in RunConfigProcess, the one place
 * that turns them into a log line.
 */
#include "app/states/startup/ConfigurationLoadState.h"

#include <exception>
#include <string>

#include "app/content/ZQContentVersionManager.h"
#include "app/install/ConfigurationBucketLoader.h"
#include "app/install/SceneLoader.h"
#include "app/states/startup/PromoSystemLoadState.h"
#include "app/states/startup/RoutineTask.h"
#include "match/flow/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"
#include "simulation/tuning/ConfigReader.h"
#include "tables/AssetLoader.h"
#include "wallet/QbxHelper.h"
#include "windows/states/AppStateSeams.h"

namespace Corvalis::States {

namespace {

// One flag for the whole process, not per state object. RunConfigProcess reads it when the parsed
// event arrives, so a change made after that does not affect the run under way.
bool useBundledConfiguration = false;

// Waits while an unload of the scene is pending, then loads it additively.
Platform::Enumerator LoadAfterPendingUnload(Orvex::Core::SceneReference scene) {
    while (Platform::Engine::Current().IsSceneUnloadPending(scene.ScenePath())) co_yield nullptr;
    // The scene is a by-value parameter, so the coroutine owns it across the yields. It is moved
    // only here, after the loop has read its path for the last time.
    co_yield Install::SceneLoader::LoadSceneAsyncEnumerator(std::move(scene),
                                                            Platform::LoadSceneMode::Additive);
}

}  // namespace

ConfigurationLoadState::ConfigurationLoadState(Platform::DiContainer& container)
    : ZQState(container.Resolve<Orvex::StatesManager::ZQStatesManager>()),
      container_(container),
      contentVersionManager_(container.Resolve<Content::ZQContentVersionManager>()),
      windows_(container.Resolve<IGameWindows>()) {}

ConfigurationLoadState::~ConfigurationLoadState() = default;

bool ConfigurationLoadState::UseBundledConfiguration() noexcept { return useBundledConfiguration; }

void ConfigurationLoadState::SetUseBundledConfiguration(bool value) noexcept {
    useBundledConfiguration = value;
}

Platform::Task<void> ConfigurationLoadState::OnStateEnter() {
    Platform::Task<void> showing = windows_.ShowLoadingAsync();
    co_await showing;
    // Subscribed before the parse is requested, so an event raised during ParseDataFromConfig
    // itself is still received. The subscription is a member because it has to outlast this task.
    parsedData_ = Orvex::Corvalis::Debug::ConfigReader::ParsedDataEvent().Subscribe(
        [this] { HandleConfigProcessFinished(); });
    Orvex::Corvalis::Debug::ConfigReader::ParseDataFromConfig();
}

Platform::Task<void> ConfigurationLoadState::OnStateExit() {
    // Reset before the await, so that no parsed event can start a run while the window is hiding.
    // A run already started is not affected.
    parsedData_.Reset();
    Platform::Task<void> hiding = windows_.HideLoadingAsync();
    co_await hiding;
}

void ConfigurationLoadState::HandleConfigProcessFinished() { static_cast<void>(RunConfigProcess()); }

Platform::Task<void> ConfigurationLoadState::RunConfigProcess() {
    // Nothing awaits this task, so a failure is logged here rather than lost.
    std::string failure;
    try {
        if (!UseBundledConfiguration()) {
            auto downloading = contentVersionManager_.DownloadAndApplyConfiguration();
            co_await downloading;
        }
        auto* assetLoader = Configuration::AssetLoader::Instance();
        if (assetLoader == nullptr)
            throw Platform::InvalidOperationException("No data-asset loader is running.");
        Platform::Task<void> loadingAssets = assetLoader->InitializeAsync();
        co_await loadingAssets;
        Platform::Task<void> starting = SetupAndStartGame(statesManager, container_);
        co_await starting;
    } catch (const std::exception& error) {
        // Copied because the exception, and the text what() points to, may be gone once the
        // handler ends.
        failure = error.what();
    } catch (...) {
        failure = "unknown error";
    }
    if (!failure.empty()) Platform::Log::Error(HandlerFailedPrefix + failure);
}

Platform::Task<void> ConfigurationLoadState::SetupAndStartGame(
    Platform::Handle<Orvex::StatesManager::ZQStatesManager> statesManager, Platform::DiContainer& container) {
    Platform::Task<void> loading = LoadGameScene();
    co_await loading;

    // Looked up only after the load has completed, since the manager is expected to come from that
    // scene.
    Match::GameManager* gameManager = Match::GameManager::Instance();
    if (gameManager == nullptr)
        throw Platform::InvalidOperationException("The game scene has no game manager.");
    // Injection comes before Initialize, so the game manager starts with its container services in
    // place.
    container.InjectGameObject(*gameManager->GetGameObject());
    gameManager->Initialize();

    auto registering = Orvex::Qbx::QbxHelper::RegisterInAppPurchases();
    co_await registering;

    // The handle is resolved after the last await, because the states manager may be destroyed
    // during any of the waits above.
    Orvex::StatesManager::ZQStatesManager* manager = statesManager.Get();
    if (manager == nullptr) {
        Platform::Log::Warning(std::string("[ConfigurationLoadState] ") +
                               Orvex::StatesManager::ZQState::TransitionDroppedWarning +
                               "PromoSystemLoadState");
        co_return;
    }
    manager->TransitionTo<PromoSystemLoadState>();
}

Platform::Task<void> ConfigurationLoadState::LoadGameScene() {
    auto* bucket = Install::ConfigurationBucketLoader::Instance();
    // The exception ends SetupAndStartGame too and reaches RunConfigProcess, which logs it; a
    // direct caller of this method receives it itself.
    if (bucket == nullptr)
        throw Platform::InvalidOperationException("No configuration bucket loader is running.");
    Platform::Task<void> loading = RunRoutineAsTask(LoadAfterPendingUnload(bucket->GameScene()));
    co_await loading;
}

}  // namespace Corvalis::States
