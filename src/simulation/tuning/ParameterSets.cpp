/*
 * Gives the tuning parameters typed access points, grouped in one class per collection. The first
 * call to an accessor goes through its class's Values() to the collection found for CollectionId,
 * looks the parameter up by text id and binds a function-local static reference to it; later calls
 * return that reference without a lookup. Callers therefore share the parameter object and not a
 * snapshot of its value. Collections must be available before the first access, and they and their
 * parameters must stay at the same address afterwards, since a binding is not renewed once made.
 */
#include "simulation/tuning/ParameterSets.h"

namespace Orvex::Corvalis::Debug {

namespace {

// Resolves an id to the parameter object of type T. The result is a non-const reference although
// the collection is const, so a const collection still gives out parameters that can be changed.
// Callers name T themselves, as nothing in the arguments lets the compiler deduce it.
template <class T>
T& Lookup(const DebugParameters& values, std::string_view id) {
    // The id is a view of a string literal in each call below, so its characters live as long as
    // the program.
    return values.Get<T>(id);
}

}  // namespace

// The accessors of the class reach their collection through here, so CollectionId is resolved once
// for the class and not once per parameter. The other classes repeat the pattern, each with its
// own static.
const DebugParameters& GeneralParameters::Values() {
    // The language runs the initialisation of a local static once even when threads race to it,
    // and the others wait. If it ends in an exception nothing is bound, and the next call tries
    // again. This covers the binding only, not later reads and writes of a parameter.
    static const DebugParameters& values = DebugParameters::FindCollection(CollectionId);
    return values;
}

// The part of the id before the slash is the class name without "Parameters", and the part after
// it is the method name: GeneralParameters::CurrentSlot looks up "General/CurrentSlot". The
// accessors below keep to this, so renaming a parameter touches both the method and the id.
DebugIntParameter& GeneralParameters::CurrentSlot() {
    // The first call nests two initialisations: Values() binds the collection, then Lookup finds
    // the parameter in it. The statics belong to different functions, so the nesting is not a
    // re-entry.
    static DebugIntParameter& parameter = Lookup<DebugIntParameter>(Values(), "General/CurrentSlot");
    return parameter;
}

// The parameter class stands in the return type, the static and the template argument, and the
// compiler checks that they fit together. The id is plain text, so a typo in it can show only when
// the accessor first runs.
DebugIntParameter& GeneralParameters::MaxScore() {
    static DebugIntParameter& parameter = Lookup<DebugIntParameter>(Values(), "General/MaxScore");
    return parameter;
}

// The double l is shared by the method and the id. The id is a lookup key, so changing its
// spelling here alone asks for another parameter.
DebugFloatParameter& GeneralParameters::CeillingHeight() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "General/CeillingHeight");
    return parameter;
}

// The result is the parameter object and not a bool; a caller that wants to follow the switch
// reads it again at each use.
DebugBoolParameter& GeneralParameters::ShowPhysicsDebug() {
    static DebugBoolParameter& parameter = Lookup<DebugBoolParameter>(Values(), "General/ShowPhysicsDebug");
    return parameter;
}

// No other accessor in this class looks at this switch, so a reader has to test it before choosing
// between values.
DebugBoolParameter& GeneralParameters::OverrideTierConfig() {
    static DebugBoolParameter& parameter = Lookup<DebugBoolParameter>(Values(), "General/OverrideTierConfig");
    return parameter;
}

DebugBoolParameter& GeneralParameters::IsDebugMode() {
    static DebugBoolParameter& parameter = Lookup<DebugBoolParameter>(Values(), "General/IsDebugMode");
    return parameter;
}

// A float parameter, while MatchDuration is an int one, so code that combines the two has to mind
// the conversion.
DebugFloatParameter& GeneralParameters::ServeTimeout() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "General/ServeTimeout");
    return parameter;
}

DebugIntParameter& GeneralParameters::MatchDuration() {
    static DebugIntParameter& parameter = Lookup<DebugIntParameter>(Values(), "General/MatchDuration");
    return parameter;
}

// The chance is passed on as stored. No clamp or scaling happens at this level, so the code that
// sets it and the code that reads it must agree on the range.
DebugFloatParameter& GeneralParameters::RematchChance() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "General/RematchChance");
    return parameter;
}

// After the first call the cost is a check of the static's guard and the return of a reference, so
// calling this often needs no cache on the caller's side.
DebugBoolParameter& GeneralParameters::RatePopupEnabled() {
    static DebugBoolParameter& parameter = Lookup<DebugBoolParameter>(Values(), "General/RatePopupEnabled");
    return parameter;
}

