/*
 * Gives the rest of the code a typed, named way to reach the tuning parameters without passing a
 * settings object around. The sets share one shape: a deleted constructor, a CollectionId that
 * ties the set to one entry in TuningAssets.cpp, Values() for the collection as a whole, and one
 * accessor for each parameter the collection has. Accessors hand out references, so callers work
 * on one shared parameter object instead of private copies. The return type states the parameter's
 * kind and has to agree with the kind in its asset row. No set's declaration refers to another
 * set.
 */
#pragma once

#include <string_view>

#include "simulation/tuning/DebugCategory.h"
#include "simulation/tuning/DebugParameter.h"

// The parameter sets: static accessors through which the code reaches the
// tuning parameters. Each set finds its collection by its fixed identifier
// once, and each accessor its parameter in that collection by the
// parameter's fixed identifier on first use, and keeps it. Readers read the
// parameter's value at the moment of use and convert floats with
// ZRFloat::FromNumber where the simulation needs fixed point. The values,
// kinds and defaults are data (TuningAssets.cpp).
namespace Orvex::Corvalis::Debug {

// Match rules, court measures and switches that have no narrower set of their own. It is the one
// set that uses all four kinds: Int, Float, Bool and String.
class GeneralParameters {
public:
    // Everything here is static, so an object would carry no state. Deleting the constructor turns
    // an attempt to create one into a compile error and leaves the class as a plain scope for its
    // accessors. The other sets do the same.
    GeneralParameters() = delete;

    // Has to match, character for character, the first string of this set's row in
    // TuningAssets::Collections(). If only one side is renamed, the lookup asks for an identifier
    // that no collection carries. The view points at a string literal, so its text lives as long
    // as the program.
    static constexpr std::string_view CollectionId = "DebugParameters/General";
    // Hands out the collection as a group, where the accessors below give single parameters. The
    // const applies to the collection reference; the accessors return non-const references.
    [[nodiscard]] static const DebugParameters& Values();

    [[nodiscard]] static DebugIntParameter& CurrentSlot();
    [[nodiscard]] static DebugIntParameter& MaxScore();
    [[nodiscard]] static DebugFloatParameter& CeillingHeight();
    [[nodiscard]] static DebugBoolParameter& ShowPhysicsDebug();
    [[nodiscard]] static DebugBoolParameter& OverrideTierConfig();
    [[nodiscard]] static DebugBoolParameter& IsDebugMode();
    [[nodiscard]] static DebugFloatParameter& ServeTimeout();
    [[nodiscard]] static DebugIntParameter& MatchDuration();
    [[nodiscard]] static DebugFloatParameter& RematchChance();
    [[nodiscard]] static DebugBoolParameter& RatePopupEnabled();
    // Defaults to 0.5, not 50, despite the word percentage in the name. A new value has to be
    // entered on that same scale.
    [[nodiscard]] static DebugFloatParameter& ServingAreaLimitPercentage();
    // The only text parameter in all the sets. Its default is the word set, so a reader has to
    // compare text here, not a number.
    [[nodiscard]] static DebugStringParameter& GameMode();
    [[nodiscard]] static DebugIntParameter& SetScoreToWinGame();
    [[nodiscard]] static DebugIntParameter& ScoreDifferenceToWinSet();
    [[nodiscard]] static DebugFloatParameter& CharacterScale();
    [[nodiscard]] static DebugFloatParameter& CourtBackLimit();
    [[nodiscard]] static DebugFloatParameter& NetHeight();
    [[nodiscard]] static DebugIntParameter& SetDifferenceToWinGame();
    // This is a Float (default 10.0) while MatchDuration is an Int (default 5). Code that uses
    // both has to bring them to one type first.
    [[nodiscard]] static DebugFloatParameter& MaximumDurationOfMatchForDraw();
};

class MovementParameters {
public:
    MovementParameters() = delete;

    static constexpr std::string_view CollectionId = "DebugParameters/Movement";
    [[nodiscard]] static const DebugParameters& Values();

