/*
 * Drives the tutorial overlay through setup, touch, timed dismissal and exit, with a fake standing
 * in for the layer that removes the window. An exit has two stages: it starts and sets the outro
 * trigger, and only after the speech bubble reports the outro's end does it reach the fake. Tests
 * therefore call OnOutroAnimationCompleted by hand and run a frame or two before reading the
 * fake's count. A further Setup replaces the options, drops a pending timer and allows a new exit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "match/hud/Overlay.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Pointer.h"
#include "platform/tasks/Task.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "support/EngineFixture.h"

namespace {

using namespace Corvalis::Match;
using Platform::GameObject;
using Direction = OverlayInfo::ArrowDirection;

// The overlay layer's exit as the UI manager would carry it out: counted,
// completed by the test.
class FakeOverlayExit final : public IOverlayWindowExit {
public:
    // The returned task stays open until a test sets done, so a test can hold the exit between its
    // request and its completion.
    Platform::Task<void> ExitTopOfOverlayLayerAsync() override {
        ++exits;
        return done.GetTask();
    }
    int exits = 0;
    Platform::TaskCompletionSource<void> done;
};

class OverlayWindow : public CorvaTest::EngineTest {
protected:
    // Assembles the window by hand while its root is inactive, so the overlay does not become
    // active before its references and its exit are in place.
    OverlayWindow() {
        // Together with the camera's aspect of 2 this makes positions easy to work out: a viewport
        // point (0.6, 0.6) lands at (600, 300).
        Platform::Screen::SetResolution(1000, 500);
        GameObject* root = GameObject::Create("Overlay");
        root->SetActive(false);
        root->AddComponent<Platform::Canvas>();
        root->AddComponent<Platform::CanvasGroup>();
        overlay = root->AddComponent<Overlay>();
        catcher = Child(root, "Blocker")->AddComponent<Platform::RaycastTarget>();
        GameObject* bubbleNode = Child(root, "Bubble");
        overlay->speechBubble = bubbleNode->AddComponent<Platform::RectTransform>();
        animator = bubbleNode->AddComponent<Platform::Animator>();
        overlay->overlaySpeechBubble = bubbleNode->AddComponent<OverlaySpeechBubble>();
        overlay->bodyText = Child(Child(bubbleNode, "Body"), "Text")->AddComponent<Platform::UiText>("");
        // Starts with a text of its own, so a test can tell a close text that was left alone from
        // one that was written.
        overlay->closeText = Child(bubbleNode, "Close")->AddComponent<Platform::UiText>("old");
        overlay->topBubbleArrow = Child(bubbleNode, "Top");
        overlay->rightBubbleArrow = Child(bubbleNode, "Right");
        overlay->bottomBubbleArrow = Child(bubbleNode, "Bottom");
        overlay->leftBubbleArrow = Child(bubbleNode, "Left");
        overlay->windowExit = &windowExit;
        // Activation comes last. The intro trigger is set from here on, before a test has called
        // Setup.
        root->SetActive(true);

        GameObject* cameraNode = GameObject::Create("Main Camera");
        // The tag is what marks this as the main camera, which an overlay without a target uses
        // for its position.
        cameraNode->SetTag(GameObject::MainCameraTag);
        camera = cameraNode->AddComponent<Platform::Camera>();
        camera->SetAspect(2);
    }

    static GameObject* Child(GameObject* parent, const char* name) {
        GameObject* node = GameObject::Create(name);
        node->SetParent(parent);
        return node;
    }

    // Reads the arrows' own active flags in the order top, right, bottom, left; the expected lists
    // in the tests use the same order.
    [[nodiscard]] std::vector<bool> Arrows() const {
        return {overlay->topBubbleArrow->ActiveSelf(), overlay->rightBubbleArrow->ActiveSelf(),
                overlay->bottomBubbleArrow->ActiveSelf(), overlay->leftBubbleArrow->ActiveSelf()};
    }

    // A finger on the overlay's window node, as the pointer input delivers it.
    void Touch() { Platform::ScriptedPointer().Tap(*overlay->GetGameObject()); }

    FakeOverlayExit windowExit;
    Overlay* overlay = nullptr;
    Platform::RaycastTarget* catcher = nullptr;
    Platform::Animator* animator = nullptr;
    Platform::Camera* camera = nullptr;
};

// Setup runs twice on one window, so the catcher must be switched back on as well as off.
TEST_F(OverlayWindow, TheTouchCatcherFollowsBlocksRaycast) {
    EXPECT_TRUE(animator->IsTriggerSet(Platform::Animator::StringToHash("triggerIntro")));
    OverlayInfo info;
    info.BlocksRaycast = false;
    overlay->Setup(info);
    EXPECT_FALSE(catcher->IsEnabled());
    info.BlocksRaycast = true;
    overlay->Setup(info);
    EXPECT_TRUE(catcher->IsEnabled());
}

TEST_F(OverlayWindow, ANonInteractableOverlayWithoutDelayStaysUntilTheTutorialClosesIt) {
    OverlayInfo info;
    info.IsInteractable = false;
    info.CloseText = "tap";
    auto setup = overlay->SetupAsync(info);
    EXPECT_TRUE(setup.IsCompleted());
    // The close text is not applied to an overlay that cannot be closed by touch: "tap" was passed
    // in, yet the old text remains.
    EXPECT_EQ(overlay->closeText->GetText(), "old");
    Touch();
    // The back button is reported as handled although it closes nothing, so the press does not go
    // on to another handler.
    EXPECT_TRUE(overlay->TryCustomBackButtonBehaviour());
    // At 0.02 s a frame this is 4 s, long enough for a stray timer to show itself.
    Frames(200);
    EXPECT_FALSE(overlay->IsExiting());
    EXPECT_TRUE(overlay->Info().has_value());
    EXPECT_EQ(windowExit.exits, 0);

    // The tutorial runs the exit itself.
    overlay->StartCoroutine(overlay->ExitEnumerator());
    // The options are cleared as soon as the coroutine starts, ahead of the end of the outro and
    // of the request to the layer.
    EXPECT_FALSE(overlay->Info().has_value());
    EXPECT_TRUE(animator->IsTriggerSet(Platform::Animator::StringToHash("triggerOutro")));
    overlay->overlaySpeechBubble->OnOutroAnimationCompleted();
    Frames(1);
    EXPECT_EQ(windowExit.exits, 1);
}

TEST_F(OverlayWindow, BodyWidthAndArrowsFollowTheOptions) {
    struct Case {
        Direction direction;
        std::vector<bool> arrows;  // top, right, bottom, left
    };
    for (const Case& c : {Case{Direction::None, {false, false, false, false}},
                          Case{Direction::Left, {false, false, false, true}},
                          Case{Direction::Right, {false, true, false, false}},
                          Case{Direction::Up, {true, false, false, false}},
                          Case{Direction::Down, {false, false, true, false}}}) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        OverlayInfo info;
        info.BubbleArrowDirection = c.direction;
        // The None case also carries the empty body, which must hide the text's parent node and
        // not just blank the text.
        info.BodyText = c.direction == Direction::None ? "" : "Swipe";
        info.MaxBubbleWidth = 420;
        info.CloseText = "tap to close";
        overlay->Setup(info);
        EXPECT_EQ(Arrows(), c.arrows);
        EXPECT_EQ(overlay->bodyText->GetGameObject()->Parent()->ActiveSelf(), !info.BodyText.empty());
        EXPECT_EQ(overlay->bodyText->GetText(), info.BodyText);
        EXPECT_FLOAT_EQ(overlay->speechBubble->sizeDelta.x, 420);
        EXPECT_EQ(overlay->closeText->GetText(), "tap to close");
    }
}

TEST_F(OverlayWindow, ATouchDuringTheOutroStartsNoSecondExit) {
    overlay->Setup(OverlayInfo{});
    Touch();
    EXPECT_TRUE(overlay->IsExiting());
    // ExitCount counts exits the overlay has started, while the fake's exits counts requests that
    // reached the layer. They differ for as long as the outro runs.
    EXPECT_EQ(overlay->ExitCount(), 1);
    Frames(3);
    Touch();
    // Both ways in, a touch and a direct call, have to be stopped by the same guard.
    overlay->ExitIfNotAlready();
    Frames(3);
    EXPECT_EQ(overlay->ExitCount(), 1);
    EXPECT_EQ(windowExit.exits, 0);  // the outro has not finished
    overlay->overlaySpeechBubble->OnOutroAnimationCompleted();
    Frames(2);
    EXPECT_EQ(windowExit.exits, 1);
    // Completing the layer's task must not open the guard either; the count is still 1 two frames
    // later.
    windowExit.done.TrySetResult();
    Frames(2);
    EXPECT_EQ(overlay->ExitCount(), 1);

    // New options clear the guard: the next touch exits again.
    overlay->Setup(OverlayInfo{});
    EXPECT_FALSE(overlay->IsExiting());
    Touch();
    EXPECT_EQ(overlay->ExitCount(), 2);
}

TEST_F(OverlayWindow, TheDismissDelayClosesItOnce) {
    OverlayInfo info;
    info.IsInteractable = false;
    info.DismissDelay = 0.5f;
    overlay->Setup(info);
    // 24 frames of 0.02 s make 0.48 s, just short of the 0.5 s delay; two more make 0.52 s, just
    // past it.
    Frames(24);
    EXPECT_FALSE(overlay->IsExiting());
    Frames(2);
    EXPECT_TRUE(overlay->IsExiting());
    EXPECT_EQ(overlay->ExitCount(), 1);

    // A new showing drops the old timer.
    info.DismissDelay = -1;
    overlay->Setup(info);
    info.DismissDelay = 0.5f;
    overlay->Setup(info);
    info.DismissDelay = -1;
    overlay->Setup(info);
    Frames(40);
    EXPECT_FALSE(overlay->IsExiting());
}

TEST_F(OverlayWindow, AMovingTargetIsFollowedEachFrameUntilTheExit) {
    // A canvas drawn by a camera 5 high and 10 wide around the origin.
    GameObject* canvasNode = GameObject::Create("List Canvas");
    // The target is projected through the camera of its own canvas, so that canvas needs one
    // assigned.
    canvasNode->AddComponent<Platform::Canvas>()->SetWorldCamera(camera);
    GameObject* item = Child(canvasNode, "Item");
    auto* rect = item->AddComponent<Platform::RectTransform>();
    rect->sizeDelta = {2, 2};
    rect->pivot = {0, 0};  // the centre is (1, 1) from the node

    OverlayInfo info;
    info.TargetTransform = item;
    info.PositionOffset = {1, 0};
    overlay->Setup(info);
    // (0 + 1 + 1, 1) on the camera: x = 0.5 + 2 / 20, y = 0.5 + 1 / 10.
    EXPECT_NEAR(overlay->speechBubble->anchoredPosition.x, 0.6f * 1000, 1e-2f);
    EXPECT_NEAR(overlay->speechBubble->anchoredPosition.y, 0.6f * 500, 1e-2f);

    // The centre is now -4 + 1 + 1 = -2 across, with the offset, and -1 + 1 = 0 up, which gives x
    // = 0.5 - 2 / 20 = 0.4, or 400 pixels, and y at half height, 250.
    item->SetWorldPosition({-4, -1, 0});
    Frames(1);
    EXPECT_NEAR(overlay->speechBubble->anchoredPosition.x, (0.5f - 2.0f / 20) * 1000, 1e-2f);
    EXPECT_NEAR(overlay->speechBubble->anchoredPosition.y, 0.5f * 500, 1e-2f);

    Touch();
    // Were the target still followed, the centre would be at 4 + 1 + 1 = 6 and the bubble at 800;
    // it stays at 400 because the exit has begun.
    item->SetWorldPosition({4, 1, 0});
    Frames(1);
    EXPECT_NEAR(overlay->speechBubble->anchoredPosition.x, (0.5f - 2.0f / 20) * 1000, 1e-2f);

    // Without a target: the world origin on the main camera.
    overlay->Setup(OverlayInfo{});
    EXPECT_NEAR(overlay->speechBubble->anchoredPosition.x, 500, 1e-2f);
    EXPECT_NEAR(overlay->speechBubble->anchoredPosition.y, 250, 1e-2f);
}

}  // namespace

namespace {

// Repeats the main path on a window made by the registered template, to show that BuildTemplate
// wires the same references the fixture sets by hand. The exit is the one reference the test
// supplies itself.
TEST_F(OverlayWindow, TheTemplateMakesAWorkingWindow) {
    Platform::Prefab::Register("Overlay", &Overlay::BuildTemplate);
    GameObject* original = Platform::Prefab::LoadTemplate("Overlay");
    GameObject* copy = Platform::Prefab::Instantiate(original, nullptr);
    Platform::Object::DestroyImmediate(original);
    auto* window = copy->GetComponent<Overlay>();
    ASSERT_NE(window->canvas(), nullptr);
    window->windowExit = &windowExit;
    OverlayInfo info;
    info.BodyText = "Hit!";
    info.BubbleArrowDirection = Direction::Down;
    info.BlocksRaycast = false;
    window->Setup(info);
    // The search passes true so that inactive nodes are included and the catcher is found whatever
    // its node's state.
    EXPECT_FALSE(copy->GetComponentInChildren<Platform::RaycastTarget>(true)->IsEnabled());
    EXPECT_TRUE(window->bottomBubbleArrow->ActiveSelf());
    EXPECT_EQ(window->bodyText->GetText(), "Hit!");
    window->OnPointerDown({});
    window->overlaySpeechBubble->OnOutroAnimationCompleted();
    Frames(2);
    EXPECT_EQ(windowExit.exits, 1);
    // The registration is made inside the test and not by the fixture, so it is taken back here.
    Platform::Prefab::Unregister("Overlay");
}

}  // namespace