// No division by 100 takes place: the reader gets the number in the scale in which the parameter
// holds it.
DebugFloatParameter& GeneralParameters::ServingAreaLimitPercentage() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "General/ServingAreaLimitPercentage");
    return parameter;
}

// The one text parameter among these accessors; the others are int, float or bool. The text is not
// checked against a list of modes here.
DebugStringParameter& GeneralParameters::GameMode() {
    static DebugStringParameter& parameter = Lookup<DebugStringParameter>(Values(), "General/GameMode");
    return parameter;
}

// Easily confused with ScoreDifferenceToWinSet and SetDifferenceToWinGame: all three are int
// parameters, so calling the wrong one compiles.
DebugIntParameter& GeneralParameters::SetScoreToWinGame() {
    static DebugIntParameter& parameter = Lookup<DebugIntParameter>(Values(), "General/SetScoreToWinGame");
    return parameter;
}

DebugIntParameter& GeneralParameters::ScoreDifferenceToWinSet() {
    static DebugIntParameter& parameter =
        Lookup<DebugIntParameter>(Values(), "General/ScoreDifferenceToWinSet");
    return parameter;
}

// Each accessor binds on its own. Using this one does not resolve the others, so an id that cannot
// be found stays unnoticed until its own accessor is called.
DebugFloatParameter& GeneralParameters::CharacterScale() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "General/CharacterScale");
    return parameter;
}

DebugFloatParameter& GeneralParameters::CourtBackLimit() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "General/CourtBackLimit");
    return parameter;
}

// Copying the value out once freezes it for that reader; going through the parameter at each use
// follows later changes.
DebugFloatParameter& GeneralParameters::NetHeight() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "General/NetHeight");
    return parameter;
}

// The leading "Set" does not make this a setter: the call binds and returns like its neighbours
// and changes no value.
DebugIntParameter& GeneralParameters::SetDifferenceToWinGame() {
    static DebugIntParameter& parameter =
        Lookup<DebugIntParameter>(Values(), "General/SetDifferenceToWinGame");
    return parameter;
}

// Not derived from MatchDuration: the two are looked up separately, and neither limits the other
// here.
DebugFloatParameter& GeneralParameters::MaximumDurationOfMatchForDraw() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "General/MaximumDurationOfMatchForDraw");
    return parameter;
}

// Has its own static, so the movement collection is looked up at the first movement access,
// whether or not the general parameters were used before.
const DebugParameters& MovementParameters::Values() {
    // The & matters: without it the static would be a copy of the collection, and the parameters
    // found in it need not be the ones that other code shares.
    static const DebugParameters& values = DebugParameters::FindCollection(CollectionId);
    return values;
}

// Returns the modifier alone; no base speed is applied to it.
DebugFloatParameter& MovementParameters::BackwardsMoveSpeedModifier() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Movement/BackwardsMoveSpeedModifier");
    return parameter;
}

// The eight ball accessors can be called in any order, since each one goes through this function
// and the first to run binds the collection.
const DebugParameters& BallParameters::Values() {
    static const DebugParameters& values = DebugParameters::FindCollection(CollectionId);
    return values;
}

// The ids of this class do not all repeat the group name: "Ball/FeatherRadius" stands beside
// "Ball/BallGravity". Do not add or drop the second "Ball" by analogy.
DebugFloatParameter& BallParameters::FeatherRadius() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Ball/FeatherRadius");
    return parameter;
}

// The sign is not normalised, so the reader's formula decides whether a positive number pulls down
// or up.
DebugFloatParameter& BallParameters::BallGravity() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Ball/BallGravity");
    return parameter;
}

// The verb belongs to the parameter's name and not to an action: the call damps nothing and leaves
// the ball alone.
DebugFloatParameter& BallParameters::DampVelocityAfterCollision() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Ball/DampVelocityAfterCollision");
    return parameter;
}

// Gives the limit only. Whether a speed exactly at the limit counts as below it is settled by the
// reader's comparison.
DebugFloatParameter& BallParameters::MinimumVelocity() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Ball/MinimumVelocity");
    return parameter;
}

DebugFloatParameter& BallParameters::BallBounciness() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Ball/BallBounciness");
    return parameter;
}

// Independent of BallBounciness: changing one leaves the other as it is, and there is no fallback
// from the floor value to the general one.
DebugFloatParameter& BallParameters::BallFloorBounciness() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Ball/BallFloorBounciness");
    return parameter;
}

