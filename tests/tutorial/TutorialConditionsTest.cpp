/*
 * Checks the tutorial's start conditions, the identifier table they rely on and their form as
 * authored content. Plain tests cover the table, the skip switches and the two static comparison
 * helpers. The fixture then arranges wallet, settings, windows, pack slots or match state, builds
 * a condition and compares its answer, as a list of cases run in order. Those cases share one
 * game, so each starts from what the earlier ones left behind and their order matters. The last
 * tests load conditions from JSON text and check the fields read and the errors raised for bad
 * ones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TutorialGameFixture.h"
#include "characters/UpgradeManager.h"
#include "platform/util/Exceptions.h"
#include "rewards/cardpacks/GachaService.h"
#include "rewards/screens/CardPackScreenTemplates.h"
#include "rewards/screens/GachaVictoryPackPopup.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/phases/RallyPhases.h"
#include "simulation/phases/SetPhases.h"
#include "simulation/stamina/StaminaState.h"
#include "tutorial/TutorialConditions.h"
#include "tutorial/TutorialContentLoader.h"
#include "tutorial/TutorialContentRegistry.h"
#include "tutorial/TutorialStepCollection.h"
#include "windowscore/Window.h"

namespace TutorialTest {
namespace {

namespace gacha = zr_gacha::proto;
using Corvalis::DevTools::DeveloperSettings;
using Corvalis::UI::Window;
using Orvex::Tornel::Physics::ZRFloat;
using Comparison = T::MatchComparisonCondition::Comparison;

// ---- the identifier table ------------------------------------------------------------------

TEST(TutorialConstants, RowsInIdOrderWithTheirTagsAndTheSharedSwitchObjects) {
    // The switch is held by address because the test compares identity: rows that belong together
    // must share one setting object, not merely equal values.
    struct Row {
        TutorialId id;
        const char* tag;
        const Corvalis::DevTools::DeveloperSetting* setting;
    };
    const Row expected[] = {
        {TutorialId::Control, "controls_ftue", &DeveloperSettings::SkipControlsTutorial},
        {TutorialId::Serve, "serve_ftue", &DeveloperSettings::SkipServeTutorial},
        {TutorialId::Rules, "rules_ftue", &DeveloperSettings::SkipRulesAndBarTutorial},
        {TutorialId::SkillActivation, "skill_activation_ftue", &DeveloperSettings::SkipSkillTutorial},
        {TutorialId::SkillActivationWithFill, "skill_activation_fill_ftue",
         &DeveloperSettings::SkipSkillTutorial},
        {TutorialId::SetBreak, "set_break_ftue", &DeveloperSettings::SkipSetBreakTutorial},
        {TutorialId::Stamina, "stamina_ftue", &DeveloperSettings::SkipStaminaTutorial},
        {TutorialId::Consumables, "consumable_usage_ftue", &DeveloperSettings::SkipConsumableTutorial},
        {TutorialId::Consumables2ndAttempt, "consumable_usage_2nd_attempt_ftue",
         &DeveloperSettings::SkipConsumable2ndAttemptTutorial},
        {TutorialId::CharacterUpgrade, "upgrade_character_ftue",
         &DeveloperSettings::SkipCharacterUpgradeTutorial},
        {TutorialId::Gacha01FirstPackWon, "gacha_ftue", &DeveloperSettings::SkipGachaTutorial},
        {TutorialId::Gacha02StartUnlockPack, "gacha_unlock_pack_ftue", &DeveloperSettings::SkipGachaTutorial},
        {TutorialId::Gacha03PressUnlockPack, "gacha_press_unlock_pack_ftue",
         &DeveloperSettings::SkipGachaTutorial},
        {TutorialId::Gacha04PressOpenNowPack, "gacha_press_open_now_pack_ftue",
         &DeveloperSettings::SkipGachaTutorial},
        {TutorialId::Gacha05PressOpenPack, "gacha_press_open_pack_ftue",
         &DeveloperSettings::SkipGachaTutorial},
        {TutorialId::Gacha06ReportOpenPack, "gacha_report_open_pack_ftue",
         &DeveloperSettings::SkipGachaTutorial},
        {TutorialId::CharacterEquip, "equip_character_ftue", &DeveloperSettings::SkipCharacterEquipTutorial},
    };
    const auto& rows = T::TutorialConstants::tutorials();
    // The lengths are compared first, since the loop uses one index for both tables.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].tag);
        EXPECT_EQ(rows[i].GetId(), expected[i].id);
        // A row's position equals the number of its id, so the 17 rows hold ids 0 to 16. A new id
        // placed in the middle would move all the later ones.
        EXPECT_EQ(static_cast<std::size_t>(rows[i].GetId()), i);
        EXPECT_EQ(rows[i].GetTutorialId(), expected[i].tag);
        EXPECT_EQ(&rows[i].Setting(), expected[i].setting);
        EXPECT_EQ(T::TutorialConstants::GetId(expected[i].id), expected[i].tag);
        // The switch that skips all tutorials is kept apart from the rows, so no row may refer to
        // it.
        EXPECT_NE(&rows[i].Setting(), &DeveloperSettings::SkipAllTutorials);
    }
}

TEST(TutorialConstants, AnIdWithoutARowFails) {
    // The table ends at 16, so 17 is the first number past it; -1 and 1000 lie further outside on
    // either side.
    for (int raw : {-1, 17, 1000}) {
        SCOPED_TRACE(raw);
        const auto id = static_cast<TutorialId>(raw);
        EXPECT_THROW((void)T::TutorialConstants::GetId(id), Platform::InvalidOperationException);
        EXPECT_THROW((void)T::TutorialConstants::ShouldSkip(id), Platform::InvalidOperationException);
    }
    T::HasFinishedFTUECondition condition;
    condition.tutorialId = static_cast<TutorialId>(17);
    // The failed lookup has to pass through the condition as an exception. An answer of false
    // would hide a wrong id behind a tutorial that looks unfinished.
    EXPECT_THROW((void)condition.IsValid(), Platform::InvalidOperationException);
}

TEST(TutorialConstants, ASwitchFlippedAtRunTimeIsSeenAtOnce) {
    // The settings are static and outlive a test, so they are reset at the start and again at the
    // end, where the reset also shows that a switch can be taken back.
    DeveloperSettings::Reset();
    EXPECT_FALSE(T::TutorialConstants::ShouldSkip(TutorialId::SkillActivationWithFill));
    DeveloperSettings::SkipSkillTutorial.SetValue(true);
    EXPECT_TRUE(T::TutorialConstants::ShouldSkip(TutorialId::SkillActivation));
    // Only one setting was changed, and both skill tutorials follow it because their rows share
    // it, while the stamina tutorial keeps its own.
    EXPECT_TRUE(T::TutorialConstants::ShouldSkip(TutorialId::SkillActivationWithFill));
    EXPECT_FALSE(T::TutorialConstants::ShouldSkip(TutorialId::Stamina));
    DeveloperSettings::Reset();
    EXPECT_FALSE(T::TutorialConstants::ShouldSkip(TutorialId::SkillActivation));
}

TEST(TutorialConstants, IdsParseByName) {
    TutorialId id = TutorialId::Control;
    EXPECT_TRUE(T::TutorialConstants::TryParse("Gacha05PressOpenPack", id));
    EXPECT_EQ(id, TutorialId::Gacha05PressOpenPack);
    // Names are matched with their exact case, and an empty name matches nothing.
    EXPECT_FALSE(T::TutorialConstants::TryParse("gacha05pressopenpack", id));
    EXPECT_FALSE(T::TutorialConstants::TryParse("", id));
}

TEST(MatchComparisonCondition, ComparesUnsignedTotalsByMode) {
    // The mode is kept as a plain number so that the table can also hold values that are no member
    // of the enumeration.
    struct Case {
        std::uint32_t total;
        std::uint32_t number;
        int mode;
        bool expected;
    };
    // Mode 0 holds below the number, 1 at or below it, 3 at or above it and 4 above it, so 3
    // against 3 is false for 0 and 4 but true for 1 and 3. The total 4294967295 tests the unsigned
    // comparison, since as a signed 32-bit value it would be -1 and not more than 0. The modes 5
    // and -1 are no known comparison and give false.
    const Case cases[] = {
        {0, 0, 3, true},  {7, 0, 3, true},           {0, 0, 0, false}, {9, 0, 0, false},
        {2, 3, 0, true},  {3, 3, 0, false},          {3, 3, 1, true},  {4, 3, 1, false},
        {3, 3, 2, true},  {2, 3, 2, false},          {3, 3, 4, false}, {4, 3, 4, true},
        {3, 4, 3, false}, {4294967295u, 0, 4, true}, {3, 3, 5, false}, {3, 3, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " vs " + std::to_string(c.number) + " mode " +
                     std::to_string(c.mode));
        EXPECT_EQ(T::MatchComparisonCondition::Compare(c.total, c.number, static_cast<Comparison>(c.mode)),
                  c.expected);
    }
}

TEST(HasEnoughFundsToEquipAnyCharacter, OtherElementsCompareProductIds) {
    // A minimal item whose name and product id are the same string. The other members return fixed
    // values, as the helper under test is only asked about ids.
    struct Item final : Corvalis::Characters::IAvatarItem {
        std::string id;
        explicit Item(std::string productId) : id(std::move(productId)) {}
        const std::string& name() const override { return id; }
        const std::string& ProductId() const override { return id; }
        bool IsAtMaxLevel() override { return false; }
        std::int32_t Level() const override { return 1; }
        Corvalis::Characters::TabID GetTabID() const override {
            return Corvalis::Characters::TabID::Characters;
        }
        bool IsLocked() const override { return false; }
        bool CanUnlock() const override { return false; }
        Corvalis::Characters::SlotInfo GetSlotInfo() override { return {}; }
    };
    // Two separate objects carry the same id, which shows that ids are compared and not addresses.
    // The upper-case id differs in case alone and therefore counts as another item.
    Item ace("character_ace"), aceAgain("character_ace"), luna("character_luna"), upper("CHARACTER_ACE");
    using Condition = T::HasEnoughFundsToEquipAnyCharacter;
    EXPECT_FALSE(Condition::HasOtherElementsThatAreNotThis({}, &ace));
    EXPECT_FALSE(Condition::HasOtherElementsThatAreNotThis({&ace, &aceAgain}, &ace));
    EXPECT_TRUE(Condition::HasOtherElementsThatAreNotThis({&ace, &luna}, &ace));
    EXPECT_TRUE(Condition::HasOtherElementsThatAreNotThis({&upper}, &ace)) << "ordinal comparison";
    // Without an item to compare with, whatever is in the list counts as another element.
    EXPECT_TRUE(Condition::HasOtherElementsThatAreNotThis({&ace}, nullptr));
}

// ---- the conditions over fixture states ------------------------------------------------------

// A slot table the tests fill as a slot list would.
class SlotTable final : public Orvex::Gacha::GachaService {
public:
    // The slots go in through the handler for a slot response, so a test fills the table without
    // any request being sent.
    void List(const std::vector<gacha::chest_slot>& slots) {
        gacha::chest_slots list;
        for (const gacha::chest_slot& slot : slots) *list.add_slots() = slot;
        OnGetSlotsResponse(list);
    }
};

// States 0, 1 and 2 give a free, a locked and an unlocking slot, and any other number, 3 in these
// tests, gives an unlocked one. Taking a mutable part of a protobuf message marks it as present,
// so the free state needs no value of its own.
gacha::chest_slot Slot(std::uint32_t index, int state) {
    gacha::chest_slot slot;
    slot.set_index(index);
    switch (state) {
        case 0:
            slot.mutable_state()->mutable_free();
            break;
        case 1:
            slot.mutable_state()->mutable_locked()->set_chest_id("pack_basic");
            break;
        case 2:
            slot.mutable_state()->mutable_unlocking()->set_chest_id("pack_basic");
            slot.mutable_state()->mutable_unlocking()->set_unlock_timestamp(4102444800u);
            break;
        default:
            slot.mutable_state()->mutable_unlocked()->set_chest_id("pack_basic");
            break;
    }
    return slot;
}

// The helpers and types are public because MatchReaders(), a free function outside the fixture,
// builds cases with them.
class Conditions : public TutorialGame {
public:
    using Factory = std::function<std::unique_ptr<T::ATutorialCondition>()>;

    // The condition is created when the factory is called, not when the case is written, so it
    // comes after the case's arrangement. The configuring function is held by copy, and without
    // one the condition keeps its default fields.
    template <class C>
    static Factory Make(std::function<void(C&)> configure = {}) {
        return [configure] {
            auto condition = std::make_unique<C>();
            if (configure) configure(*condition);
            return condition;
        };
    }
    static Factory Finished(TutorialId id) {
        return Make<T::HasFinishedFTUECondition>([id](auto& c) { c.tutorialId = id; });
    }
    static Factory NotFinished(TutorialId id) {
        return Make<T::HasNotFinishedFTUECondition>([id](auto& c) { c.tutorialId = id; });
    }
    static Factory Matches(std::uint32_t number, Comparison mode) {
        return Make<T::MatchComparisonCondition>([number, mode](auto& c) {
            c.numberOfMatches = number;
            c.mode = mode;
        });
    }
    static Factory Stamina(float threshold) {
        return Make<T::IsStaminaBelowOrEqualThresholdCondition>(
            [threshold](auto& c) { c.StaminaThreshold = threshold; });
    }
    // The getter is stored and called only when the condition is built, so the window entry is
    // looked up at the time of the check.
    template <class C>
    static Factory OnWindow(Window* (*entry)()) {
        return Make<C>([entry](auto& c) { c.Window = entry(); });
    }

    struct Case {
        const char* name;
        // A null function changes nothing and lets the case judge the state left by the case
        // before it.
        std::function<void()> arrange;
        Factory condition;
        bool expected;
    };

    // Each case is arranged, then built, then asked once. State is not reset in between, so moving
    // or removing a case can change the answers of those after it.
    void Check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            if (c.arrange) c.arrange();
            std::unique_ptr<T::ATutorialCondition> condition = c.condition();
            EXPECT_EQ(condition->IsValid(), c.expected);
        }
    }

    // Level 0 stands for a character that is not owned, so a later case can take one away again
    // with the same call. Leaving out the cards sets them to 0.
    void Own(const std::string& character, std::int64_t level, std::int64_t cards = 0) {
        wallet.Set(character, "level", level);
        wallet.Set(character, "cards", cards);
    }
    // The table is created in SetUp(), so this may only be used from a test's body or from an
    // arrangement that runs there.
    SlotTable& Slots() { return *slotTable; }

    void SetUp() override {
        // The pack popup's class is known before the registry's entries are registered.
        Corvalis::UI::CardPackScreenTemplates::Register();
        TutorialGame::SetUp();
        // The card-pack service from the start, with no slot table until a list.
        slotTable = Platform::GameObject::Create("Slots")->AddComponent<SlotTable>();
        // Every character costs 10 cards a level.
        for (const char* id : {"character_ace", "character_blaze", "character_luna", "character_titan",
                               "character_volt", "character_nova"}) {
            // Levels 1 to 5 have a price, so the single upgrades and unlocks in the tests find
            // one.
            for (std::int32_t level = 1; level <= 5; ++level) {
                wallet.prices[Corvalis::Characters::UpgradeManager::GetTransactionID(id, level)] = {10, 0};
            }
        }
    }

    SlotTable* slotTable = nullptr;
};

// These six tutorials share one skip switch, which is why the tests below treat them as a group.
const TutorialId GachaIds[] = {TutorialId::Gacha01FirstPackWon,    TutorialId::Gacha02StartUnlockPack,
                               TutorialId::Gacha03PressUnlockPack, TutorialId::Gacha04PressOpenNowPack,
                               TutorialId::Gacha05PressOpenPack,   TutorialId::Gacha06ReportOpenPack};

TEST_F(Conditions, ProgressCompletionAndSkipSwitches) {
    // The new-user condition follows the serve tutorial: finishing only the controls does not
    // satisfy it, while finishing the serve, or switching it off, does. The mark "yes" shows that
    // a saved text that is no number counts as not complete.
    std::vector<Case> cases = {
        {"fresh: control unfinished", nullptr, Finished(TutorialId::Control), false},
        {"fresh: not finished", nullptr, NotFinished(TutorialId::Control), true},
        {"fresh: not a new user", nullptr, Make<T::IsANewUserForFTUESCondition>(), false},
        {"a mark that is no number is not complete", [] { Setting("controls_ftue", "yes"); },
         Finished(TutorialId::Control), false},
        {"complete", [] { Complete(TutorialId::Control); }, Finished(TutorialId::Control), true},
        {"complete: not unfinished", nullptr, NotFinished(TutorialId::Control), false},
        {"serve complete: a new user", [] { Complete(TutorialId::Serve); },
         Make<T::IsANewUserForFTUESCondition>(), true},
        {"serve unfinished, its switch on: a new user",
         [] {
             // The saved mark goes back to "0" first, because the previous case completed the
             // serve tutorial and the switch would otherwise have no visible effect.
             Setting("serve_ftue", "0");
             DeveloperSettings::SkipServeTutorial.SetValue(true);
         },
         Make<T::IsANewUserForFTUESCondition>(), true},
        {"switch off again, seen at once", [] { DeveloperSettings::SkipServeTutorial.SetValue(false); },
         Make<T::IsANewUserForFTUESCondition>(), false},
        {"skip all is no row's switch", [] { DeveloperSettings::SkipAllTutorials.SetValue(true); },
         Finished(TutorialId::Stamina), false},
    };
    for (TutorialId id : GachaIds) {
        cases.push_back({"gacha skipped counts as finished",
                         [] { DeveloperSettings::SkipGachaTutorial.SetValue(true); }, Finished(id), true});
        // With the switch on, both conditions hold for the same tutorial. The finished condition
        // accepts the switch, while the unfinished one goes by the saved progress alone, so they
        // are not opposites of each other.
        cases.push_back({"gacha skipped is still unfinished", nullptr, NotFinished(id), true});
    }
    // The gacha switch is still on when this case runs, so the answer shows that it does not reach
    // the character tutorial.
    cases.push_back(
        {"the gacha switch skips no other tutorial", nullptr, Finished(TutorialId::CharacterEquip), false});
    Check(cases);
}

// The shared gacha switch holds back all six card-pack sequences, and only them.
TEST_F(Conditions, TheGachaSwitchHoldsBackEveryCardPackSequence) {
    // The sequence has neither start conditions nor steps, so only its tutorial id and the
    // switches decide whether it can start.
    auto sequence = [](TutorialId id) {
        auto collection = std::make_shared<T::TutorialStepCollection>();
        collection->tutorialId = id;
        return collection;
    };
    DeveloperSettings::SkipGachaTutorial.SetValue(true);
    for (TutorialId id : GachaIds) {
        SCOPED_TRACE(T::TutorialConstants::GetId(id));
        EXPECT_FALSE(sequence(id)->CanStart());
    }
    // This is checked while the gacha switch is still on; the sequence can start because its row
    // has a switch of its own.
    EXPECT_TRUE(sequence(TutorialId::CharacterEquip)->CanStart());
    DeveloperSettings::SkipGachaTutorial.SetValue(false);
    EXPECT_TRUE(sequence(TutorialId::Gacha06ReportOpenPack)->CanStart()) << "the switch read at every test";
}

TEST_F(Conditions, ConsumablesLevelUpsAndMatchesPlayed) {
    // The order carries meaning here. The pending level-up set in one case is still stored when
    // the service container is removed in the next, so the answer true there comes from the
    // missing service. With the container gone the match total counts as 0, and 0 is less than 1.
    Check({
        {"consumables: 0", [] { Setting("has_used_consumables", "0"); },
         Make<T::HasNotUsedAConsumableBeforeCondition>(), true},
        {"consumables: 1", [] { Setting("has_used_consumables", "1"); },
         Make<T::HasNotUsedAConsumableBeforeCondition>(), false},
        {"consumables: no number counts as 0", [] { Setting("has_used_consumables", "used"); },
         Make<T::HasNotUsedAConsumableBeforeCondition>(), true},
        {"consumables: absent takes the table's default",
         [] { SaveData::UserSettingsData().UserSettings.erase("has_used_consumables"); },
         Make<T::HasNotUsedAConsumableBeforeCondition>(), true},
        {"no pending level-up", [] { SaveData::LevelUpData().SetPendingLevelUpAnimation(false); },
         Make<T::HasNoPendingLevelUpAnimationCondition>(), true},
        {"pending level-up", [] { SaveData::LevelUpData().SetPendingLevelUpAnimation(true); },
         Make<T::HasNoPendingLevelUpAnimationCondition>(), false},
        {"no level-up service bound", [] { T::TutorialServiceContainer::Install(nullptr); },
         Make<T::HasNoPendingLevelUpAnimationCondition>(), true},
        {"no profile manager: 0 matches", nullptr, Matches(1, Comparison::LessThan), true},
        {"3 matches, at least 3",
         [this] {
             // The container that an earlier case removed is put back, as otherwise the total
             // would still read as 0. The three matches set here also serve the cases that follow.
             T::TutorialServiceContainer::Install(&services);
             profiles.profile.SetTotalMatches(3);
         },
         Matches(3, Comparison::MoreOrEqualThan), true},
        {"3 matches, more than 3", nullptr, Matches(3, Comparison::MoreThan), false},
        {"3 matches, at least 0", nullptr, Matches(0, Comparison::MoreOrEqualThan), true},
        {"3 matches, fewer than 0", nullptr, Matches(0, Comparison::LessThan), false},
    });
}

TEST_F(Conditions, CharactersTab) {
    // One story runs through these cases. The second character is gained at level 1, given 100000
    // cards, raised to level 2 and then removed with level 0, and the answers change along with
    // it. In the last case another character is at level 0 but has the cards to be unlocked, which
    // is enough for the equip condition although only the selected one is owned.
    Check({
        {"only the selected character owned",
         [this] {
             settings.settings["character_id"] = "character_ace";
             Own("character_ace", 1);
         },
         Make<T::HasEnoughFundsToEquipAnyCharacter>(), false},
        {"no upgrade ready", nullptr, Make<T::HasEnoughFundsToUpgradeAnyCharacter>(), false},
        {"owned at its first level: no upgrade done", nullptr,
         Make<T::HasNotDoneAnyCharacterUpgradeCondition>(), true},
        {"a second character owned", [this] { Own("character_luna", 1); },
         Make<T::HasEnoughFundsToEquipAnyCharacter>(), true},
        {"cards for an upgrade", [this] { Own("character_luna", 1, 100000); },
         Make<T::HasEnoughFundsToUpgradeAnyCharacter>(), true},
        {"a character upgraded", [this] { Own("character_luna", 2); },
         Make<T::HasNotDoneAnyCharacterUpgradeCondition>(), false},
        {"again only the selected one owned", [this] { Own("character_luna", 0); },
         Make<T::HasEnoughFundsToEquipAnyCharacter>(), false},
        {"a character that can be unlocked now", [this] { Own("character_blaze", 0, 100000); },
         Make<T::HasEnoughFundsToEquipAnyCharacter>(), true},
    });
}

TEST_F(Conditions, WindowsSlotsAndThePackPopupClosed) {
    std::vector<Case> cases = {
        {"no slot table", nullptr, Make<T::HasALockedGachaPackInFirstSlotCondition>(), false},
        {"first slot locked",
         [this] {
             // Slot index 1 is the first slot. The states 1, 2 and 3 give the slots a locked, an
             // unlocking and an unlocked pack, so only the first one is locked.
             Slots().List({Slot(1, 1), Slot(2, 2), Slot(3, 3)});
         },
         Make<T::HasALockedGachaPackInFirstSlotCondition>(), true},
        {"window closed", nullptr, OnWindow<T::IsWindowOpenCondition>(&Window::GenericPopup), false},
        {"window closed", nullptr, OnWindow<T::IsWindowClosedCondition>(&Window::GenericPopup), true},
        {"no entry: not open", nullptr, Make<T::IsWindowOpenCondition>(), false},
    };
    // Whatever the slots hold, the popup conditions ask the popup, which is closed.
    for (int state = 0; state < 4; ++state) {
        // The state is captured by value because the function is called later, in Check(), when
        // the loop variable no longer exists.
        auto list = [this, state] { Slots().List({Slot(1, state), Slot(2, state), Slot(3, state)}); };
        cases.push_back(
            {"popup closed", list, Make<T::HasReadyToOpenPackInGachaVictoryWindowCondition>(), false});
        // No arrangement is needed here, since the slots listed by the case just before are still
        // in the table.
        cases.push_back({"popup closed", nullptr,
                         Make<T::HasReadyToOpenPackInSlotFromGachaVictoryWindowCondition>(), false});
        cases.push_back(
            {"popup closed", nullptr, Make<T::HasUnlockingPackInGachaVictoryWindowCondition>(), false});
    }
    // Slots 2 and 3 are locked here, so an answer of false shows that only the first slot is
    // looked at.
    cases.push_back({"first slot free",
                     [this] {
                         Slots().List({Slot(1, 0), Slot(2, 1), Slot(3, 1)});
                     },
                     Make<T::HasALockedGachaPackInFirstSlotCondition>(), false});
    // The popup is opened as part of this case, so the earlier cases still see it closed, and it
    // stays open for the one that follows.
    cases.push_back({"window open", [this] { EXPECT_TRUE(ui.Open(*Window::GenericPopup())); },
                     OnWindow<T::IsWindowOpenCondition>(&Window::GenericPopup), true});
    cases.push_back(
        {"window open", nullptr, OnWindow<T::IsWindowClosedCondition>(&Window::GenericPopup), false});
    Check(cases);
}

TEST_F(Conditions, ThePackPopupOpenOnASlot) {
    // Slot 1 holds an unlocked pack, slot 2 an unlocking one and slot 3 a locked one, so the popup
    // can be shown for different states from one list.
    Slots().List({Slot(1, 3), Slot(2, 2), Slot(3, 1)});
    Orvex::Gacha::GachaSlotsController* table = Orvex::Gacha::GachaService::GachaSlotsController();
    ASSERT_NE(table, nullptr);
    auto show = [this, table](std::uint32_t slot) {
        // The slot's data is fetched when the popup is shown and copied into the callback, so the
        // popup is set up with the state at that moment.
        Orvex::Gacha::GachaSlotInfo info = table->GetGachaSlotInfo(slot);
        ASSERT_TRUE(ui.Settle(Window::EnterAsyncWithParameters<Corvalis::UI::GachaVictoryPackPopup>(
            [info](Corvalis::UI::GachaVictoryPackPopup* popup) { return popup->SetupAsync(0, info); })));
    };
    show(1);
    // The last case locks the slot while the popup stays open. The answer turns false, so this
    // condition follows the slot table and not only the data the popup was opened with.
    Check({
        {"ready pack", nullptr, Make<T::HasReadyToOpenPackInGachaVictoryWindowCondition>(), true},
        {"its slot open", nullptr, Make<T::HasReadyToOpenPackInSlotFromGachaVictoryWindowCondition>(), true},
        {"not unlocking", nullptr, Make<T::HasUnlockingPackInGachaVictoryWindowCondition>(), false},
        {"its slot locked meanwhile", [this] { Slots().List({Slot(1, 1)}); },
         Make<T::HasReadyToOpenPackInSlotFromGachaVictoryWindowCondition>(), false},
    });
    // The first popup has to be gone before the next slot is shown. The last list named slot 1
    // alone, so the cases below also depend on slot 2 still being in the table as unlocking.
    ASSERT_TRUE(ui.Settle(Window::GachaVictoryPackPopup()->ExitTopAsync()));
    show(2);
    Check({
        {"unlocking pack", nullptr, Make<T::HasUnlockingPackInGachaVictoryWindowCondition>(), true},
        {"not ready", nullptr, Make<T::HasReadyToOpenPackInGachaVictoryWindowCondition>(), false},
    });
}

// The same three conditions are asked with and without a match, and the expected answer is the
// only difference. A threshold of 1 accepts even full stamina, so with a match running that
// condition has to hold.
std::vector<Conditions::Case> MatchReaders(bool expected) {
    using C = Conditions;
    return {
        {"ability unused", nullptr, C::Make<T::HasNotUsedAnAbilityCondition>(), expected},
        {"a stamina at or below 1", nullptr, C::Stamina(1), expected},
        {"match scene loaded", nullptr, C::Make<T::IsMatchManagerInstanceActiveCondition>(), expected},
    };
}

// Without a match a condition has no state to judge and answers false, even where two of them look
// like opposites: the ability counts neither as used nor as unused.
TEST_F(Conditions, MatchReadersAnswerFalseWithoutAMatch) {
    std::vector<Case> cases = MatchReaders(false);
    cases.push_back({"ability used", nullptr, Make<T::HasUsedAnAbilityCondition>(), false});
    cases.push_back({"bar full", nullptr, Make<T::IsAbilityBarFullCondition>(), false});
    cases.push_back({"set break", nullptr, Make<T::IsInGamePhaseSetBreakCondition>(), false});
    cases.push_back({"repositioning", nullptr, Make<T::IsRepositioningCondition>(), false});
    cases.push_back({"score different", nullptr, Make<T::IsScoreDifferentCondition>(), false});
    cases.push_back({"stamina at or below 0", nullptr, Stamina(0), false});
    Check(cases);
}

TEST_F(Conditions, MatchReadersOnTheCurrentKeyFrame) {
    windows.open = false;  // the match stays prepared, not playing
    StartMatch();
    ASSERT_FALSE(HasFatalFailure());
    // The state is looked up on each use, so no reference is kept from before the match state was
    // changed.
    auto ability = [this]() -> AbilitySystem::AbilityState& { return *State().PlayerOne.AbilityState(); };
    auto stamina = [this]() -> BarSystem::ZRFloatBarState& {
        return State().PlayerOne.StaminaState()->BarState;
    };
    // A later case spends one charge, which needs at least one to be there.
    ASSERT_GT(ability().TotalNumberOfCharges, 0);
    std::vector<Case> cases = MatchReaders(true);
    // The cases build on each other. Half stamina is at or below 0.5 but above 0.4, and empty
    // stamina is at or below 0, while full stamina was not. The single point makes the score 1 to
    // 0. The phase is first replaced by the set break, which is also the phase in which the first
    // repositioning case has to answer false.
    const std::vector<Case> more = {
        {"ability not used", nullptr, Make<T::HasUsedAnAbilityCondition>(), false},
        {"full stamina, threshold 0", nullptr, Stamina(0), false},
        {"a bar short of full", nullptr, Make<T::IsAbilityBarFullCondition>(), false},
        {"tied", nullptr, Make<T::IsScoreDifferentCondition>(), false},
        {"not in the set break", nullptr, Make<T::IsInGamePhaseSetBreakCondition>(), false},
        {"a charge spent", [&] { ability().NumberOfCharges -= 1; }, Make<T::HasUsedAnAbilityCondition>(),
         true},
        {"a charge spent", nullptr, Make<T::HasNotUsedAnAbilityCondition>(), false},
        {"bar at its maximum", [&] { ability().BarState.Current = ability().BarState.Maximum(); },
         Make<T::IsAbilityBarFullCondition>(), true},
        {"half stamina, threshold 0.5", [&] { stamina().Current = stamina().Maximum() / ZRFloat(2); },
         Stamina(0.5f), true},
        {"half stamina, threshold 0.4", nullptr, Stamina(0.4f), false},
        {"empty stamina, threshold 0", [&] { stamina().Current = ZRFloat::Zero; }, Stamina(0), true},
        {"a point ahead", [this] { State().PlayerOne.Score = 1; }, Make<T::IsScoreDifferentCondition>(),
         true},
        {"set break", [this] { State().GamePhase = std::make_shared<Gameplay::Phases::SetBreak>(); },
         Make<T::IsInGamePhaseSetBreakCondition>(), true},
        {"not repositioning", nullptr, Make<T::IsRepositioningCondition>(), false},
        {"repositioning", [this] { State().GamePhase = std::make_shared<Gameplay::Phases::Repositioning>(); },
         Make<T::IsRepositioningCondition>(), true},
    };
    // These cases follow the shared ones, which expect an unused ability and so must run before a
    // charge is spent.
    cases.insert(cases.end(), more.begin(), more.end());
    Check(cases);
}

// ---- the conditions as authored content ------------------------------------------------------

TEST(TutorialConditionClasses, EveryConditionIsRegisteredByItsName) {
    // The names are those that authored content writes in its "class" field, so renaming a
    // registration breaks existing content even if the code still builds.
    const char* names[] = {
        "HasALockedGachaPackInFirstSlotCondition",
        "HasEnoughFundsToEquipAnyCharacter",
        "HasEnoughFundsToUpgradeAnyCharacter",
        "HasFinishedFTUECondition",
        "HasNoPendingLevelUpAnimationCondition",
        "HasNotDoneAnyCharacterUpgradeCondition",
        "HasNotFinishedFTUECondition",
        "HasNotUsedAConsumableBeforeCondition",
        "HasNotUsedAnAbilityCondition",
        "HasReadyToOpenPackInGachaVictoryWindowCondition",
        "HasReadyToOpenPackInSlotFromGachaVictoryWindowCondition",
        "HasUnlockingPackInGachaVictoryWindowCondition",
        "HasUsedAnAbilityCondition",
        "IsAbilityBarFullCondition",
        "IsANewUserForFTUESCondition",
        "IsInGamePhaseSetBreakCondition",
        "IsMatchManagerInstanceActiveCondition",
        "IsRepositioningCondition",
        "IsScoreDifferentCondition",
        "IsStaminaBelowOrEqualThresholdCondition",
        "IsWindowClosedCondition",
        "IsWindowOpenCondition",
        "MatchComparisonCondition",
    };
    // The count guards this list itself, so an entry cannot be dropped from it unnoticed.
    ASSERT_EQ(std::size(names), 23u);
    for (const char* name : names) EXPECT_TRUE(T::TutorialContentRegistry::Game().HasCondition(name)) << name;
}

// A sequence whose start conditions are `conditions` (a JSON array text).
std::string ConditionsSequence(const std::string& conditions) {
    // The result is the smallest content with conditions: one tutorial without steps. An error in
    // the first condition is therefore reported at TutorialConditions[0].
    return R"({"tutorials": [{"tutorialId": "Stamina", "TutorialConditions": )" + conditions +
           R"(, "Steps": []}]})";
}

TEST_F(Conditions, AuthoredFieldsAreRead) {
    // The conditions are read back by position below, so the order in this text and the indices
    // used there have to change together.
    const T::TutorialContent content = T::TutorialContentLoader::Parse(ConditionsSequence(R"([
        {"class": "HasFinishedFTUECondition", "tutorialId": "Gacha03PressUnlockPack"},
        {"class": "HasNotFinishedFTUECondition", "tutorialId": "CharacterEquip"},
        {"class": "IsStaminaBelowOrEqualThresholdCondition", "StaminaThreshold": 0.25},
        {"class": "IsWindowOpenCondition", "Window": "MainMenu"},
        {"class": "IsWindowClosedCondition", "Window": "GachaVictoryPackPopup"},
        {"class": "MatchComparisonCondition", "numberOfMatches": 4, "mode": "MoreOrEqualThan"},
        {"class": "IsRepositioningCondition"}])"));
    ASSERT_EQ(content.tutorials.size(), 1u);
    const auto& conditions = content.tutorials[0]->TutorialConditions;
    // The size is asserted before the list is indexed, and each cast is asserted before its fields
    // are read, so a wrong class ends the test instead of crashing it.
    ASSERT_EQ(conditions.size(), 7u);
    auto* finished = dynamic_cast<T::HasFinishedFTUECondition*>(conditions[0].get());
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->tutorialId, TutorialId::Gacha03PressUnlockPack);
    auto* notFinished = dynamic_cast<T::HasNotFinishedFTUECondition*>(conditions[1].get());
    ASSERT_NE(notFinished, nullptr);
    EXPECT_EQ(notFinished->tutorialId, TutorialId::CharacterEquip);
    auto* stamina = dynamic_cast<T::IsStaminaBelowOrEqualThresholdCondition*>(conditions[2].get());
    ASSERT_NE(stamina, nullptr);
    EXPECT_FLOAT_EQ(stamina->StaminaThreshold, 0.25f);
    auto* open = dynamic_cast<T::IsWindowOpenCondition*>(conditions[3].get());
    ASSERT_NE(open, nullptr);
    // The authored name has to resolve to the same entry object that the code uses, so the two
    // pointers are compared.
    EXPECT_EQ(open->Entry(), Window::MainMenu());
    auto* closed = dynamic_cast<T::IsWindowClosedCondition*>(conditions[4].get());
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->Entry(), Window::GachaVictoryPackPopup());
    auto* matches = dynamic_cast<T::MatchComparisonCondition*>(conditions[5].get());
    ASSERT_NE(matches, nullptr);
    EXPECT_EQ(matches->numberOfMatches, 4u);
    EXPECT_EQ(matches->mode, Comparison::MoreOrEqualThan);
    // This condition is written without any field, so reaching the right class is all there is to
    // check.
    EXPECT_NE(dynamic_cast<T::IsRepositioningCondition*>(conditions[6].get()), nullptr);
}

TEST_F(Conditions, BadAuthoredFieldsFailTheLoadNamingThem) {
    // The second member is the text that the error message has to contain, either the field's name
    // or the value that was not accepted.
    struct Case {
        const char* condition;
        const char* mentions;
    };
    // The cases cover an unknown window, a missing one, a value of the wrong type, an unknown
    // mode, a negative count for an unsigned field, text in place of a number, an unknown tutorial
    // id and a field that the condition does not have. The last one shows that surplus fields are
    // refused and not ignored.
    const Case cases[] = {
        {R"({"class": "IsWindowOpenCondition", "Window": "NoSuchWindow"})", "NoSuchWindow"},
        {R"({"class": "IsWindowOpenCondition"})", "Window"},
        {R"({"class": "IsWindowClosedCondition", "Window": 3})", "Window"},
        {R"({"class": "MatchComparisonCondition", "numberOfMatches": 1, "mode": "AtLeast"})", "AtLeast"},
        {R"({"class": "MatchComparisonCondition", "numberOfMatches": -1})", "numberOfMatches"},
        {R"({"class": "IsStaminaBelowOrEqualThresholdCondition", "StaminaThreshold": "half"})",
         "StaminaThreshold"},
        {R"({"class": "HasFinishedFTUECondition", "tutorialId": "Tutorial17"})", "tutorialId"},
        {R"({"class": "IsScoreDifferentCondition", "mode": "EqualTo"})", "mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        try {
            (void)T::TutorialContentLoader::Parse(ConditionsSequence(std::string("[") + c.condition + "]"));
            // This is reached only when the text loaded without an exception, which is a failure
            // for each of these cases.
            ADD_FAILURE() << "loaded";
        } catch (const T::TutorialContentException& error) {
            // The message has to contain both the detail and the place of the condition, so that
            // an author can find the entry. An exception of another type is not caught here and
            // fails the test as well.
            EXPECT_NE(std::string(error.what()).find(c.mentions), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("TutorialConditions[0]"), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
}  // namespace TutorialTest