    // The set's single parameter. Its default of 0.8 lies below 1, so used as a factor it turns a
    // speed of 5 into 4.
    [[nodiscard]] static DebugFloatParameter& BackwardsMoveSpeedModifier();
};

// Numbers for the flight and bounce of the ball. All eight are floats, so each one needs the
// fixed-point conversion before it enters simulation arithmetic.
class BallParameters {
public:
    BallParameters() = delete;

    static constexpr std::string_view CollectionId = "DebugParameters/Ball";
    [[nodiscard]] static const DebugParameters& Values();

    [[nodiscard]] static DebugFloatParameter& FeatherRadius();
    // The sign is part of the value: the default is -9.81. A reader that adds it gets the intended
    // direction, while one that subtracts it would reverse the pull.
    [[nodiscard]] static DebugFloatParameter& BallGravity();
    [[nodiscard]] static DebugFloatParameter& DampVelocityAfterCollision();
    [[nodiscard]] static DebugFloatParameter& MinimumVelocity();
    [[nodiscard]] static DebugFloatParameter& BallBounciness();
    // Separate from BallBounciness although both default to 0.3. Tuning one leaves the other as it
    // was, so a change meant for every surface has to be made twice.
    [[nodiscard]] static DebugFloatParameter& BallFloorBounciness();
    [[nodiscard]] static DebugFloatParameter& BallFloorDrag();
    [[nodiscard]] static DebugFloatParameter& BallDrag();
};

// Tuning for bot play: an optional fixed bot, chances, and delays. Chances are floats on a 0 to 1
// scale by their defaults, while frame delays are whole numbers.
class BotParameters {
public:
    BotParameters() = delete;

    static constexpr std::string_view CollectionId = "DebugParameters/Bot";
    [[nodiscard]] static const DebugParameters& Values();

    [[nodiscard]] static DebugBoolParameter& OverrideBotId();
    [[nodiscard]] static DebugIntParameter& CurrentBotId();
    [[nodiscard]] static DebugFloatParameter& ExcitementLevel();
    [[nodiscard]] static DebugFloatParameter& OffensiveLevel();
    [[nodiscard]] static DebugFloatParameter& MissChance();
    [[nodiscard]] static DebugFloatParameter& MissActionDelayChance();
    [[nodiscard]] static DebugFloatParameter& MissStartDelayChance();
    [[nodiscard]] static DebugFloatParameter& MissPositionOffsetChance();
    [[nodiscard]] static DebugFloatParameter& ClearShotChance();
    [[nodiscard]] static DebugFloatParameter& ClearSmashChance();
    [[nodiscard]] static DebugFloatParameter& JumpSmashChance();
    [[nodiscard]] static DebugFloatParameter& DropSmashChance();
    [[nodiscard]] static DebugFloatParameter& SmartShotChance();
    // This and the next two delays are Int parameters counted in frames, so they need no
    // fixed-point conversion. The ability delays further down are floats and do.
    [[nodiscard]] static DebugIntParameter& StopMoveFrameDelay();
    [[nodiscard]] static DebugIntParameter& StartReactionFrameDelay();
    [[nodiscard]] static DebugIntParameter& StartShotFrameDelay();
    [[nodiscard]] static DebugFloatParameter& PostShotOffset();
    // Lower end of a pair with MaxAbilityDelay. The defaults are 1.0 and 3.0; when either is
    // changed, this one has to stay at or below the other for the two to form a range.
    [[nodiscard]] static DebugFloatParameter& MinAbilityDelay();
    [[nodiscard]] static DebugFloatParameter& MaxAbilityDelay();
};

// A set without accessors, because its collection holds no parameters. Values() is the only way
// in, and it refers to an empty collection by default.
class WalletParameters {
public:
    WalletParameters() = delete;

