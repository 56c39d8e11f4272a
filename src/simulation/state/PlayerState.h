#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "simulation/math/FixedVector2.h"
#include "simulation/math/ZRFloat.h"
#include "simulation/player/ActionSettings.h"
#include "simulation/state/Fwd.h"
#include "simulation/stats/Attribute.h"

namespace TornelSettings {
class PlayerSettings;
}

// One player in one frame. A value record: a plain copy copies every field,
// shares each attribute's modifier list and refers to the same shared
// objects. DeepCopy (the history's per-frame copy) gives each of the 14
// attributes a list of its own; the action inputs, the last triggered action,
// the ability and stamina states and the avatar stay shared by every frame of
// the match, so whatever they hold exists once per match.
//
// What is set once per match (the action inputs, the idle input, the ability
// and stamina states, the base values and the avatar) sits in one MatchSetup
// record that every copy of the player refers to, so a frame's copy takes one
// reference instead of twelve. EditSetup gives this record a set-up of its
// own before it changes, so a change never reaches other copies, exactly as
// when each member was held by the record itself.
//
// Player 0 plays on the negative side facing +x, player 1 on the positive side
// facing -x. Main thread only.
class PlayerState {
public:
    using FixedVector2 = Orvex::Tornel::Physics::FixedVector2;
    using ZRFloat = Orvex::Tornel::Physics::ZRFloat;
    using Attribute = Orvex::Corvalis::Stats::Attribute;
    using AttributeModifierSource = Orvex::Corvalis::Stats::AttributeModifierSource;
    using ActionInputPointer = std::shared_ptr<Corvalis::Simulation::AActionInput>;

    static constexpr std::size_t ActionInputCount = 7;
    // The order of ActionInputs.
    enum ActionInputIndex : std::size_t {
        ClearServeActionInput,
        DropServeActionInput,
        SmartActionInput,
        ClearActionInput,
        DropActionInput,
        JumpActionInput,
        AbilityActionInput,
    };

    // The references a player keeps for a whole match.
    struct MatchSetup {
        std::array<ActionInputPointer, ActionInputCount> ActionInputs;
        // The player's idle input.
        ActionInputPointer noActionInput;
        std::shared_ptr<AbilitySystem::AbilityState> AbilityState;
        std::shared_ptr<StaminaSystem::StaminaState> StaminaState;
        // Declared; nothing sets or reads it.
        std::shared_ptr<const Orvex::Corvalis::CorvaStats::CharacterBaseStats> baseValues;
        // The character with its equipment, for the whole match.
        std::shared_ptr<const Orvex::Corvalis::CorvaStats::ICorvaAvatar> avatar;
    };

    // A new player of a match: Id, avatar and settings, the start position,
    // and the 14 attributes from the avatar's stats and the player settings.
    // The idle input (also current) and the seven action inputs; a new
    // ability state for Id with the avatar's ability and charges (ability 0
    // without charges when there is no avatar) and a new stamina state for
    // Id. Velocity, scores, locks and blocked-until times keep the values of
    // a fresh record.
    void Initialize(std::int32_t playerId,
                    std::shared_ptr<const Orvex::Corvalis::CorvaStats::ICorvaAvatar> avatar);

    // GameSettings::GetPlayerSettings(Id).
    [[nodiscard]] const TornelSettings::PlayerSettings& PlayerSettings() const;
    // BaseHalfPlayerWidth of the player settings × the value of Scale.
    [[nodiscard]] ZRFloat HalfPlayerWidth() const;
    // The player's hit circles: the player settings' circles × the value of
    // Scale, from the current tuning values.
    [[nodiscard]] Corvalis::Simulation::ActionSettings RegularSettings() const;
    [[nodiscard]] Corvalis::Simulation::ActionSettings ClearSmashSettings() const;
    [[nodiscard]] Corvalis::Simulation::ActionSettings DropSmashSettings() const;
    [[nodiscard]] Corvalis::Simulation::ActionSettings JumpSmashSettings() const;
    // The movement lock, or the engine's game clock (seconds, as ZRFloat) at
    // or before MovementBlockedUntilTime.
    [[nodiscard]] bool IsMovementInputLocked() const;

    // Releases left and right, makes actionInput current and starts it.
    void StartActionInput(const ActionInputPointer& actionInput,
                          Events::Game::KRNGameEventDispatcher& gameEvents);
    // The current input exits at once (ActionEnded with this player's id and
    // that input), then the idle input becomes current.
    void ResetActionInput(Events::Game::KRNGameEventDispatcher& gameEvents);
    void LockAllInput(Events::Game::KRNGameEventDispatcher& gameEvents);
    void LockActionInput(Events::Game::KRNGameEventDispatcher& gameEvents);
    void LockMovementInput() noexcept;
    void ResetMovementInput() noexcept;
    void UnlockAllInput(Events::Game::KRNGameEventDispatcher& gameEvents);
    void UnlockActionInput(Events::Game::KRNGameEventDispatcher& gameEvents);
    void UnlockMovementInput() noexcept;

    // The avatar's total power truncated toward zero; 0 without an avatar.
    [[nodiscard]] std::int32_t GetAvatarRating() const;
    // Removes that source's modifiers from each of the 14 attributes.
    void RemoveAllModifiersFromSource(const AttributeModifierSource& source);