// Drag is split in the same way as bounciness, with this value and BallDrag bound to two ids.
DebugFloatParameter& BallParameters::BallFloorDrag() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Ball/BallFloorDrag");
    return parameter;
}

DebugFloatParameter& BallParameters::BallDrag() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Ball/BallDrag");
    return parameter;
}

// Flags, ids, chances and frame counts share this one collection. Its parameters differ in type,
// which is why each lookup has to name the class it expects.
const DebugParameters& BotParameters::Values() {
    static const DebugParameters& values = DebugParameters::FindCollection(CollectionId);
    return values;
}

// Has no influence on CurrentBotId() below, which returns its parameter whether this flag is on or
// off. A reader has to test the flag itself.
DebugBoolParameter& BotParameters::OverrideBotId() {
    static DebugBoolParameter& parameter = Lookup<DebugBoolParameter>(Values(), "Bot/OverrideBotId");
    return parameter;
}

// No range check is made, so a number that belongs to no bot passes through to the reader.
DebugIntParameter& BotParameters::CurrentBotId() {
    static DebugIntParameter& parameter = Lookup<DebugIntParameter>(Values(), "Bot/CurrentBotId");
    return parameter;
}

DebugFloatParameter& BotParameters::ExcitementLevel() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Bot/ExcitementLevel");
    return parameter;
}

DebugFloatParameter& BotParameters::OffensiveLevel() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Bot/OffensiveLevel");
    return parameter;
}

// The first of four miss chances. They are fetched one by one with no sum or precedence worked out
// among them, so the reader's order of tests fixes how they combine.
DebugFloatParameter& BotParameters::MissChance() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Bot/MissChance");
    return parameter;
}

DebugFloatParameter& BotParameters::MissActionDelayChance() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Bot/MissActionDelayChance");
    return parameter;
}

DebugFloatParameter& BotParameters::MissStartDelayChance() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Bot/MissStartDelayChance");
    return parameter;
}

DebugFloatParameter& BotParameters::MissPositionOffsetChance() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Bot/MissPositionOffsetChance");
    return parameter;
}

// This and the four chances after it, up to SmartShotChance, are not normalised. Three of them set
// to 0.5 come back as 0.5 each although they add up to 1.5, so a weighted choice has to divide by
// the total itself.
DebugFloatParameter& BotParameters::ClearShotChance() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Bot/ClearShotChance");
    return parameter;
}

DebugFloatParameter& BotParameters::ClearSmashChance() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Bot/ClearSmashChance");
    return parameter;
}

DebugFloatParameter& BotParameters::JumpSmashChance() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Bot/JumpSmashChance");
    return parameter;
}

DebugFloatParameter& BotParameters::DropSmashChance() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Bot/DropSmashChance");
    return parameter;
}

DebugFloatParameter& BotParameters::SmartShotChance() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Bot/SmartShotChance");
    return parameter;
}

// The frame delays are int parameters, and the time they amount to depends on the frame rate: 6
// frames last 0.1 s at 60 frames per second and 0.2 s at 30.
DebugIntParameter& BotParameters::StopMoveFrameDelay() {
    static DebugIntParameter& parameter = Lookup<DebugIntParameter>(Values(), "Bot/StopMoveFrameDelay");
    return parameter;
}

DebugIntParameter& BotParameters::StartReactionFrameDelay() {
    static DebugIntParameter& parameter = Lookup<DebugIntParameter>(Values(), "Bot/StartReactionFrameDelay");
    return parameter;
}

// Not added to StartReactionFrameDelay here; a reader that wants the two delays to follow one
// another has to add them.
DebugIntParameter& BotParameters::StartShotFrameDelay() {
    static DebugIntParameter& parameter = Lookup<DebugIntParameter>(Values(), "Bot/StartShotFrameDelay");
    return parameter;
}

DebugFloatParameter& BotParameters::PostShotOffset() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Bot/PostShotOffset");
    return parameter;
}

// Lower end of a pair with MaxAbilityDelay, both floats unlike the frame delays above. Their order
// is not checked: a minimum of 5 and a maximum of 2 would be returned just so.
DebugFloatParameter& BotParameters::MinAbilityDelay() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Bot/MinAbilityDelay");
    return parameter;
}

DebugFloatParameter& BotParameters::MaxAbilityDelay() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Bot/MaxAbilityDelay");
    return parameter;
}

