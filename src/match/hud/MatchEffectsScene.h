#pragma once

namespace Platform {
class Scene;
}

namespace Corvalis::Match {

// The match scene's effects: on each player of the game view an
// AbilityFeedback with its default handler, on the shuttle its hit and net
// effects, on the court the landing impacts. Register adds the part to the
// match scene's builder after the views (registering them too) and registers
// the object templates of the abilities' handlers under the keys the ability
// data names, with the shuttle clone and guideline dot they use. Idempotent;
// main thread.
class MatchEffectsScene {
public:
    static constexpr const char* PartName = "effects";
    static constexpr const char* SpeedHandlerKey = "Abilities/speed_feedback";
    static constexpr const char* SmashHandlerKey = "Abilities/smash_feedback";
    static constexpr const char* EnduranceHandlerKey = "Abilities/endurance_feedback";
    static constexpr const char* CloneHandlerKey = "Abilities/clone_feedback";
    static constexpr const char* GuidelineHandlerKey = "Abilities/guideline_feedback";
    static constexpr const char* FeatherCloneKey = "Effects/FeatherClone";
    static constexpr const char* GuidelineDotKey = "Effects/GuidelineDot";

    MatchEffectsScene() = delete;

    static void Register();
    // The builder itself: it needs the game view built already.
    static void Build(Platform::Scene& scene);
};

}  // namespace Corvalis::Match
