/*
 * Holds the debug menu's table of properties and turns each row into a console control with a
 * getter and a setter. MakeDebugMenuProperties first indexes the installed catalog's parameters by
 * name, then walks the table and lets each row's Source decide what the control is bound to: a
 * tuning parameter, a developer switch or the selected option set. Name lookups and kind checks
 * happen during that walk, so a mismatch stops the build with an exception instead of surfacing
 * when a control is used. Afterwards the controls read and write the live objects, and no value is
 * cached here. A catalog must be installed before the build, and tuning controls follow a newly
 * installed catalog only if they are built again.
 */
#include "options/DebugMenuProperties.h"

#include <map>
#include <string>

#include "options/DebugMenuOptions.h"
#include "options/DeveloperSettings.h"
#include "options/OptionValue.h"
#include "platform/util/Exceptions.h"

namespace Corvalis::DevTools {

namespace {

using S = DebugMenuPropertySource;
using T = Platform::Debug::PropertyType;
using Platform::Debug::NumberRange;
using Platform::Debug::PropertyDefinition;
using Platform::Debug::PropertyValue;

// Typed as the optional itself, so that rows with and without limits fill the same field of the
// table. An empty range means that the row states no limits, not that the limits are 0 to 0.
constexpr std::optional<NumberRange> NoRange = std::nullopt;
// Used by the CurrentSet row as Range(1, 8). Those bounds are literals that repeat
// DebugMenuOptions::TotalNumberOfConfigSlots, so a change to the number of slots has to be made in
// that row as well.
constexpr std::optional<NumberRange> Range(double min, double max) { return NumberRange{min, max}; }

// clang-format off
constexpr std::array<DebugMenuProperty, DebugMenuPropertyCount> Properties = {{
    {"MaxScore", "General", T::Int, 0, NoRange, S::TuningParameter},
    {"ShowPhysicsDebug", "General", T::Bool, 0, NoRange, S::TuningParameter},
    {"OverrideTierConfig", "General", T::Bool, 0, NoRange, S::TuningParameter},
    {"IsDebugMode", "General", T::Bool, 0, NoRange, S::TuningParameter},
    {"ServeTimeout", "General", T::Float, 0, NoRange, S::TuningParameter},
    {"MatchDuration", "General", T::Int, 0, NoRange, S::TuningParameter},
    {"RatePopupEnabled", "General", T::Bool, 0, NoRange, S::TuningParameter},
    {"NetHeight", "General", T::Float, 0, NoRange, S::TuningParameter},
    {"SetDifferenceToWinGame", "General", T::Int, 0, NoRange, S::TuningParameter},
    {"FeatherRadius", "Ball", T::Float, 0, NoRange, S::TuningParameter},
    {"BallGravity", "Ball", T::Float, 0, NoRange, S::TuningParameter},
    {"DampVelocityAfterCollision", "Ball", T::Float, 0, NoRange, S::TuningParameter},
    {"BallBounciness", "Ball", T::Float, 0, NoRange, S::TuningParameter},
    {"BallFloorBounciness", "Ball", T::Float, 0, NoRange, S::TuningParameter},
    {"BallFloorDrag", "Ball", T::Float, 0, NoRange, S::TuningParameter},
    {"OverrideBotId", "Bot", T::Bool, 0, NoRange, S::TuningParameter},
    {"CurrentBotId", "Bot", T::Int, 0, NoRange, S::TuningParameter},
    {"MissChance", "Bot", T::Float, 0, NoRange, S::TuningParameter},
    {"MissActionDelayChance", "Bot", T::Float, 0, NoRange, S::TuningParameter},
    {"MissStartDelayChance", "Bot", T::Float, 0, NoRange, S::TuningParameter},
    {"MissPositionOffsetChance", "Bot", T::Float, 0, NoRange, S::TuningParameter},
    {"ClearShotChance", "Bot", T::Float, 0, NoRange, S::TuningParameter},
    {"ClearSmashChance", "Bot", T::Float, 0, NoRange, S::TuningParameter},
    {"JumpSmashChance", "Bot", T::Float, 0, NoRange, S::TuningParameter},
    {"DropSmashChance", "Bot", T::Float, 0, NoRange, S::TuningParameter},
    {"SmartShotChance", "Bot", T::Float, 0, NoRange, S::TuningParameter},
    {"StopMoveFrameDelay", "Bot", T::Int, 0, NoRange, S::TuningParameter},
    {"StartReactionFrameDelay", "Bot", T::Int, 0, NoRange, S::TuningParameter},
    {"StartShotFrameDelay", "Bot", T::Int, 0, NoRange, S::TuningParameter},
    {"PostShotOffset", "Bot", T::Float, 0, NoRange, S::TuningParameter},
    {"MinAbilityDelay", "Bot", T::Float, 0, NoRange, S::TuningParameter},
    {"MaxAbilityDelay", "Bot", T::Float, 0, NoRange, S::TuningParameter},
    {"StartOverheadAngle", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"OverheadClearShotNetForce", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"OverheadClearShotMidForce", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"OverheadClearShotFarForce", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"OverheadClearShotNetAngle", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"OverheadClearShotMidAngle", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"OverheadClearShotFarAngle", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"OverheadDropShotNetForce", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"OverheadDropShotMidForce", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"OverheadDropShotFarForce", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"OverheadDropShotNetAngle", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"OverheadDropShotMidAngle", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"OverheadDropShotFarAngle", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"OverheadDropShotForceDelta", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"OverheadDropShotAngleDelta", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"OverheadClearShotForceDelta", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"OverheadClearShotAngleDelta", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"UnderarmClearShotNetForce", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"UnderarmClearShotMidForce", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"UnderarmClearShotFarForce", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"UnderarmClearShotNetAngle", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"UnderarmClearShotMidAngle", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"UnderarmClearShotFarAngle", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"UnderarmDropShotNetForce", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"UnderarmDropShotMidForce", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"UnderarmDropShotFarForce", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"UnderarmDropShotNetAngle", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"UnderarmDropShotMidAngle", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"UnderarmDropShotFarAngle", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"UnderarmDropShotForceDelta", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"UnderarmDropShotAngleDelta", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"UnderarmClearShotForceDelta", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"UnderarmClearShotAngleDelta", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"ActionRadius", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"ActionCenterOffsetX", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"ActionCenterOffsetY", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"ClearSmashActionCenterOffsetX", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"ClearSmashActionCenterOffsetY", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"ClearSmashActionRadius", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"DropSmashActionCenterOffsetX", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"DropSmashActionCenterOffsetY", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"DropSmashAngle", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"DropSmashActionRadius", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"JumpSmashActionCenterOffsetX", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"JumpSmashActionCenterOffsetY", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"JumpSmashActionRadius", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"JumpSmashForce", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"DropServeForce", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"DropServeAngle", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"ClearServeForce", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"ClearServeAngle", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"ActionQuadrantRadiusOffset", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"ClearSmashNetAngle", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"ClearSmashMidAngle", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"ClearSmashFarAngle", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"JumpSmashNetAngle", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"JumpSmashMidAngle", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"JumpSmashFarAngle", "Action", T::Float, 0, NoRange, S::TuningParameter},
    {"JumpShotForce", "JumpShotParameters", T::Float, 0, NoRange, S::TuningParameter},
    {"JumpShotAngle", "JumpShotParameters", T::Float, 0, NoRange, S::TuningParameter},
    {"JumpShotBaseAngle", "JumpShotParameters", T::Float, 0, NoRange, S::TuningParameter},
    {"JumpShotAmplitude", "JumpShotParameters", T::Float, 0, NoRange, S::TuningParameter},
    {"AbilityBarMinValue", "Ability", T::Float, 0, NoRange, S::TuningParameter},
    {"AbilityBarMaxValue", "Ability", T::Float, 0, NoRange, S::TuningParameter},
    {"AbilityGainJumpSmash", "Ability", T::Float, 0, NoRange, S::TuningParameter},
    {"AbilityGainClearSmash", "Ability", T::Float, 0, NoRange, S::TuningParameter},
    {"AbilityGainDropSmash", "Ability", T::Float, 0, NoRange, S::TuningParameter},
    {"AbilityGainJumpShot", "Ability", T::Float, 0, NoRange, S::TuningParameter},
    {"AbilityGainClearShot", "Ability", T::Float, 0, NoRange, S::TuningParameter},
    {"AbilityGainDropShot", "Ability", T::Float, 0, NoRange, S::TuningParameter},
    {"AbilityDuration", "Ability", T::Float, 0, NoRange, S::TuningParameter},
    {"SuperSpeedMultiplier", "Ability", T::Float, 0, NoRange, S::TuningParameter},
    {"JumpSmashPrecisionMultiplier", "Ability", T::Float, 0, NoRange, S::TuningParameter},
    {"AfterSetStaminaRechargePercentage", "StaminaParameters", T::Float, 0, NoRange, S::TuningParameter},
    {"AfterPointStaminaRechargePercentage", "StaminaParameters", T::Float, 0, NoRange, S::TuningParameter},
    {"MovementStaminaCostPerSecond", "StaminaParameters", T::Float, 0, NoRange, S::TuningParameter},
    {"BackwardsMovementStaminaCostPerSecond", "StaminaParameters", T::Float, 0, NoRange, S::TuningParameter},
    {"JumpActionStaminaCost", "StaminaParameters", T::Float, 0, NoRange, S::TuningParameter},
    {"JumpShotHitStaminaCost", "StaminaParameters", T::Float, 0, NoRange, S::TuningParameter},
    {"JumpSmashHitStaminaCost", "StaminaParameters", T::Float, 0, NoRange, S::TuningParameter},
    {"ClearActionStaminaCost", "StaminaParameters", T::Float, 0, NoRange, S::TuningParameter},
    {"ClearShotHitStaminaCost", "StaminaParameters", T::Float, 0, NoRange, S::TuningParameter},
    {"ClearSmashHitStaminaCost", "StaminaParameters", T::Float, 0, NoRange, S::TuningParameter},
    {"DropActionStaminaCost", "StaminaParameters", T::Float, 0, NoRange, S::TuningParameter},
    {"DropShotHitStaminaCost", "StaminaParameters", T::Float, 0, NoRange, S::TuningParameter},
    {"DropSmashHitStaminaCost", "StaminaParameters", T::Float, 0, NoRange, S::TuningParameter},
    {"StaminaLowThreshold", "StaminaParameters", T::Float, 0, NoRange, S::TuningParameter},
    {"StaminaMediumThreshold", "StaminaParameters", T::Float, 0, NoRange, S::TuningParameter},
    {"LowStaminaSpeedReduction", "StaminaParameters", T::Float, 0, NoRange, S::TuningParameter},
    {"MediumStaminaSpeedReduction", "StaminaParameters", T::Float, 0, NoRange, S::TuningParameter},
    {"LowStaminaBackSpeedReduction", "StaminaParameters", T::Float, 0, NoRange, S::TuningParameter},
    {"MediumStaminaBackSpeedReduction", "StaminaParameters", T::Float, 0, NoRange, S::TuningParameter},
    {"LowStaminaForceReduction", "StaminaParameters", T::Float, 0, NoRange, S::TuningParameter},
    {"MediumStaminaForceReduction", "StaminaParameters", T::Float, 0, NoRange, S::TuningParameter},
    {"PromoDay", "PromoParameters", T::Int, 0, NoRange, S::TuningParameter},
    {"PromoMonth", "PromoParameters", T::Int, 0, NoRange, S::TuningParameter},
    {"PromoYear", "PromoParameters", T::Int, 0, NoRange, S::TuningParameter},
    {"TotalMatchesToSkipSetBreak", "Gameplay", T::Int, 0, NoRange, S::TuningParameter},
    {CurrentSetPropertyName, "General", T::Int, -10, Range(1, 8), S::OptionSets},
    {"SkipAllTutorials", "Developer Settings", T::Bool, -2, NoRange, S::DeveloperSwitch},
    {"UseDebugConfig", "Developer Settings", T::Bool, 0, NoRange, S::DeveloperSwitch},
    {"FasterSetBreakRules", "Developer Settings", T::Bool, 0, NoRange, S::DeveloperSwitch},
    {"InstantGameplayState", "Developer Settings", T::Bool, 0, NoRange, S::DeveloperSwitch},
    {"InstantWinMatch", "Developer Settings", T::Bool, 0, NoRange, S::DeveloperSwitch},
    {"InstantLoseMatch", "Developer Settings", T::Bool, 0, NoRange, S::DeveloperSwitch},
    {"UnlockAllPowers", "Developer Settings", T::Bool, 0, NoRange, S::DeveloperSwitch},
    {"UnlockAllConsumables", "Developer Settings", T::Bool, 0, NoRange, S::DeveloperSwitch},
    {"UnlockAllTiers", "Developer Settings", T::Bool, 0, NoRange, S::DeveloperSwitch},
    {"SetRemainingDurationToOne", "Developer Settings", T::Bool, 0, NoRange, S::DeveloperSwitch},
    {"SetScoreTargetToOne", "Developer Settings", T::Bool, 0, NoRange, S::DeveloperSwitch},
    {"UnlockAllCharactersAndEquipments", "Developer Settings", T::Bool, 0, NoRange, S::DeveloperSwitch},
    {"SkipControlsTutorial", "Developer Settings", T::Bool, 0, NoRange, S::DeveloperSwitch},
    {"SkipRulesAndBarTutorial", "Developer Settings", T::Bool, 0, NoRange, S::DeveloperSwitch},
    {"SkipServeTutorial", "Developer Settings", T::Bool, 0, NoRange, S::DeveloperSwitch},
    {"SkipSetBreakTutorial", "Developer Settings", T::Bool, 0, NoRange, S::DeveloperSwitch},
    {"SkipStaminaTutorial", "Developer Settings", T::Bool, 0, NoRange, S::DeveloperSwitch},
    {"SkipConsumableTutorial", "Developer Settings", T::Bool, 0, NoRange, S::DeveloperSwitch},
    {"SkipConsumable2ndAttemptTutorial", "Developer Settings", T::Bool, 0, NoRange, S::DeveloperSwitch},
    {"SkipSkillTutorial", "Developer Settings", T::Bool, 0, NoRange, S::DeveloperSwitch},
    {"SkipGachaTutorial", "Developer Settings", T::Bool, 0, NoRange, S::DeveloperSwitch},
    {"SkipCharacterUpgradeTutorial", "Developer Settings", T::Bool, 0, NoRange, S::DeveloperSwitch},
    {"SkipCharacterEquipTutorial", "Developer Settings", T::Bool, 0, NoRange, S::DeveloperSwitch},
    {"EnableAppsflyer", "Developer Settings", T::Bool, 0, NoRange, S::DeveloperSwitch},
    {"AppsflyerTrackIAP", "Developer Settings", T::Bool, 0, NoRange, S::DeveloperSwitch},
    {"AppsflyerValidateIAP", "Developer Settings", T::Bool, 0, NoRange, S::DeveloperSwitch},
}};
// clang-format on

std::string_view KindName(T type) noexcept {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a kind is added. The names serve only the kind-mismatch message in
    // MakeDebugMenuProperties; no lookup depends on them.
    switch (type) {
        case T::Bool:
            return "bool";
        case T::Int:
            return "int";
        case T::Float:
            return "float";
        case T::Text:
            return "text";
    }
    // Reached only by a value that is none of the enumerators above; it keeps the function from
    // running off its end without a return value.
    return "?";
}

// Builds the shared start of the per-property messages, so callers pass only the rest of the
// sentence, without a leading space but with the full stop. Being noreturn matters to the callers:
// FindSwitch can end with this call without returning a reference, and the code after a failed
// parameter lookup is never reached with an end iterator.
[[noreturn]] void Fail(const DebugMenuProperty& property, std::string_view what) {
    // The string_view arguments are wrapped in std::string because operator+ does not join a
    // string and a string_view in C++20 and earlier. For the row MaxScore and the text "has no
    // developer switch of that name." the result reads "The debug menu property MaxScore has no
    // developer switch of that name."
    throw Platform::InvalidOperationException("The debug menu property " + std::string(property.Name) + " " +
                                              std::string(what));
}

// Linear search over the list of switches, which is cheap enough because it runs once per switch
// row while the controls are built, not on each read or write. The reference returned is to a
// static object, so it stays valid for as long as the program runs normally.
DeveloperSetting& FindSwitch(const DebugMenuProperty& property) {
    for (const DeveloperSettings::NamedSetting& named : DeveloperSettings::All()) {
        // The comparison is exact, including case, and the order of the two lists does not matter:
        // UnlockAllPowers comes before UnlockAllTiers in the table above but after it in
        // DeveloperSettings::All(). Renaming a switch therefore means changing the string in both
        // places.
        if (named.Name == property.Name) return *named.Setting;
    }
    Fail(property, "has no developer switch of that name.");
}

}  // namespace

// Hands out the constant table itself, not a copy. It needs no catalog and resolves nothing, so it
// can be called at any time, including before MakeDebugMenuProperties could succeed.
const std::array<DebugMenuProperty, DebugMenuPropertyCount>& DebugMenuProperties() noexcept {
    return Properties;
}

std::vector<PropertyDefinition> MakeDebugMenuProperties() {
    // Read once, for this build only. The getters and setters of tuning rows keep pointing at this
    // catalog's parameters even if another catalog is installed later.
    const ITuningParameterCatalog* catalog = DebugMenuOptions::ParameterCatalog();
    // Has to come before the walk below, which dereferences the pointer. The check applies to the
    // whole menu, so even the switch rows, which need no catalog, are not built without one.
    if (catalog == nullptr) {
        throw Platform::InvalidOperationException("The debug menu needs an installed parameter catalog.");
    }
    // The transparent comparator std::less<> lets find take the table's string_view names
    // directly, without building a std::string for every lookup. The map lives only until this
    // function returns, so the controls must capture the parameter pointers and never an iterator
    // or a reference into it.
    std::map<std::string, ITuningParameter*, std::less<>> parameters;
    // emplace does not overwrite, so if two parameters share a name the first one visited is the
    // one the menu binds to. Parameters without a row in the table are indexed too, but are simply
    // never looked up.
    catalog->ForEachParameter(
        [&](ITuningParameter& parameter) { parameters.emplace(parameter.Name(), &parameter); });

    std::vector<PropertyDefinition> made;
    // One definition is made per row, so the final size is known and the vector never has to move
    // its elements while growing.
    made.reserve(Properties.size());
    // The array's size is fixed by DebugMenuPropertyCount. More rows than that do not compile, but
    // fewer do: the remaining entries get an empty name and the default source TuningParameter,
    // and then go through the parameter lookup below. Adding or removing a row therefore means
    // adjusting the count too.
    for (const DebugMenuProperty& property : Properties) {
        // The name and category are copied into strings of their own, while the accessors start
        // out as null. Every case of the switch below either assigns both Get and Set or throws,
        // so no control is added with only one of them.
        PropertyDefinition definition{std::string(property.Name),
                                      std::string(property.Category),
                                      property.Type,
                                      property.SortPriority,
                                      property.Range,
                                      nullptr,
                                      nullptr};
        // A new DebugMenuPropertySource needs its own case here; without one its rows would pass
        // through with Get and Set still null.
        switch (property.Source) {
            case S::TuningParameter: {
                const auto it = parameters.find(property.Name);
                // The table is fixed while the catalog is supplied from outside, so each tuning
                // row is a demand on the catalog: one missing name fails the whole menu and not
                // just that row.
                if (it == parameters.end()) {
                    Fail(property,
                         "has no tuning parameter of that name in the installed parameter catalog.");
                }
                ITuningParameter* parameter = it->second;
                // The kind is taken from the default value, so the check does not depend on what
                // the parameter currently holds. It is needed because the setter below passes the
                // console's value on without looking at its type. If MaxScore, an Int row, met a
                // parameter whose default is a float, the build would stop with "is a int but its
                // tuning parameter holds a float."
                const T held = Platform::Debug::TypeOf(parameter->GetDefaultValue());
                if (held != property.Type) {
                    Fail(property, "is a " + std::string(KindName(property.Type)) +
                                       " but its tuning parameter holds a " + std::string(KindName(held)) +
                                       ".");
                }
                // Captures the pointer by value, since the local variable and the map are gone by
                // the time the console calls this. The parameter is asked on every read, so after
                // another option set is selected the control shows that set's value without being
                // rebuilt.
                definition.Get = [parameter] { return parameter->GetValue(); };
                definition.Set = [parameter](const PropertyValue& value) { parameter->SetValue(value); };
                break;
            }
            case S::DeveloperSwitch: {
                // Kept as a pointer so that the lambdas can copy it; capturing a local reference
                // by reference would be harder to follow. Other code that reads the same switch
                // sees a write from the menu at once.
                DeveloperSetting* setting = &FindSwitch(property);
                definition.Get = [setting]() -> PropertyValue { return setting->Value(); };
                definition.Set = [setting](const PropertyValue& value) {
                    // std::get throws std::bad_variant_access if the value is not a bool, so a
                    // switch row has to be declared T::Bool. Unlike tuning rows, switch rows have
                    // no kind check at build time.
                    setting->SetValue(std::get<bool>(value));
                };
                break;
            }
            // Current() is called inside the lambdas on each use and its result is not captured,
            // because Reset and SetParameterCatalog drop the instance and a stored reference would
            // dangle. It also means that building the menu does not create the options; the first
            // read or write of this control may.
            case S::OptionSets:
                definition.Get = []() -> PropertyValue { return DebugMenuOptions::Current().CurrentSet(); };
                definition.Set = [](const PropertyValue& value) {
                    // SetCurrentSet may ignore the request, so a write does not guarantee that the
                    // next read returns the same number. With set 1 selected and UseDebugConfig
                    // off, writing 3 changes nothing and Get still returns 1. The value must hold
                    // a std::int32_t, which is why the row is T::Int.
                    DebugMenuOptions::Current().SetCurrentSet(std::get<std::int32_t>(value));
                };
                break;
        }
        // Comes after the switch so that only fully bound definitions enter the vector. The
        // definition belongs to this iteration alone, so moving it out avoids copying its strings
        // and accessors.
        made.push_back(std::move(definition));
    }
    // Reached only when every row was resolved. If any row throws, the partly filled vector is
    // destroyed and the caller receives no controls at all.
    return made;
}

}  // namespace Corvalis::DevTools
