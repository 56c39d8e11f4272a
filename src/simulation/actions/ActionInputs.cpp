/*
 * Maps key presses to inputs: each kind tests whether it may start, holds the shots it may fire,
 * and most pick a start animation. A start test usually joins a key flag with the shared checks in
 * AActionInput; a later trigger test picks one entry of Actions. The smart input refills that list
 * at each trigger test, and the ability input replaces both shared tests with its own. The jump
 * keeps state across steps: StartActionInput records time and target height, and Update turns them
 * into the player's height until the curve runs out.
 */
#include "simulation/actions/ActionInputs.h"

#include <cmath>
#include <memory>

#include "platform/animation/Animator.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/actions/Actions.h"
#include "simulation/player/ActionTools.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/GameState.h"
#include "simulation/state/InputKey.h"
#include "simulation/state/MatchClock.h"
#include "simulation/state/PlayerState.h"
#include "simulation/state/WorldBoundaries.h"
#include "simulation/tuning/ParameterSets.h"

namespace Corvalis::Simulation {

using Orvex::Corvalis::Debug::StaminaParameters;
using Orvex::Tornel::Physics::ZRFloat;

// The names are hashed once at start-up, so the animation calls pass plain ints. Static
// initialisers in other source files may run before these and must not read them.
const int ActionAnimationIds::overheadStart = Platform::Animator::StringToHash("Overhead_Start");
const int ActionAnimationIds::underarmStart = Platform::Animator::StringToHash("Underarm_Start");
const int ActionAnimationIds::serveStart = Platform::Animator::StringToHash("Serve_Start");
const int JumpActionInput::hasLanded = Platform::Animator::StringToHash("HasLanded");
const int JumpActionInput::jumpStart = Platform::Animator::StringToHash("Jump_Start");

namespace {

// The base test is called by its qualified name, which bypasses virtual dispatch. A plain
// input.HasStartCondition would land in the serve override, which calls back here, and recurse
// without end.
bool IsServeStart(bool flag, const AActionInput& input, const InputKey& inputKey, const GameState& gameState,
                  const PlayerState& playerState) {
    return flag && gameState.IsServing() && gameState.PlayerIdWithBall == playerState.Id &&
           input.AActionInput::HasStartCondition(inputKey, gameState, playerState);
}

// The swing follows the shuttle's angle when the animation starts, while the action is picked by
// its own trigger test. If the shuttle crosses the overhead limits in between, animation and shot
// can differ.
void SwingStartAnimation(IActionAnimator& animator, const GameState& gameState,
                         const PlayerState& playerState) {
    animator.SetTrigger(AAction::IsBallOverheadPosition(gameState, playerState)
                            ? ActionAnimationIds::overheadStart
                            : ActionAnimationIds::underarmStart);
}

}  // namespace

// Serves.

ClearServeActionInput::ClearServeActionInput() { Actions = {std::make_shared<ClearServeAction>()}; }

bool ClearServeActionInput::HasStartCondition(const InputKey& inputKey, const GameState& gameState,
                                              const PlayerState& playerState) const {
    return IsServeStart(inputKey.ClearShot, *this, inputKey, gameState, playerState);
}

void ClearServeActionInput::PerformStartAnimations(IActionAnimator& animator, const GameState&,
                                                   const PlayerState&) {
    animator.SetTrigger(ActionAnimationIds::serveStart);
}

DropServeActionInput::DropServeActionInput() { Actions = {std::make_shared<DropServeAction>()}; }

bool DropServeActionInput::HasStartCondition(const InputKey& inputKey, const GameState& gameState,
                                             const PlayerState& playerState) const {
    return IsServeStart(inputKey.DropShot, *this, inputKey, gameState, playerState);
}

void DropServeActionInput::PerformStartAnimations(IActionAnimator& animator, const GameState&,
                                                  const PlayerState&) {
    animator.SetTrigger(ActionAnimationIds::serveStart);
}

// Smart.

SmartActionInput::SmartActionInput()
    : dropActions{std::make_shared<DropOverheadAction>(), std::make_shared<DropUnderarmAction>()},
      clearActions{std::make_shared<ClearOverheadAction>(), std::make_shared<ClearUnderarmAction>()} {}

// Drop or clear is not chosen until the trigger test, so the cost cannot depend on it: a smart
// input that ends in a drop still has the clear cost.
float SmartActionInput::StaminaCost() const { return StaminaParameters::ClearActionStaminaCost().Value(); }

bool SmartActionInput::HasStartCondition(const InputKey& inputKey, const GameState& gameState,
                                         const PlayerState& playerState) const {
    return inputKey.SmartShot && AActionInput::HasStartCondition(inputKey, gameState, playerState);
}

bool SmartActionInput::TryGetTriggerableAction(const GameState& gameState, const PlayerState& playerState,
                                               ActionPointer& action) {
    const PlayerState& opponent =
        GameStateExtensions::GetPlayerStateReadonly(gameState, Player::Other(playerState.Id));
    // The constructor leaves Actions unfilled, so the choice must come before the base call.
    // Assigning a list copies shared pointers, and the same action objects are reused each time.
    Actions = ActionTools::IsPositionFarCourt(opponent.Position) ? dropActions : clearActions;
    return AActionInput::TryGetTriggerableAction(gameState, playerState, action);
}

void SmartActionInput::PerformStartAnimations(IActionAnimator& animator, const GameState& gameState,
                                              const PlayerState& playerState) {
    SwingStartAnimation(animator, gameState, playerState);
}

// Clear and drop.

ClearActionInput::ClearActionInput() {
    // The smash circle and the regular circle can both contain the shuttle, so the position of the
    // smash in the list matters. Underarm and overhead exclude each other, so their mutual order
    // does not.
    Actions = {std::make_shared<ClearSmashAction>(), std::make_shared<ClearUnderarmAction>(),
               std::make_shared<ClearOverheadAction>()};
}

float ClearActionInput::StaminaCost() const { return StaminaParameters::ClearActionStaminaCost().Value(); }

bool ClearActionInput::HasStartCondition(const InputKey& inputKey, const GameState& gameState,
                                         const PlayerState& playerState) const {
    return inputKey.ClearShot && AActionInput::HasStartCondition(inputKey, gameState, playerState);
}

void ClearActionInput::PerformStartAnimations(IActionAnimator& animator, const GameState& gameState,
                                              const PlayerState& playerState) {
    SwingStartAnimation(animator, gameState, playerState);
}

DropActionInput::DropActionInput() {
    Actions = {std::make_shared<DropSmashAction>(), std::make_shared<DropUnderarmAction>(),
               std::make_shared<DropOverheadAction>()};
}

float DropActionInput::StaminaCost() const { return StaminaParameters::DropActionStaminaCost().Value(); }

bool DropActionInput::HasStartCondition(const InputKey& inputKey, const GameState& gameState,
                                        const PlayerState& playerState) const {
    return inputKey.DropShot && AActionInput::HasStartCondition(inputKey, gameState, playerState);
}

void DropActionInput::PerformStartAnimations(IActionAnimator& animator, const GameState& gameState,
                                             const PlayerState& playerState) {
    SwingStartAnimation(animator, gameState, playerState);
}

// Jump.

JumpActionInput::JumpActionInput() {
    // The ability smash has the plain smash's condition plus an active smash ability. It must stay
    // ahead of the plain one, which would otherwise match first every time in an in-order search.
    Actions = {std::make_shared<JumpSmashAbilityAction>(), std::make_shared<JumpSmashAction>(),
               std::make_shared<JumpShotAction>()};
}

float JumpActionInput::StaminaCost() const { return StaminaParameters::JumpActionStaminaCost().Value(); }

bool JumpActionInput::HasStartCondition(const InputKey& inputKey, const GameState& gameState,
                                        const PlayerState& playerState) const {
    return inputKey.JumpShot && !gameState.IsServing() &&
           AActionInput::HasStartCondition(inputKey, gameState, playerState);
}

float JumpActionInput::jumpEase(float t) { return 1 - (1 - t) * (1 - t); }

// Slow at first, then steep: t = 0.5 gives about 0.134. Beyond t = 1 the square root gets a
// negative argument and yields NaN.
float JumpActionInput::fallEase(float t) { return 1 - std::sqrt(1 - t * t); }

// With phases of 0.08, 0.32 and 0.12 s, 0.24 s after the start is halfway up and gives 0.75 of
// top; 0.46 s is halfway down and gives about 0.866 of top. Both eases meet at top, so the height
// does not leap at the apex.
float JumpActionInput::SampleCurve(float now) const {
    if (!jumping) return 0;
    const float elapsed = now - jumpStartTime;
    const float windUp = WindupDuration();
    const float rise = GetJumpDuration();
    const float fall = GetFallDuration();
    const float top = jumpTargetHeight;
    if (elapsed <= windUp) return 0;
    if (elapsed < windUp + rise) return top * jumpEase((elapsed - windUp) / rise);
    if (elapsed < windUp + rise + fall) return top * (1 - fallEase((elapsed - windUp - rise) / fall));
    return 0;
}

void JumpActionInput::StartActionInput(PlayerState& playerState,
                                       Events::Game::KRNGameEventDispatcher& gameEvents) {
    // Starting again during a running jump puts the curve back to its wind-up, at floor height.
    playerYPosition = 0;
    jumping = true;
    jumpStartTime = MatchClock::Seconds();
    // Taken once at the start, so a change of JumpForce in mid-air does not bend the running
    // curve.
    jumpTargetHeight = GetJumpHeight(playerState) - 1;
    AActionInput::StartActionInput(playerState, gameEvents);
}

void JumpActionInput::Update(GameState&, PlayerState& playerState) {
    if (jumping) {
        const float now = MatchClock::Seconds();
        playerYPosition = SampleCurve(now);
        // Cleared after sampling: the final sample lies at or past the end of the curve and is 0,
        // which leaves the player on the floor line.
        if (now - jumpStartTime >= WindupDuration() + GetJumpDuration() + GetFallDuration()) jumping = false;
    }
    // Also written when no jump runs; playerYPosition is then 0 and pins the player to the floor
    // line.
    playerState.Position.SetY(WorldBoundaries::BottomLimit + ZRFloat::FromNumber(playerYPosition));
}

float JumpActionInput::GetJumpHeight(const PlayerState& playerState) {
    const ZRFloat v = playerState.JumpForce.Value();
    const ZRFloat g = GameSettings::Gravity();
    // The time at which v + g·t reaches 0. Gravity must be non-zero and opposed to v: v = 10 and g
    // = -10 give t = 1 and h = 10 - 5 = 5.
    const ZRFloat t = -v / g;
    const ZRFloat h = v * t + ZRFloat::FromNumber(0.5f) * g * t * t;
    return h.ToFloat();
}

// Uses the full apex height, without the 1 that StartActionInput takes off, so its values lie
// above the curve that Update plays.
float JumpActionInput::EvaluateJumpHeight(float progress, const PlayerState& playerState) {
    return GetJumpHeight(playerState) * jumpEase(progress);
}

float JumpActionInput::GetJumpProgress(float currentJumpFrames) { return currentJumpFrames * 0.0625f; }

float JumpActionInput::GetJumpWindUpDuration() const {
    return static_cast<float>(WindUpEndFrame() + 16) / AnimationFPS();
}

float JumpActionInput::GetJumpDuration() const { return 16 / AnimationFPS(); }

float JumpActionInput::GetFallDuration() const { return 6 / AnimationFPS(); }

void JumpActionInput::PerformStartAnimations(IActionAnimator& animator, const GameState&,
                                             const PlayerState&) {
    // Cleared before the trigger, so a true value left by the last landing is gone when the jump
    // animation is requested.
    animator.SetBool(hasLanded, false);
    animator.SetTrigger(jumpStart);
}

void JumpActionInput::PerformEndAnimations(IActionAnimator& animator) { animator.SetBool(hasLanded, true); }

// Ability.

AbilityActionInput::AbilityActionInput() { Actions = {std::make_shared<AbilityAction>()}; }

bool AbilityActionInput::HasStartCondition(const InputKey& inputKey, const GameState&,
                                           const PlayerState& playerState) const {
    // The shared start checks of AActionInput are not run here. The pointer is tested before its
    // fields are read, since a player may have no ability state.
    const auto& ability = playerState.AbilityState();
    return inputKey.Ability && ability != nullptr && !ability->IsActive && ability->NumberOfCharges > 0 &&
           ability->IsCharged();
}

// Fires at most once while HasTriggered stays set. The output is emptied first, so the caller gets
// a null action whenever the result is false.
bool AbilityActionInput::TryGetTriggerableAction(const GameState& gameState, const PlayerState& playerState,
                                                 ActionPointer& action) {
    action.reset();
    if (HasTriggered) return false;
    for (const ActionPointer& candidate : Actions) {
        if (candidate != nullptr && candidate->HasTriggerCondition(gameState, playerState)) {
            action = candidate;
            HasTriggered = true;
            return true;
        }
    }
    return false;
}

}  // namespace Corvalis::Simulation
