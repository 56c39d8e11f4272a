#pragma once

#include <functional>
#include <string>

namespace Platform {
class Scene;
}

namespace Corvalis::Match {

// The match scene: one node holding the match driver (MatchManager), the
// local input controller and the bot planner's wiring. Later parts of the
// scene (views, HUD, relay) add their nodes to the same builder.
//
// The tutorial match is played in a scene of its own, TutorialSceneName,
// built by the same builder (driver, views, HUD and effects alike): the
// tutorial match state loads and unloads it additively and never touches
// the normal match scene.
class MatchScene {
public:
    static constexpr const char* SceneName = "Match";
    static constexpr const char* TutorialSceneName = "TutorialMatch";
    static constexpr const char* DriverNodeName = "MatchManager";

    MatchScene() = delete;

    // Registers the scene's builder with the engine under SceneName and
    // TutorialSceneName, and the game modes' asset kinds. Idempotent.
    static void Register();
    // The builder itself, for a scene made elsewhere.
    static void Build(Platform::Scene& scene);

    // A further part of the scene, built after the driver's node by the
    // subsystems above the driver (views, HUD). Parts run in the order they
    // were first added; adding a name again replaces its builder in place.
    // Process-wide, main thread.
    using ScenePart = std::function<void(Platform::Scene& scene)>;
    static void AddPart(const std::string& name, ScenePart part);
};

}  // namespace Corvalis::Match
