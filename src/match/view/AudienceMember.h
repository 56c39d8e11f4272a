#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Events::Game {
class KRNGameEventDispatcher;
}
namespace Platform {
class Animator;
}
namespace Platform::Graphics {
class SkinnedMeshRenderer;
}

namespace Corvalis::Match {

class AudienceData;

// One spectator of the stands: idle animations out of step with its
// neighbours, a favourite player (PlayerCheerChance for player 0) and, on
// each point, a cheer or a boo with ReactionChance. It listens to the
// match's ScoreChanged from Start until it is destroyed. Randomness is the
// engine's. Main thread.
class AudienceMember final : public Platform::Component {
public:
    static constexpr const char* PositiveTrigger = "Positive";
    static constexpr const char* NegativeTrigger = "Negative";
    static constexpr const char* IdleAnimationIndexParameter = "IdleAnimationIndex";
    static constexpr const char* PositiveAnimationIndexParameter = "PositiveAnimationIndex";
    static constexpr const char* NegativeAnimationIndexParameter = "NegativeAnimationIndex";

    // The renderer and animator on the template (found below the node when
    // unset); the shared data (the "AudienceData" resource when unset).
    Platform::Handle<Platform::Graphics::SkinnedMeshRenderer> SkinnedMeshRenderer;
    Platform::Handle<Platform::Animator> animator;
    Platform::Handle<AudienceData> data;
    float DistanceToEdge = 0;

    AudienceMember();
    ~AudienceMember() override;

    [[nodiscard]] Platform::Graphics::SkinnedMeshRenderer* Renderer();
    [[nodiscard]] int ChosenPlayerId() const noexcept { return chosenPlayerId; }
    void RandomizeAnimations();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Animator* GetAnimator();
    AudienceData* GetData();
    void OnScoreChanged(int scorePlayerId);

    int chosenPlayerId = 0;
    Events::Game::KRNGameEventDispatcher* gameEvents = nullptr;
};

}  // namespace Corvalis::Match
