/*
 * Checks that a canvas helper fits a child node to the screen's safe area by moving the node's
 * anchors. The tests set up a simulated screen, step a frame and read the anchors, which are
 * fractions of the resolution, along with the safe area the helper last recorded.
 */
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"
#include "support/CoreFixture.h"
#include "ui/widgets/CanvasHelper.h"

using Orvex::UI::CanvasHelper;
using Platform::Rect;
using Platform::Screen;

namespace {

class CanvasHelperTest : public CorvaTest::CoreTest {
protected:
    // A canvas with a safe-area child node (none with `withNode` false).
    CanvasHelper* MakeCanvas(bool withNode = true) {
        auto* root = Platform::GameObject::Create("Window");
        // Kept inactive until the node is assigned, so the helper starts with its final settings.
        root->SetActive(false);
        root->AddComponent<Platform::Canvas>();
        auto* helper = root->AddComponent<CanvasHelper>();
        if (withNode) {
            auto* child = Platform::GameObject::Create("SafeArea");
            child->SetParent(root);
            node = child->AddComponent<Platform::RectTransform>();
            node->anchorMin = {0, 0};
            node->anchorMax = {1, 1};
            node->sizeDelta = {0, 0};
            helper->safeAreaTransform = node;
        }
        root->SetActive(true);
        return helper;
    }
    void ExpectAnchors(Platform::Vector2 min, Platform::Vector2 max) const {
        EXPECT_NEAR(node->anchorMin.x, min.x, 1e-6);
        EXPECT_NEAR(node->anchorMin.y, min.y, 1e-6);
        EXPECT_NEAR(node->anchorMax.x, max.x, 1e-6);
        EXPECT_NEAR(node->anchorMax.y, max.y, 1e-6);
    }

    // Stays null for a canvas made without a node, so ExpectAnchors must not be called then.
    Platform::RectTransform* node = nullptr;
};

}  // namespace

TEST_F(CanvasHelperTest, FitsTheNodeToTheSafeAreaInItsFirstFrame) {
    Screen::SetResolution(1080, 2340);
    Screen::SetSafeArea(Rect{0, 80, 1080, 2180});
    CanvasHelper* helper = MakeCanvas();
    ExpectAnchors({0, 0}, {1, 1});
    EXPECT_EQ(helper->LastSafeArea(), Rect{});
    Frames(1);
    // Pixels become fractions of the height: the bottom is 80 / 2340 = 0.0342 and the top (80 +
    // 2180) / 2340 = 0.9658. The full width gives 0 to 1.
    ExpectAnchors({0, 80.0f / 2340}, {1, 2260.0f / 2340});
    EXPECT_NEAR(node->anchorMin.y, 0.0342, 1e-4);
    EXPECT_NEAR(node->anchorMax.y, 0.9658, 1e-4);
    EXPECT_EQ(node->sizeDelta, (Platform::Vector2{0, 0})) << "offsets are left alone";
    EXPECT_EQ(helper->LastSafeArea(), (Rect{0, 80, 1080, 2180}));

    // Turning the phone: a new screen and safe area, fitted in the next frame.
    Screen::SetResolution(2340, 1080);
    // Resolution and safe area change with no frame between them, so the helper does not fit one
    // against the old value of the other.
    Screen::SetSafeArea(Rect{80, 0, 2180, 1080});
    Frames(1);
    ExpectAnchors({80.0f / 2340, 0}, {2260.0f / 2340, 1});

    Screen::SetSafeArea(Rect{0, 0, 2340, 1080});
    Frames(1);
    ExpectAnchors({0, 0}, {1, 1});
}

TEST_F(CanvasHelperTest, WithoutANodeOnlyRecordsTheSafeArea) {
    Screen::SetResolution(1080, 2340);
    Screen::SetSafeArea(Rect{0, 80, 1080, 2180});
    CanvasHelper* helper = MakeCanvas(false);
    Frames(1);
    EXPECT_EQ(helper->LastSafeArea(), (Rect{0, 80, 1080, 2180}));
}

TEST_F(CanvasHelperTest, ACanvasWithoutSizeIsSkippedAndRetried) {
    // Fractions of a zero size do not exist, so the area must stay unrecorded. Had it been stored,
    // the same area set later could pass for unchanged and the node would stay unfitted.
    Screen::SetResolution(0, 0);
    Screen::SetSafeArea(Rect{0, 80, 1080, 2180});
    CanvasHelper* helper = MakeCanvas();
    Frames(3);
    ExpectAnchors({0, 0}, {1, 1});
    EXPECT_EQ(helper->LastSafeArea(), Rect{}) << "nothing applied, so the next frame tries again";

    Screen::SetResolution(1080, 2340);
    Screen::SetSafeArea(Rect{0, 80, 1080, 2180});  // the same safe area as before
    Frames(1);
    ExpectAnchors({0, 80.0f / 2340}, {1, 2260.0f / 2340});
}
