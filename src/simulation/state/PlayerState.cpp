/*
 * Builds one player's state for a match, gates its input and copies it. Initialize comes first: it
 * fills the attributes and a set-up object holding the avatar, the action inputs and the ability
 * and stamina states. Copies of a player share that set-up until EditSetup detaches one of them.
 * Locking and unlocking both go through the reset methods, so either one ends the running action
 * or drops the held directions. Bulk work on attributes runs over the Attributes() lists, and the
 * helpers at the end turn ids, signs and positions into movement and court answers.
 */
#include "simulation/state/PlayerState.h"

#include <cmath>

#include "simulation/abilities/AbilityState.h"
#include "simulation/actions/AActionInput.h"
#include "simulation/actions/ActionInputs.h"
#include "simulation/stamina/StaminaState.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/MatchClock.h"
#include "simulation/state/PlayerSettings.h"
#include "simulation/state/WorldBoundaries.h"
#include "simulation/stats/ICorvaAvatar.h"

using Corvalis::Simulation::GameSettings;
using Corvalis::Simulation::WorldBoundaries;
using Orvex::Tornel::Physics::FixedVector2;
using Orvex::Tornel::Physics::ZRFloat;

// Must name the same members in the same order as the non-const list below, because DeepCopyTo
// hands one of each to DeepCopyGroup. A new attribute belongs in both; left out, it would be
// missed by modifier removal and by deep copies.
std::array<const PlayerState::Attribute*, PlayerState::AttributeCount> PlayerState::Attributes()
    const noexcept {
    return {&BackwardsSpeed,
            &ClearSmashAbilityCharge,
            &ClearSmashForce,
            &DropSmashAbilityCharge,
            &DropSmashForce,
            &JumpForce,
            &JumpSmashAbilityCharge,
            &Speed,
            &Stamina,
            &ForceVariation,
            &JumpShotAmplitude,
            &JumpSmashAmplitude,
            &Mass,
            &Scale};
}

std::array<PlayerState::Attribute*, PlayerState::AttributeCount> PlayerState::Attributes() noexcept {
    return {&BackwardsSpeed,
            &ClearSmashAbilityCharge,
            &ClearSmashForce,
            &DropSmashAbilityCharge,
            &DropSmashForce,
            &JumpForce,
            &JumpSmashAbilityCharge,
            &Speed,
            &Stamina,
            &ForceVariation,
            &JumpShotAmplitude,
            &JumpSmashAmplitude,
            &Mass,
            &Scale};
}

const PlayerState::MatchSetup PlayerState::EmptySetup;

// Copy on write: a missing set-up is created, a shared one is cloned, and one held by this state
// alone is edited in place. The clone copies pointers, so the avatar and the action inputs behind
// them remain shared.
PlayerState::MatchSetup& PlayerState::EditSetup() {
    if (setup == nullptr) {
        setup = std::make_shared<MatchSetup>();
    } else if (setup.use_count() != 1) {
        setup = std::make_shared<MatchSetup>(*setup);
    }
    return *setup;
}