    [[nodiscard]] PlayerState DeepCopy() const;
    // Makes `target` a deep copy of this record, reusing target's own
    // modifier lists when its attributes own them together (no allocation).
    void DeepCopyTo(PlayerState& target) const;
    // Every field but the 14 attributes, as a plain copy. Inline: the frame's
    // deep copy builds it with its own instructions.
    [[gnu::always_inline]] void CopyAllButAttributesTo(PlayerState& target) const noexcept {
        // Frames mostly refer to the same objects: the reference counts are
        // left alone then.
        const auto assignShared = [](auto& to, const auto& from) noexcept {
            if (to != from) to = from;
        };
        assignShared(target.LastTriggeredAction, LastTriggeredAction);
        assignShared(target.CurrentActionInput, CurrentActionInput);
        assignShared(target.setup, setup);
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
        target.isMovementInputLocked = isMovementInputLocked;
    }

    static constexpr std::size_t AttributeCount = 14;
    // The 14 attributes in field order.
    [[nodiscard]] std::array<const Attribute*, AttributeCount> Attributes() const noexcept;
    [[nodiscard]] std::array<Attribute*, AttributeCount> Attributes() noexcept;

    // This player's set-up; all members empty for a record that has none.
    [[nodiscard]] const MatchSetup& Setup() const noexcept { return setup ? *setup : EmptySetup; }
    // The set-up to change, first made this record's own (a copy of the
    // shared one, or a new empty one) unless this record alone holds it.
    [[nodiscard]] MatchSetup& EditSetup();

    [[nodiscard]] const std::array<ActionInputPointer, ActionInputCount>& ActionInputs() const noexcept {
        return Setup().ActionInputs;
    }
    [[nodiscard]] const ActionInputPointer& noActionInput() const noexcept { return Setup().noActionInput; }
    [[nodiscard]] const std::shared_ptr<AbilitySystem::AbilityState>& AbilityState() const noexcept {
        return Setup().AbilityState;
    }
    [[nodiscard]] const std::shared_ptr<StaminaSystem::StaminaState>& StaminaState() const noexcept {
        return Setup().StaminaState;
    }
    [[nodiscard]] const std::shared_ptr<const Orvex::Corvalis::CorvaStats::CharacterBaseStats>& baseValues()
        const noexcept {
        return Setup().baseValues;
    }
    [[nodiscard]] const std::shared_ptr<const Orvex::Corvalis::CorvaStats::ICorvaAvatar>& avatar()
        const noexcept {
        return Setup().avatar;
    }

    // The action that fired last; empty at start.
    std::shared_ptr<Corvalis::Simulation::AAction> LastTriggeredAction;
    // The input in progress; the idle input when idle.
    ActionInputPointer CurrentActionInput;
    // Shots and abilities are refused.
    bool IsActionInputLocked = false;
    // Movement held in this frame.
    bool IsLeftDown = false;
    bool IsRightDown = false;
    // Court position; y is the floor level when standing.
    FixedVector2 Position;
    FixedVector2 Velocity;
    std::int32_t Id = 0;
    // Points in the current set.
    std::int32_t Score = 0;
    // Sets won.
    std::int32_t SetScore = 0;
    // Engine-clock seconds up to which movement input is ignored.
    ZRFloat MovementBlockedUntilTime;
    // Engine-clock seconds before which no new action input may start.
    ZRFloat NextActionBlockedUntilTime;
    // Movement speed away from the net.
    Attribute BackwardsSpeed;
    Attribute ClearSmashAbilityCharge;
    Attribute ClearSmashForce;
    Attribute DropSmashAbilityCharge;
    Attribute DropSmashForce;
    Attribute JumpForce;
    Attribute JumpSmashAbilityCharge;
    // Movement speed towards the net.
    Attribute Speed;
    // The stamina maximum.
    Attribute Stamina;
    Attribute ForceVariation;
    Attribute JumpShotAmplitude;
    Attribute JumpSmashAmplitude;
    Attribute Mass;
    // The character's size factor: scales the hit zones and the half width.
    Attribute Scale;
    // Movement is refused.
    bool isMovementInputLocked = false;

private:
    static const MatchSetup EmptySetup;

    // Shared by the copies of this record; empty until Initialize or EditSetup.
    std::shared_ptr<MatchSetup> setup;
};

// The two players' indices: 0 faces +x, any other index is player 1.
class Player {
public:
    Player() = delete;
    // 1 for 0, 0 for any other id.
    [[nodiscard]] static constexpr std::int32_t Other(std::int32_t id) noexcept { return id == 0 ? 1 : 0; }
    // +1 for 0, -1 for any other id.
    [[nodiscard]] static constexpr std::int32_t Direction(std::int32_t id) noexcept {
        return id == 0 ? 1 : -1;
    }
};

class PlayerStateExtension {
public:
    PlayerStateExtension() = delete;
    // The value of Speed when directionSign is the player's direction, else of
    // BackwardsSpeed.
    [[nodiscard]] static Orvex::Tornel::Physics::ZRFloat GetSpeedTowardsDirection(
        const PlayerState& playerState, std::int32_t directionSign);
};

class PlayerStatic {
public:
    PlayerStatic() = delete;
    // +1 when right is held, else -1.
    [[nodiscard]] static std::int32_t GetInputDirectionSign(const PlayerState& playerState) noexcept;
    // The input direction differs from the player's (also when nothing is
    // held for player 0).
    [[nodiscard]] static bool IsMovingBackwards(const PlayerState& playerState) noexcept;
    // Player 1: the shuttle is left of the net; player 0: right of it; a
    // shuttle exactly at the net's x is on neither side; false for other ids.
    [[nodiscard]] static bool IsBallOnOppositeField(
        std::int32_t playerId, const Orvex::Tornel::Physics::FixedVector2& ballPosition) noexcept;
};