// Gives the collection as a whole, with no typed accessor beside it in these definitions. A caller
// names the id and the parameter class itself, as Lookup does with Get.
const DebugParameters& WalletParameters::Values() {
    static const DebugParameters& values = DebugParameters::FindCollection(CollectionId);
    return values;
}

// The 62 accessors of this class share the one collection lookup made here, and each adds a single
// Get at its own first call.
const DebugParameters& ActionParameters::Values() {
    static const DebugParameters& values = DebugParameters::FindCollection(CollectionId);
    return values;
}

// Start and end are two separate parameters. Neither accessor swaps or wraps them, so a start
// larger than the end reaches the reader as such.
DebugFloatParameter& ActionParameters::StartOverheadAngle() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/StartOverheadAngle");
    return parameter;
}

// Angles are passed on in the unit in which the parameter holds them; this class does not convert
// between degrees and radians.
DebugFloatParameter& ActionParameters::EndOverheadAngle() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Action/EndOverheadAngle");
    return parameter;
}

// Opens a grid of 32 parameters. Overhead and underarm each have a clear and a drop shot, and each
// of these four has three forces and three angles for net, mid and far, a force delta and an angle
// delta: 4 x 8 = 32 ids.
DebugFloatParameter& ActionParameters::OverheadClearShotNetForce() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/OverheadClearShotNetForce");
    return parameter;
}

DebugFloatParameter& ActionParameters::OverheadClearShotMidForce() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/OverheadClearShotMidForce");
    return parameter;
}

DebugFloatParameter& ActionParameters::OverheadClearShotFarForce() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/OverheadClearShotFarForce");
    return parameter;
}

// Nothing is interpolated between net, mid and far. A reader picks one of the three or blends them
// itself.
DebugFloatParameter& ActionParameters::OverheadClearShotNetAngle() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/OverheadClearShotNetAngle");
    return parameter;
}

DebugFloatParameter& ActionParameters::OverheadClearShotMidAngle() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/OverheadClearShotMidAngle");
    return parameter;
}

DebugFloatParameter& ActionParameters::OverheadClearShotFarAngle() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/OverheadClearShotFarAngle");
    return parameter;
}

// Drop shots repeat the layout of the clear shots under their own ids, so tuning a clear shot
// leaves the drop shot alone.
DebugFloatParameter& ActionParameters::OverheadDropShotNetForce() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/OverheadDropShotNetForce");
    return parameter;
}

DebugFloatParameter& ActionParameters::OverheadDropShotMidForce() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/OverheadDropShotMidForce");
    return parameter;
}

DebugFloatParameter& ActionParameters::OverheadDropShotFarForce() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/OverheadDropShotFarForce");
    return parameter;
}

// Only "Angle" in place of "Force" separates this id from its counterpart, and both are float
// parameters. An id copied without being adapted would compile and bind the method to the other
// value, so compare the id with the method name when adding an accessor.
DebugFloatParameter& ActionParameters::OverheadDropShotNetAngle() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/OverheadDropShotNetAngle");
    return parameter;
}

DebugFloatParameter& ActionParameters::OverheadDropShotMidAngle() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/OverheadDropShotMidAngle");
    return parameter;
}

DebugFloatParameter& ActionParameters::OverheadDropShotFarAngle() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/OverheadDropShotFarAngle");
    return parameter;
}

// One delta serves the whole shot: unlike the forces, it has no net, mid and far variants.
DebugFloatParameter& ActionParameters::OverheadDropShotForceDelta() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/OverheadDropShotForceDelta");
    return parameter;
}

// The delta is not added to any of the three base angles here, nor is it settled whether it
// applies as a plus, a minus or both.
DebugFloatParameter& ActionParameters::OverheadDropShotAngleDelta() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/OverheadDropShotAngleDelta");
    return parameter;
}

// The drop deltas stand before the clear ones, the reverse of the order of the shots. This has no
// effect, as binding follows the first call and not the position in the code.
DebugFloatParameter& ActionParameters::OverheadClearShotForceDelta() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/OverheadClearShotForceDelta");
    return parameter;
}

DebugFloatParameter& ActionParameters::OverheadClearShotAngleDelta() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/OverheadClearShotAngleDelta");
    return parameter;
}

// The underarm half mirrors the overhead one name by name. Neither is generated from the other, so
// a further distance or shot kind needs new accessors in both.
DebugFloatParameter& ActionParameters::UnderarmClearShotNetForce() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/UnderarmClearShotNetForce");
    return parameter;
}

