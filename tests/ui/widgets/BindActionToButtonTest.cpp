/*
 * Feeds scripted finger movements to a button and checks the order of its hooks and click effects,
 * its tint and its visibility. The hooks, the sound, the listener and the click event write to one
 * shared list, so a single comparison proves both which ran and in what order. A plain button
 * reacts to down and up, a continuous one to the finger entering and leaving. Tint is read from
 * graphics and canvas renderers separately, since the button can colour either.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/Pointer.h"
#include "platform/ui/Image.h"
#include "support/CoreFixture.h"
#include "ui/widgets/BindActionToButton.h"

namespace {

using Orvex::UI::BindActionToButton;
using Platform::Graphics::Color;

// Three distinct colours, so a colour read back tells which state set it.
const Color Pressed{0.5f, 0, 0, 1};
const Color Normal{1, 1, 1, 1};
const Color Disabled{0.2f, 0.2f, 0.2f, 0.5f};

// Records every hook and every click-side effect in one log.
class RecordingButton final : public BindActionToButton {
public:
    explicit RecordingButton(std::vector<std::string>& log, bool continuous)
        : log(log), continuous(continuous) {}
    [[nodiscard]] bool Continuous() const override { return continuous; }
    void OnEnter() override { log.push_back("enter"); }
    void OnExit() override { log.push_back("exit"); }
    void OnClick() override { log.push_back("click"); }

private:
    std::vector<std::string>& log;
    bool continuous;
};

class RecordingSound final : public Orvex::UI::IButtonClickSound {
public:
    explicit RecordingSound(std::vector<std::string>& log) : log(log) {}
    void PlayClickSound() override { log.push_back("sound"); }

private:
    std::vector<std::string>& log;
};

class ButtonBase : public CorvaTest::CoreTest {
protected:
    ButtonBase() { Orvex::UI::IButtonClickSound::Install(&sound); }
    // The installed sound is a member of this fixture, so it is taken out here, before members are
    // destroyed and the global pointer would dangle.
    ~ButtonBase() override { Orvex::UI::IButtonClickSound::Install(nullptr); }

    // A button node with two pictures below it (one on an inactive child),
    // the first its target graphic.
    RecordingButton* MakeButton(bool continuous) {
        // A second call points node, the pictures and the subscriptions at the new button, so
        // finger actions on node then reach that one.
        node = Platform::GameObject::Create("Button");
        target = node->AddComponent<Platform::Image>();
        targetRenderer = node->AddComponent<Platform::CanvasRenderer>();
        auto* child = Platform::GameObject::Create("Icon");
        child->SetParent(node);
        child->SetActive(false);
        childImage = child->AddComponent<Platform::Image>();
        childRenderer = child->AddComponent<Platform::CanvasRenderer>();
        // Added after the renderers, because the button gathers them when it is created and would
        // miss a later one.
        auto* button = node->AddComponent<RecordingButton>(log, continuous);
        button->colors.pressedColor = Pressed;
        button->colors.normalColor = Normal;
        button->colors.disabledColor = Disabled;
        button->targetGraphic = Platform::Handle<Platform::Graphic>(target);
        listener = button->SubscribeClick([this] { log.push_back("listener"); });
        clickEvent = button->OnClickEvent().Subscribe([this] { log.push_back("event"); });
        return button;
    }

    // Hides the log member of CoreTest. It is declared before sound, which takes a reference to
    // it.
    std::vector<std::string> log;
    RecordingSound sound{log};
    Platform::GameObject* node = nullptr;
    Platform::Image* target = nullptr;
    Platform::Image* childImage = nullptr;
    Platform::CanvasRenderer* targetRenderer = nullptr;
    Platform::CanvasRenderer* childRenderer = nullptr;
    Platform::Subscription listener;
    Platform::Subscription clickEvent;
    Platform::ScriptedPointer finger;
};

TEST_F(ButtonBase, TapRunsDownUpThenListenersSoundEventAndClickInOrder) {
    auto* button = MakeButton(false);
    // On a plain button the up is handled before the click effects, so exit precedes listener; on
    // a continuous one exit comes last.
    finger.Tap(*node);
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "exit", "listener", "sound", "event", "click"}));
    Frames(1);
    EXPECT_TRUE(Platform::Input::GetMouseButtonDown(0))
        << "the down is the primary pointer's for the next frame";
    Frames(1);
    EXPECT_FALSE(Platform::Input::GetMouseButtonDown(0));
    // Read at click time, so it can be changed on a finished button; the other steps keep their
    // order.
    button->playAudioOnClick = false;
    log.clear();
    finger.Tap(*node);
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "exit", "listener", "event", "click"}));
}

TEST_F(ButtonBase, DisabledOrInactiveButtonTakesNothing) {
    auto* button = MakeButton(false);
    button->SetInteractable(false);
    // Drops whatever switching off may have written, so the list shows just the tap.
    log.clear();
    finger.Tap(*node);
    EXPECT_TRUE(log.empty()) << "no sound, no listener, no hook";
    button->SetInteractable(true);
    node->SetActive(false);
    log.clear();
    finger.Tap(*node);
    EXPECT_TRUE(log.empty());
}

TEST_F(ButtonBase, EnterAndExitOnlyMoveContinuousButtons) {
    auto* plain = MakeButton(false);
    finger.MoveTo(node);
    finger.MoveTo(nullptr);
    EXPECT_TRUE(log.empty()) << "hovering a non-continuous button does nothing";
    EXPECT_EQ(targetRenderer->GetColor(), (Color{1, 1, 1, 1}));
    plain->GetGameObject()->SetActive(false);

    MakeButton(true);
    // Pressing also brings the finger onto the node, and that entering is what a continuous button
    // reacts to.
    finger.PressOn(node);
    EXPECT_EQ(log, std::vector<std::string>{"enter"}) << "a continuous button ignores the down";
    EXPECT_EQ(targetRenderer->GetColor(), Pressed);
    finger.Release();
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "listener", "sound", "event", "click", "exit"}));
    EXPECT_EQ(targetRenderer->GetColor(), Normal);
}

TEST_F(ButtonBase, SwitchedOffWhileHeldReleasesWithTheDisabledLook) {
    auto* button = MakeButton(true);
    finger.PressOn(node);
    // Switching off ends the hold itself: exit is called now, without a click, and the later
    // release finds nothing left to end.
    button->SetInteractable(false);
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_EQ(targetRenderer->GetColor(), Disabled);
    EXPECT_EQ(childRenderer->GetColor(), Disabled) << "renderers of inactive children are gathered too";
    finger.Release();
    EXPECT_EQ(log.size(), 2U) << "the finger lifting from a disabled button does nothing";
    button->SetInteractable(true);
    EXPECT_EQ(targetRenderer->GetColor(), Normal);
}

TEST_F(ButtonBase, TargetGraphicOnlyLeavesTheOtherPicturesUntinted) {
    auto* button = MakeButton(false);
    // With the flag set, the tint goes to the graphic's own colour instead of the canvas
    // renderers. These are two separate values, which is why the target turns Pressed while its
    // renderer stays Normal.
    button->applyColorsToTargetGraphicOnly = true;
    finger.PressOn(node);
    EXPECT_EQ(target->GetColor(), Pressed);
    EXPECT_EQ(childImage->GetColor(), Normal);
    EXPECT_EQ(targetRenderer->GetColor(), Normal);
    EXPECT_EQ(childRenderer->GetColor(), Normal);
}

TEST_F(ButtonBase, ShowAndHideCullOnlyTheRenderersGatheredAtCreation) {
    auto* button = MakeButton(false);
    // Joins the node after the button has gathered its renderers, so hiding must leave it alone.
    auto* late = node->AddComponent<Platform::CanvasRenderer>();
    button->Hide();
    EXPECT_TRUE(targetRenderer->Cull());
    EXPECT_TRUE(childRenderer->Cull());
    EXPECT_FALSE(late->Cull());
    button->Show();
    EXPECT_FALSE(targetRenderer->Cull());
    EXPECT_FALSE(childRenderer->Cull());
}

TEST_F(ButtonBase, HighlightPassesToTheNodesHighlighter) {
    auto* highlightNode = Platform::GameObject::Create("Glow");
    auto* background = highlightNode->AddComponent<Platform::Image>();
    background->SetColor({1, 1, 1, 0.2f});
    auto* buttonNode = Platform::GameObject::Create("WithHighlighter");
    // Added before the button, on the same node. The background starts at alpha 0.2, so the rise
    // to 1 below must come from the highlight.
    auto* highlighter = buttonNode->AddComponent<Orvex::UI::Highlighter>();
    highlighter->highlightElements.emplace_back(highlightNode);
    highlighter->backgroundImages.emplace_back(background);
    auto* button = buttonNode->AddComponent<RecordingButton>(log, false);

    button->Highlight(false);
    EXPECT_FALSE(highlightNode->ActiveSelf());
    button->Highlight(true);
    EXPECT_TRUE(highlightNode->ActiveSelf());
    EXPECT_EQ(background->GetColor().a, 1);
    button->Deemphasize();
    EXPECT_EQ(background->GetColor().a, Orvex::UI::Highlighter::DeemphasizedAlpha);

    MakeButton(false)->Highlight(true);  // no highlighter: nothing happens
}

// Exit is logged once for the slide and the release together, and no click effect follows. A tap
// that lifts on the node adds four more entries.
TEST_F(ButtonBase, FingerSlidingOffBeforeLiftingDoesNotClick) {
    MakeButton(false);
    finger.PressOn(node);
    finger.MoveTo(nullptr);
    finger.Release();
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "exit"}));
}

}  // namespace
