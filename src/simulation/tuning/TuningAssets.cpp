/*
 * Supplies the default tuning data as constant tables and publishes them through two functions.
 * Each collection that has parameters gets one array, whose rows give a fixed identifier, a bare
 * name, a kind, a default value built by the matching helper, and a flag. Collections() wraps the
 * arrays in spans under the collection identifiers that the parameter sets look up, and
 * Categories() then points at those collections by the same identifiers. The links are plain
 * strings, so the compiler does not notice when they stop matching. A new parameter needs a row
 * here and an accessor of the same kind in ParameterSets.h.
 */
#include "simulation/tuning/TuningAssets.h"

// The tuning assets: every parameter's name, kind, default value and fixed
// identifier, by collection, and the categories in their stored order. Names
// are unique across all collections (option sets key values by name alone).
namespace Orvex::Corvalis::Debug::TuningAssets {

namespace {

using K = DebugParameterKind;

// clang-format off

const ParameterAsset GeneralAssets[] = {
    {"General/CurrentSlot", "CurrentSlot", K::Int, IntValue(1), false},
    {"General/MaxScore", "MaxScore", K::Int, IntValue(5), true},
    {"General/CeillingHeight", "CeillingHeight", K::Float, FloatValue(8.14f), false},
    {"General/ShowPhysicsDebug", "ShowPhysicsDebug", K::Bool, BoolValue(false), true},
    {"General/OverrideTierConfig", "OverrideTierConfig", K::Bool, BoolValue(false), true},
    {"General/IsDebugMode", "IsDebugMode", K::Bool, BoolValue(false), true},
    {"General/ServeTimeout", "ServeTimeout", K::Float, FloatValue(0.0f), true},
    {"General/MatchDuration", "MatchDuration", K::Int, IntValue(5), true},
    {"General/RematchChance", "RematchChance", K::Float, FloatValue(0.35f), false},
    {"General/RatePopupEnabled", "RatePopupEnabled", K::Bool, BoolValue(true), true},
    {"General/ServingAreaLimitPercentage", "ServingAreaLimitPercentage", K::Float, FloatValue(0.5f), false},
    {"General/GameMode", "GameMode", K::String, TextValue("set"), false},
    {"General/SetScoreToWinGame", "SetScoreToWinGame", K::Int, IntValue(2), false},
    {"General/ScoreDifferenceToWinSet", "ScoreDifferenceToWinSet", K::Int, IntValue(2), false},
    {"General/CharacterScale", "CharacterScale", K::Float, FloatValue(1.0f), false},
    {"General/CourtBackLimit", "CourtBackLimit", K::Float, FloatValue(6.0f), false},
    {"General/NetHeight", "NetHeight", K::Float, FloatValue(1.5f), true},
    {"General/SetDifferenceToWinGame", "SetDifferenceToWinGame", K::Int, IntValue(1), true},
    {"General/MaximumDurationOfMatchForDraw", "MaximumDurationOfMatchForDraw", K::Float, FloatValue(10.0f), false},
};
// A table may hold a single row; the span built from it simply has length one. The identifier
// starts with the collection's short name and a slash, a pattern the rows of all the tables
// follow.
const ParameterAsset MovementAssets[] = {
    {"Movement/BackwardsMoveSpeedModifier", "BackwardsMoveSpeedModifier", K::Float, FloatValue(0.8f), false},
};
const ParameterAsset BallAssets[] = {
    {"Ball/FeatherRadius", "FeatherRadius", K::Float, FloatValue(0.53f), true},
    {"Ball/BallGravity", "BallGravity", K::Float, FloatValue(-9.81f), true},
    {"Ball/DampVelocityAfterCollision", "DampVelocityAfterCollision", K::Float, FloatValue(0.3f), true},
    {"Ball/MinimumVelocity", "MinimumVelocity", K::Float, FloatValue(0.5f), false},
    {"Ball/BallBounciness", "BallBounciness", K::Float, FloatValue(0.3f), true},
    {"Ball/BallFloorBounciness", "BallFloorBounciness", K::Float, FloatValue(0.3f), true},
    {"Ball/BallFloorDrag", "BallFloorDrag", K::Float, FloatValue(0.6f), true},
    {"Ball/BallDrag", "BallDrag", K::Float, FloatValue(0.9f), false},
};
// OverrideBotId starts as false and CurrentBotId as 0. The five shot and smash chances are 0.5,
// 0.3, 0.2, 0.3 and 0.2, which add up to 1.5, so they are not shares of one whole and raising one
// does not call for lowering another. The three detailed miss chances are 0.3 each, next to a
// general MissChance of 0.1. Frame delays of 3, 5 and 3 are integers, so a half frame cannot be
// written here.
const ParameterAsset BotAssets[] = {
    {"Bot/OverrideBotId", "OverrideBotId", K::Bool, BoolValue(false), true},
    {"Bot/CurrentBotId", "CurrentBotId", K::Int, IntValue(0), true},
    {"Bot/ExcitementLevel", "ExcitementLevel", K::Float, FloatValue(0.5f), false},
    {"Bot/OffensiveLevel", "OffensiveLevel", K::Float, FloatValue(0.5f), false},
    {"Bot/MissChance", "MissChance", K::Float, FloatValue(0.1f), true},
    {"Bot/MissActionDelayChance", "MissActionDelayChance", K::Float, FloatValue(0.3f), true},
    {"Bot/MissStartDelayChance", "MissStartDelayChance", K::Float, FloatValue(0.3f), true},
    {"Bot/MissPositionOffsetChance", "MissPositionOffsetChance", K::Float, FloatValue(0.3f), true},
    {"Bot/ClearShotChance", "ClearShotChance", K::Float, FloatValue(0.5f), true},
    {"Bot/ClearSmashChance", "ClearSmashChance", K::Float, FloatValue(0.3f), true},
    {"Bot/JumpSmashChance", "JumpSmashChance", K::Float, FloatValue(0.2f), true},
    {"Bot/DropSmashChance", "DropSmashChance", K::Float, FloatValue(0.3f), true},
    {"Bot/SmartShotChance", "SmartShotChance", K::Float, FloatValue(0.2f), true},
    {"Bot/StopMoveFrameDelay", "StopMoveFrameDelay", K::Int, IntValue(3), true},
    {"Bot/StartReactionFrameDelay", "StartReactionFrameDelay", K::Int, IntValue(5), true},
    {"Bot/StartShotFrameDelay", "StartShotFrameDelay", K::Int, IntValue(3), true},
    {"Bot/PostShotOffset", "PostShotOffset", K::Float, FloatValue(1.0f), true},
    {"Bot/MinAbilityDelay", "MinAbilityDelay", K::Float, FloatValue(1.0f), true},
    {"Bot/MaxAbilityDelay", "MaxAbilityDelay", K::Float, FloatValue(3.0f), true},
};
// From Net to Far the shot forces rise and the angles fall: the overhead clear goes 9, 11, 13 in
// force and 60, 50, 45 in angle. The underarm clear has the same forces with each angle 10 higher,
// and the underarm drop has each force 1 lower and each angle 25 higher than the overhead drop.
// Zone angles of the smashes are negative and rise toward Far, with the jump smash 10 below the
// clear smash in each zone. Start and end of the overhead range, 30 and 150, lie evenly around 90.
const ParameterAsset ActionAssets[] = {
    {"Action/StartOverheadAngle", "StartOverheadAngle", K::Float, FloatValue(30.0f), true},
    {"Action/EndOverheadAngle", "EndOverheadAngle", K::Float, FloatValue(150.0f), false},
    {"Action/OverheadClearShotNetForce", "OverheadClearShotNetForce", K::Float, FloatValue(9.0f), true},
    {"Action/OverheadClearShotMidForce", "OverheadClearShotMidForce", K::Float, FloatValue(11.0f), true},
    {"Action/OverheadClearShotFarForce", "OverheadClearShotFarForce", K::Float, FloatValue(13.0f), true},
    {"Action/OverheadClearShotNetAngle", "OverheadClearShotNetAngle", K::Float, FloatValue(60.0f), true},
    {"Action/OverheadClearShotMidAngle", "OverheadClearShotMidAngle", K::Float, FloatValue(50.0f), true},
    {"Action/OverheadClearShotFarAngle", "OverheadClearShotFarAngle", K::Float, FloatValue(45.0f), true},
    {"Action/OverheadDropShotNetForce", "OverheadDropShotNetForce", K::Float, FloatValue(6.0f), true},
    {"Action/OverheadDropShotMidForce", "OverheadDropShotMidForce", K::Float, FloatValue(7.0f), true},
    {"Action/OverheadDropShotFarForce", "OverheadDropShotFarForce", K::Float, FloatValue(8.0f), true},
    {"Action/OverheadDropShotNetAngle", "OverheadDropShotNetAngle", K::Float, FloatValue(20.0f), true},
    {"Action/OverheadDropShotMidAngle", "OverheadDropShotMidAngle", K::Float, FloatValue(15.0f), true},
    {"Action/OverheadDropShotFarAngle", "OverheadDropShotFarAngle", K::Float, FloatValue(10.0f), true},
    {"Action/OverheadDropShotForceDelta", "OverheadDropShotForceDelta", K::Float, FloatValue(1.0f), true},
    {"Action/OverheadDropShotAngleDelta", "OverheadDropShotAngleDelta", K::Float, FloatValue(5.0f), true},
    {"Action/OverheadClearShotForceDelta", "OverheadClearShotForceDelta", K::Float, FloatValue(1.5f), true},
    {"Action/OverheadClearShotAngleDelta", "OverheadClearShotAngleDelta", K::Float, FloatValue(5.0f), true},
    {"Action/UnderarmClearShotNetForce", "UnderarmClearShotNetForce", K::Float, FloatValue(9.0f), true},
    {"Action/UnderarmClearShotMidForce", "UnderarmClearShotMidForce", K::Float, FloatValue(11.0f), true},
    {"Action/UnderarmClearShotFarForce", "UnderarmClearShotFarForce", K::Float, FloatValue(13.0f), true},
    {"Action/UnderarmClearShotNetAngle", "UnderarmClearShotNetAngle", K::Float, FloatValue(70.0f), true},
    {"Action/UnderarmClearShotMidAngle", "UnderarmClearShotMidAngle", K::Float, FloatValue(60.0f), true},
    {"Action/UnderarmClearShotFarAngle", "UnderarmClearShotFarAngle", K::Float, FloatValue(55.0f), true},
    {"Action/UnderarmDropShotNetForce", "UnderarmDropShotNetForce", K::Float, FloatValue(5.0f), true},
    {"Action/UnderarmDropShotMidForce", "UnderarmDropShotMidForce", K::Float, FloatValue(6.0f), true},
    {"Action/UnderarmDropShotFarForce", "UnderarmDropShotFarForce", K::Float, FloatValue(7.0f), true},
    {"Action/UnderarmDropShotNetAngle", "UnderarmDropShotNetAngle", K::Float, FloatValue(45.0f), true},
    {"Action/UnderarmDropShotMidAngle", "UnderarmDropShotMidAngle", K::Float, FloatValue(40.0f), true},
    {"Action/UnderarmDropShotFarAngle", "UnderarmDropShotFarAngle", K::Float, FloatValue(35.0f), true},
    {"Action/UnderarmDropShotForceDelta", "UnderarmDropShotForceDelta", K::Float, FloatValue(1.0f), true},
    {"Action/UnderarmDropShotAngleDelta", "UnderarmDropShotAngleDelta", K::Float, FloatValue(5.0f), true},
    {"Action/UnderarmClearShotForceDelta", "UnderarmClearShotForceDelta", K::Float, FloatValue(1.5f), true},
    {"Action/UnderarmClearShotAngleDelta", "UnderarmClearShotAngleDelta", K::Float, FloatValue(5.0f), true},
    {"Action/ActionRadius", "ActionRadius", K::Float, FloatValue(1.2f), true},
    {"Action/ActionCenterOffsetX", "ActionCenterOffsetX", K::Float, FloatValue(0.4f), true},
    {"Action/ActionCenterOffsetY", "ActionCenterOffsetY", K::Float, FloatValue(1.5f), true},
    {"Action/ClearSmashActionCenterOffsetX", "ClearSmashActionCenterOffsetX", K::Float, FloatValue(0.5f), true},
    {"Action/ClearSmashActionCenterOffsetY", "ClearSmashActionCenterOffsetY", K::Float, FloatValue(2.2f), true},
    {"Action/ClearSmashActionRadius", "ClearSmashActionRadius", K::Float, FloatValue(0.6f), true},
    {"Action/DropSmashActionCenterOffsetX", "DropSmashActionCenterOffsetX", K::Float, FloatValue(0.6f), true},
    {"Action/DropSmashActionCenterOffsetY", "DropSmashActionCenterOffsetY", K::Float, FloatValue(2.0f), true},
    {"Action/DropSmashAngle", "DropSmashAngle", K::Float, FloatValue(-20.0f), true},
    {"Action/DropSmashActionRadius", "DropSmashActionRadius", K::Float, FloatValue(0.6f), true},
    {"Action/JumpSmashActionCenterOffsetX", "JumpSmashActionCenterOffsetX", K::Float, FloatValue(0.4f), true},
    {"Action/JumpSmashActionCenterOffsetY", "JumpSmashActionCenterOffsetY", K::Float, FloatValue(2.4f), true},
    {"Action/JumpSmashActionRadius", "JumpSmashActionRadius", K::Float, FloatValue(0.8f), true},
    {"Action/JumpSmashForce", "JumpSmashForce", K::Float, FloatValue(16.0f), true},
    {"Action/JumpSmashActionDuration", "JumpSmashActionDuration", K::Float, FloatValue(10.0f), false},
    {"Action/DropServeForce", "DropServeForce", K::Float, FloatValue(6.0f), true},
    {"Action/DropServeAngle", "DropServeAngle", K::Float, FloatValue(40.0f), true},
    {"Action/ClearServeForce", "ClearServeForce", K::Float, FloatValue(11.0f), true},
    {"Action/ClearServeAngle", "ClearServeAngle", K::Float, FloatValue(60.0f), true},
    {"Action/ActionQuadrantRadiusOffset", "ActionQuadrantRadiusOffset", K::Float, FloatValue(0.5f), true},
    {"Action/JumpSmashAmplitude", "JumpSmashAmplitude", K::Float, FloatValue(60.0f), false},
    {"Action/ClearSmashNetAngle", "ClearSmashNetAngle", K::Float, FloatValue(-30.0f), true},
    {"Action/ClearSmashMidAngle", "ClearSmashMidAngle", K::Float, FloatValue(-25.0f), true},
    {"Action/ClearSmashFarAngle", "ClearSmashFarAngle", K::Float, FloatValue(-20.0f), true},
    {"Action/JumpSmashNetAngle", "JumpSmashNetAngle", K::Float, FloatValue(-40.0f), true},
    {"Action/JumpSmashMidAngle", "JumpSmashMidAngle", K::Float, FloatValue(-35.0f), true},
    {"Action/JumpSmashFarAngle", "JumpSmashFarAngle", K::Float, FloatValue(-30.0f), true},
    {"Action/JumpSmashBaseAngle", "JumpSmashBaseAngle", K::Float, FloatValue(60.0f), false},
};
// Names repeat the JumpShot prefix even though the identifier already has it. This matters because
// the name alone is the key in option sets: a bare Force or Angle would be open to a clash with
// another collection. BaseAngle and Amplitude are both 60, equal to the jump smash rows in
// ActionAssets, but the rows are independent and do not follow each other.
const ParameterAsset JumpShotAssets[] = {
    {"JumpShot/JumpShotForce", "JumpShotForce", K::Float, FloatValue(10.0f), true},
    {"JumpShot/JumpShotAngle", "JumpShotAngle", K::Float, FloatValue(10.0f), true},
    {"JumpShot/JumpShotBaseAngle", "JumpShotBaseAngle", K::Float, FloatValue(60.0f), true},
    {"JumpShot/JumpShotAmplitude", "JumpShotAmplitude", K::Float, FloatValue(60.0f), true},
};
// The bar runs from 0 to 100, a distance equal to ten gains of 10 (jump shot) or twenty gains of 5
// (clear or drop shot). The three smash gains are 0, so by default a smash adds nothing. They
// still have rows, because their accessors look them up by identifier. SuperSpeedMultiplier and
// JumpSmashPrecisionMultiplier both start at 0.5.
const ParameterAsset AbilityAssets[] = {
    {"Ability/AbilityBarMinValue", "AbilityBarMinValue", K::Float, FloatValue(0.0f), true},
    {"Ability/AbilityBarMaxValue", "AbilityBarMaxValue", K::Float, FloatValue(100.0f), true},
    {"Ability/AbilityGainJumpSmash", "AbilityGainJumpSmash", K::Float, FloatValue(0.0f), true},
    {"Ability/AbilityGainClearSmash", "AbilityGainClearSmash", K::Float, FloatValue(0.0f), true},
    {"Ability/AbilityGainDropSmash", "AbilityGainDropSmash", K::Float, FloatValue(0.0f), true},
    {"Ability/AbilityGainJumpShot", "AbilityGainJumpShot", K::Float, FloatValue(10.0f), true},
    {"Ability/AbilityGainClearShot", "AbilityGainClearShot", K::Float, FloatValue(5.0f), true},
    {"Ability/AbilityGainDropShot", "AbilityGainDropShot", K::Float, FloatValue(5.0f), true},
    {"Ability/AbilityDuration", "AbilityDuration", K::Float, FloatValue(5.0f), true},
    {"Ability/SuperSpeedMultiplier", "SuperSpeedMultiplier", K::Float, FloatValue(0.5f), true},
    {"Ability/JumpSmashPrecisionMultiplier", "JumpSmashPrecisionMultiplier", K::Float, FloatValue(0.5f), true},
};
// Two scales meet in this table. Recharge shares, thresholds and reductions are fractions, such as
// 0.5 and 0.15, while costs are larger numbers from 2 to 6, so a cost cannot be compared with a
// threshold directly. Moving backwards costs 3 per second against 2 for other movement, half as
// much again. Each Low reduction is 0.3, twice its Medium partner of 0.15, in all three groups:
// speed, back speed and force.
const ParameterAsset StaminaAssets[] = {
    {"Stamina/AfterSetStaminaRechargePercentage", "AfterSetStaminaRechargePercentage", K::Float, FloatValue(0.5f), true},
    {"Stamina/AfterPointStaminaRechargePercentage", "AfterPointStaminaRechargePercentage", K::Float, FloatValue(0.1f), true},
    {"Stamina/MovementStaminaCostPerSecond", "MovementStaminaCostPerSecond", K::Float, FloatValue(2.0f), true},
    {"Stamina/BackwardsMovementStaminaCostPerSecond", "BackwardsMovementStaminaCostPerSecond", K::Float, FloatValue(3.0f), true},
    {"Stamina/JumpActionStaminaCost", "JumpActionStaminaCost", K::Float, FloatValue(5.0f), true},
    {"Stamina/JumpShotHitStaminaCost", "JumpShotHitStaminaCost", K::Float, FloatValue(3.0f), true},
    {"Stamina/JumpSmashHitStaminaCost", "JumpSmashHitStaminaCost", K::Float, FloatValue(6.0f), true},
    {"Stamina/ClearActionStaminaCost", "ClearActionStaminaCost", K::Float, FloatValue(2.0f), true},
    {"Stamina/ClearShotHitStaminaCost", "ClearShotHitStaminaCost", K::Float, FloatValue(2.0f), true},
    {"Stamina/ClearSmashHitStaminaCost", "ClearSmashHitStaminaCost", K::Float, FloatValue(5.0f), true},
    {"Stamina/DropActionStaminaCost", "DropActionStaminaCost", K::Float, FloatValue(2.0f), true},
    {"Stamina/DropShotHitStaminaCost", "DropShotHitStaminaCost", K::Float, FloatValue(2.0f), true},
    {"Stamina/DropSmashHitStaminaCost", "DropSmashHitStaminaCost", K::Float, FloatValue(4.0f), true},
    {"Stamina/StaminaLowThreshold", "StaminaLowThreshold", K::Float, FloatValue(0.25f), true},
    {"Stamina/StaminaMediumThreshold", "StaminaMediumThreshold", K::Float, FloatValue(0.5f), true},
    {"Stamina/LowStaminaSpeedReduction", "LowStaminaSpeedReduction", K::Float, FloatValue(0.3f), true},
    {"Stamina/MediumStaminaSpeedReduction", "MediumStaminaSpeedReduction", K::Float, FloatValue(0.15f), true},
    {"Stamina/LowStaminaBackSpeedReduction", "LowStaminaBackSpeedReduction", K::Float, FloatValue(0.3f), true},
    {"Stamina/MediumStaminaBackSpeedReduction", "MediumStaminaBackSpeedReduction", K::Float, FloatValue(0.15f), true},
    {"Stamina/LowStaminaForceReduction", "LowStaminaForceReduction", K::Float, FloatValue(0.3f), true},
    {"Stamina/MediumStaminaForceReduction", "MediumStaminaForceReduction", K::Float, FloatValue(0.15f), true},
};
// All three parts default to 0. No calendar has a day 0 or a month 0, so the defaults do not form
// a real date, and code that builds a date from them has to deal with that case first.
const ParameterAsset PromoAssets[] = {
    {"Promo/PromoDay", "PromoDay", K::Int, IntValue(0), true},
    {"Promo/PromoMonth", "PromoMonth", K::Int, IntValue(0), true},
    {"Promo/PromoYear", "PromoYear", K::Int, IntValue(0), true},
};
// Holds one integer with a default of 3. It is a collection of its own, so its identifier starts
// with Gameplay and not with General.
const ParameterAsset GameplayAssets[] = {
    {"Gameplay/TotalMatchesToSkipSetBreak", "TotalMatchesToSkipSetBreak", K::Int, IntValue(3), true},
};
// clang-format on

}  // namespace

// Returns the same list on each call. The reference stays valid until static objects are destroyed
// at program exit, so callers may hold it without copying, and the const keeps them from altering
// the defaults.
const std::vector<CollectionAsset>& Collections() {
    // Built once, on the first call, and that initialization is thread-safe in C++. The spans do
    // not own their rows; they stay valid because the arrays have static storage, so a local array
    // must not be put here. Each span takes its length from the array type, which means a row
    // added to a table is picked up with no count to update. Wallet and BotEquipment have an empty
    // span: they are listed so that their CollectionId can be found, and looping over their rows
    // does nothing.
    static const std::vector<CollectionAsset> collections{
        {"DebugParameters/General", std::span<const ParameterAsset>(GeneralAssets)},
        {"DebugParameters/Movement", std::span<const ParameterAsset>(MovementAssets)},
        {"DebugParameters/Ball", std::span<const ParameterAsset>(BallAssets)},
        {"DebugParameters/Bot", std::span<const ParameterAsset>(BotAssets)},
        {"DebugParameters/Wallet", {}},
        {"DebugParameters/Action", std::span<const ParameterAsset>(ActionAssets)},
        {"DebugParameters/JumpShot", std::span<const ParameterAsset>(JumpShotAssets)},
        {"DebugParameters/Ability", std::span<const ParameterAsset>(AbilityAssets)},
        {"DebugParameters/Stamina", std::span<const ParameterAsset>(StaminaAssets)},
        {"DebugParameters/Promo", std::span<const ParameterAsset>(PromoAssets)},
        {"DebugParameters/Gameplay", std::span<const ParameterAsset>(GameplayAssets)},
        {"DebugParameters/BotEquipment", {}},
    };
    return collections;
}

// Works like Collections(): built on the first call, then shared by const reference. The order of
// the entries is data in itself, so sorting them or inserting one in the middle changes the stored
// order of the categories.
const std::vector<CategoryAsset>& Categories() {
    // Each row gives a category identifier, a name and the identifier of the collection it covers.
    // The last string must equal one in Collections(). The category's own name need not match the
    // collection's: JumpShotParameters points at DebugParameters/JumpShot, and the Stamina and
    // Promo rows differ in the same way, so a collection identifier cannot be derived from a
    // category name. There are eleven rows for twelve collections, as BotEquipment has no
    // category. Wallet does have one, although its collection is empty, so code that walks the
    // categories has to accept one without parameters.
    static const std::vector<CategoryAsset> categories{
        {"DebugCategory/General", "General", "DebugParameters/General"},
        {"DebugCategory/Movement", "Movement", "DebugParameters/Movement"},
        {"DebugCategory/Ball", "Ball", "DebugParameters/Ball"},
        {"DebugCategory/Bot", "Bot", "DebugParameters/Bot"},
        {"DebugCategory/Wallet", "Wallet", "DebugParameters/Wallet"},
        {"DebugCategory/Action", "Action", "DebugParameters/Action"},
        {"DebugCategory/JumpShotParameters", "JumpShotParameters", "DebugParameters/JumpShot"},
        {"DebugCategory/Ability", "Ability", "DebugParameters/Ability"},
        {"DebugCategory/StaminaParameters", "StaminaParameters", "DebugParameters/Stamina"},
        {"DebugCategory/PromoParameters", "PromoParameters", "DebugParameters/Promo"},
        {"DebugCategory/Gameplay", "Gameplay", "DebugParameters/Gameplay"},
    };
    return categories;
}

}  // namespace Orvex::Corvalis::Debug::TuningAssets
