#pragma once

#include <vector>

#include "app/content/DatadogManager.h"
#include "app/install/GameMetricsReporter.h"
#include "core/util/SceneReference.h"

namespace Corvalis::Install {

// The application's first scene and its start-up scene, as registered scene
// builders.
inline constexpr const char* FirstSceneName = "Scenes/Bootstrap";
inline constexpr const char* StartupSceneName = "Scenes/Startup";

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
//   each: CorvaLocalization, DatadogManager, the RewardTokenClaimManager with
//   its exponential retry timer beside it, the WinStreakUpdater and the
//   CacheCleanerManager. The singletons among them move to the persistent
//   singletons' node when they are made; the localisation and the metrics
//   live with the scene.
void RegisterStartupScenes(StartupScenesSettings settings = {});

}  // namespace Corvalis::Install