    static constexpr std::string_view CollectionId = "DebugParameters/Wallet";
    [[nodiscard]] static const DebugParameters& Values();
};

// Forces, angles and hit areas for the shots, smashes and serves, and by far the largest set. Shot
// names combine a stroke, a shot type, a court zone and a quantity, so OverheadClearShotNetForce
// and OverheadClearShotFarForce differ in the zone alone.
class ActionParameters {
public:
    ActionParameters() = delete;

    static constexpr std::string_view CollectionId = "DebugParameters/Action";
    [[nodiscard]] static const DebugParameters& Values();

    [[nodiscard]] static DebugFloatParameter& StartOverheadAngle();
    [[nodiscard]] static DebugFloatParameter& EndOverheadAngle();
    [[nodiscard]] static DebugFloatParameter& OverheadClearShotNetForce();
    [[nodiscard]] static DebugFloatParameter& OverheadClearShotMidForce();
    [[nodiscard]] static DebugFloatParameter& OverheadClearShotFarForce();
    [[nodiscard]] static DebugFloatParameter& OverheadClearShotNetAngle();
    [[nodiscard]] static DebugFloatParameter& OverheadClearShotMidAngle();
    [[nodiscard]] static DebugFloatParameter& OverheadClearShotFarAngle();
    [[nodiscard]] static DebugFloatParameter& OverheadDropShotNetForce();
    [[nodiscard]] static DebugFloatParameter& OverheadDropShotMidForce();
    [[nodiscard]] static DebugFloatParameter& OverheadDropShotFarForce();
    [[nodiscard]] static DebugFloatParameter& OverheadDropShotNetAngle();
    [[nodiscard]] static DebugFloatParameter& OverheadDropShotMidAngle();
    [[nodiscard]] static DebugFloatParameter& OverheadDropShotFarAngle();
    // The delta accessors have no Net, Mid or Far form: one force delta and one angle delta serve
    // a whole stroke and shot type. Changing this one therefore touches all three zones of the
    // overhead drop shot.
    [[nodiscard]] static DebugFloatParameter& OverheadDropShotForceDelta();
    [[nodiscard]] static DebugFloatParameter& OverheadDropShotAngleDelta();
    [[nodiscard]] static DebugFloatParameter& OverheadClearShotForceDelta();
    [[nodiscard]] static DebugFloatParameter& OverheadClearShotAngleDelta();
    [[nodiscard]] static DebugFloatParameter& UnderarmClearShotNetForce();
    [[nodiscard]] static DebugFloatParameter& UnderarmClearShotMidForce();
    [[nodiscard]] static DebugFloatParameter& UnderarmClearShotFarForce();
    [[nodiscard]] static DebugFloatParameter& UnderarmClearShotNetAngle();
    [[nodiscard]] static DebugFloatParameter& UnderarmClearShotMidAngle();
    [[nodiscard]] static DebugFloatParameter& UnderarmClearShotFarAngle();
    [[nodiscard]] static DebugFloatParameter& UnderarmDropShotNetForce();
    [[nodiscard]] static DebugFloatParameter& UnderarmDropShotMidForce();
    [[nodiscard]] static DebugFloatParameter& UnderarmDropShotFarForce();
    [[nodiscard]] static DebugFloatParameter& UnderarmDropShotNetAngle();
    [[nodiscard]] static DebugFloatParameter& UnderarmDropShotMidAngle();
    [[nodiscard]] static DebugFloatParameter& UnderarmDropShotFarAngle();
    [[nodiscard]] static DebugFloatParameter& UnderarmDropShotForceDelta();
    [[nodiscard]] static DebugFloatParameter& UnderarmDropShotAngleDelta();
    [[nodiscard]] static DebugFloatParameter& UnderarmClearShotForceDelta();
    [[nodiscard]] static DebugFloatParameter& UnderarmClearShotAngleDelta();
    [[nodiscard]] static DebugFloatParameter& ActionRadius();
    [[nodiscard]] static DebugFloatParameter& ActionCenterOffsetX();
    [[nodiscard]] static DebugFloatParameter& ActionCenterOffsetY();
    [[nodiscard]] static DebugFloatParameter& ClearSmashActionCenterOffsetX();
    [[nodiscard]] static DebugFloatParameter& ClearSmashActionCenterOffsetY();
    [[nodiscard]] static DebugFloatParameter& ClearSmashActionRadius();
    [[nodiscard]] static DebugFloatParameter& DropSmashActionCenterOffsetX();
    [[nodiscard]] static DebugFloatParameter& DropSmashActionCenterOffsetY();
    // A single angle for the drop smash, unlike the clear and jump smashes, which have one each
    // for Net, Mid and Far.
    [[nodiscard]] static DebugFloatParameter& DropSmashAngle();
    [[nodiscard]] static DebugFloatParameter& DropSmashActionRadius();
    [[nodiscard]] static DebugFloatParameter& JumpSmashActionCenterOffsetX();
    [[nodiscard]] static DebugFloatParameter& JumpSmashActionCenterOffsetY();
    [[nodiscard]] static DebugFloatParameter& JumpSmashActionRadius();
    [[nodiscard]] static DebugFloatParameter& JumpSmashForce();
    [[nodiscard]] static DebugFloatParameter& JumpSmashActionDuration();
    [[nodiscard]] static DebugFloatParameter& DropServeForce();
    [[nodiscard]] static DebugFloatParameter& DropServeAngle();
    [[nodiscard]] static DebugFloatParameter& ClearServeForce();
    [[nodiscard]] static DebugFloatParameter& ClearServeAngle();
    [[nodiscard]] static DebugFloatParameter& ActionQuadrantRadiusOffset();
    [[nodiscard]] static DebugFloatParameter& JumpSmashAmplitude();
    [[nodiscard]] static DebugFloatParameter& ClearSmashNetAngle();
    [[nodiscard]] static DebugFloatParameter& ClearSmashMidAngle();
    [[nodiscard]] static DebugFloatParameter& ClearSmashFarAngle();
    [[nodiscard]] static DebugFloatParameter& JumpSmashNetAngle();
    [[nodiscard]] static DebugFloatParameter& JumpSmashMidAngle();
    [[nodiscard]] static DebugFloatParameter& JumpSmashFarAngle();
    [[nodiscard]] static DebugFloatParameter& JumpSmashBaseAngle();
};

// The jump shot has its own collection, apart from the other shots in ActionParameters. It has one
// force and one angle, with no split by court zone.
class JumpShotParameters {
public:
    JumpShotParameters() = delete;

