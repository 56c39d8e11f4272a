/*
 * Opens the characters window from the game's own template scene inside a UI harness and checks
 * that the scene is wired to the window's code. The fixture loads the bundled collection first,
 * then registers the slot template and the window with its scene builder, and opens the window
 * anew for each test. One test compares the window's fields with the nodes found by name; the
 * others drive the window by clicking buttons, run a frame, and read the slots, cards, badges and
 * saved settings that result. Node names are thus part of what is tested: renaming one in the
 * template breaks the lookups here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/ui/CharactersWindow.h"
#include "characters/ui/CharactersWindowTemplate.h"
#include "characters/view/CharacterNotifications.h"
#include "characters/view/CharacterView.h"
#include "platform/engine/Prefab.h"
#include "platform/text/TextComponents.h"
#include "support/UIHarness.h"
#include "ui/CharactersUiFixture.h"
#include "windows/profile/AbilityInfoPanel.h"
#include "windows/profile/CharactersWindowTemplates.h"
#include "windows/profile/ItemInfoPanel.h"

namespace CharactersTemplatesTest {
namespace {

namespace C = CharactersUiTest::C;
namespace CUI = Corvalis::Characters::UI;
using C::TabID;
using CUI::CharactersWindowTemplate;
using Platform::GameObject;

enum class Layer { Window = 0, Popup = 1 };
enum class Group { Menus = 0 };
using Harness = CorvaTest::UIHarness<Layer, Group>;

// The child must exist and carry a text component, since the lookups are chained without a null
// test. Asking for the base type lets it read any kind of text component.
std::string TextOf(GameObject& panel, const char* child) {
    return panel.FindChild(child)->GetComponent<Platform::TextComponentBase>()->GetText();
}

// The characters window opened with the game's template scene, over the
// bundled collection.
class CharactersWindowTemplatesTest : public CharactersUiTest::BundledScreensTest {
protected:
    void SetUp() override {
        BundledScreensTest::SetUp();
        harness = std::make_unique<Harness>();
        // The game's slot template and the game's window scene (under the
        // harness's window root).
        Corvalis::UI::CharactersWindowTemplates::Register();
        // BuildScene is handed over as a function, so the scene is built by the game's code when
        // the harness needs it. Registration has to come before Open, which finds the window by
        // its type.
        harness->Register<CUI::CharactersWindow>(Layer::Window, Orvex::UI::UICachingMode::NoCaching, 0,
                                                 std::nullopt, {},
                                                 &Corvalis::UI::CharactersWindowTemplates::BuildScene);
        harness->Initialize();
        window = harness->Open<CUI::CharactersWindow>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // window without checking it again.
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        // The harness goes first, so that the window is taken down while the collection and
        // services of the base fixture are still in place.
        harness.reset();
        BundledScreensTest::TearDown();
    }
    GameObject& Root() { return *window->GetGameObject(); }

    std::unique_ptr<Harness> harness;
    // Borrowed from the harness, which opened it; not to be used once the harness has been reset.
    CUI::CharactersWindow* window = nullptr;
};

TEST_F(CharactersWindowTemplatesTest, TheTemplateHoldsEveryPartOfTheWindowUnderItsStableNames) {
    EXPECT_EQ(window->backButton.Get(), Root().FindChild("BackButton")->GetComponent<Platform::Button>());
    GameObject* avatar = Root().FindChild("Avatar");
    EXPECT_EQ(window->localAvatarProvider.Get(), avatar->GetComponent<C::LocalPlayerAvatarProvider>());
    ASSERT_NE(avatar->GetComponent<C::CharacterView>(), nullptr);
    // The view beside the provider has to draw from the very provider the window holds, or a
    // change made through the window would not show on this avatar.
    EXPECT_EQ(avatar->GetComponent<C::CharacterView>()->GetAvatarProvider(),
              window->localAvatarProvider.Get());
    // The window knows its panels by a more general type; the casts check that the template put
    // the game's own panels behind them.
    EXPECT_NE(dynamic_cast<Corvalis::UI::ItemInfoPanel*>(window->SelectedItemInfoPanel()), nullptr);
    EXPECT_NE(dynamic_cast<Corvalis::UI::AbilityInfoPanel*>(window->abilityInfoPanel.Get()), nullptr);
    ASSERT_NE(window->inputBlocker.Get(), nullptr);
    // The blocker is present but lets clicks through while the window is idle; as a raycast target
    // it could swallow the clicks meant for the buttons.
    EXPECT_FALSE(window->inputBlocker->IsRaycastTarget());

    CUI::CharacterInfoCardController& card = *window->characterInfoCardController;
    GameObject* cardNode = Root().FindChild("CharacterCard");
    EXPECT_EQ(card.GetGameObject(), cardNode);
    EXPECT_EQ(card.closeButton.Get(), cardNode->FindChild("Close")->GetComponent<Platform::Button>());
    EXPECT_EQ(card.buttons.upgradeButtonHolder.Get(), cardNode->FindChild("Upgrade"));
    EXPECT_EQ(card.buttons.selectButtonHolder.Get(), cardNode->FindChild("Select"));
    EXPECT_NE(CUI::FindButton(card.buttons.upgradeButtonHolder), nullptr);
    ASSERT_NE(card.cardAvatarProvider.Get(), nullptr);
    EXPECT_NE(card.cardAvatarProvider->GetGameObject()->GetComponent<C::CharacterView>(), nullptr);
    CUI::EquipmentInfoCardController& equipmentCard = *window->equipmentInfoCardController;
    EXPECT_EQ(equipmentCard.GetGameObject(), Root().FindChild("EquipmentCard"));
    EXPECT_NE(equipmentCard.equipmentStatsPanel.Get(), nullptr);

    // This order is shared by the tab infos and the avatar slots: index 0 is the characters tab
    // and index 3 the shoes tab in both, which the next test relies on.
    const TabID tabs[] = {TabID::Characters, TabID::Jersey, TabID::Wrists,
                          TabID::Shoes,      TabID::Shorts, TabID::RacketFrame};
    const auto& infos = window->SelectionPanel()->TabTransitionInfos();
    // Both sizes are asserted before the loop, because it indexes tabs and avatarSlots with the
    // same i.
    ASSERT_EQ(infos.size(), 6U);
    ASSERT_EQ(window->avatarSlots.size(), 6U);
    GameObject* panel = Root().FindChild("TabPanel");
    for (std::size_t i = 0; i < infos.size(); ++i) {
        SCOPED_TRACE(C::ToName(tabs[i]));
        EXPECT_EQ(infos[i].TabId, tabs[i]);
        // Names are built from the tab's name: the jersey tab has its button at TabJersey under
        // TabPanel and its card at TabCardJersey under the root.
        EXPECT_EQ(infos[i].TabButton.Get(),
                  panel->FindChild("Tab" + C::ToName(tabs[i]))->GetComponent<Platform::Button>());
        EXPECT_EQ(window->avatarSlots[i]->GetGameObject(), Root().FindChild("TabCard" + C::ToName(tabs[i])));
    }
    EXPECT_NE(window->SelectionPanel()->GetCharactersScrollAdapter()->parameters.itemPrefab.Get(), nullptr);
}

TEST_F(CharactersWindowTemplatesTest, EnteringShowsTheSelectionAndATabButtonFillsTheGridFromTheSlotTemplate) {
    // The overview: the saved selection on the tab cards, the selected
    // avatar on the game's info panels.
    EXPECT_FALSE(window->SelectionPanel()->SelectedTabInfo());
    EXPECT_EQ(window->avatarSlots[0]->ProductID(), "character_ace");
    EXPECT_EQ(window->avatarSlots[3]->ProductID(), "shoes_001");
    EXPECT_FALSE(TextOf(*Root().FindChild("ItemInfo"), "Name").empty());
    EXPECT_FALSE(TextOf(*Root().FindChild("AbilityInfo"), "Name").empty());

    Root().FindChild("TabPanel")->FindChild("TabCharacters")->GetComponent<Platform::Button>()->Click();
    Platform::Engine::Current().RunFrames(1, 0.02);
    ASSERT_TRUE(window->SelectionPanel()->SelectedTabInfo());
    EXPECT_EQ(window->SelectionPanel()->SelectedTabInfo()->TabId, TabID::Characters);
    EXPECT_TRUE(window->characterInfoCardController->GetGameObject()->ActiveSelf());
    // The two info cards exclude each other here: the characters tab shows the character card and
    // leaves the equipment card hidden.
    EXPECT_FALSE(window->equipmentInfoCardController->GetGameObject()->ActiveSelf());
    CUI::CharacterSlot* slot =
        window->SelectionPanel()->GetCharactersScrollAdapter()->GetSlot("character_blaze");
    ASSERT_NE(slot, nullptr);
    EXPECT_NE(slot->levelBar.Get(), nullptr);

    // Preview and select another character through the card's select button.
    slot->button->Click();
    Platform::Engine::Current().RunFrames(1, 0.02);
    CUI::FindButton(window->characterInfoCardController->buttons.selectButtonHolder)->Click();
    Platform::Engine::Current().RunFrames(1, 0.02);
    // The choice has to arrive in two places, the saved setting and the avatar shown in the
    // window, which is compared with the collection's entry for the same id.
    EXPECT_EQ(record.settings["character_id"], "character_blaze");
    EXPECT_EQ(window->localAvatarProvider->CharacterData(),
              C::Characters::GetCharacterFromIdOrNull("character_blaze"));
}

// The badges the window's tab cards and its slots carry follow the saved
// notices: an unseen new jersey lights the jersey card's badge with its
// count and the jersey's slot's new-item badge, and a click on the slot sees
// it, clearing both the slot's badge and the jersey tab's.
TEST_F(CharactersWindowTemplatesTest, TabCardsAndSlotsCarryTheBadgesOfTheirNotices) {
    // The shoes notice is there as a counterexample: it is about an upgrade, so it must not light
    // the new-item badge of the shoes card.
    presentation.notifications.notices = {{"jersey_flash", "Jersey", false}, {"shoes_001", "upgrade", false}};
    const struct {
        TabID tab;
        bool newItems;
    } cases[] = {{TabID::Characters, false}, {TabID::Jersey, true}, {TabID::Shoes, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(C::ToName(c.tab));
        GameObject* card = Root().FindChild("TabCard" + C::ToName(c.tab));
        // A badge refreshes each time it shows.
        card->SetActive(false);
        card->SetActive(true);
        auto* badge = card->GetComponent<C::CharacterInGameNotificationComponent>();
        ASSERT_NE(badge, nullptr);
        // Guards against a card carrying another tab's badge: the notification type set in the
        // template must map back to the tab of the card.
        EXPECT_EQ(C::GetTabIdFromNotificationType(badge->notificationType), c.tab);
        EXPECT_EQ(card->FindChild(CharactersWindowTemplate::TabBadgeName)->ActiveSelf(), c.newItems);
        if (c.newItems)
            EXPECT_EQ(TextOf(*card->FindChild(CharactersWindowTemplate::TabBadgeName), "Count"), "1");
    }

    Root().FindChild("TabPanel")->FindChild("TabJersey")->GetComponent<Platform::Button>()->Click();
    Platform::Engine::Current().RunFrames(1, 0.02);
    CUI::CharacterSlot* slot =
        window->SelectionPanel()->GetCharactersScrollAdapter()->GetSlot("jersey_flash");
    ASSERT_NE(slot, nullptr);
    // The node is kept across the click, so the checks before and after it look at the same badge.
    GameObject* newItem = slot->GetGameObject()->FindChild(CharactersWindowTemplate::SlotNewItemBadgeName);
    ASSERT_NE(newItem, nullptr);
    EXPECT_TRUE(newItem->ActiveSelf());
    slot->button->Click();
    Platform::Engine::Current().RunFrames(1, 0.02);
    EXPECT_FALSE(newItem->ActiveSelf());
    EXPECT_EQ(presentation.notifications.tabBadges[TabID::Jersey], false);
}

}  // namespace
}  // namespace CharactersTemplatesTest
