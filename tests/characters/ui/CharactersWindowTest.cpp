/*
 * Opens the characters window in a UI harness and drives it by clicks on tabs, grid slots, card
 * buttons and the back control. It starts on the overview, with no tab shown and character_ace and
 * the "_001" pieces saved. Clicking a grid slot changes only what the info card previews; the
 * Select button writes the choice to the settings record, and the window's localAvatarProvider,
 * tab cards and equipped marks follow it. Upgrades stay pending until the test calls Answer, so
 * the state in between can be checked. Results are read from the window itself, the settings
 * record and the recording fakes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CharactersUiFixture.h"
#include "characters/ui/CharactersWindow.h"
#include "characters/view/CharacterView.h"
#include "support/UIHarness.h"

namespace CharactersUiTest {
namespace {

using C::TabID;

enum class Layer { Window = 0, Popup = 1 };
enum class Group { Menus = 0 };
using Harness = CorvaTest::UIHarness<Layer, Group>;

// Each test gets a freshly opened window on top of the base fixture's bundled content, wallet and
// saved selection.
class CharactersWindowTest : public BundledScreensTest {
protected:
    // The order matters: the base SetUp installs the settings and wallet that the window shows on
    // entering, and the slot template must be registered under WindowSlotKey before Open builds
    // the scene that refers to that key.
    void SetUp() override {
        BundledScreensTest::SetUp();
        Platform::Prefab::Register(WindowSlotKey, [](GameObject& root) { BuildSlot(root); });
        harness = std::make_unique<Harness>();
        harness->Register<UI::CharactersWindow>(Layer::Window, Orvex::UI::UICachingMode::NoCaching, 0,
                                                std::nullopt, {}, BuildWindow);
        harness->Initialize();
        window = harness->Open<UI::CharactersWindow>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the helpers below can
        // dereference window without a check of their own.
        ASSERT_NE(window, nullptr);
    }
    // Undoes SetUp in reverse: the harness goes first, while the slot template and the base
    // fixture's services are still in place.
    void TearDown() override {
        harness.reset();
        Platform::Prefab::Unregister(WindowSlotKey);
        BundledScreensTest::TearDown();
    }

    UI::CharactersWindowTabSelectionPanel& Panel() { return *window->SelectionPanel(); }
    UI::CharacterInfoCardController& CharacterCard() { return *window->characterInfoCardController; }
    UI::EquipmentInfoCardController& EquipmentCard() { return *window->equipmentInfoCardController; }
    // The unchecked cast holds because BuildWindow supplies a FakeItemInfoPanel as the item info
    // panel; another panel type there would make it undefined behaviour.
    FakeItemInfoPanel& InfoPanel() {
        return static_cast<FakeItemInfoPanel&>(*window->SelectedItemInfoPanel());
    }
    // The tab's numeric value is the index into tabTransitionInfo, so the entries must be in TabID
    // order: Jersey is 1 and clicks the second button. One frame then runs before the test looks
    // at the result.
    void SelectTab(TabID tab) {
        Panel().tabTransitionInfo[static_cast<std::size_t>(tab)].TabButton->Click();
        Platform::Engine::Current().RunFrames(1, 0.02);
    }
    // Finds a slot by product id in the grid of the shown tab, so select the tab that lists the
    // item first. The tests look a slot up again after each action instead of keeping the
    // reference.
    UI::CharacterSlot& GridSlot(const std::string& id) {
        UI::CharacterSlot* slot = Panel().GetCharactersScrollAdapter()->GetSlot(id);
        EXPECT_NE(slot, nullptr) << id;
        return *slot;
    }
    // Empty means the overview, where the panel has no selected tab.
    std::optional<TabID> Shown() {
        return Panel().SelectedTabInfo() ? std::optional<TabID>(Panel().SelectedTabInfo()->TabId)
                                         : std::nullopt;
    }

    std::unique_ptr<Harness> harness;
    UI::CharactersWindow* window = nullptr;
};

TEST_F(CharactersWindowTest, EnteringOpensTheOverviewWithTheSelectionOnTheTabCards) {
    EXPECT_EQ(presentation.notifications.upgradesSeen, 1);
    EXPECT_EQ(presentation.notifications.validations, 1);
    EXPECT_FALSE(Shown());
    // avatarSlots is indexed like the tabs: 0 is the character, 1 the jersey and 5 the racket
    // frame.
    EXPECT_EQ(window->avatarSlots[0]->ProductID(), "character_ace");
    EXPECT_EQ(window->avatarSlots[1]->ProductID(), "jersey_001");
    EXPECT_EQ(window->avatarSlots[5]->ProductID(), "racket_frame_001");
    EXPECT_FALSE(window->inputBlocker->IsRaycastTarget());
    // Racket-frame pictures lean; the others stand upright.
    EXPECT_FLOAT_EQ(window->avatarSlots[5]->icon->GetGameObject()->LocalEulerAngles().z, -26.0F);
    EXPECT_FLOAT_EQ(window->avatarSlots[1]->icon->GetGameObject()->LocalEulerAngles().z, 0.0F);
    // With an empty equipment card the comparison is the card's character in the equipped set.
    ASSERT_FALSE(InfoPanel().avatarSetups.empty());
    // The last setup is the one on screen. The assertion above stops the test on an empty list,
    // where back() would be undefined.
    const auto& shown = InfoPanel().avatarSetups.back();
    EXPECT_EQ(shown.comparisonCharacter, C::Characters::GetCharacterFromIdOrNull("character_ace"));
    EXPECT_EQ(shown.comparisonPieces, *window->localAvatarProvider->Equipments());
}

TEST_F(CharactersWindowTest, ATabButtonShowsTheGridAndTheCardOfItsKind) {
    SelectTab(TabID::Jersey);
    EXPECT_EQ(Shown(), TabID::Jersey);
    EXPECT_TRUE(Panel().animator->GetBool(UI::CharactersWindowTabSelectionPanel::AnimationParameter));
    EXPECT_FALSE(CharacterCard().GetGameObject()->ActiveSelf());
    EXPECT_TRUE(EquipmentCard().GetGameObject()->ActiveSelf());
    ASSERT_NE(EquipmentCard().GetEquipment(), nullptr);
    EXPECT_EQ(EquipmentCard().GetEquipment()->ProductId(), "jersey_001");
    // One click gives one sound; opening the window in SetUp adds none.
    EXPECT_EQ(presentation.sounds.Count(C::CollectionSoundEvent::ButtonInEvent), 1);
    EXPECT_TRUE(Part(GridSlot("jersey_001"), SlotParts::Equipped)->ActiveSelf());
}

TEST_F(CharactersWindowTest, BackFromAnEquipmentTabShowsTheSavedItemEvenAfterPreviews) {
    SelectTab(TabID::Jersey);
    GridSlot("jersey_flash").button->Click();
    ASSERT_EQ(EquipmentCard().GetEquipment()->ProductId(), "jersey_flash");
    // The comparison swaps only the jersey of the equipped set.
    const auto& pieces = InfoPanel().avatarSetups.back().comparisonPieces;
    // One new jersey, no old one and an unchanged size together prove a replacement, not an
    // addition. These checks come before the back click because pieces refers into avatarSetups,
    // and a further Setup call could reallocate that vector.
    EXPECT_EQ(
        std::count(pieces.begin(), pieces.end(), C::Equipments::GetEquipmentFromIdOrNull("jersey_flash")), 1);
    EXPECT_EQ(std::count(pieces.begin(), pieces.end(), C::Equipments::GetEquipmentFromIdOrNull("jersey_001")),
              0);
    EXPECT_EQ(pieces.size(), window->localAvatarProvider->Equipments()->size());
    EXPECT_EQ(record.GetUserSetting("jersey_id"), "jersey_001");  // a preview saves nothing

    window->backButton->Click();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Panel().animator->GetBool(UI::CharactersWindowTabSelectionPanel::AnimationParameter));
    EXPECT_EQ(EquipmentCard().GetEquipment()->ProductId(), "jersey_001");
    // Back on a tab only returns to the overview; it takes another back from there to reach the
    // main menu.
    EXPECT_EQ(presentation.windows.mainMenus, 0);
}

TEST_F(CharactersWindowTest, PreviewingACharacterAndLeavingWithoutSelectRestoresTheSavedOne) {
    SelectTab(TabID::Characters);
    GridSlot("character_blaze").button->Click();
    EXPECT_EQ(CharacterCard().GetAvatar()->CharacterData()->ProductId(), "character_blaze");
    // The card's own close button leaves the tab just as the window's back button does, and the
    // preview is dropped with it.
    CharacterCard().closeButton->Click();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(CharacterCard().GetAvatar()->CharacterData()->ProductId(), "character_ace");
    EXPECT_EQ(window->localAvatarProvider->CharacterData()->ProductId(), "character_ace");
}

TEST_F(CharactersWindowTest, TheTutorialFindsACharacterSlotThroughTheCharactersTab) {
    SelectTab(TabID::Jersey);
    // Called from the Jersey tab on purpose: the method must switch to the characters tab itself
    // before it can find the slot.
    UI::CharacterSlot* slot = Panel().ShowAndGetCharacterSlot("character_blaze");
    EXPECT_EQ(Shown(), TabID::Characters);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->ProductID(), "character_blaze");
    // An unknown id gives null rather than an error, so callers must check the result.
    EXPECT_EQ(Panel().ShowAndGetCharacterSlot("no_such_character"), nullptr);
}

TEST_F(CharactersWindowTest, SelectingACharacterGivesItToTheWindowAndMarksItsSlot) {
    SelectTab(TabID::Characters);
    GridSlot("character_blaze").button->Click();
    ButtonOf(CharacterCard().buttons.selectButtonHolder).Click();
    EXPECT_EQ(record.GetUserSetting("character_id"), "character_blaze");
    EXPECT_EQ(window->localAvatarProvider->CharacterData()->ProductId(), "character_blaze");
    // The mark has to move: checking only the new slot would miss two characters shown as equipped
    // at once.
    EXPECT_TRUE(Part(GridSlot("character_blaze"), SlotParts::Equipped)->ActiveSelf());
    EXPECT_FALSE(Part(GridSlot("character_ace"), SlotParts::Equipped)->ActiveSelf());
    EXPECT_EQ(window->avatarSlots[0]->ProductID(), "character_blaze");
}

TEST_F(CharactersWindowTest, UpgradeBlocksTheBackKeyAndPublishesTheEventOnSuccessOnly) {
    constexpr int trigger = UI::CharacterInfoCardController::UpgradeAnimationHash;
    // At level 3 with 12 cards held and 10 needed, the upgrade to level 4 is affordable, so the
    // upgrade button shows and can be clicked.
    Price("character_ace", 3, 12, 10, 250);
    SelectTab(TabID::Characters);
    Platform::Button& upgrade = ButtonOf(CharacterCard().buttons.upgradeButtonHolder);

    upgrade.Click();
    // The request is still pending here, so input stays blocked and the loading window stays up
    // until Answer settles it.
    EXPECT_TRUE(window->inputBlocker->IsRaycastTarget());
    EXPECT_TRUE(presentation.windows.loadingShown);
    EXPECT_EQ(presentation.sounds.Count(C::CollectionSoundEvent::characterupgradeEvent), 1);
    EXPECT_TRUE(window->TryCustomBackButtonBehaviour());  // handled, but ignored
    EXPECT_EQ(Shown(), TabID::Characters);

    Answer(false);
    EXPECT_FALSE(window->inputBlocker->IsRaycastTarget());
    EXPECT_FALSE(presentation.windows.loadingShown);
    // A refusal must lift the block yet play nothing on either card.
    EXPECT_EQ(CharacterCard().upgradeAnimator->TriggerCount(trigger), 0);
    EXPECT_EQ(EquipmentCard().upgradeAnimator->TriggerCount(trigger), 0);

    // The second click shows that the button works again after a refusal. The counts then reach 1,
    // not 2, and the equipment card is triggered too although a character was upgraded.
    upgrade.Click();
    Answer(true);
    EXPECT_EQ(CharacterCard().upgradeAnimator->TriggerCount(trigger), 1);
    EXPECT_EQ(EquipmentCard().upgradeAnimator->TriggerCount(trigger), 1);
    EXPECT_FALSE(window->inputBlocker->IsRaycastTarget());

    // The same call that was swallowed during the request now leaves the tab.
    EXPECT_TRUE(window->TryCustomBackButtonBehaviour());
    EXPECT_FALSE(Shown());
}

TEST_F(CharactersWindowTest, BackFromTheOverviewGoesToTheMainMenuAndSettingsAreSentOnExitAndPause) {
    EXPECT_TRUE(window->TryCustomBackButtonBehaviour());
    EXPECT_EQ(presentation.windows.mainMenus, 1);

    Platform::Engine::Current().SetApplicationPause(true);
    // Pausing stores once and closing stores once more; the total of 2 also shows that resuming
    // stores nothing.
    EXPECT_EQ(record.stores, 1);
    Platform::Engine::Current().SetApplicationPause(false);
    EXPECT_TRUE(harness->Close<UI::CharactersWindow>());
    EXPECT_EQ(record.stores, 2);
}

TEST_F(CharactersWindowTest, SelectingAPieceDressesTheWindowsViewAndMarksItsSlot) {
    SelectTab(TabID::Jersey);
    GridSlot("jersey_flash").button->Click();
    ButtonOf(EquipmentCard().buttons.selectButtonHolder).Click();
    EXPECT_EQ(record.GetUserSetting("jersey_id"), "jersey_flash");
    EXPECT_EQ(window->localAvatarProvider->GetEquipmentForTab(TabID::Jersey)->ProductId(), "jersey_flash");
    EXPECT_TRUE(Part(GridSlot("jersey_flash"), SlotParts::Equipped)->ActiveSelf());
    EXPECT_FALSE(Part(GridSlot("jersey_001"), SlotParts::Equipped)->ActiveSelf());
    EXPECT_EQ(window->avatarSlots[1]->ProductID(), "jersey_flash");
}

TEST_F(CharactersWindowTest, ABadgeOfTheShownTabClearsOnceItsGroupIsSeen) {
    presentation.notifications.notices = {{"jersey_flash", "Jersey", false}};
    SelectTab(TabID::Jersey);
    // While the notice is unseen, showing the tab must leave its badge alone; only the refresh
    // after the notice is marked as seen clears it.
    EXPECT_TRUE(presentation.notifications.tabBadgeCalls.empty());
    presentation.notifications.notices[0].IsAlreadySeen = true;
    window->RefreshUI();
    EXPECT_EQ(presentation.notifications.tabBadges[TabID::Jersey], false);
}

}  // namespace
}  // namespace CharactersUiTest
