#include "simulation/state/PlayerState.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/actions/AActionInput.h"
#include "simulation/actions/ActionInputs.h"
#include "simulation/stamina/StaminaState.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/PlayerSettings.h"
#include "simulation/state/WorldBoundaries.h"
#include "simulation/stats/ICorvaAvatar.h"

using Corvalis::Simulation::GameSettings;
using Corvalis::Simulation::WorldBoundaries;
using Orvex::Tornel::Physics::FixedVector2;
using Orvex::Tornel::Physics::ZRFloat;

namespace {

template <class T>
void AssignShared(std::shared_ptr<T>& target, const std::shared_ptr<T>& source) noexcept {
    // Frames mostly refer to the same objects: skip the reference count then.
    if (target != source) target = source;
}

}  // namespace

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

void PlayerState::Initialize(std::int32_t playerId,
                             std::shared_ptr<const Orvex::Corvalis::CorvaStats::ICorvaAvatar> playerAvatar) {
    Id = playerId;
    avatar = std::move(playerAvatar);
    const TornelSettings::PlayerSettings& settings = PlayerSettings();
    Position = WorldBoundaries::GetPlayerMatchStartPosition(playerId);
    if (avatar != nullptr) {
        Speed = Attribute(avatar->SpeedStats().MoveSpeed());
        BackwardsSpeed = Attribute(avatar->SpeedStats().BackwardsMoveSpeed());
        Stamina = Attribute(avatar->StaminaStats().Stamina());
        JumpForce = Attribute(avatar->JumpStats().Jump());
        DropSmashForce = Attribute(avatar->ForceStats().DropSmashForce());
        ClearSmashForce = Attribute(avatar->ForceStats().ClearSmashForce());
        JumpSmashAbilityCharge = Attribute(avatar->SkillStats().JumpSmashSkill());
        DropSmashAbilityCharge = Attribute(avatar->SkillStats().DropSmashSkill());
        ClearSmashAbilityCharge = Attribute(avatar->SkillStats().ClearSmashSkill());
    }
    ForceVariation = Attribute(ZRFloat::One);
    JumpShotAmplitude = Attribute(ZRFloat::FromNumber(settings.JumpShotAmplitude));
    JumpSmashAmplitude = Attribute(ZRFloat::FromNumber(settings.JumpSmashAmplitude));
    Scale = Attribute(settings.Scale);
    Mass = Attribute(settings.Mass);
    noActionInput = std::make_shared<Corvalis::Simulation::NoActionInput>();
    CurrentActionInput = noActionInput;
    LastTriggeredAction.reset();
    ActionInputs = {std::make_shared<Corvalis::Simulation::ClearServeActionInput>(),
                    std::make_shared<Corvalis::Simulation::DropServeActionInput>(),
                    std::make_shared<Corvalis::Simulation::SmartActionInput>(),
                    std::make_shared<Corvalis::Simulation::ClearActionInput>(),
                    std::make_shared<Corvalis::Simulation::DropActionInput>(),
                    std::make_shared<Corvalis::Simulation::JumpActionInput>(),
                    std::make_shared<Corvalis::Simulation::AbilityActionInput>()};
    AbilityState = std::make_shared<AbilitySystem::AbilityState>(
        playerId, avatar != nullptr ? avatar->AbilityId() : 0, avatar != nullptr ? avatar->AbilityCharges() : 0);
    StaminaState = std::make_shared<StaminaSystem::StaminaState>(playerId);
}

const TornelSettings::PlayerSettings& PlayerState::PlayerSettings() const {
    return GameSettings::GetPlayerSettings(Id);
}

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

bool PlayerState::IsMovementInputLocked() const {
    return isMovementInputLocked ||
           ZRFloat::FromNumber(Platform::Time::GameTime()) <= MovementBlockedUntilTime;
}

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
    CurrentActionInput = noActionInput;
}

void PlayerState::LockAllInput(Events::Game::KRNGameEventDispatcher& gameEvents) {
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
    ResetMovementInput();
}

void PlayerState::ResetMovementInput() noexcept {
    IsLeftDown = false;
    IsRightDown = false;
}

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
    if (avatar == nullptr) return 0;
    return static_cast<std::int32_t>(std::trunc(avatar->TotalPower()));
}

void PlayerState::RemoveAllModifiersFromSource(const AttributeModifierSource& source) {
    for (Attribute* attribute : Attributes()) attribute->RemoveAllModifiersFromSource(source);
}

PlayerState PlayerState::DeepCopy() const {
    PlayerState copy = *this;
    for (Attribute* attribute : copy.Attributes()) *attribute = attribute->DeepCopy();
    return copy;
}

void PlayerState::DeepCopyTo(PlayerState& target) const {
    CopyAllButAttributesTo(target);
    Attribute::DeepCopyGroup(Attributes(), target.Attributes());
}

void PlayerState::CopyAllButAttributesTo(PlayerState& target) const noexcept {
    AssignShared(target.LastTriggeredAction, LastTriggeredAction);
    AssignShared(target.CurrentActionInput, CurrentActionInput);
    for (std::size_t i = 0; i < ActionInputCount; ++i) AssignShared(target.ActionInputs[i], ActionInputs[i]);
    AssignShared(target.AbilityState, AbilityState);
    target.IsActionInputLocked = IsActionInputLocked;
    target.IsLeftDown = IsLeftDown;
    target.IsRightDown = IsRightDown;
    target.Position = Position;
    target.Velocity = Velocity;
    target.Id = Id;
    target.Score = Score;
    target.SetScore = SetScore;
    target.MovementBlockedUntilTime = MovementBlockedUntilTime;
    target.NextActionBlockedUntilTime = NextActionBlockedUntilTime;
    AssignShared(target.StaminaState, StaminaState);
    target.isMovementInputLocked = isMovementInputLocked;
    AssignShared(target.noActionInput, noActionInput);
    AssignShared(target.baseValues, baseValues);
    AssignShared(target.avatar, avatar);
}

ZRFloat PlayerStateExtension::GetSpeedTowardsDirection(const PlayerState& playerState,
                                                       std::int32_t directionSign) {
    return directionSign == Player::Direction(playerState.Id) ? playerState.Speed.Value()
                                                              : playerState.BackwardsSpeed.Value();
}

std::int32_t PlayerStatic::GetInputDirectionSign(const PlayerState& playerState) noexcept {
    return playerState.IsRightDown ? 1 : -1;
}

bool PlayerStatic::IsMovingBackwards(const PlayerState& playerState) noexcept {
    return GetInputDirectionSign(playerState) != Player::Direction(playerState.Id);
}

bool PlayerStatic::IsBallOnOppositeField(std::int32_t playerId, const FixedVector2& ballPosition) noexcept {
    const ZRFloat netX = WorldBoundaries::Net::GetPivotPosition().X();
    if (playerId == 1) return ballPosition.X() < netX;
    if (playerId == 0) return ballPosition.X() > netX;
    return false;
}