DebugFloatParameter& ActionParameters::UnderarmClearShotMidForce() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/UnderarmClearShotMidForce");
    return parameter;
}

DebugFloatParameter& ActionParameters::UnderarmClearShotFarForce() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/UnderarmClearShotFarForce");
    return parameter;
}

// A force and its angle come from two calls, so the pair is not read in one step. A change between
// the calls can join an old force to a new angle.
DebugFloatParameter& ActionParameters::UnderarmClearShotNetAngle() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/UnderarmClearShotNetAngle");
    return parameter;
}

DebugFloatParameter& ActionParameters::UnderarmClearShotMidAngle() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/UnderarmClearShotMidAngle");
    return parameter;
}

DebugFloatParameter& ActionParameters::UnderarmClearShotFarAngle() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/UnderarmClearShotFarAngle");
    return parameter;
}

// The choice between overhead and underarm has to be made before the call, since it is part of the
// accessor's name and not an argument.
DebugFloatParameter& ActionParameters::UnderarmDropShotNetForce() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/UnderarmDropShotNetForce");
    return parameter;
}

DebugFloatParameter& ActionParameters::UnderarmDropShotMidForce() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/UnderarmDropShotMidForce");
    return parameter;
}

DebugFloatParameter& ActionParameters::UnderarmDropShotFarForce() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/UnderarmDropShotFarForce");
    return parameter;
}

DebugFloatParameter& ActionParameters::UnderarmDropShotNetAngle() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/UnderarmDropShotNetAngle");
    return parameter;
}

DebugFloatParameter& ActionParameters::UnderarmDropShotMidAngle() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/UnderarmDropShotMidAngle");
    return parameter;
}

DebugFloatParameter& ActionParameters::UnderarmDropShotFarAngle() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/UnderarmDropShotFarAngle");
    return parameter;
}

// A delta of zero is returned like any other value; it has no special meaning at this level.
DebugFloatParameter& ActionParameters::UnderarmDropShotForceDelta() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/UnderarmDropShotForceDelta");
    return parameter;
}

DebugFloatParameter& ActionParameters::UnderarmDropShotAngleDelta() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/UnderarmDropShotAngleDelta");
    return parameter;
}

DebugFloatParameter& ActionParameters::UnderarmClearShotForceDelta() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/UnderarmClearShotForceDelta");
    return parameter;
}

DebugFloatParameter& ActionParameters::UnderarmClearShotAngleDelta() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/UnderarmClearShotAngleDelta");
    return parameter;
}

// This radius and the offsets after it have counterparts for each smash below. Those do not fall
// back to the general values, so a change here does not reach the smashes through these accessors.
DebugFloatParameter& ActionParameters::ActionRadius() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Action/ActionRadius");
    return parameter;
}

// X and Y are two float parameters and not a vector. The reader puts the pair together, and no
// mirroring for a side of the court is applied.
DebugFloatParameter& ActionParameters::ActionCenterOffsetX() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/ActionCenterOffsetX");
    return parameter;
}

DebugFloatParameter& ActionParameters::ActionCenterOffsetY() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/ActionCenterOffsetY");
    return parameter;
}

DebugFloatParameter& ActionParameters::ClearSmashActionCenterOffsetX() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/ClearSmashActionCenterOffsetX");
    return parameter;
}

DebugFloatParameter& ActionParameters::ClearSmashActionCenterOffsetY() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/ClearSmashActionCenterOffsetY");
    return parameter;
}

DebugFloatParameter& ActionParameters::ClearSmashActionRadius() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/ClearSmashActionRadius");
    return parameter;
}

DebugFloatParameter& ActionParameters::DropSmashActionCenterOffsetX() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/DropSmashActionCenterOffsetX");
    return parameter;
}

DebugFloatParameter& ActionParameters::DropSmashActionCenterOffsetY() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/DropSmashActionCenterOffsetY");
    return parameter;
}

// The drop smash has this single angle, where the clear and jump smashes have net, mid and far
// ones further down.
DebugFloatParameter& ActionParameters::DropSmashAngle() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Action/DropSmashAngle");
    return parameter;
}

DebugFloatParameter& ActionParameters::DropSmashActionRadius() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/DropSmashActionRadius");
    return parameter;
}

DebugFloatParameter& ActionParameters::JumpSmashActionCenterOffsetX() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/JumpSmashActionCenterOffsetX");
    return parameter;
}

