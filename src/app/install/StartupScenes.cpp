/*
 * Registers the builders of the first two scenes and holds the code that fills them. The engine
 * runs a builder later, when it builds that scene, so the builders carry their own copies of the
 * settings. The first scene's bootstrap loads the listed scenes, by default the start-up scene,
 * whose builder then creates one node per service. The order of those nodes matters for the
 * sound-event player, which comes first.
 */
#include "app/install/StartupScenes.h"

#include "accounts/notifications/NotificationsService.h"
#include "app/install/BootstrapSceneLoader.h"
#include "app/install/LandscapeScreenOrientation.h"
#include "core/audio/AudioManager.h"
#include "match/view/AudioSampleList.h"
#include "match/view/BlurController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/graphics/Camera.h"
#include "services/CacheCleanerManager.h"
#include "services/CorvaLocalization.h"
#include "services/WinStreakUpdater.h"
#include "services/game/RewardTokenClaimManager.h"

namespace Corvalis::Install {

namespace {

// The sound-event player over the bundled sample list; none when the
// content has no list (a player made on demand then refuses every play).
void AddSoundEventPlayer(Platform::Engine& engine) {
    // The resource type is made known before the load that asks for it by that type.
    Match::AudioSampleList::RegisterResourceType();
    auto* list = Platform::Resources::Load<Match::AudioSampleList>(Match::AudioSampleList::ResourceName);
    if (list == nullptr) return;
    Orvex::Audio::AudioManagerSettings settings;
    settings.musicSources =
        Orvex::Audio::AudioSourcePool(Orvex::Audio::AudioSourcePoolType::Music, SoundEventPlayerMusicVoices);
    settings.soundEffectSources = Orvex::Audio::AudioSourcePool(
        Orvex::Audio::AudioSourcePoolType::SoundEffect, SoundEventPlayerEffectVoices);
    settings.sampleDictionary = list->Dictionary();
    engine.CreateGameObject(SoundEventPlayerNodeName)
        ->AddComponent<Orvex::Audio::AudioManager>(std::move(settings));
}

}  // namespace

void AddBlurCamera(Platform::Engine& engine) {
    Platform::GameObject* node = engine.CreateGameObject(BlurCameraNodeName);
    node->AddComponent<Platform::Camera>();
    auto* blur = node->AddComponent<Match::BlurController>();
    Platform::GameObject* exclusion = engine.CreateGameObject(ExclusionCameraNodeName);
    // Parented to the blur node, so the exclusion camera follows its transform and goes away with
    // it.
    exclusion->SetParent(node);
    blur->exclusionCamera = exclusion->AddComponent<Platform::Camera>();
    // The effect is switched on by the first request.
    blur->SetEnabled(false);
}

void RegisterStartupScenes(StartupScenesSettings settings) {
    // Copies the scene list out of the settings. This has to stay ahead of the second
    // registration, which moves the whole settings object into its own builder and would leave an
    // empty list here.
    Platform::Engine::RegisterScene(
        FirstSceneName, [scenes = settings.scenesToLoadAtStartup](Platform::Scene&) {
            Platform::GameObject* node = Platform::Engine::Current().CreateGameObject("Bootstrap");
            node->AddComponent<LandscapeScreenOrientation>();
            node->AddComponent<BootstrapSceneLoader>(scenes);
        });
    // The lambda is not mutable, so its captured settings are constant: a build copies from them
    // and leaves them whole for the next build of the scene.
    Platform::Engine::RegisterScene(StartupSceneName, [settings = std::move(settings)](Platform::Scene&) {
        Platform::Engine& engine = Platform::Engine::Current();
        // First: the saved record's sound switches act on it when it loads.
        AddSoundEventPlayer(engine);
        AddBlurCamera(engine);
        engine.CreateGameObject("CorvaLocalization")->AddComponent<Services::CorvaLocalization>();
        engine.CreateGameObject("DatadogManager")
            ->AddComponent<Content::DatadogManager>(settings.metrics, settings.metricsReporterFactory);
        Platform::GameObject* claims = engine.CreateGameObject("RewardTokenClaimManager");
        // The timer is made before the manager because SetTimeCounter takes the pointer. Both sit
        // on the same node, so they share its lifetime.
        auto* timer = claims->AddComponent<Services::RewardTokenClaimExponentialTimeCounter>();
        claims->AddComponent<Services::RewardTokenClaimManager>()->SetTimeCounter(timer);
        engine.CreateGameObject("WinStreakUpdater")->AddComponent<Services::WinStreakUpdater>();
        engine.CreateGameObject("CacheCleanerManager")->AddComponent<Services::CacheCleanerManager>();
        engine.CreateGameObject("NotificationsService")
            ->AddComponent<ZQNotifications::NotificationsService>();
    });
}

}  // namespace Corvalis::Install
