/*
 * Decides whether a given shot can hit the shuttle and what velocity the hit gives it. A trigger
 * test checks the shuttle against one of the player's action circles and, for several shots, an
 * angle range. Trigger then takes the velocity from GetShotVelocity and hands it to ActionTools
 * together with the ball state. Regular shots share one velocity routine fed by their own
 * Parameters; smashes, jump shots and serves choose force and angle directly. The methods are
 * const and read tuning values at each call, so one action object can serve many hits. The ability
 * action leaves the shuttle alone and enables the player's ability.
 */
#include "simulation/actions/Actions.h"

#include "simulation/abilities/AbilityState.h"
#include "simulation/player/ActionTools.h"
#include "simulation/state/GameState.h"
#include "simulation/state/PlayerState.h"
#include "simulation/tuning/ParameterSets.h"

namespace Corvalis::Simulation {

using Orvex::Corvalis::Debug::AbilityParameters;
using Orvex::Corvalis::Debug::ActionParameters;
using Orvex::Corvalis::Debug::JumpShotParameters;
using Orvex::Corvalis::Debug::StaminaParameters;
using P = Orvex::Corvalis::Debug::ActionParameters;

namespace {

// Tuning values arrive as floats and are converted before the modifiers are added, so that the
// sums are done in fixed point.
ZRFloat Fixed(float value) { return ZRFloat::FromNumber(value); }

bool InRegularCircle(const GameState& gameState, const PlayerState& playerState) {
    return ActionTools::IsBallInActionCircle(playerState, gameState.BallState, playerState.RegularSettings());
}

// Shared by the jump smash and the jump shot, which differ in the angle range they accept within
// this circle.
bool InJumpSmashCircle(const GameState& gameState, const PlayerState& playerState) {
    return ActionTools::IsBallInActionCircle(playerState, gameState.BallState,
                                             playerState.JumpSmashSettings());
}

}  // namespace

// Makes no reach test of its own. The shots pair it with InRegularCircle, while the swing
// animation uses it alone, possibly before the shuttle is in reach.
bool AAction::IsBallOverheadPosition(const GameState& gameState, const PlayerState& playerState) {
    return ActionTools::IsBallWithinAngle(playerState, gameState.BallState, playerState.RegularSettings(),
                                          ActionParameters::StartOverheadAngle().Value(),
                                          ActionParameters::EndOverheadAngle().Value());
}

// Regular shots.

FixedVector2 ARegularShotAction::GetShotVelocity(const GameState& gameState,
                                                 const PlayerState& playerState) const {
    const ShotParameters p = Parameters();
    ZRFloat forceModifier;
    ZRFloat angleModifier;
    // The last two arguments are outputs. They are worked out once per hit from the shot's deltas,
    // the player and the shuttle, and then used for all zones.
    ActionTools::CalculateHitPointVelocityModifier(Fixed(p.forceDelta), Fixed(p.angleDelta), playerState,
                                                   gameState.BallState, forceModifier, angleModifier);
    ActionTools::ZonedValues forces{};
    ActionTools::ZonedValues angles{};
    // The same modifier goes to every zone, so the gaps between net, mid and far are kept: forces
    // 10, 12, 14 with a modifier of 1 become 11, 13, 15.
    for (std::size_t i = 0; i < 3; ++i) {
        forces[i] = Fixed(p.forces[i]) + forceModifier;
        angles[i] = Fixed(p.angles[i]) + angleModifier;
    }
    return ActionTools::GetBallRelativeVelocity(playerState.Id, gameState.BallState, forces, angles);
}

void ARegularShotAction::Trigger(GameState& gameState, PlayerState& playerState,
                                 Events::Game::KRNGameEventDispatcher&) const {
    // The velocity is worked out as an argument, so it is based on the shuttle's state before the
    // hit is added. Code that splits this call must keep that order.
    ActionTools::AddBallHitVelocity(gameState.BallState, GetShotVelocity(gameState, playerState),
                                    playerState);
}

// Overhead and underarm clears read the same charge and stamina values, so tuning one tunes the
// other as well.
float ClearOverheadAction::GetAbilityCharge(const PlayerState&) const {
    return AbilityParameters::AbilityGainClearShot().Value();
}
float ClearOverheadAction::StaminaCost() const {
    return StaminaParameters::ClearShotHitStaminaCost().Value();
}
bool ClearOverheadAction::HasTriggerCondition(const GameState& gameState,
                                              const PlayerState& playerState) const {
    // Together with ClearUnderarmAction this splits the regular circle: a shuttle inside it meets
    // exactly one of the two tests, and one outside meets neither.
    return InRegularCircle(gameState, playerState) && IsBallOverheadPosition(gameState, playerState);
}
ARegularShotAction::ShotParameters ClearOverheadAction::Parameters() const {
    // Filled by position: forces for net, mid and far, angles in the same zone order, then the
    // force delta and the angle delta. All are plain numbers, so a swapped pair would still
    // compile and change the shot.
    return {{P::OverheadClearShotNetForce().Value(), P::OverheadClearShotMidForce().Value(),
             P::OverheadClearShotFarForce().Value()},
            {P::OverheadClearShotNetAngle().Value(), P::OverheadClearShotMidAngle().Value(),
             P::OverheadClearShotFarAngle().Value()},
            P::OverheadClearShotForceDelta().Value(),
            P::OverheadClearShotAngleDelta().Value()};
}

float ClearUnderarmAction::GetAbilityCharge(const PlayerState&) const {
    return AbilityParameters::AbilityGainClearShot().Value();
}
float ClearUnderarmAction::StaminaCost() const {
    return StaminaParameters::ClearShotHitStaminaCost().Value();
}
bool ClearUnderarmAction::HasTriggerCondition(const GameState& gameState,
                                              const PlayerState& playerState) const {
    // Whatever lies in the circle but outside the overhead angles counts as underarm, so no gap is
    // left between the two swings.
    return InRegularCircle(gameState, playerState) && !IsBallOverheadPosition(gameState, playerState);
}
ARegularShotAction::ShotParameters ClearUnderarmAction::Parameters() const {
    return {{P::UnderarmClearShotNetForce().Value(), P::UnderarmClearShotMidForce().Value(),
             P::UnderarmClearShotFarForce().Value()},
            {P::UnderarmClearShotNetAngle().Value(), P::UnderarmClearShotMidAngle().Value(),
             P::UnderarmClearShotFarAngle().Value()},
            P::UnderarmClearShotForceDelta().Value(),
            P::UnderarmClearShotAngleDelta().Value()};
}

// Drops have charge and stamina values separate from the clears, again shared by the overhead and
// underarm variants.
float DropOverheadAction::GetAbilityCharge(const PlayerState&) const {
    return AbilityParameters::AbilityGainDropShot().Value();
}
float DropOverheadAction::StaminaCost() const { return StaminaParameters::DropShotHitStaminaCost().Value(); }
bool DropOverheadAction::HasTriggerCondition(const GameState& gameState,
                                             const PlayerState& playerState) const {
    // Same test as for the overhead clear. Whether a clear or a drop results depends on which
    // input's list holds the action, not on the shuttle.
    return InRegularCircle(gameState, playerState) && IsBallOverheadPosition(gameState, playerState);
}
ARegularShotAction::ShotParameters DropOverheadAction::Parameters() const {
    return {{P::OverheadDropShotNetForce().Value(), P::OverheadDropShotMidForce().Value(),
             P::OverheadDropShotFarForce().Value()},
            {P::OverheadDropShotNetAngle().Value(), P::OverheadDropShotMidAngle().Value(),
             P::OverheadDropShotFarAngle().Value()},
            P::OverheadDropShotForceDelta().Value(),
            P::OverheadDropShotAngleDelta().Value()};
}

float DropUnderarmAction::GetAbilityCharge(const PlayerState&) const {
    return AbilityParameters::AbilityGainDropShot().Value();
}
float DropUnderarmAction::StaminaCost() const { return StaminaParameters::DropShotHitStaminaCost().Value(); }
bool DropUnderarmAction::HasTriggerCondition(const GameState& gameState,
                                             const PlayerState& playerState) const {
    // The complement of the overhead drop within the regular circle. The smart input's drop list
    // has no third entry and relies on this pair to cover the circle.
    return InRegularCircle(gameState, playerState) && !IsBallOverheadPosition(gameState, playerState);
}
ARegularShotAction::ShotParameters DropUnderarmAction::Parameters() const {
    return {{P::UnderarmDropShotNetForce().Value(), P::UnderarmDropShotMidForce().Value(),
             P::UnderarmDropShotFarForce().Value()},
            {P::UnderarmDropShotNetAngle().Value(), P::UnderarmDropShotMidAngle().Value(),
             P::UnderarmDropShotFarAngle().Value()},
            P::UnderarmDropShotForceDelta().Value(),
            P::UnderarmDropShotAngleDelta().Value()};
}

// Clear smash.

float ClearSmashAction::GetAbilityCharge(const PlayerState& playerState) const {
    // Read from the player, so it can differ between players, whereas the stamina cost is a common
    // tuning value.
    return playerState.ClearSmashAbilityCharge.Value().ToFloat();
}
float ClearSmashAction::StaminaCost() const { return StaminaParameters::ClearSmashHitStaminaCost().Value(); }
bool ClearSmashAction::HasTriggerCondition(const GameState& gameState, const PlayerState& playerState) const {
    // No angle is tested, so a shuttle in this circle qualifies whether it is overhead or not.
    // Where the circle overlaps the regular one, a regular clear matches too, and the order in
    // ClearActionInput matters.
    return ActionTools::IsBallInActionCircle(playerState, gameState.BallState,
                                             playerState.ClearSmashSettings());
}
void ClearSmashAction::Trigger(GameState& gameState, PlayerState& playerState,
                               Events::Game::KRNGameEventDispatcher&) const {
    ActionTools::AddBallHitVelocity(gameState.BallState, GetShotVelocity(gameState, playerState),
                                    playerState);
}
FixedVector2 ClearSmashAction::GetShotVelocity(const GameState& gameState,
                                               const PlayerState& playerState) const {
    // ZRFloat::Zero leaves the tuned angles as they are. Unlike the regular shots, no hit-point
    // modifier is worked out here.
    return ActionTools::GetBallRelativeVelocity(playerState.Id, gameState.BallState, GetForces(playerState),
                                                GetAngles(ZRFloat::Zero));
}
// One player-specific force fills all three zones, so the zones can differ in angle alone.
std::array<ZRFloat, 3> ClearSmashAction::GetForces(const PlayerState& playerState) {
    const ZRFloat force = playerState.ClearSmashForce.Value();
    return {force, force, force};
}
// The modifier shifts all three zones alike: angles 10, 20, 30 with a modifier of 5 become 15, 25,
// 35.
std::array<ZRFloat, 3> ClearSmashAction::GetAngles(ZRFloat modifier) {
    return {Fixed(P::ClearSmashNetAngle().Value()) + modifier,
            Fixed(P::ClearSmashMidAngle().Value()) + modifier,
            Fixed(P::ClearSmashFarAngle().Value()) + modifier};
}

// Drop smash.

float DropSmashAction::GetAbilityCharge(const PlayerState& playerState) const {
    return playerState.DropSmashAbilityCharge.Value().ToFloat();
}
float DropSmashAction::StaminaCost() const { return StaminaParameters::DropSmashHitStaminaCost().Value(); }
bool DropSmashAction::HasTriggerCondition(const GameState& gameState, const PlayerState& playerState) const {
    // The net test looks at the player's position, not the shuttle's. Away from the net this
    // action never matches, which leaves DropActionInput with its two regular drops.
    return ActionTools::IsPositionNearNet(playerState.Position) &&
           ActionTools::IsBallInActionCircle(playerState, gameState.BallState,
                                             playerState.DropSmashSettings());
}
void DropSmashAction::Trigger(GameState& gameState, PlayerState& playerState,
                              Events::Game::KRNGameEventDispatcher&) const {
    ActionTools::AddBallHitVelocity(gameState.BallState, GetShotVelocity(gameState, playerState),
                                    playerState);
}
FixedVector2 DropSmashAction::GetShotVelocity(const GameState& gameState,
                                              const PlayerState& playerState) const {
    return ActionTools::GetBallRelativeVelocity(playerState.Id, gameState.BallState, GetForces(playerState),
                                                GetAngles(ZRFloat::Zero));
}
std::array<ZRFloat, 3> DropSmashAction::GetForces(const PlayerState& playerState) {
    const ZRFloat force = playerState.DropSmashForce.Value();
    return {force, force, force};
}
// A single tuned angle serves all zones. As GetForces is uniform too, every zone receives the same
// pair of values.
std::array<ZRFloat, 3> DropSmashAction::GetAngles(ZRFloat modifier) {
    const ZRFloat angle = Fixed(P::DropSmashAngle().Value()) + modifier;
    return {angle, angle, angle};
}

// Jump smash.

float JumpSmashAction::GetAbilityCharge(const PlayerState& playerState) const {
    return playerState.JumpSmashAbilityCharge.Value().ToFloat();
}
float JumpSmashAction::StaminaCost() const { return StaminaParameters::JumpSmashHitStaminaCost().Value(); }
// Holds the geometry on its own, so JumpSmashAbilityAction can put its ability test in front of
// the same check. Reach comes first, then the shuttle's angle is compared with a tuned base angle
// and an amplitude that belongs to the player.
bool JumpSmashAction::HasJumpSmashCondition(const GameState& gameState,
                                            const PlayerState& playerState) const {
    return InJumpSmashCircle(gameState, playerState) &&
           ActionTools::IsBallWithinAmplitude(
               playerState, gameState.BallState, playerState.JumpSmashSettings(),
               P::JumpSmashBaseAngle().Value(), playerState.JumpSmashAmplitude.Value().ToFloat());
}
bool JumpSmashAction::HasTriggerCondition(const GameState& gameState, const PlayerState& playerState) const {
    return HasJumpSmashCondition(gameState, playerState);
}
void JumpSmashAction::Trigger(GameState& gameState, PlayerState& playerState,
                              Events::Game::KRNGameEventDispatcher&) const {
    ActionTools::AddBallHitVelocity(gameState.BallState, GetShotVelocity(gameState, playerState),
                                    playerState);
}
FixedVector2 JumpSmashAction::GetShotVelocity(const GameState& gameState,
                                              const PlayerState& playerState) const {
    // This force is a tuning value common to all players, whereas the clear and drop smashes take
    // theirs from the player.
    const ZRFloat force = Fixed(P::JumpSmashForce().Value());
    const ActionTools::ZonedValues angles{Fixed(P::JumpSmashNetAngle().Value()),
                                          Fixed(P::JumpSmashMidAngle().Value()),
                                          Fixed(P::JumpSmashFarAngle().Value())};
    return ActionTools::GetBallRelativeVelocity(playerState.Id, gameState.BallState, {force, force, force},
                                                angles);
}
bool JumpSmashAction::TryGetAnimationHitTrigger(std::string& stateName) const {
    // The jump shot returns the same name, so both jump hits ask for the same animation. The
    // result true tells the caller that stateName has been filled.
    stateName = "Jump_Hit";
    return true;
}

bool JumpSmashAbilityAction::HasTriggerCondition(const GameState& gameState,
                                                 const PlayerState& playerState) const {
    const auto& ability = playerState.AbilityState();
    // The null test must come first, because the other two read through the pointer. With no
    // ability, an inactive one or a different one, the plain JumpSmashAction can still match,
    // since its geometric test is the same.
    if (ability == nullptr || !ability->IsActive || ability->AbilityId != SmashAbilityId) return false;
    return HasJumpSmashCondition(gameState, playerState);
}

// Jump shot.

float JumpShotAction::GetAbilityCharge(const PlayerState&) const {
    return AbilityParameters::AbilityGainJumpShot().Value();
}
float JumpShotAction::StaminaCost() const { return StaminaParameters::JumpShotHitStaminaCost().Value(); }
// Uses the jump smash circle with its own base angle and amplitude. The tuned angle ranges may
// overlap, in which case the order in JumpActionInput, smashes first, matters.
bool JumpShotAction::HasTriggerCondition(const GameState& gameState, const PlayerState& playerState) const {
    return InJumpSmashCircle(gameState, playerState) &&
           ActionTools::IsBallWithinAmplitude(playerState, gameState.BallState,
                                              playerState.JumpSmashSettings(),
                                              JumpShotParameters::JumpShotBaseAngle().Value(),
                                              playerState.JumpShotAmplitude.Value().ToFloat());
}
void JumpShotAction::Trigger(GameState& gameState, PlayerState& playerState,
                             Events::Game::KRNGameEventDispatcher&) const {
    ActionTools::AddBallHitVelocity(gameState.BallState, GetShotVelocity(gameState, playerState),
                                    playerState);
}
FixedVector2 JumpShotAction::GetShotVelocity(const GameState&, const PlayerState& playerState) const {
    // Takes one force and one angle and no ball state, so neither the zone nor the hit point
    // affects the velocity.
    return ActionTools::GetBallRelativeVelocity(playerState.Id,
                                                Fixed(JumpShotParameters::JumpShotForce().Value()),
                                                Fixed(JumpShotParameters::JumpShotAngle().Value()));
}
bool JumpShotAction::TryGetAnimationHitTrigger(std::string& stateName) const {
    stateName = "Jump_Hit";
    return true;
}

// Serves.

bool ClearServeAction::HasTriggerCondition(const GameState& gameState, const PlayerState& playerState) const {
    // The serving phase and the shuttle's holder were tested when the serve input started. What
    // counts here is reach, at whatever angle.
    return InRegularCircle(gameState, playerState);
}
void ClearServeAction::Trigger(GameState& gameState, PlayerState& playerState,
                               Events::Game::KRNGameEventDispatcher&) const {
    // Both serves use AddServeHitVelocity, while the other shots use AddBallHitVelocity. A change
    // to how rally hits are added has to be considered for serves separately.
    ActionTools::AddServeHitVelocity(gameState.BallState, GetShotVelocity(gameState, playerState),
                                     playerState);
}
FixedVector2 ClearServeAction::GetShotVelocity(const GameState&, const PlayerState& playerState) const {
    // Force and angle are fixed, so the moment of the hit within the circle does not change the
    // serve's velocity.
    return ActionTools::GetBallRelativeVelocity(playerState.Id, Fixed(P::ClearServeForce().Value()),
                                                Fixed(P::ClearServeAngle().Value()));
}

bool DropServeAction::HasTriggerCondition(const GameState& gameState, const PlayerState& playerState) const {
    return InRegularCircle(gameState, playerState);
}
void DropServeAction::Trigger(GameState& gameState, PlayerState& playerState,
                              Events::Game::KRNGameEventDispatcher&) const {
    ActionTools::AddServeHitVelocity(gameState.BallState, GetShotVelocity(gameState, playerState),
                                     playerState);
}
FixedVector2 DropServeAction::GetShotVelocity(const GameState&, const PlayerState& playerState) const {
    // The drop serve shares its trigger test and hit routine with the clear serve; these two
    // tuning values give it a different flight.
    return ActionTools::GetBallRelativeVelocity(playerState.Id, Fixed(P::DropServeForce().Value()),
                                                Fixed(P::DropServeAngle().Value()));
}

// Ability.

void AbilityAction::Trigger(GameState&, PlayerState& playerState,
                            Events::Game::KRNGameEventDispatcher& gameEvents) const {
    // The start test saw a non-null state, but Trigger is a separate step and checks again.
    // Without an ability state it returns before Enable is reached.
    if (playerState.AbilityState() == nullptr) return;
    AbilitySystem::AbilityController::Enable(playerState.AbilityState(), playerState, gameEvents);
}

}  // namespace Corvalis::Simulation