DebugFloatParameter& ActionParameters::JumpSmashActionCenterOffsetY() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/JumpSmashActionCenterOffsetY");
    return parameter;
}

DebugFloatParameter& ActionParameters::JumpSmashActionRadius() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/JumpSmashActionRadius");
    return parameter;
}

// The only smash force in this class; the clear and drop smashes have no counterpart to it here.
DebugFloatParameter& ActionParameters::JumpSmashForce() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Action/JumpSmashForce");
    return parameter;
}

// Reading the duration starts no timer. It is a float parameter, unlike the bot's frame delays.
DebugFloatParameter& ActionParameters::JumpSmashActionDuration() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/JumpSmashActionDuration");
    return parameter;
}

// Serves come in two kinds, drop and clear, with one force and one angle each, where a shot in the
// grid above has eight values.
DebugFloatParameter& ActionParameters::DropServeForce() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Action/DropServeForce");
    return parameter;
}

DebugFloatParameter& ActionParameters::DropServeAngle() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Action/DropServeAngle");
    return parameter;
}

DebugFloatParameter& ActionParameters::ClearServeForce() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Action/ClearServeForce");
    return parameter;
}

DebugFloatParameter& ActionParameters::ClearServeAngle() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Action/ClearServeAngle");
    return parameter;
}

// Returns the offset and not the resulting radius: with ActionRadius at 2 and the offset at 0.5,
// the parameter given back holds 0.5 and not 2.5.
DebugFloatParameter& ActionParameters::ActionQuadrantRadiusOffset() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/ActionQuadrantRadiusOffset");
    return parameter;
}

DebugFloatParameter& ActionParameters::JumpSmashAmplitude() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/JumpSmashAmplitude");
    return parameter;
}

// Stands apart from the other clear smash parameters but is bound to the same collection, so the
// distance between them has no meaning.
DebugFloatParameter& ActionParameters::ClearSmashNetAngle() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/ClearSmashNetAngle");
    return parameter;
}

DebugFloatParameter& ActionParameters::ClearSmashMidAngle() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/ClearSmashMidAngle");
    return parameter;
}

DebugFloatParameter& ActionParameters::ClearSmashFarAngle() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/ClearSmashFarAngle");
    return parameter;
}

// The distance is part of the name here too, so choosing net, mid or far at run time needs a
// branch or a table of accessors in the caller.
DebugFloatParameter& ActionParameters::JumpSmashNetAngle() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Action/JumpSmashNetAngle");
    return parameter;
}

DebugFloatParameter& ActionParameters::JumpSmashMidAngle() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Action/JumpSmashMidAngle");
    return parameter;
}

DebugFloatParameter& ActionParameters::JumpSmashFarAngle() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Action/JumpSmashFarAngle");
    return parameter;
}

// A jump smash has this base angle besides the net, mid and far ones, and the accessors do not
// combine them. JumpShotBaseAngle is a different parameter, held by JumpShotParameters under
// another prefix.
DebugFloatParameter& ActionParameters::JumpSmashBaseAngle() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Action/JumpSmashBaseAngle");
    return parameter;
}

// Jump shots are read through a class of their own, while the jump smashes belong to
// ActionParameters.
const DebugParameters& JumpShotParameters::Values() {
    // CollectionId is looked up in the scope of the class that owns the method, so this line can
    // name a different collection in each class although its text is the same.
    static const DebugParameters& values = DebugParameters::FindCollection(CollectionId);
    return values;
}

// Jump shots have one force and one angle, with no split by distance.
DebugFloatParameter& JumpShotParameters::JumpShotForce() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "JumpShot/JumpShotForce");
    return parameter;
}

DebugFloatParameter& JumpShotParameters::JumpShotAngle() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "JumpShot/JumpShotAngle");
    return parameter;
}

DebugFloatParameter& JumpShotParameters::JumpShotBaseAngle() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "JumpShot/JumpShotBaseAngle");
    return parameter;
}

DebugFloatParameter& JumpShotParameters::JumpShotAmplitude() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "JumpShot/JumpShotAmplitude");
    return parameter;
}

// The static is shared by the whole process and nothing is kept per player, so a change to one of
// these parameters is seen by each reader that goes through it.
const DebugParameters& AbilityParameters::Values() {
    static const DebugParameters& values = DebugParameters::FindCollection(CollectionId);
    return values;
}

// The lower end of the bar need not be zero, so a fill fraction has to subtract it. With a minimum
// of 10 and a maximum of 110, a level of 60 gives (60 - 10) / (110 - 10) = 0.5.
DebugFloatParameter& AbilityParameters::AbilityBarMinValue() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Ability/AbilityBarMinValue");
    return parameter;
}

