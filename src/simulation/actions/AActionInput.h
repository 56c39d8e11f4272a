#pragma once

#include <memory>
#include <vector>

#include "simulation/actions/AAction.h"
#include "simulation/math/ZRFloat.h"
#include "simulation/math/ZRFloatRange.h"
#include "simulation/state/Fwd.h"

namespace Corvalis::Simulation {

// The animator surface the action inputs drive when the presentation asks
// them to (ids are Platform::Animator::StringToHash of the names).
class IActionAnimator {
public:
    virtual ~IActionAnimator() = default;
    virtual void SetTrigger(int id) = 0;
    virtual void SetBool(int id, bool value) = 0;
};

// A timed activation of one kind of swing, serve, jump or ability: a wind-up,
// a trigger window in which one of its candidate actions may hit the
// shuttle, and a cool-down before the next activation. Durations are frames
// of the character's animation at AnimationFPS, compared with the engine's
// game clock in seconds (Now), not with the simulation frame number. During a
// fixed step the engine's game clock reads the fixed-step time, so a run is
// reproducible.
//
// Each player owns one object of every kind for the whole match; every
// per-frame copy of the player's state refers to the same objects, so
// TriggerTimeRange and HasTriggered are not part of the rolled-back state.
// Always owned through std::shared_ptr (the events carry the input).
//
// Called inside the fixed step on the main thread.
class AActionInput : public std::enable_shared_from_this<AActionInput> {
public:
    using ZRFloat = Orvex::Tornel::Physics::ZRFloat;
    using ActionPointer = std::shared_ptr<AAction>;

    virtual ~AActionInput() = default;
    AActionInput(const AActionInput&) = delete;
    AActionInput& operator=(const AActionInput&) = delete;

    // Animation frames per second of the swing.
    [[nodiscard]] virtual float AnimationFPS() const { return 50; }
    // Seconds after the window's end before the next activation may start.
    [[nodiscard]] virtual float CooldownDuration() const { return 0.2f; }
    // The frame at which the trigger window closes.
    [[nodiscard]] virtual int EffectEndFrame() const = 0;
    // The stamina charged when an activation is registered.
    [[nodiscard]] virtual float StaminaCost() const = 0;
    // The frame at which the trigger window opens.
    [[nodiscard]] virtual int WindUpEndFrame() const = 0;
    // Base: Now > playerState.NextActionBlockedUntilTime (strictly).
    [[nodiscard]] virtual bool HasStartCondition(const InputKey& inputKey, const GameState& gameState,
                                                 const PlayerState& playerState) const;
    // Called for every input of both players every step. Base: nothing.
    virtual void Update(GameState& gameState, PlayerState& playerState);
    // Base: not yet triggered, the shuttle not on the opponent's half, not
    // last touched by this player and Now inside the current input's window
    // (both ends); then the first of Actions whose trigger condition holds.
    // A hit marks the activation triggered.
    [[nodiscard]] virtual bool TryGetTriggerableAction(const GameState& gameState,
                                                       const PlayerState& playerState, ActionPointer& action);
    [[nodiscard]] virtual bool HasSwingFeedback() const { return false; }
    // Starts an activation: the window from Now + the wind-up to the effect's
    // end, movement blocked until the window opens, the next start blocked
    // until the cool-down after it closes, and ActionInputRegistered queued.
    // The caller has released the player's movement keys and made this input
    // current.
    virtual void StartActionInput(PlayerState& playerState, Events::Game::KRNGameEventDispatcher& gameEvents);
    virtual void PerformStartAnimations(IActionAnimator& animator, const GameState& gameState,
                                        const PlayerState& playerState);
    virtual void PerformEndAnimations(IActionAnimator& animator);

    // WindUpEndFrame / AnimationFPS, seconds.
    [[nodiscard]] float WindupDuration() const;
    // EffectEndFrame / AnimationFPS - WindUpEndFrame / AnimationFPS, seconds.
    [[nodiscard]] float EffectDuration() const;
    // Queues GameEvents::ActionEnded with the player's id and its current input.
    void ForceExit(const PlayerState& playerState, Events::Game::KRNGameEventDispatcher& gameEvents) const;

    // The engine's game clock in seconds, as ZRFloat (ZRFloat::FromNumber).
    [[nodiscard]] static ZRFloat Now();

    // The candidate actions, in trial order.
    std::vector<ActionPointer> Actions;
    Utility::ZRFloatRange TriggerTimeRange{ZRFloat::Zero, ZRFloat::Zero};
    // One of Actions fired during the current activation.
    bool HasTriggered = false;

protected:
    AActionInput() = default;
};

}  // namespace Corvalis::Simulation
