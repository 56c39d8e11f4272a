/*
 * Checks what a tutorial step does when it is set up and when its action button is first clicked.
 * Each step test builds a tagged node with a button below it, hands the step a description naming
 * the tag and calls Setup directly, without running the step's routine. Results are read from the
 * step's journal, the button's listener count and the highlight's state. The last two tests call
 * the static home button lock instead and watch the generic popup.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WindowsCoreFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "tutorial/HighlightManager.h"
#include "tutorial/ITutorialStepInfo.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialStep.h"
#include "ui/widgets/BindActionToButton.h"
#include "windowscore/Window.h"

using Corvalis::Tutorial::TutorialStep;
using Corvalis::Tutorial::TutorialStepInfo;
using Corvalis::Tutorial::TutorialStepOf;
using Corvalis::UI::Window;

namespace {

// A step with a description that journals its hooks.
class JournalStep final : public TutorialStepOf<TutorialStepInfo> {
public:
    // Setup is called directly in these tests, so the routine has nothing to do; the bare
    // co_return is what makes this body a coroutine.
    Platform::Enumerator CustomExecuteRoutine() override { co_return; }
    std::vector<std::string> journal;

protected:
    void CustomSetup() override { journal.push_back("custom setup"); }
    void CustomActionOnActionButtonClick() override { journal.push_back("custom action"); }
};

class TutorialStepTest : public WindowsCoreTests::WindowsCoreTest {
protected:
    // A node carrying `tag`, with an inactive child holding a button below a
    // plain child.
    Platform::Button* Tagged(const std::string& tag) {
        Platform::GameObject* node = Platform::GameObject::Create("Target");
        node->SetTag(tag);
        Platform::GameObject::Create("Label")->SetParent(node);
        Platform::GameObject* child = Platform::GameObject::Create("Button");
        child->SetParent(node);
        auto* button = child->AddComponent<Orvex::UI::OnClickButton>();
        // Only the child is switched off, the tagged node stays active. A test that clicks the
        // button switches the child on first.
        child->SetActive(false);
        target = node;
        return button;
    }
    // The step's `info` takes ownership of the description, so each step gets a new one.
    static std::unique_ptr<TutorialStepInfo> Info(std::string tag) {
        auto info = std::make_unique<TutorialStepInfo>();
        info->actionButtonTag = std::move(tag);
        return info;
    }

    // Null until Tagged has run, and then the node of its latest call; not owned here.
    Platform::GameObject* target = nullptr;
};

TEST_F(TutorialStepTest, TheTagGivesTheHighlightObjectAndTheFirstButtonInactiveOnesIncluded) {
    Platform::Button* button = Tagged("ShopButton");
    JournalStep step;
    step.info = Info("ShopButton");
    step.Setup();
    EXPECT_EQ(step.info->HighlightObject(), target);
    EXPECT_EQ(step.info->ActionButton(), button);
    EXPECT_EQ(step.journal, (std::vector<std::string>{"custom setup"}));
    EXPECT_EQ(button->ListenerCount(), 2u) << "the highlight's removal and the custom action";
}

TEST_F(TutorialStepTest, WithoutATagOrADescriptionNothingIsFoundOrRegistered) {
    Platform::Button* button = Tagged("ShopButton");
    JournalStep untagged;
    untagged.info = Info("");
    untagged.Setup();
    EXPECT_EQ(untagged.info->ActionButton(), nullptr);
    EXPECT_EQ(untagged.info->HighlightObject(), nullptr);
    EXPECT_EQ(untagged.journal, (std::vector<std::string>{"custom setup"}));

    JournalStep missing;
    missing.info = Info("NoSuchTag");
    missing.Setup();
    EXPECT_EQ(missing.info->ActionButton(), nullptr);

    JournalStep bare;
    bare.Setup();
    EXPECT_TRUE(bare.journal.empty()) << "no description: not even the step's own set-up";
    // The tagged button exists throughout, so this one count covers all three steps: a listener
    // from a wrong match in any of them would show here.
    EXPECT_EQ(button->ListenerCount(), 0u);
}

TEST_F(TutorialStepTest, TheFirstClickRunsTheCustomActionOnceAndTheListenersRemoveThemselves) {
    Platform::Button* button = Tagged("ShopButton");
    button->GetGameObject()->SetActive(true);
    int ownActions = 0;
    // This is the one listener left at the end: 1 here and 2 from the set-up make 3, and the first
    // click takes the set-up's two away again.
    Platform::Subscription own = button->SubscribeClick([&] { ++ownActions; });
    JournalStep step;
    step.info = Info("ShopButton");
    step.Setup();
    button->Click();
    button->Click();
    EXPECT_EQ(step.journal, (std::vector<std::string>{"custom setup", "custom action"}));
    EXPECT_EQ(ownActions, 2) << "the button's own action runs every time";
    EXPECT_EQ(button->ListenerCount(), 1u);

    // The journal now ends in "custom setup", so the check of its last entry passes only if the
    // following click runs the custom action again.
    step.Setup();
    button->Click();
    EXPECT_EQ(step.journal.back(), "custom action") << "a new set-up registers again";
    EXPECT_EQ(button->ListenerCount(), 1u);
}

TEST_F(TutorialStepTest, TheFirstClickHidesTheTutorialHighlight) {
    Platform::Button* button = Tagged("ShopButton");
    button->GetGameObject()->SetActive(true);
    // The overlay's addressed key is bundled content.
    Platform::Resources::AddDataFolder(std::filesystem::path(CORVA_CONTENT_DIR) / "Resources");
    Corvalis::Tutorial::HighlightManager::InstallCatalog();
    JournalStep step;
    step.info = Info("ShopButton");
    step.Setup();
    // Returns the state instead of asserting it, because a fatal assertion needs a function
    // returning void; the callers assert the result.
    auto show = [&] {
        Corvalis::Tutorial::HighlightManager::HighlightInfo highlight;
        highlight.TargetTransform = target;
        highlight.HandInfo = Corvalis::Tutorial::HighlightManager::HighlightHandInfo{};
        Corvalis::Tutorial::TutorialController::ShowHighlight(highlight);
        return Corvalis::Tutorial::HighlightManager::Instance()->IsHighlightActive();
    };
    ASSERT_TRUE(show());
    button->Click();
    EXPECT_FALSE(Corvalis::Tutorial::HighlightManager::Instance()->IsHighlightActive());
    // Shown again without another Setup: the listener that hid the highlight went with the first
    // click, so the second leaves it up.
    ASSERT_TRUE(show());
    button->Click();
    EXPECT_TRUE(Corvalis::Tutorial::HighlightManager::Instance()->IsHighlightActive())
        << "only the first click";
}

TEST_F(TutorialStepTest, LockingTheHomeButtonClosesAnOpenGenericPopup) {
    Platform::GameObject* node = Platform::GameObject::Create("Home");
    node->SetTag(TutorialStep::HomeButtonTag);
    auto* home = node->AddComponent<Orvex::UI::OnClickButton>();
    ASSERT_TRUE(ui.Open(*Window::GenericPopup()));

    TutorialStep::SetHomeButtonInteractable(true);
    EXPECT_TRUE(ui.PumpUntilIdle());
    EXPECT_TRUE(Window::GenericPopup()->IsOpen()) << "unlocking leaves it";
    TutorialStep::SetHomeButtonInteractable(false);
    // The lock has to hold as soon as the call returns, while the popup is looked at only after
    // the windows have been pumped until idle.
    EXPECT_FALSE(home->Interactable());
    EXPECT_TRUE(ui.PumpUntilIdle());
    EXPECT_FALSE(Window::GenericPopup()->IsOpen());
    TutorialStep::SetHomeButtonInteractable(true);
    EXPECT_TRUE(home->Interactable());
}

// The same lock call as above, but no node carries the home button's tag: closing the popup
// depends on finding that button.
TEST_F(TutorialStepTest, WithoutAHomeButtonTheGenericPopupStays) {
    ASSERT_TRUE(ui.Open(*Window::GenericPopup()));
    TutorialStep::SetHomeButtonInteractable(false);
    EXPECT_TRUE(ui.PumpUntilIdle());
    EXPECT_TRUE(Window::GenericPopup()->IsOpen());
}

}  // namespace