// Without an avatar the nine attributes read from the character keep the values they had, and the
// ability gets id 0 with 0 charges. The remaining attributes are set either way.
void PlayerState::Initialize(std::int32_t playerId,
                             std::shared_ptr<const Orvex::Corvalis::CorvaStats::ICorvaAvatar> playerAvatar) {
    Id = playerId;
    // A new set-up (the previous one stays with the copies that refer to it);
    // the base values are not the match's to set and carry over.
    auto fresh = std::make_shared<MatchSetup>();
    // Has to run before setup is replaced, since Setup() still reads the previous object here.
    fresh->baseValues = Setup().baseValues;
    setup = std::move(fresh);
    MatchSetup& own = *setup;
    own.avatar = std::move(playerAvatar);
    const Orvex::Corvalis::CorvaStats::ICorvaAvatar* const character = own.avatar.get();
    // Looks the settings up by Id, which is why Id is assigned first.
    const TornelSettings::PlayerSettings& settings = PlayerSettings();
    Position = WorldBoundaries::GetPlayerMatchStartPosition(playerId);
    if (character != nullptr) {
        Speed = Attribute(character->SpeedStats().MoveSpeed());
        BackwardsSpeed = Attribute(character->SpeedStats().BackwardsMoveSpeed());
        Stamina = Attribute(character->StaminaStats().Stamina());
        JumpForce = Attribute(character->JumpStats().Jump());
        DropSmashForce = Attribute(character->ForceStats().DropSmashForce());
        ClearSmashForce = Attribute(character->ForceStats().ClearSmashForce());
        JumpSmashAbilityCharge = Attribute(character->SkillStats().JumpSmashSkill());
        DropSmashAbilityCharge = Attribute(character->SkillStats().DropSmashSkill());
        ClearSmashAbilityCharge = Attribute(character->SkillStats().ClearSmashSkill());
    }
    ForceVariation = Attribute(ZRFloat::One);
    JumpShotAmplitude = Attribute(ZRFloat::FromNumber(settings.JumpShotAmplitude));
    JumpSmashAmplitude = Attribute(ZRFloat::FromNumber(settings.JumpSmashAmplitude));
    Scale = Attribute(settings.Scale);
    Mass = Attribute(settings.Mass);
    own.noActionInput = std::make_shared<Corvalis::Simulation::NoActionInput>();
    // The idle input is the same object that ResetActionInput returns to. The input it replaces
    // gets no ForceExit here.
    CurrentActionInput = own.noActionInput;
    LastTriggeredAction.reset();
    own.ActionInputs = {std::make_shared<Corvalis::Simulation::ClearServeActionInput>(),
                        std::make_shared<Corvalis::Simulation::DropServeActionInput>(),
                        std::make_shared<Corvalis::Simulation::SmartActionInput>(),
                        std::make_shared<Corvalis::Simulation::ClearActionInput>(),
                        std::make_shared<Corvalis::Simulation::DropActionInput>(),
                        std::make_shared<Corvalis::Simulation::JumpActionInput>(),
                        std::make_shared<Corvalis::Simulation::AbilityActionInput>()};
    own.AbilityState = std::make_shared<AbilitySystem::AbilityState>(
        playerId, character != nullptr ? character->AbilityId() : 0,
        character != nullptr ? character->AbilityCharges() : 0);
    own.StaminaState = std::make_shared<StaminaSystem::StaminaState>(playerId);
}

const TornelSettings::PlayerSettings& PlayerState::PlayerSettings() const {
    return GameSettings::GetPlayerSettings(Id);
}

// Uses the current Scale, so a modifier on it changes the width at once: a scale of 1.5 makes the
// base 0.18 about 0.27. The hit circles below follow Scale in the same way.
ZRFloat PlayerState::HalfPlayerWidth() const { return PlayerSettings().BaseHalfPlayerWidth * Scale.Value(); }

Corvalis::Simulation::ActionSettings PlayerState::RegularSettings() const {
    return TornelSettings::PlayerSettings::RegularSettings() * Scale.Value();
}

Corvalis::Simulation::ActionSettings PlayerState::ClearSmashSettings() const {
    return TornelSettings::PlayerSettings::ClearSmashSettings() * Scale.Value();
}

Corvalis::Simulation::ActionSettings PlayerState::DropSmashSettings() const {
    return TornelSettings::PlayerSettings::DropSmashSettings() * Scale.Value();
}

Corvalis::Simulation::ActionSettings PlayerState::JumpSmashSettings() const {
    return TornelSettings::PlayerSettings::JumpSmashSettings() * Scale.Value();
}

// Two independent locks: the flag, and a time on the match clock. The end time itself still counts
// as blocked, so with a block until 2.0 a reading of 2.0 is locked. UnlockMovementInput clears the
// flag only and does not shorten a timed block.
bool PlayerState::IsMovementInputLocked() const {
    return isMovementInputLocked ||
           ZRFloat::FromNumber(Corvalis::Simulation::MatchClock::Seconds()) <= MovementBlockedUntilTime;
}

// The held directions are cleared and the new input is made current before it starts, so its start
// code sees a player with no direction held and may itself change either. The previous input is
// not told to exit; ResetActionInput does that. A null input is stored but not started.
void PlayerState::StartActionInput(const ActionInputPointer& actionInput,
                                   Events::Game::KRNGameEventDispatcher& gameEvents) {
    IsLeftDown = false;
    IsRightDown = false;
    CurrentActionInput = actionInput;
    if (actionInput != nullptr) actionInput->StartActionInput(*this, gameEvents);
}