// Not compared with the minimum here. Equal ends would make the divisor of such a fraction zero.
DebugFloatParameter& AbilityParameters::AbilityBarMaxValue() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Ability/AbilityBarMaxValue");
    return parameter;
}

// The first of six gains: jump, clear and drop, each as a smash and as a shot. The accessors give
// the amounts only; no gain is added to a bar or capped at its maximum.
DebugFloatParameter& AbilityParameters::AbilityGainJumpSmash() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Ability/AbilityGainJumpSmash");
    return parameter;
}

DebugFloatParameter& AbilityParameters::AbilityGainClearSmash() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Ability/AbilityGainClearSmash");
    return parameter;
}

DebugFloatParameter& AbilityParameters::AbilityGainDropSmash() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Ability/AbilityGainDropSmash");
    return parameter;
}

DebugFloatParameter& AbilityParameters::AbilityGainJumpShot() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Ability/AbilityGainJumpShot");
    return parameter;
}

DebugFloatParameter& AbilityParameters::AbilityGainClearShot() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Ability/AbilityGainClearShot");
    return parameter;
}

DebugFloatParameter& AbilityParameters::AbilityGainDropShot() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Ability/AbilityGainDropShot");
    return parameter;
}

// Belongs to the Ability ids, while the bot's ability delays are found under the Bot ones, so a
// reader of both binds two collections.
DebugFloatParameter& AbilityParameters::AbilityDuration() {
    static DebugFloatParameter& parameter = Lookup<DebugFloatParameter>(Values(), "Ability/AbilityDuration");
    return parameter;
}

// For a multiplier the neutral value is 1 and not 0: multiplying a speed by 0 stops the movement.
DebugFloatParameter& AbilityParameters::SuperSpeedMultiplier() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Ability/SuperSpeedMultiplier");
    return parameter;
}

DebugFloatParameter& AbilityParameters::JumpSmashPrecisionMultiplier() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Ability/JumpSmashPrecisionMultiplier");
    return parameter;
}

// The 21 stamina parameters are all floats and fall into recharges, costs, thresholds and
// reductions, with no accessor computing one from another.
const DebugParameters& StaminaParameters::Values() {
    static const DebugParameters& values = DebugParameters::FindCollection(CollectionId);
    return values;
}

// Kept apart from the recharge after a point. For a point that also ends a set, the reader decides
// whether one or both apply.
DebugFloatParameter& StaminaParameters::AfterSetStaminaRechargePercentage() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Stamina/AfterSetStaminaRechargePercentage");
    return parameter;
}

DebugFloatParameter& StaminaParameters::AfterPointStaminaRechargePercentage() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Stamina/AfterPointStaminaRechargePercentage");
    return parameter;
}

// A rate and not an amount per step, so the reader scales it by the elapsed time. At 3 per second,
// a step of 0.02 s costs 0.06.
DebugFloatParameter& StaminaParameters::MovementStaminaCostPerSecond() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Stamina/MovementStaminaCostPerSecond");
    return parameter;
}

// A rate of its own. It is not added to the general movement rate here, so whether moving
// backwards pays one rate or both depends on the reader.
DebugFloatParameter& StaminaParameters::BackwardsMovementStaminaCostPerSecond() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Stamina/BackwardsMovementStaminaCostPerSecond");
    return parameter;
}

// Jump, clear and drop each have one action cost and two hit costs, for a shot and for a smash: 3
// x 3 = 9 parameters.
DebugFloatParameter& StaminaParameters::JumpActionStaminaCost() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Stamina/JumpActionStaminaCost");
    return parameter;
}

// Action and hit costs are not combined. With an action cost of 2 and a hit cost of 3, a total of
// 5 arises only if the reader charges both.
DebugFloatParameter& StaminaParameters::JumpShotHitStaminaCost() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Stamina/JumpShotHitStaminaCost");
    return parameter;
}

DebugFloatParameter& StaminaParameters::JumpSmashHitStaminaCost() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Stamina/JumpSmashHitStaminaCost");
    return parameter;
}

DebugFloatParameter& StaminaParameters::ClearActionStaminaCost() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Stamina/ClearActionStaminaCost");
    return parameter;
}

DebugFloatParameter& StaminaParameters::ClearShotHitStaminaCost() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Stamina/ClearShotHitStaminaCost");
    return parameter;
}

