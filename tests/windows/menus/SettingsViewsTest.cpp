/*
 * Checks a language row's selection state and the text of the credits, both on live components.
 * Rows are built with a toggle in one shared group, so selecting one row reaches the others
 * through the group, and the highlight and check mark are compared as the selection moves. The
 * credits test assigns the labels while the node is inactive, then activates it and reads the text
 * a frame later.
 */
#include <gtest/gtest.h>

#include "MenusFixture.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Toggle.h"
#include "windows/menus/CreditsView.h"
#include "windows/menus/LanguageNode.h"

namespace MenusTests {
namespace {

using Corvalis::UI::CreditsView;
using Corvalis::UI::LanguageNode;

class SettingsViews : public MenusTest {
protected:
    // Both markers start inactive, so one found active later was switched on by the row.
    LanguageNode* MakeRow(Platform::ToggleGroup* group) {
        Platform::GameObject* row = Platform::GameObject::Create("Row");
        auto* toggle = row->AddComponent<Platform::Toggle>();
        toggle->SetGroup(group);
        auto* node = row->AddComponent<LanguageNode>();
        node->checkMark = Platform::GameObject::Create("Check");
        node->checkMark->SetActive(false);
        node->selectedHighlight = Platform::GameObject::Create("Highlight");
        node->selectedHighlight->SetActive(false);
        return node;
    }
};

TEST_F(SettingsViews, LanguageRowsFollowTheirTogglesAndTheGroup) {
    auto* group = Platform::GameObject::Create("Group")->AddComponent<Platform::ToggleGroup>();
    LanguageNode* english = MakeRow(group);
    LanguageNode* german = MakeRow(group);
    ASSERT_EQ(english->Toggle(), english->GetGameObject()->GetComponent<Platform::Toggle>());

    english->SetSelected(true, true);
    EXPECT_TRUE(english->checkMark->ActiveSelf());
    EXPECT_TRUE(english->selectedHighlight->ActiveSelf());
    EXPECT_TRUE(english->Toggle()->IsOn());

    // The player taps the German row: the group turns English off through
    // its toggle, which leaves the check mark alone.
    german->Toggle()->SetIsOn(true);
    EXPECT_TRUE(german->IsSelected());
    EXPECT_TRUE(german->selectedHighlight->ActiveSelf());
    EXPECT_FALSE(german->checkMark->ActiveSelf());
    EXPECT_FALSE(english->IsSelected());
    EXPECT_FALSE(english->selectedHighlight->ActiveSelf());
    EXPECT_TRUE(english->checkMark->ActiveSelf()) << "only a call with the check mark moves it";

    // The same value again changes nothing.
    english->checkMark->SetActive(false);
    // German is already selected through its toggle, so the call stops at the unchanged value and
    // the check mark stays off, although the second argument asks for it.
    german->SetSelected(true, true);
    EXPECT_FALSE(german->checkMark->ActiveSelf());
}

TEST_F(SettingsViews, CreditsListTheirSectionsInTableOrder) {
    Platform::GameObject* node = Platform::GameObject::Create("Credits");
    node->SetActive(false);
    auto* credits = node->AddComponent<CreditsView>();
    credits->gameTeamText = Platform::GameObject::Create("Team")->AddComponent<Platform::UiText>();
    credits->specialThanksText = Platform::GameObject::Create("Thanks")->AddComponent<Platform::UiText>();
    node->SetActive(true);
    Frames(1);
    // Each entry ends in a break, the last one included; joining with breaks only between entries
    // would fail here.
    EXPECT_EQ(credits->gameTeamText->GetText(),
              "Alex Moreau<br>Priya Raman<br>Jonas Lind<br>Sofia Ortega<br>");
    EXPECT_EQ(credits->specialThanksText->GetText(), "Our playtesters<br>The badminton club of Aarhus<br>");
}

}  // namespace
}  // namespace MenusTests
