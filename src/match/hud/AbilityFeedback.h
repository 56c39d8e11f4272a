#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector.h"

namespace Platform::Graphics {
class EffectsPlayer;
}
namespace AbilitySystem {
class AbilityData;
}
namespace Events::Game::GameEvents {
class BallGroundCollided;
class PlayerDirectionChanged;
class ActionInputRegistered;
class ActionTriggered;
class PhaseChanged;
}  // namespace Events::Game::GameEvents

namespace Corvalis::Match {

namespace GameEvents = ::Events::Game::GameEvents;
using EffectPlayerHandle = Platform::Handle<Platform::Graphics::EffectsPlayer>;

// One player's set of effects for one ability state (the default set while no
// ability is active). AbilityFeedback forwards the match's events to the
// current handler; a handler only plays and stops its effect players and
// never changes the match. "Own" below means the event's player is PlayerId;
// the floor height is the court's bottom limit. Main thread.
class AAbilityFeedbackHandler : public Platform::Component {
public:
    // Set by AbilityFeedback when the handler becomes current.
    std::int32_t PlayerId = 0;

    // Set in the scene; each may be empty (weakly held).
    EffectPlayerHandle StartedFeedback;
    EffectPlayerHandle StoppedFeedback;
    EffectPlayerHandle ServedFeedback;
    EffectPlayerHandle SwungFeedback;
    EffectPlayerHandle DirectionChangedFeedback;
    EffectPlayerHandle JumpedFeedback;
    EffectPlayerHandle LandedFeedback;
    EffectPlayerHandle BallHitFeedback;
    EffectPlayerHandle JumpSmashedFeedback;

    // Plays StartedFeedback.
    virtual void OnStarted();
    // Stops every effect but StoppedFeedback, then plays StoppedFeedback.
    virtual void OnStopped();
    // Stops BallHitFeedback.
    virtual void OnBallGroundCollided(const GameEvents::BallGroundCollided& event);
    // Own: DirectionChangedFeedback on the floor below this node.
    virtual void OnPlayerDirectionChanged(const GameEvents::PlayerDirectionChanged& event);
    // Own: the swing after the wind-up; for a jump, the jump after the
    // wind-up and the landing after wind-up + rise + fall, both on the floor
    // below this node (the landing is scheduled now, from the jump's known
    // durations, whatever the simulation does later).
    virtual void OnActionInputRegistered(const GameEvents::ActionInputRegistered& event);
    // Own with a ball-hit effect: BallHitFeedback at the shuttle (and
    // JumpSmashedFeedback for a jump smash). The other player's: stops BallHitFeedback.
    virtual void OnActionTriggered(const GameEvents::ActionTriggered& event);
    // While this player has the shuttle: leaving Serving stops ServedFeedback,
    // entering it plays ServedFeedback.
    virtual void OnPhaseChanged(const GameEvents::PhaseChanged& event);

protected:
    static void Play(const EffectPlayerHandle& player);
    static void PlayAt(const EffectPlayerHandle& player, const Platform::Vector3& position);
    static void Stop(const EffectPlayerHandle& player);
    static void SetInitialDelay(const EffectPlayerHandle& player, float seconds);
    // (this node's x, the floor height, this node's z).
    [[nodiscard]] Platform::Vector3 FloorPoint() const;
    // The shuttle's position in the event's state (x, y, 0); the origin without a state.
    [[nodiscard]] static Platform::Vector3 ShuttlePosition(const GameEvents::ActionTriggered& event);
    [[nodiscard]] bool IsOwn(const GameEvents::ActionTriggered& event) const;
};

// The handler while no ability is active.
class DefaultFeedbackHandler final : public AAbilityFeedbackHandler {};

// The speed ability's handler: the base behaviour with its own effects.
class SpeedFeedbackHandler final : public AAbilityFeedbackHandler {};

// The clone ability's handler: ClonedFeedback (which carries the shuttle
// clones) on each own hit that is not a serve.
class CloneFeedbackHandler final : public AAbilityFeedbackHandler {
public:
    EffectPlayerHandle ClonedFeedback;

    void OnActionTriggered(const GameEvents::ActionTriggered& event) override;
    // Stops BallHitFeedback and ClonedFeedback (instead of the base).
    void OnBallGroundCollided(const GameEvents::BallGroundCollided& event) override;
};

// The guideline ability's handler: OpponentHitFeedback (which carries the
// trajectory guideline) when the opponent hits and this handler serves
// player 0, the local player.
class GuidelineFeedbackHandler final : public AAbilityFeedbackHandler {
public:
    EffectPlayerHandle OpponentHitFeedback;

    void OnActionTriggered(const GameEvents::ActionTriggered& event) override;
    void OnBallGroundCollided(const GameEvents::BallGroundCollided& event) override;
    void OnStopped() override;
};

// The smash ability's handler: JumpSmashUsedFeedback on each own jump smash.
class JumpSmashFeedbackHandler final : public AAbilityFeedbackHandler {
public:
    EffectPlayerHandle JumpSmashUsedFeedback;

    void OnActionTriggered(const GameEvents::ActionTriggered& event) override;
    void OnStopped() override;
};

// One player's effects: the default handler, and while the player's ability
// is active the handler made for that ability from the template its ability
// data names (a key of the object templates). Listens for the match state's
// creation on the global bus from Awake to OnDestroy, and for seven match
// events from OnEnable to OnDisable while a match driver exists.
class AbilityFeedback final : public Platform::Component {
public:
    // Set in the scene.
    std::int32_t playerId = 0;
    Platform::Handle<AAbilityFeedbackHandler> defaultFeedbackHandler;

    AbilityFeedback();
    ~AbilityFeedback() override;

    // When `handler` is not the current one: it gets PlayerId, the current
    // handler (if any) OnStopped, then it becomes current and gets OnStarted.
    void SetHandler(AAbilityFeedbackHandler* handler);

    [[nodiscard]] AAbilityFeedbackHandler* CurrentHandler() const noexcept { return feedbackHandler.Get(); }
    [[nodiscard]] AAbilityFeedbackHandler* AbilityHandler() const noexcept {
        return abilityFeedbackHandler.Get();
    }
    [[nodiscard]] const AbilitySystem::AbilityData* Ability() const noexcept { return abilityData; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Reads the player's ability in the current frame, makes a new handler
    // from its template under this node and starts with the default handler.
    void OnMatchStateCreated();
    void Subscribe();
    void Unsubscribe();

    Platform::Handle<AAbilityFeedbackHandler> abilityFeedbackHandler;
    Platform::Handle<AAbilityFeedbackHandler> feedbackHandler;
    // An item of the ability data collection, which outlives every match.
    const AbilitySystem::AbilityData* abilityData = nullptr;
    bool matchSubscribed = false;
    bool globalSubscribed = false;
};

}  // namespace Corvalis::Match
