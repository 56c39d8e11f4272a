/*
 * Tests the character and equipment info cards on their own, without the window around them. Price
 * sets an item's level, cards and upgrade cost in the fake wallet, the card is given the item, and
 * the test reads which button holders show or clicks one of them. Selecting ends in the settings
 * record and an event, upgrading in a pending request that Answer settles, and getting more in the
 * fake shop. The upgrade animation is driven separately, by an event on the global dispatcher that
 * both cards listen to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharactersUiFixture.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"

namespace CharactersUiTest {
namespace {

using SuccessfulUpgrade = Orvex::Corvalis::Events::Upgrade::SuccessfulUpgrade;

class InfoCards : public BundledScreensTest {
protected:
    // Both cards are built inactive and switched on only after their buttons, animators and texts
    // are assigned, so activation finds them in place. Keep new wiring above the SetActive(true)
    // of its card.
    void SetUp() override {
        BundledScreensTest::SetUp();
        GameObject* root = GameObject::Create("CharacterCard");
        root->SetActive(false);
        characterCard = root->AddComponent<UI::CharacterInfoCardController>();
        BuildButtons(*root, characterCard->buttons);
        characterCard->upgradeAnimator = root->AddComponent<Platform::Animator>();
        // The same fake is kept twice: the card calls it through its interface, and the fixture
        // reads the recorded calls through the concrete type.
        characterCard->InfoPanel = infoPanel = root->AddComponent<FakeItemInfoPanel>();
        characterCard->reachTierXText = reachTier = root->AddComponent<Platform::RichText>();
        GameObject* ability = GameObject::Create("AbilityName");
        ability->SetParent(root);
        characterCard->abilityName = abilityName = ability->AddComponent<Platform::RichText>();
        root->SetActive(true);

        GameObject* equipmentRoot = GameObject::Create("EquipmentCard");
        equipmentRoot->SetActive(false);
        equipmentCard = equipmentRoot->AddComponent<UI::EquipmentInfoCardController>();
        BuildButtons(*equipmentRoot, equipmentCard->buttons);
        equipmentCard->upgradeAnimator = equipmentRoot->AddComponent<Platform::Animator>();
        equipmentRoot->SetActive(true);
    }
    static C::CharacterData* Character(const std::string& id) {
        return C::Characters::GetCharacterFromIdOrNull(id);
    }
    static C::Equipment* Piece(const std::string& id) { return C::Equipments::GetEquipmentFromIdOrNull(id); }
    // The card is handed a raw pointer, so the avatar lives in a fixture member rather than in a
    // local that would end with this call. It wears no pieces, since these tests look only at the
    // character.
    void ShowCharacter(const std::string& id) {
        avatar = std::make_unique<C::CorvaAvatar>(Character(id), std::vector<C::Equipment*>{});
        characterCard->Setup(avatar.get());
    }

    UI::CharacterInfoCardController* characterCard = nullptr;
    UI::EquipmentInfoCardController* equipmentCard = nullptr;
    FakeItemInfoPanel* infoPanel = nullptr;
    Platform::RichText* reachTier = nullptr;
    Platform::RichText* abilityName = nullptr;
    std::unique_ptr<C::CorvaAvatar> avatar;
};

// One row of the button table: the wallet state of an item and the holders expected to show, in
// the order HolderStates returns them.
struct ButtonCase {
    const char* name;
    // Level 0 means the item is locked. Price files the cost under the next level, so a row at
    // level 3 prices the step to level 4.
    std::int32_t level, held, needed;  // level 10 is the maximum
    const char* item;
    //                 max    upgrade get-more large  select selected
    std::vector<bool> holders;
};

TEST_F(InfoCards, BothCardsShowTheButtonsOfTheItemsState) {
    // The rows differ in one deciding fact at a time. At level 3, 12 cards of 10 give the upgrade
    // button, while 1 of 10 gives get more. At level 0 only the large get more shows, without
    // select. The last row repeats the fourth with the saved character, which turns select into
    // selected.
    const ButtonCase cases[] = {
        {"at maximum", 10, 0, 0, "character_blaze", {true, false, false, false, true, false}},
        {"can upgrade", 3, 12, 10, "character_blaze", {false, true, false, false, true, false}},
        {"locked, cannot upgrade", 0, 1, 10, "character_blaze", {false, false, false, true, false, false}},
        {"unlocked, cannot upgrade", 3, 1, 10, "character_blaze", {false, false, true, false, true, false}},
        {"selected", 3, 1, 10, "character_ace", {false, false, true, false, false, true}},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        Price(c.item, c.level, c.held, c.needed, 250);
        ShowCharacter(c.item);
        EXPECT_EQ(HolderStates(characterCard->buttons), c.holders);
        // The cost is compared only in the row where the upgrade button shows.
        if (c.holders[1]) EXPECT_EQ(characterCard->buttons.upgradeCost->GetText(), "250");

        // The same table on the equipment card.
        const std::string piece = std::string(c.item) == "character_ace" ? "jersey_001" : "jersey_flash";
        // The piece mirrors the character's role: jersey_001 is saved like character_ace, and
        // jersey_flash is owned but not saved like character_blaze. That is why one set of
        // expected holders fits both cards.
        Price(piece, c.level, c.held, c.needed, 250);
        equipmentCard->SetEquipment(Piece(piece));
        EXPECT_EQ(HolderStates(equipmentCard->buttons), c.holders);
        // Interactable is checked apart from visibility, so a locked piece's select button must be
        // disabled as well as hidden.
        EXPECT_EQ(ButtonOf(equipmentCard->buttons.selectButtonHolder).Interactable(), c.level != 0);
    }
}

TEST_F(InfoCards, CharacterCardShowsTierTextAbilityAndComparesWithTheNextLevelWhenAffordable) {
    Price("character_blaze", 3, 12, 10, 250);
    ShowCharacter("character_blaze");
    EXPECT_EQ(reachTier->GetText(), "reach_tornel 1");
    EXPECT_FALSE(abilityName->GetText().empty());
    // With 12 cards of 10 the next level is affordable, so the card uses the panel's Setup
    // overload that takes two stats calculators.
    EXPECT_EQ(infoPanel->calculatorSetups, 1);
    EXPECT_EQ(characterCard->ShownCharacter(), Character("character_blaze"));
    // A null avatar must not reach the panel, so the count stays at 1.
    characterCard->Setup(nullptr);
    EXPECT_EQ(infoPanel->calculatorSetups, 1);
}

TEST_F(InfoCards, SelectSavesTheSelectionForTheServerOnlyWhenUnlocked) {
    int selections = 0;
    auto subscription = characterCard->OnSelectCharacter.Subscribe([&] { ++selections; });
    // Level 0 keeps this character locked: the click neither changes the saved id nor raises the
    // event.
    Price("character_luna", 0, 0, 10, 100);
    ShowCharacter("character_luna");
    ButtonOf(characterCard->buttons.selectButtonHolder).Click();
    EXPECT_EQ(record.GetUserSetting("character_id"), "character_ace");
    EXPECT_EQ(selections, 0);

    // Level 2 with no cards at all can still be selected, so owning the item decides, not being
    // able to upgrade it.
    Price("character_blaze", 2, 0, 10, 100);
    ShowCharacter("character_blaze");
    ButtonOf(characterCard->buttons.selectButtonHolder).Click();
    EXPECT_EQ(record.GetUserSetting("character_id"), "character_blaze");
    // The flag in the recorded write shows that the setting was meant for the server and not only
    // kept locally.
    EXPECT_EQ(record.writes.back(), (std::pair<std::string, bool>{"character_id", true}));
    EXPECT_EQ(selections, 1);
    // The card swaps its holders itself after saving; the test makes no second Setup call.
    EXPECT_FALSE(characterCard->buttons.selectButtonHolder->ActiveSelf());
    EXPECT_TRUE(characterCard->buttons.selectedButtonHolder->ActiveSelf());

    int equipped = 0;
    // Unlike the character event, this one passes the chosen piece. No Price call is needed, as
    // the base fixture already owns jersey_flash at level 1.
    auto pieces = equipmentCard->OnSelectEquipment.Subscribe([&](C::Equipment& item) {
        EXPECT_EQ(item.ProductId(), "jersey_flash");
        ++equipped;
    });
    equipmentCard->SetEquipment(Piece("jersey_flash"));
    ButtonOf(equipmentCard->buttons.selectButtonHolder).Click();
    EXPECT_EQ(record.GetUserSetting("jersey_id"), "jersey_flash");
    EXPECT_EQ(equipped, 1);
}

TEST_F(InfoCards, UpgradeRaisesStartThenTheOutcomeAndTheBusEventTriggersBothAnimations) {
    Price("character_blaze", 3, 12, 10, 250);
    ShowCharacter("character_blaze");
    std::vector<std::string> events;
    auto started = characterCard->OnUpgradeStarted.Subscribe([&] { events.push_back("started"); });
    auto outcome = characterCard->OnUpgradeSuccess.Subscribe(
        [&](bool success) { events.push_back(success ? "success" : "failure"); });
    ButtonOf(characterCard->buttons.upgradeButtonHolder).Click();
    // The outcome must wait for the server's answer, so only the start has been raised while the
    // request is pending.
    EXPECT_EQ(events, (std::vector<std::string>{"started"}));
    EXPECT_EQ(requests.sent, (std::vector<std::string>{"character_blaze"}));
    Answer(false);
    EXPECT_EQ(events, (std::vector<std::string>{"started", "failure"}));

    constexpr int trigger = UI::CharacterInfoCardController::UpgradeAnimationHash;
    // Ties the compile-time constant to the trigger's name; if either changes alone, the counts
    // below would watch the wrong trigger.
    EXPECT_EQ(trigger, Platform::Animator::StringToHash("triggerUpgrade"));
    EXPECT_EQ(characterCard->upgradeAnimator->TriggerCount(trigger), 0);
    // Published by hand after a refused upgrade, so the animation is shown to depend on the event
    // alone. The equipment card reacts even though it has not been given an item.
    Orvex::Core::GlobalEventDispatcher::Publish(SuccessfulUpgrade{});
    EXPECT_EQ(characterCard->upgradeAnimator->TriggerCount(trigger), 1);
    EXPECT_EQ(equipmentCard->upgradeAnimator->TriggerCount(trigger), 1);
}

TEST_F(InfoCards, GetMoreOpensTheShopAndCloseRaisesBack) {
    // With 1 card of 10 at level 3, the small get more button shows and the large one is hidden,
    // so two clicks make one shop entry.
    Price("character_blaze", 3, 1, 10, 250);
    ShowCharacter("character_blaze");
    ButtonOf(characterCard->buttons.getMoreButtonHolder).Click();
    ButtonOf(characterCard->buttons.getMoreLargeButtonHolder).Click();  // hidden: the tap is lost
    EXPECT_EQ(presentation.shop.entries, 1);

    int backs = 0;
    auto back = characterCard->OnBackButtonClicked.Subscribe([&] { ++backs; });
    // SetUp assigns no close button, so it is added here in the same way: card off, button
    // assigned, card on again.
    characterCard->GetGameObject()->SetActive(false);
    characterCard->closeButton = characterCard->GetGameObject()->AddComponent<Platform::Button>();
    characterCard->GetGameObject()->SetActive(true);
    characterCard->closeButton->Click();
    EXPECT_EQ(backs, 1);
}

}  // namespace
}  // namespace CharactersUiTest