    static constexpr std::string_view CollectionId = "DebugParameters/JumpShot";
    [[nodiscard]] static const DebugParameters& Values();

    [[nodiscard]] static DebugFloatParameter& JumpShotForce();
    [[nodiscard]] static DebugFloatParameter& JumpShotAngle();
    [[nodiscard]] static DebugFloatParameter& JumpShotBaseAngle();
    [[nodiscard]] static DebugFloatParameter& JumpShotAmplitude();
};

// Limits of the ability bar, the gain for each kind of hit, and the numbers for the ability's
// effect. Gains are only meaningful relative to the two bar limits, so rescaling the bar calls for
// rescaling the gains too.
class AbilityParameters {
public:
    AbilityParameters() = delete;

    static constexpr std::string_view CollectionId = "DebugParameters/Ability";
    [[nodiscard]] static const DebugParameters& Values();

    [[nodiscard]] static DebugFloatParameter& AbilityBarMinValue();
    [[nodiscard]] static DebugFloatParameter& AbilityBarMaxValue();
    [[nodiscard]] static DebugFloatParameter& AbilityGainJumpSmash();
    [[nodiscard]] static DebugFloatParameter& AbilityGainClearSmash();
    [[nodiscard]] static DebugFloatParameter& AbilityGainDropSmash();
    [[nodiscard]] static DebugFloatParameter& AbilityGainJumpShot();
    [[nodiscard]] static DebugFloatParameter& AbilityGainClearShot();
    [[nodiscard]] static DebugFloatParameter& AbilityGainDropShot();
    [[nodiscard]] static DebugFloatParameter& AbilityDuration();
    [[nodiscard]] static DebugFloatParameter& SuperSpeedMultiplier();
    [[nodiscard]] static DebugFloatParameter& JumpSmashPrecisionMultiplier();
};

// Recharge shares, costs, thresholds and penalties for stamina. Costs for an action and for a hit
// are separate parameters, so a swing and its contact can be tuned apart.
class StaminaParameters {
public:
    StaminaParameters() = delete;

