#pragma once

namespace Platform {
class Scene;
}

namespace Corvalis::Match {

// The match scene: one node holding the match driver (MatchManager), the
// local input controller and the bot planner's wiring. Later parts of the
// scene (views, HUD, relay) add their nodes to the same builder.
class MatchScene {
public:
    static constexpr const char* SceneName = "Match";
    static constexpr const char* DriverNodeName = "MatchManager";

    MatchScene() = delete;

    // Registers the scene's builder with the engine under SceneName, and the
    // game modes' asset kinds. Idempotent.
    static void Register();
    // The builder itself, for a scene made elsewhere.
    static void Build(Platform::Scene& scene);
};

}  // namespace Corvalis::Match