void PlayerState::ResetActionInput(Events::Game::KRNGameEventDispatcher& gameEvents) {
    // ForceExit reads the id and the current input, both still this state's.
    if (CurrentActionInput != nullptr) CurrentActionInput->ForceExit(*this, gameEvents);
    // Assigned after ForceExit, so the player ends on the idle input whatever the exit code left
    // as current.
    CurrentActionInput = noActionInput();
}

void PlayerState::LockAllInput(Events::Game::KRNGameEventDispatcher& gameEvents) {
    // Set before the reset, so the exit code of the running action already sees the lock.
    IsActionInputLocked = true;
    ResetActionInput(gameEvents);
    LockMovementInput();
}

void PlayerState::LockActionInput(Events::Game::KRNGameEventDispatcher& gameEvents) {
    IsActionInputLocked = true;
    ResetActionInput(gameEvents);
}

void PlayerState::LockMovementInput() noexcept {
    isMovementInputLocked = true;
    // Drops directions held at the moment of locking; otherwise they would remain set for as long
    // as the lock lasts.
    ResetMovementInput();
}

void PlayerState::ResetMovementInput() noexcept {
    IsLeftDown = false;
    IsRightDown = false;
}

// Unlocking resets as well: an action still current is forced to exit, and directions recorded
// during the lock are dropped, so movement needs a direction set afresh.
void PlayerState::UnlockAllInput(Events::Game::KRNGameEventDispatcher& gameEvents) {
    IsActionInputLocked = false;
    ResetActionInput(gameEvents);
    UnlockMovementInput();
}

void PlayerState::UnlockActionInput(Events::Game::KRNGameEventDispatcher& gameEvents) {
    IsActionInputLocked = false;
    ResetActionInput(gameEvents);
}

void PlayerState::UnlockMovementInput() noexcept {
    isMovementInputLocked = false;
    ResetMovementInput();
}

std::int32_t PlayerState::GetAvatarRating() const {
    const auto& playerAvatar = avatar();
    if (playerAvatar == nullptr) return 0;
    // Cuts the fraction off instead of rounding: a power of 87.9 gives 87.
    return static_cast<std::int32_t>(std::trunc(playerAvatar->TotalPower()));
}

void PlayerState::RemoveAllModifiersFromSource(const AttributeModifierSource& source) {
    for (Attribute* attribute : Attributes()) attribute->RemoveAllModifiersFromSource(source);
}

// The member-wise copy comes first, then each attribute is replaced by its own deep copy. The
// set-up and the current action input are still shared with the original.
PlayerState PlayerState::DeepCopy() const {
    PlayerState copy = *this;
    for (Attribute* attribute : copy.Attributes()) *attribute = attribute->DeepCopy();
    return copy;
}

// Copies into an existing state, with the attributes handled as one group. This method is const,
// so the first list is the const overload and the second the writable one.
void PlayerState::DeepCopyTo(PlayerState& target) const {
    CopyAllButAttributesTo(target);
    Attribute::DeepCopyGroup(Attributes(), target.Attributes());
}

ZRFloat PlayerStateExtension::GetSpeedTowardsDirection(const PlayerState& playerState,
                                                       std::int32_t directionSign) {
    // Any sign other than the player's own forward direction, 0 included, gives the backwards
    // speed.
    return directionSign == Player::Direction(playerState.Id) ? playerState.Speed.Value()
                                                              : playerState.BackwardsSpeed.Value();
}

// Right wins when both directions are down, and -1 is also the answer when neither is, so the sign
// tells a direction only while one is held. IsMovingBackwards rests on it and shares that
// condition.
std::int32_t PlayerStatic::GetInputDirectionSign(const PlayerState& playerState) noexcept {
    return playerState.IsRightDown ? 1 : -1;
}

bool PlayerStatic::IsMovingBackwards(const PlayerState& playerState) noexcept {
    return GetInputDirectionSign(playerState) != Player::Direction(playerState.Id);
}

// Player 0's opposite field is the side with X above the net, player 1's the side below it. Both
// comparisons are strict, so a ball exactly at the net's X is on the opposite field of neither;
// other ids get false.
bool PlayerStatic::IsBallOnOppositeField(std::int32_t playerId, const FixedVector2& ballPosition) noexcept {
    const ZRFloat netX = WorldBoundaries::Net::GetPivotPosition().X();
    if (playerId == 1) return ballPosition.X() < netX;
    if (playerId == 0) return ballPosition.X() > netX;
    return false;
}