DebugFloatParameter& StaminaParameters::ClearSmashHitStaminaCost() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Stamina/ClearSmashHitStaminaCost");
    return parameter;
}

DebugFloatParameter& StaminaParameters::DropActionStaminaCost() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Stamina/DropActionStaminaCost");
    return parameter;
}

DebugFloatParameter& StaminaParameters::DropShotHitStaminaCost() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Stamina/DropShotHitStaminaCost");
    return parameter;
}

DebugFloatParameter& StaminaParameters::DropSmashHitStaminaCost() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Stamina/DropSmashHitStaminaCost");
    return parameter;
}

// The thresholds are plain numbers, and sorting a stamina level into low or medium is left to the
// reader. With 20 and 50, a stamina of 10 lies below both, so the low threshold has to be tested
// first for the low reductions to apply.
DebugFloatParameter& StaminaParameters::StaminaLowThreshold() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Stamina/StaminaLowThreshold");
    return parameter;
}

DebugFloatParameter& StaminaParameters::StaminaMediumThreshold() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Stamina/StaminaMediumThreshold");
    return parameter;
}

// Six reductions follow, low and medium for speed, back speed and force. Above both thresholds
// there is no accessor to call, so the reader needs a case without a reduction.
DebugFloatParameter& StaminaParameters::LowStaminaSpeedReduction() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Stamina/LowStaminaSpeedReduction");
    return parameter;
}

DebugFloatParameter& StaminaParameters::MediumStaminaSpeedReduction() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Stamina/MediumStaminaSpeedReduction");
    return parameter;
}

// The id says "Back" where the movement cost says "Backwards". Both are lookup keys, so their
// wording must not be evened out on one side only.
DebugFloatParameter& StaminaParameters::LowStaminaBackSpeedReduction() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Stamina/LowStaminaBackSpeedReduction");
    return parameter;
}

DebugFloatParameter& StaminaParameters::MediumStaminaBackSpeedReduction() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Stamina/MediumStaminaBackSpeedReduction");
    return parameter;
}

DebugFloatParameter& StaminaParameters::LowStaminaForceReduction() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Stamina/LowStaminaForceReduction");
    return parameter;
}

DebugFloatParameter& StaminaParameters::MediumStaminaForceReduction() {
    static DebugFloatParameter& parameter =
        Lookup<DebugFloatParameter>(Values(), "Stamina/MediumStaminaForceReduction");
    return parameter;
}

const DebugParameters& PromoParameters::Values() {
    static const DebugParameters& values = DebugParameters::FindCollection(CollectionId);
    return values;
}

// The date is spread over three int parameters that are not checked together. Day 31 with month 2
// would pass, so code that builds a date from them has to handle such a combination.
DebugIntParameter& PromoParameters::PromoDay() {
    static DebugIntParameter& parameter = Lookup<DebugIntParameter>(Values(), "Promo/PromoDay");
    return parameter;
}

// Returned as stored. An interface such as std::tm counts months from 0, so a month counted from 1
// has to be lowered by one for it.
DebugIntParameter& PromoParameters::PromoMonth() {
    static DebugIntParameter& parameter = Lookup<DebugIntParameter>(Values(), "Promo/PromoMonth");
    return parameter;
}

// For std::tm, a four-digit year also needs 1900 subtracted.
DebugIntParameter& PromoParameters::PromoYear() {
    static DebugIntParameter& parameter = Lookup<DebugIntParameter>(Values(), "Promo/PromoYear");
    return parameter;
}

// Goes to the DebugParameters collection and does not consult IGameplayConfiguration, in spite of
// the similar name.
const DebugParameters& GameplayParameters::Values() {
    static const DebugParameters& values = DebugParameters::FindCollection(CollectionId);
    return values;
}

// Gives the number to compare with; no matches are counted here. The reader's comparison settles
// whether reaching the number exactly already skips the break.
DebugIntParameter& GameplayParameters::TotalMatchesToSkipSetBreak() {
    static DebugIntParameter& parameter =
        Lookup<DebugIntParameter>(Values(), "Gameplay/TotalMatchesToSkipSetBreak");
    return parameter;
}

// Offers the collection alone, as the wallet class does. Nothing is looked up until the first
// call, so a program that does not use it pays for no search.
const DebugParameters& BotEquipmentParameters::Values() {
    static const DebugParameters& values = DebugParameters::FindCollection(CollectionId);
    return values;
}

}  // namespace Orvex::Corvalis::Debug
