/*
 * Evaluates each tutorial condition by looking up its source at the moment of the call and
 * reducing the answer to a bool. The helpers at the top turn a missing match, registry or popup
 * into null, and each IsValid then decides what null means: mostly false, but true for a closed
 * window or for pending level-ups. The readers near the end build conditions from authored fields,
 * and RegisterTutorialConditions binds them to the names that content uses.
 */
#include "tutorial/TutorialConditions.h"

#include <charconv>
#include <string>
#include <utility>

#include "characters/CharacterManager.h"
#include "characters/CollectionTypes.h"
#include "characters/UpgradeManager.h"
#include "match/driver/MatchManager.h"
#include "match/driver/MatchSeams.h"
#include "rewards/cardpacks/GachaService.h"
#include "rewards/screens/GachaVictoryPackPopup.h"
#include "services/SaveData.h"
#include "services/UserProfileData.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/phases/SetPhases.h"
#include "simulation/stamina/StaminaState.h"
#include "simulation/state/GameState.h"
#include "simulation/state/StatesManager.h"
#include "tutorial/TutorialContentRegistry.h"
#include "tutorial/TutorialServiceContainer.h"
#include "windows/profile/LevelUpManager.h"
#include "windowscore/Window.h"

namespace Corvalis::Tutorial {

namespace {

using Characters::TabID;
using TutorialId = TutorialConstants::TutorialId;

// A stored setting read as a decimal integer; anything else counts as 0.
std::int64_t SettingAsInteger(const std::string& key) {
    // The whole text has to be a number. "12" gives 12; "12x" parses as 12 but stops before the
    // end, so it gives 0, and so do "+1" and a number too large for 64 bits.
    const std::string value = Services::SaveData::UserSettingsData().GetUserSetting(key);
    std::int64_t number = 0;
    const char* end = value.data() + value.size();
    auto [ptr, error] = std::from_chars(value.data(), end, number);
    return error == std::errc() && ptr == end ? number : 0;
}

// The state of the current key frame of the running match; null without a
// match scene or before the match has a state.
const GameState* CurrentMatchState() {
    Match::MatchManager* driver = Match::MatchManager::Instance();
    if (driver == nullptr) return nullptr;
    const Simulation::StatesManager* history = driver->StateManager();
    if (history == nullptr) return nullptr;
    // The result points at a state reached through the driver's history and is not owned here, so
    // callers use it within one check and do not store it.
    return &history->GetState(history->CurrentKeyFrame);
}

const AbilitySystem::AbilityState* PlayerOneAbility() {
    const GameState* state = CurrentMatchState();
    // Null stands both for no match state and for a player without an ability state; the three
    // ability conditions answer false to either.
    return state != nullptr ? state->PlayerOne.AbilityState().get() : nullptr;
}

UI::Window* FindWindow(const std::string& name) {
    UI::Windows* registry = UI::Window::Values();
    // The cast gives null for an entry that is not a Window, so callers see a wrong type the same
    // way as an unknown name.
    return registry != nullptr ? dynamic_cast<UI::Window*>(registry->FindItemByName(name)) : nullptr;
}

UI::GachaVictoryPackPopup* OpenPackPopup() {
    return UI::Window::GetOpenInstance<UI::GachaVictoryPackPopup>();
}

}  // namespace

bool HasALockedGachaPackInFirstSlotCondition::IsValid() {
    Orvex::Gacha::GachaSlotsController* slots = Orvex::Gacha::GachaService::GachaSlotsController();
    // Slots are looked up by number and the first one is 1, not 0. Contains comes before
    // GetGachaSlotInfo so that details are asked only of a slot that is in the table.
    return slots != nullptr && slots->Contains(1) && slots->GetGachaSlotInfo(1).IsLocked();
}

bool HasEnoughFundsToEquipAnyCharacter::IsValid() {
    auto& characters = Characters::CharacterManager::Instance();
    const Characters::IAvatarItem* selected = characters.GetSelectedCharacter();
    // The selected character is left out because equipping it again would change nothing. With
    // only the selected one equipable and nothing ready to unlock, the answer is false; one other
    // product in either list makes it true. The second list is fetched only when the first has no
    // match.
    return HasOtherElementsThatAreNotThis(characters.GetAllEquipableItems(TabID::Characters), selected) ||
           HasOtherElementsThatAreNotThis(characters.GetAllReadyToUnlockItems(TabID::Characters), selected);
}

bool HasEnoughFundsToEquipAnyCharacter::HasOtherElementsThatAreNotThis(
    const std::vector<Characters::IAvatarItem*>& items, const Characters::IAvatarItem* current) {
    // Items are told apart by product id, not by address, so two objects for the same product
    // count as one. Null entries are skipped and never count as another item.
    for (const Characters::IAvatarItem* item : items) {
        if (item == nullptr) continue;
        if (current == nullptr || item->ProductId() != current->ProductId()) return true;
    }
    return false;
}

bool HasEnoughFundsToUpgradeAnyCharacter::IsValid() {
    return !Characters::UpgradeManager::Instance().GetAllUpgradeReadyItems(TabID::Characters).empty();
}

bool HasFinishedFTUECondition::IsValid() {
    const TutorialConstantInfo& row = TutorialConstants::Find(tutorialId);
    // The completion mark is looked up by the row's tag, and the skip switch is read only when
    // that mark is not set. This is not the opposite of HasNotFinishedFTUECondition: for an
    // incomplete tutorial whose switch is on, both answer true.
    return Services::TutorialData::IsFTUEComplete(row.GetTutorialId()) || row.ShouldSkip();
}

bool HasNoPendingLevelUpAnimationCondition::IsValid() {
    const UI::LevelUpManager* levelUps = TutorialServiceContainer::TryResolve<UI::LevelUpManager>();
    // Without the service there is no animation to wait for, so a missing service does not hold a
    // sequence back.
    return levelUps == nullptr || !levelUps->HasPendingLevelUpAnimation();
}

bool HasNotDoneAnyCharacterUpgradeCondition::IsValid() {
    return Characters::UpgradeManager::Instance().GetAllUpgradedItems(TabID::Characters).empty();
}

bool HasNotFinishedFTUECondition::IsValid() {
    return !Services::TutorialData::IsFTUEComplete(TutorialConstants::GetId(tutorialId));
}

// Since SettingAsInteger turns text that is not a number into 0, a stored word such as "yes" would
// still count as not used. Only a nonzero integer makes this false.
bool HasNotUsedAConsumableBeforeCondition::IsValid() { return SettingAsInteger(SettingKey) == 0; }

bool HasNotUsedAnAbilityCondition::IsValid() {
    const AbilitySystem::AbilityState* ability = PlayerOneAbility();
    // Compares the counts as they stand now and keeps no record of uses: 3 of 3 charges gives
    // true, 2 of 3 gives false, and a total of 0 with 0 held gives true.
    return ability != nullptr && ability->NumberOfCharges == ability->TotalNumberOfCharges;
}

bool HasReadyToOpenPackInGachaVictoryWindowCondition::IsValid() {
    const UI::GachaVictoryPackPopup* popup = OpenPackPopup();
    return popup != nullptr && popup->IsPackOpen();
}

bool HasReadyToOpenPackInSlotFromGachaVictoryWindowCondition::IsValid() {
    const UI::GachaVictoryPackPopup* popup = OpenPackPopup();
    // The popup only supplies the slot number here; the open state comes from the slot table,
    // whereas HasReadyToOpenPackInGachaVictoryWindowCondition asks the popup itself. The popup
    // must therefore be checked before its index is read.
    if (popup == nullptr) return false;
    Orvex::Gacha::GachaSlotsController* slots = Orvex::Gacha::GachaService::GachaSlotsController();
    const std::uint32_t slotIndex = popup->GetGachaPackSlotIndex();
    return slots != nullptr && slots->Contains(slotIndex) && slots->GetGachaSlotInfo(slotIndex).IsOpen();
}

bool HasUnlockingPackInGachaVictoryWindowCondition::IsValid() {
    const UI::GachaVictoryPackPopup* popup = OpenPackPopup();
    return popup != nullptr && popup->IsPackUnlocking();
}

bool HasUsedAnAbilityCondition::IsValid() {
    const AbilitySystem::AbilityState* ability = PlayerOneAbility();
    // Not a plain negation of HasNotUsedAnAbilityCondition: without an ability state both are
    // false, so neither can be replaced by inverting the other.
    return ability != nullptr && ability->NumberOfCharges != ability->TotalNumberOfCharges;
}

bool IsAbilityBarFullCondition::IsValid() {
    const AbilitySystem::AbilityState* ability = PlayerOneAbility();
    return ability != nullptr && ability->IsCharged();
}

bool IsANewUserForFTUESCondition::IsValid() {
    const TutorialConstantInfo& serve = TutorialConstants::Find(TutorialId::Serve);
    // The same test as HasFinishedFTUECondition, with the id fixed to Serve.
    return Services::TutorialData::IsFTUEComplete(serve.GetTutorialId()) || serve.ShouldSkip();
}

bool IsInGamePhaseSetBreakCondition::IsValid() {
    const GameState* state = CurrentMatchState();
    // The phase is recognised by its runtime type, so a class derived from SetBreak would match
    // too, and a null phase gives false.
    return state != nullptr &&
           dynamic_cast<const Gameplay::Phases::SetBreak*>(state->GamePhase.get()) != nullptr;
}

bool IsMatchManagerInstanceActiveCondition::IsValid() { return Match::MatchManager::Instance() != nullptr; }

bool IsRepositioningCondition::IsValid() {
    const GameState* state = CurrentMatchState();
    return state != nullptr && state->IsRepositioning();
}

bool IsScoreDifferentCondition::IsValid() {
    const GameState* state = CurrentMatchState();
    // A false answer can mean a tied score or no match state at all.
    return state != nullptr && !state->IsScoreTied();
}

bool IsStaminaBelowOrEqualThresholdCondition::IsValid() {
    const GameState* state = CurrentMatchState();
    if (state == nullptr) return false;
    const StaminaSystem::StaminaState* stamina = state->PlayerOne.StaminaState().get();
    // Missing stamina data answers false, unlike an empty bar, which counts as 0 and passes a
    // threshold of 0 or more.
    if (stamina == nullptr) return false;
    using Orvex::Tornel::Physics::ZRFloat;
    // The float threshold is converted first so that both sides are compared in fixed point. The
    // limit is included: a bar at 50 of 100 passes a threshold of 0.5.
    return stamina->BarState.NormalizedProgress() <= ZRFloat(StaminaThreshold);
}

UI::Window* WindowCondition::Entry() {
    // The registry is searched only while the handle is empty or its window is gone. A failed
    // search leaves the handle null, so the next call searches again and can find an entry
    // registered later.
    if (UI::Window* entry = Window.Get()) return entry;
    if (windowName.empty()) return nullptr;
    Window = FindWindow(windowName);
    return Window.Get();
}

bool IsWindowClosedCondition::IsValid() {
    const UI::Window* entry = Entry();
    // For the same entry this is the exact opposite of IsWindowOpenCondition, including the
    // missing one: no entry means closed.
    return entry == nullptr || !entry->IsOpen();
}

bool IsWindowOpenCondition::IsValid() {
    const UI::Window* entry = Entry();
    return entry != nullptr && entry->IsOpen();
}

bool MatchComparisonCondition::IsValid() {
    auto* profiles = TutorialServiceContainer::TryResolve<Match::IPlayerProfileManager>();
    // A missing profile service counts as 0 matches, not as a failed condition. With
    // numberOfMatches 3, LessThan then gives true and MoreThan gives false.
    const std::uint32_t totalMatches = profiles != nullptr ? profiles->PlayerProfile().TotalMatches() : 0u;
    return Compare(totalMatches, numberOfMatches, mode);
}

bool MatchComparisonCondition::Compare(std::uint32_t totalMatches, std::uint32_t numberOfMatches,
                                       Comparison mode) {
    // Each member returns from its own case, so the final return is reached only by a value
    // outside the enum, such as one made by a cast.
    switch (mode) {
        case Comparison::LessThan:
            return totalMatches < numberOfMatches;
        case Comparison::LessOrEqualThan:
            return totalMatches <= numberOfMatches;
        case Comparison::EqualTo:
            return totalMatches == numberOfMatches;
        case Comparison::MoreOrEqualThan:
            return totalMatches >= numberOfMatches;
        case Comparison::MoreThan:
            return totalMatches > numberOfMatches;
    }
    return false;
}

bool MatchComparisonCondition::TryParse(const std::string& name, Comparison& mode) {
    // Names must match exactly, including case, and mode is left untouched when none does. A new
    // Comparison member needs a row here as well as a case in Compare.
    static constexpr std::pair<const char*, Comparison> Names[] = {
        {"LessThan", Comparison::LessThan}, {"LessOrEqualThan", Comparison::LessOrEqualThan},
        {"EqualTo", Comparison::EqualTo},   {"MoreOrEqualThan", Comparison::MoreOrEqualThan},
        {"MoreThan", Comparison::MoreThan},
    };
    for (const auto& [text, value] : Names) {
        if (name == text) {
            mode = value;
            return true;
        }
    }
    return false;
}

namespace {

template <class C>
std::unique_ptr<ATutorialCondition> ReadWindowCondition(TutorialContentFields& fields) {
    auto condition = std::make_unique<C>();
    condition->windowName = fields.String("Window");
    if (condition->windowName.empty()) fields.Fail("Window", "expected the name of a window registry entry");
    // The name can be checked only once the registry exists. When content is read earlier, the
    // handle stays empty and Entry finds the window by name on first use.
    if (UI::Window::Values() != nullptr) {
        condition->Window = FindWindow(condition->windowName);
        if (!condition->Window)
            fields.Fail("Window", "no window registry entry is named \"" + condition->windowName + "\"");
    }
    return condition;
}

// Both FTUE conditions take the same single field, so one template reads it for either class.
template <class C>
std::unique_ptr<ATutorialCondition> ReadFTUECondition(TutorialContentFields& fields) {
    auto condition = std::make_unique<C>();
    condition->tutorialId = fields.TutorialId("tutorialId");
    return condition;
}

}  // namespace

// The strings are the keys by which content refers to conditions, so they have to stay the same
// when a class is renamed. Classes without authored fields are registered by type alone; those
// with fields pass a reader that fills them in.
void RegisterTutorialConditions(TutorialContentRegistry& registry) {
    registry.RegisterCondition<HasALockedGachaPackInFirstSlotCondition>(
        "HasALockedGachaPackInFirstSlotCondition");
    registry.RegisterCondition<HasEnoughFundsToEquipAnyCharacter>("HasEnoughFundsToEquipAnyCharacter");
    registry.RegisterCondition<HasEnoughFundsToUpgradeAnyCharacter>("HasEnoughFundsToUpgradeAnyCharacter");
    registry.RegisterCondition("HasFinishedFTUECondition", &ReadFTUECondition<HasFinishedFTUECondition>);
    registry.RegisterCondition<HasNoPendingLevelUpAnimationCondition>(
        "HasNoPendingLevelUpAnimationCondition");
    registry.RegisterCondition<HasNotDoneAnyCharacterUpgradeCondition>(
        "HasNotDoneAnyCharacterUpgradeCondition");
    registry.RegisterCondition("HasNotFinishedFTUECondition",
                               &ReadFTUECondition<HasNotFinishedFTUECondition>);
    registry.RegisterCondition<HasNotUsedAConsumableBeforeCondition>("HasNotUsedAConsumableBeforeCondition");
    registry.RegisterCondition<HasNotUsedAnAbilityCondition>("HasNotUsedAnAbilityCondition");
    registry.RegisterCondition<HasReadyToOpenPackInGachaVictoryWindowCondition>(
        "HasReadyToOpenPackInGachaVictoryWindowCondition");
    registry.RegisterCondition<HasReadyToOpenPackInSlotFromGachaVictoryWindowCondition>(
        "HasReadyToOpenPackInSlotFromGachaVictoryWindowCondition");
    registry.RegisterCondition<HasUnlockingPackInGachaVictoryWindowCondition>(
        "HasUnlockingPackInGachaVictoryWindowCondition");
    registry.RegisterCondition<HasUsedAnAbilityCondition>("HasUsedAnAbilityCondition");
    registry.RegisterCondition<IsAbilityBarFullCondition>("IsAbilityBarFullCondition");
    registry.RegisterCondition<IsANewUserForFTUESCondition>("IsANewUserForFTUESCondition");
    registry.RegisterCondition<IsInGamePhaseSetBreakCondition>("IsInGamePhaseSetBreakCondition");
    registry.RegisterCondition<IsMatchManagerInstanceActiveCondition>(
        "IsMatchManagerInstanceActiveCondition");
    registry.RegisterCondition<IsRepositioningCondition>("IsRepositioningCondition");
    registry.RegisterCondition<IsScoreDifferentCondition>("IsScoreDifferentCondition");
    registry.RegisterCondition("IsStaminaBelowOrEqualThresholdCondition", [](TutorialContentFields& fields) {
        auto condition = std::make_unique<IsStaminaBelowOrEqualThresholdCondition>();
        condition->StaminaThreshold = fields.Float("StaminaThreshold");
        // A lambda's return type is deduced, so the explicit conversion makes it return the base
        // pointer, as the reader templates do through their declared type.
        return std::unique_ptr<ATutorialCondition>(std::move(condition));
    });
    registry.RegisterCondition("IsWindowClosedCondition", &ReadWindowCondition<IsWindowClosedCondition>);
    registry.RegisterCondition("IsWindowOpenCondition", &ReadWindowCondition<IsWindowOpenCondition>);
    registry.RegisterCondition("MatchComparisonCondition", [](TutorialContentFields& fields) {
        auto condition = std::make_unique<MatchComparisonCondition>();
        condition->numberOfMatches = fields.UInt32("numberOfMatches");
        // Content may leave mode out, which means LessThan.
        const std::string mode = fields.String("mode", "LessThan");
        // A failed TryParse leaves the condition at its initial LessThan, so the unknown name is
        // reported here.
        if (!MatchComparisonCondition::TryParse(mode, condition->mode)) {
            fields.Fail("mode", "no comparison is named \"" + mode + "\"");
        }
        return std::unique_ptr<ATutorialCondition>(std::move(condition));
    });
}

}  // namespace Corvalis::Tutorial
