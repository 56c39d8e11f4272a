#include "app/install/StartupScenes.h"

#include "accounts/notifications/NotificationsService.h"
#include "app/install/BootstrapSceneLoader.h"
#include "app/install/LandscapeScreenOrientation.h"
#include "platform/engine/Engine.h"
#include "services/CacheCleanerManager.h"
#include "services/CorvaLocalization.h"
#include "services/WinStreakUpdater.h"
#include "services/game/RewardTokenClaimManager.h"

namespace Corvalis::Install {

void RegisterStartupScenes(StartupScenesSettings settings) {
    Platform::Engine::RegisterScene(
        FirstSceneName, [scenes = settings.scenesToLoadAtStartup](Platform::Scene&) {
            Platform::GameObject* node = Platform::Engine::Current().CreateGameObject("Bootstrap");
            node->AddComponent<LandscapeScreenOrientation>();
            node->AddComponent<BootstrapSceneLoader>(scenes);
        });
    Platform::Engine::RegisterScene(StartupSceneName, [settings = std::move(settings)](Platform::Scene&) {
        Platform::Engine& engine = Platform::Engine::Current();
        engine.CreateGameObject("CorvaLocalization")->AddComponent<Services::CorvaLocalization>();
        engine.CreateGameObject("DatadogManager")
            ->AddComponent<Content::DatadogManager>(settings.metrics, settings.metricsReporterFactory);
        Platform::GameObject* claims = engine.CreateGameObject("RewardTokenClaimManager");
        auto* timer = claims->AddComponent<Services::RewardTokenClaimExponentialTimeCounter>();
        claims->AddComponent<Services::RewardTokenClaimManager>()->SetTimeCounter(timer);
        engine.CreateGameObject("WinStreakUpdater")->AddComponent<Services::WinStreakUpdater>();
        engine.CreateGameObject("CacheCleanerManager")->AddComponent<Services::CacheCleanerManager>();
        engine.CreateGameObject("NotificationsService")
            ->AddComponent<ZQNotifications::NotificationsService>();
    });
}

}  // namespace Corvalis::Install
