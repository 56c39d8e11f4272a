/*
 * Checks how a canvas gets its camera from the finder placed beside it, and how a layer is set on
 * a whole node tree. The fixture builds three cameras before each test, and the helper adds a
 * finder whose settings are complete before it wakes. The camera search runs when the node wakes,
 * while the sorting layer waits for the first frame, so the tests look at the canvas on both sides
 * of Frames(1). Warnings are read from the fixture's log, which is cleared between cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/EngineExtensions.h"
#include "core/util/UICameraFinder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"

namespace Orvex::Core {
namespace {

using Platform::Camera;
using Platform::GameObject;

// The layer settings hold a bit mask, not a layer number: layer 6 becomes 64. The shift is done on
// an unsigned 1 so that layer 31 does not overflow a signed integer.
constexpr std::int32_t LayerBit(int layer) { return static_cast<std::int32_t>(1u << layer); }

// A main camera, an active interface camera on layer 6 tagged "UICamera",
// and an inactive camera on layer 8 tagged "Spare".
class UICameraFinderTest : public CorvaTest::EngineTest {
protected:
    UICameraFinderTest() {
        mainCamera = AddCamera("Main Camera", GameObject::MainCameraTag, 0);
        uiCamera = AddCamera("UI Camera", "UICamera", 6);
        spareCamera = AddCamera("Spare Camera", "Spare", 8);
        spareCamera->GetGameObject()->SetActive(false);
    }

    static Camera* AddCamera(const std::string& name, const std::string& tag, int layer) {
        GameObject* node = GameObject::Create(name);
        node->SetTag(tag);
        node->SetLayer(layer);
        return node->AddComponent<Camera>();
    }

    // A canvas node with the finder added after the canvas; Awake runs at once.
    static UICameraFinder* AddFinder(UICameraFinderSettings settings, const std::string& name = "HUD") {
        GameObject* node = GameObject::Create(name);
        node->AddComponent<Platform::Canvas>();
        // The settings go in with AddComponent because the search has already run when it returns;
        // a value set afterwards would come too late.
        return node->AddComponent<UICameraFinder>(std::move(settings));
    }

    // The tests compare whole strings, so this must match the logged warning character for
    // character. The name in it is that of the canvas's node.
    static std::string Fallback(const std::string& canvasName) {
        return "<color=#ffa500>UICAMERAFINDER</color> Could not find appropriate camera for " + canvasName +
               " and using MainCamera as fallback!";
    }

    Camera* mainCamera;
    Camera* uiCamera;
    Camera* spareCamera;
};

TEST_F(UICameraFinderTest, PicksTheCameraBySearchModeAndFallsBackToTheMainCamera) {
    struct Case {
        const char* name;
        SearchMode mode;
        std::string tagText;
        std::int32_t layer;
        Camera* expected;
        bool fallback;
    };
    // Tag search accepts the inactive spare camera, while layer search passes over it and falls
    // back. The mask 6 is binary 110, which means layers 1 and 2, where no camera sits; layer 6
    // would need 64. The two-layer mask is 1 | 64 = 65 and matches both active cameras, of which
    // the main one must win. The table is local because it holds the fixture's camera pointers,
    // which are new for each test.
    const std::vector<Case> cases = {
        {"tag", SearchMode::Tag, "UICamera", 0, uiCamera, false},
        {"tag of an inactive camera", SearchMode::Tag, "Spare", 0, spareCamera, false},
        {"unknown tag", SearchMode::Tag, "Nowhere", 0, mainCamera, true},
        {"empty tag", SearchMode::Tag, "", 0, mainCamera, true},
        {"layer", SearchMode::Layer, "", LayerBit(6), uiCamera, false},
        {"first of two layers", SearchMode::Layer, "", LayerBit(0) | LayerBit(6), mainCamera, false},
        {"layer of an inactive camera only", SearchMode::Layer, "", LayerBit(8), mainCamera, true},
        {"mask equal to the layer number", SearchMode::Layer, "", 6, mainCamera, true},
        {"main camera", SearchMode::MainCamera, "UICamera", LayerBit(6), mainCamera, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        UICameraFinderSettings settings;
        settings.searchMode = c.mode;
        settings.tagText = c.tagText;
        settings.layer = c.layer;
        UICameraFinder* finder = AddFinder(settings, std::string("Canvas ") + c.name);

        ASSERT_NE(finder->Canvas(), nullptr);
        EXPECT_EQ(finder->Canvas()->WorldCamera(), c.expected);
        // Comparing the full list also proves that a direct match logs no warning and that a
        // fallback logs exactly one.
        const std::vector<std::string> expectedWarnings =
            c.fallback ? std::vector<std::string>{Fallback(std::string("Canvas ") + c.name)}
                       : std::vector<std::string>{};
        EXPECT_EQ(log.Texts(Platform::LogLevel::Warning), expectedWarnings);
    }
}

TEST_F(UICameraFinderTest, WithoutAnyMatchOrMainCameraWarnsAndLeavesTheCanvasWithoutCamera) {
    // The interface and spare cameras are still there, so a null result shows that the finder does
    // not settle for just any camera.
    Platform::Object::DestroyImmediate(mainCamera->GetGameObject());
    for (SearchMode mode : {SearchMode::MainCamera, SearchMode::Tag}) {
        SCOPED_TRACE(static_cast<int>(mode));
        log.Clear();
        UICameraFinderSettings settings;
        settings.searchMode = mode;
        // Tag mode looks for the tag of the destroyed camera, so both the search and the fallback
        // behind it come up empty.
        settings.tagText = GameObject::MainCameraTag;
        UICameraFinder* finder = AddFinder(settings, "Popup");
        EXPECT_EQ(finder->Canvas()->WorldCamera(), nullptr);
        EXPECT_EQ(log.Texts(Platform::LogLevel::Warning), std::vector<std::string>{Fallback("Popup")});
    }
}

TEST_F(UICameraFinderTest, SetsModeAndDistanceAtCreationAndTheSortingLayerAtStart) {
    UICameraFinderSettings settings;
    settings.canvasRenderMode = Platform::RenderMode::ScreenSpaceCamera;
    settings.planeDistance = 12.5f;
    settings.sortingLayer = "Overlay";
    settings.searchMode = SearchMode::MainCamera;
    UICameraFinder* finder = AddFinder(settings);
    Platform::Canvas* canvas = finder->Canvas();

    EXPECT_EQ(canvas->RenderMode(), Platform::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->PlaneDistance(), 12.5f);
    // The render mode and distance are already in place here, but the sorting layer is not; it
    // changes only once a frame has run.
    EXPECT_EQ(canvas->SortingLayerName(), "Default");
    Frames(1);
    EXPECT_EQ(canvas->SortingLayerName(), "Overlay");

    // The defaults: plane distance 100, the "Default" sorting layer.
    UICameraFinder* plain = AddFinder({}, "Plain");
    // A different name is set first, because a canvas already on "Default" could not show that the
    // start step wrote the setting.
    plain->Canvas()->SetSortingLayerName("Other");
    Frames(1);
    EXPECT_EQ(plain->Canvas()->PlaneDistance(), 100.0f);
    EXPECT_EQ(plain->Canvas()->SortingLayerName(), "Default");
    EXPECT_EQ(plain->Canvas()->RenderMode(), Platform::RenderMode::ScreenSpaceOverlay);
}

TEST_F(UICameraFinderTest, SearchesWhenItsInactiveNodeIsActivated) {
    GameObject* node = GameObject::Create("Late");
    // On an inactive node the finder does not wake when added. The matching camera is created
    // after it, so only a search made at activation can find that camera.
    node->SetActive(false);
    auto* canvas = node->AddComponent<Platform::Canvas>();
    UICameraFinderSettings settings;
    settings.searchMode = SearchMode::Tag;
    settings.tagText = "LateCamera";
    node->AddComponent<UICameraFinder>(settings);
    Camera* late = AddCamera("Late Camera", "LateCamera", 3);

    node->SetActive(true);
    EXPECT_EQ(canvas->WorldCamera(), late);
    EXPECT_TRUE(log.Texts(Platform::LogLevel::Warning).empty());
}

TEST_F(UICameraFinderTest, WithoutACanvasLogsTheFailureAndDoesNothing) {
    ExpectLoggedExceptions();
    GameObject* node = GameObject::Create("Bare");
    UICameraFinder* finder = node->AddComponent<UICameraFinder>();
    // The frame gives the start step its chance to run. The single entry expected below shows that
    // it adds no second error when the canvas is absent.
    Frames(1);
    EXPECT_EQ(finder->Canvas(), nullptr);
    EXPECT_EQ(log.Texts(Platform::LogLevel::Exception),
              std::vector<std::string>{"UICameraFinder on Bare needs a Canvas on the same node."});
}

TEST_F(UICameraFinderTest, SetLayerRecursiveMovesTheWholeSubtree) {
    GameObject* root = GameObject::Create("Rig");
    GameObject* child = GameObject::Create("Arm");
    child->SetParent(root);
    GameObject* grandChild = GameObject::Create("Lens");
    grandChild->SetParent(child);
    // The camera sits two levels below the root, so finding it by layer 9 proves that the change
    // went past the direct children.
    Camera* lens = grandChild->AddComponent<Camera>();

    SceneNodeExtensions::SetLayerRecursive(root, 9);
    for (GameObject* node : {root, child, grandChild}) EXPECT_EQ(node->Layer(), 9);
    UICameraFinderSettings byLayer;
    byLayer.searchMode = SearchMode::Layer;
    byLayer.layer = LayerBit(9);
    EXPECT_EQ(UICameraFinder::FindCamera(byLayer), lens);

    EXPECT_THROW(SceneNodeExtensions::SetLayerRecursive(root, 40), Platform::ArgumentOutOfRangeException);
    // Layer 40 does not fit a 32-bit mask. After the exception the nodes still have layer 9, so a
    // rejected call leaves no part of the tree changed.
    for (GameObject* node : {root, child, grandChild}) EXPECT_EQ(node->Layer(), 9);
}

}  // namespace
}  // namespace Orvex::Core
