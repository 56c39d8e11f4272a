/*
 * Checks how overlay nodes are placed and shown: a mask's visibility, size and position, the
 * canvas a node belongs to, the world point at a rectangle's centre and the order of siblings.
 * Each test builds a small tree of game objects, changes a transform or an active flag, and reads
 * the result again from the same objects. Values are therefore expected to follow the current
 * state of the tree, not the state when a component was added.
 */
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/SoftMask.h"
#include "platform/ui/WorldPosition.h"
#include "support/EngineFixture.h"

namespace {

using namespace Platform;

class OverlayPlacement : public CorvaTest::EngineTest {
public:
    // Parents the new node at once, so nodes made one after another under the same parent become
    // siblings in order of creation.
    static GameObject* Child(GameObject& parent, const char* name) {
        auto* node = GameObject::Create(name);
        node->SetParent(&parent);
        return node;
    }
};

TEST_F(OverlayPlacement, SoftMaskReadsVisibilitySizeAndPositionFromItsNode) {
    GameObject* root = GameObject::Create("Overlay");
    root->AddComponent<RectTransform>()->sizeDelta = {800, 600};
    GameObject* hole = Child(*root, "Hole");
    auto* rect = hole->AddComponent<RectTransform>();
    auto* mask = hole->AddComponent<SoftMask>();
    // The size is set after the mask was added, so the mask has to read the rectangle when it is
    // asked.
    rect->sizeDelta = {120, 80};
    root->SetLocalPosition({10, 20, 5});
    hole->SetLocalPosition({1, 2, 0});

    EXPECT_TRUE(mask->IsVisible());
    EXPECT_EQ(mask->Size(), (Vector2{120, 80}));
    // Parent and local positions add up: 10+1, 20+2, 5+0.
    EXPECT_EQ(mask->Position(), (Vector3{11, 22, 5}));

    // Stretched anchors add the parent's span, as drawing would.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {-100, -100};
    // With anchors from 0 to 1 the span is the whole parent, 800 by 600, and the negative
    // sizeDelta shrinks it: 800-100 = 700, 600-100 = 500.
    EXPECT_EQ(mask->Size(), (Vector2{700, 500}));

    // The parent is switched off, not the mask's own node, so visibility has to take the ancestors
    // into account.
    root->SetActive(false);
    EXPECT_FALSE(mask->IsVisible());
    // Switched on again so that the next false result can come from the disabled component alone.
    root->SetActive(true);
    mask->SetEnabled(false);
    EXPECT_FALSE(mask->IsVisible());
}

TEST_F(OverlayPlacement, SoftMaskWithoutRectangleHasNoSize) {
    GameObject* node = GameObject::Create("Bare");
    EXPECT_EQ(node->AddComponent<SoftMask>()->Size(), (Vector2{}));
}

TEST_F(OverlayPlacement, NearestCanvasIsTheClosestAmongTheNodeAndItsAncestors) {
    GameObject* screen = GameObject::Create("Screen");
    auto* outer = screen->AddComponent<Canvas>();
    GameObject* panel = Child(*screen, "Panel");
    GameObject* nested = Child(*panel, "Nested");
    auto* inner = nested->AddComponent<Canvas>();
    GameObject* button = Child(*nested, "Button");
    GameObject* loose = GameObject::Create("Loose");

    EXPECT_EQ(NearestCanvas(button), inner);
    EXPECT_EQ(NearestCanvas(nested), inner);  // the node itself counts
    // The canvas on Nested lies below Panel, and the search goes upwards, so Panel gets the one on
    // Screen.
    EXPECT_EQ(NearestCanvas(panel), outer);
    EXPECT_EQ(NearestCanvas(loose), nullptr);
    EXPECT_EQ(NearestCanvas(nullptr), nullptr);
    panel->SetActive(false);  // inactive ancestors still hold their canvas
    EXPECT_EQ(NearestCanvas(button), inner);
}

TEST_F(OverlayPlacement, RectCentreWorldPointFollowsThePivot) {
    GameObject* root = GameObject::Create("Root");
    root->SetLocalPosition({100, 50, 3});
    GameObject* card = Child(*root, "Card");
    auto* rect = card->AddComponent<RectTransform>();
    rect->sizeDelta = {40, 20};
    card->SetLocalPosition({10, 10, 0});
    EXPECT_EQ(RectCentreWorldPoint(*card), (Vector3{110, 60, 3}));  // centred pivot: the node's position
    rect->pivot = {0, 0};                                           // lower left corner at the node
    // The centre now lies half the size from the node: 110+20, 60+10.
    EXPECT_EQ(RectCentreWorldPoint(*card), (Vector3{130, 70, 3}));
    card->SetLocalScale({2, 2, 1});
    // The scale doubles that offset but not the node's position: 110+40, 60+20.
    EXPECT_EQ(RectCentreWorldPoint(*card), (Vector3{150, 80, 3}));

    GameObject* court = Child(*root, "CourtArea");  // no rectangle: its position
    court->SetLocalPosition({-5, 0, 1});
    // Without a rectangle there is no offset to add: 100-5, 50+0, 3+1.
    EXPECT_EQ(RectCentreWorldPoint(*court), (Vector3{95, 50, 4}));
}

TEST_F(OverlayPlacement, LastSiblingDrawsAboveTheOthers) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* a = Child(*parent, "A");
    GameObject* b = Child(*parent, "B");
    GameObject* c = Child(*parent, "C");
    a->SetAsLastSibling();
    EXPECT_EQ(parent->Children(), (std::vector<GameObject*>{b, c, a}));
    a->SetAsLastSibling();  // already last
    EXPECT_EQ(parent->Children(), (std::vector<GameObject*>{b, c, a}));
    parent->SetAsLastSibling();  // a root: nothing
    EXPECT_EQ(parent->Parent(), nullptr);
}

}  // namespace
