#pragma once

#include <vector>

#include "app/content/DatadogManager.h"
#include "app/install/GameMetricsReporter.h"
#include "core/util/SceneReference.h"

namespace Platform {
class Engine;
}

namespace Corvalis::Install {

// The application's first scene and its start-up scene, as registered scene
// builders.
inline constexpr const char* FirstSceneName = "Scenes/Bootstrap";
inline constexpr const char* StartupSceneName = "Scenes/Startup";

// The start-up scene's sound-event player: its node and its voices per pool.
inline constexpr const char* SoundEventPlayerNodeName = "AudioManager";
inline constexpr int SoundEventPlayerMusicVoices = 2;
inline constexpr int SoundEventPlayerEffectVoices = 8;
// The menus' camera with the blur behind popups, and the camera the blur
// keeps sharp (a child of it).
inline constexpr const char* BlurCameraNodeName = "UI Camera";
inline constexpr const char* ExclusionCameraNodeName = "Exclusion Camera";

// What the scenes are set up with (the editor's values of the components).
struct StartupScenesSettings {
    // The scenes the first scene's bootstrap loads.
    std::vector<Orvex::Core::SceneReference> scenesToLoadAtStartup{
        Orvex::Core::SceneReference(StartupSceneName)};
    Content::DatadogManager::Settings metrics{Content::DatadogManager::DefaultEndpoint, "corva"};
    // Makes the metrics reporter (by default the game's intake client); null:
    // the metrics manager has no intake client and reports nothing.
    Content::MetricsReporterFactory metricsReporterFactory = GameMetricsReporter::Factory();
};

// Registers both builders (a second call replaces them):
// - FirstSceneName: the node "Bootstrap" with the BootstrapSceneLoader of the
//   start-up scenes and the LandscapeScreenOrientation, so the orientation
//   rules hold from the first screen on;
// - StartupSceneName: the persistent components of the start-up, one node
//   each: first the sound-event player (AudioManager over the bundled
//   "AudioSampleList" resource, SoundEventPlayerMusicVoices music and
//   SoundEventPlayerEffectVoices effect voices; none without the resource),
//   so that it is there before the saved record loads and sets its
//   switches; the blur camera (AddBlurCamera); then CorvaLocalization,
//   DatadogManager, the RewardTokenClaimManager with its exponential retry
//   timer beside it, the WinStreakUpdater and the CacheCleanerManager. The
//   singletons among them move to the persistent singletons' node when they
//   are made; the localisation, the metrics and the blur camera live with
//   the scene.
void RegisterStartupScenes(StartupScenesSettings settings = {});

// The blur behind the windows: a camera node (BlurCameraNodeName) holding
// the BlurController, switched off until the first blur request, with the
// camera it keeps sharp under it (ExclusionCameraNodeName). The camera is
// not tagged as the main camera: a match scene brings its own main camera,
// which the match's views look up. Main thread.
void AddBlurCamera(Platform::Engine& engine);

}  // namespace Corvalis::Install