    static constexpr std::string_view CollectionId = "DebugParameters/Stamina";
    [[nodiscard]] static const DebugParameters& Values();

    [[nodiscard]] static DebugFloatParameter& AfterSetStaminaRechargePercentage();
    [[nodiscard]] static DebugFloatParameter& AfterPointStaminaRechargePercentage();
    [[nodiscard]] static DebugFloatParameter& MovementStaminaCostPerSecond();
    [[nodiscard]] static DebugFloatParameter& BackwardsMovementStaminaCostPerSecond();
    [[nodiscard]] static DebugFloatParameter& JumpActionStaminaCost();
    [[nodiscard]] static DebugFloatParameter& JumpShotHitStaminaCost();
    [[nodiscard]] static DebugFloatParameter& JumpSmashHitStaminaCost();
    [[nodiscard]] static DebugFloatParameter& ClearActionStaminaCost();
    [[nodiscard]] static DebugFloatParameter& ClearShotHitStaminaCost();
    [[nodiscard]] static DebugFloatParameter& ClearSmashHitStaminaCost();
    [[nodiscard]] static DebugFloatParameter& DropActionStaminaCost();
    [[nodiscard]] static DebugFloatParameter& DropShotHitStaminaCost();
    [[nodiscard]] static DebugFloatParameter& DropSmashHitStaminaCost();
    // Has to stay below StaminaMediumThreshold for the medium band to exist. With the defaults of
    // 0.25 and 0.5 that band is 0.25 wide.
    [[nodiscard]] static DebugFloatParameter& StaminaLowThreshold();
    [[nodiscard]] static DebugFloatParameter& StaminaMediumThreshold();
    [[nodiscard]] static DebugFloatParameter& LowStaminaSpeedReduction();
    [[nodiscard]] static DebugFloatParameter& MediumStaminaSpeedReduction();
    [[nodiscard]] static DebugFloatParameter& LowStaminaBackSpeedReduction();
    [[nodiscard]] static DebugFloatParameter& MediumStaminaBackSpeedReduction();
    [[nodiscard]] static DebugFloatParameter& LowStaminaForceReduction();
    [[nodiscard]] static DebugFloatParameter& MediumStaminaForceReduction();
};

// A date held as three independent integers. Changing it takes three separate writes, and between
// them the parts can belong to different dates.
class PromoParameters {
public:
    PromoParameters() = delete;

    static constexpr std::string_view CollectionId = "DebugParameters/Promo";
    [[nodiscard]] static const DebugParameters& Values();

    [[nodiscard]] static DebugIntParameter& PromoDay();
    [[nodiscard]] static DebugIntParameter& PromoMonth();
    [[nodiscard]] static DebugIntParameter& PromoYear();
};

class GameplayParameters {
public:
    GameplayParameters() = delete;

    static constexpr std::string_view CollectionId = "DebugParameters/Gameplay";
    [[nodiscard]] static const DebugParameters& Values();

    [[nodiscard]] static DebugIntParameter& TotalMatchesToSkipSetBreak();
};

// Like WalletParameters, a set whose collection is empty. It also has no entry in
// TuningAssets::Categories(), so a walk over the categories does not come across it.
class BotEquipmentParameters {
public:
    BotEquipmentParameters() = delete;

    static constexpr std::string_view CollectionId = "DebugParameters/BotEquipment";
    [[nodiscard]] static const DebugParameters& Values();
};

}  // namespace Orvex::Corvalis::Debug
