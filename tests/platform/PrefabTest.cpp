/*
 * Runs template builders through loading and copying, and checks when the hooks of the objects
 * they make run. A builder fills a node and its children. Loading gives an inactive template whose
 * components can be read but never wake, while copying gives an active node whose components wake
 * once the builder has finished. `Marked` appends its node's name to the shared `awakened` list,
 * so the tests read both whether hooks ran and in which order. The last two tests cover the range
 * of a canvas group's alpha and the frame in which a key press counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/AssetTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefab.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/util/Exceptions.h"
#include "support/EngineFixture.h"

namespace {

// Lives as long as the test program, so the fixture's constructor empties it before each test.
std::vector<std::string> awakened;

class Marked : public Platform::Component {
public:
    int value = 0;
    // Stays -1 until Awake runs, which tells a hook that never ran from one that saw the default
    // 0.
    int valueAtAwake = -1;

protected:
    void Awake() override {
        // Builders set `value` only after AddComponent returns. A hook run inside AddComponent
        // would therefore store 0 here instead of 7 or 8.
        valueAtAwake = value;
        awakened.push_back(GetGameObject()->Name());
    }
};

class PrefabTest : public CorvaTest::EngineTest {
protected:
    PrefabTest() {
        awakened.clear();
        Platform::Prefab::Register("Panel", [](Platform::GameObject& root) {
            root.AddComponent<Marked>()->value = 7;
            Platform::GameObject* child = Platform::Prefab::CreateChild(root, "Label");
            child->AddComponent<Marked>()->value = 8;
        });
    }
};

TEST_F(PrefabTest, TemplateNeverRunsAndCopiesRunOnceBuilt) {
    Platform::GameObject* panel = Platform::Prefab::LoadTemplate("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Name(), "Panel");
    EXPECT_FALSE(panel->ActiveInHierarchy());
    EXPECT_TRUE(awakened.empty()) << "a template object never runs";
    EXPECT_EQ(panel->GetComponent<Marked>()->value, 7) << "but its settings can be read";

    Platform::GameObject* parent = Platform::GameObject::Create("Parent");
    Platform::GameObject* copy = Platform::Prefab::Instantiate(panel, parent);
    EXPECT_EQ(copy->Parent(), parent);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_EQ(awakened, (std::vector<std::string>{"Panel", "Label"}));
    EXPECT_EQ(copy->GetComponent<Marked>()->valueAtAwake, 7) << "hooks run after the builder set the values";
    EXPECT_EQ(copy->FindChild("Label")->GetComponent<Marked>()->valueAtAwake, 8);

    // A copy can itself be copied, and the new node again carries the builder's 7. An unregistered
    // name, by contrast, gives null and no exception.
    Platform::GameObject* copyOfCopy = Platform::Prefab::Instantiate(copy);
    EXPECT_EQ(copyOfCopy->GetComponent<Marked>()->value, 7);
    EXPECT_EQ(Platform::Prefab::LoadTemplate("NoSuchTemplate"), nullptr);
}

TEST_F(PrefabTest, AddressedTemplatesBuildUnderAParentKeepingTheirLocalPlacement) {
    // This builder receives the parent and makes, attaches and returns the root itself, unlike a
    // registered one, which is handed a root to fill.
    Platform::Assets::NodeTemplate layout([](Platform::GameObject* parent) {
        Platform::GameObject* root = Platform::GameObject::Create("Layout");
        root->SetParent(parent);
        root->SetLocalPosition({5, 6, 0});
        root->SetLocalScale({2, 2, 1});
        root->AddComponent<Marked>()->value = 3;
        Platform::Prefab::CreateChild(*root, "Label")->AddComponent<Marked>()->value = 4;
        return root;
    });
    layout.SetName("LayoutTemplate");
    Platform::GameObject* parent = Platform::GameObject::Create("Parent");
    // The offset and scale make a mix-up of spaces visible: were 5 a world position, the local x
    // would be (5 - 100) / 0.5 = -190, and a world scale of 2 would read 4.
    parent->SetLocalPosition({100, 100, 0});
    parent->SetLocalScale({0.5f, 0.5f, 1});

    Platform::GameObject* copy = layout.Instantiate(parent);
    EXPECT_EQ(copy->Parent(), parent);
    EXPECT_EQ(copy->LocalPosition().x, 5) << "local placement, not the world position, is kept";
    EXPECT_EQ(copy->LocalScale().x, 2);
    EXPECT_EQ(awakened, (std::vector<std::string>{"Layout", "Label"}));
    EXPECT_EQ(copy->FindChild("Label")->GetComponent<Marked>()->valueAtAwake, 4)
        << "hooks run once all is built";
    Platform::GameObject* copyOfCopy = Platform::Prefab::Instantiate(copy, parent);
    EXPECT_EQ(copyOfCopy->GetComponent<Marked>()->value, 3);
    EXPECT_EQ(copyOfCopy->LocalPosition().y, 6);
}

TEST_F(PrefabTest, CopyingNothingOrAPlainNodeFails) {
    // A try block is used because the message is checked as well as the type.
    try {
        Platform::Prefab::Instantiate(nullptr);
        ADD_FAILURE() << "copying nothing fails";
    } catch (const Platform::ArgumentException& error) {
        EXPECT_EQ(std::string(error.what()), "The Object you want to instantiate is null.");
    }
    EXPECT_THROW(Platform::Prefab::Instantiate(Platform::GameObject::Create("Plain")),
                 Platform::InvalidOperationException);
}

TEST_F(PrefabTest, FailingBuilderLeavesNoCopy) {
    Platform::Prefab::Register("Broken", [](Platform::GameObject& root) {
        // Adding the component before throwing leaves something to clean up; the checks below find
        // neither a hook that ran nor a component left over.
        root.AddComponent<Marked>();
        throw std::runtime_error("builder failed");
    });
    EXPECT_THROW((void)Platform::Prefab::LoadTemplate("Broken"), std::runtime_error);
    Frames(1);
    EXPECT_TRUE(awakened.empty());
    EXPECT_EQ(GetEngine().FindObjectsOfType<Marked>(true).size(), 0u);
}

TEST(CanvasGroup, AlphaStaysBetweenZeroAndOne) {
    Platform::Engine engine;
    auto* group = Platform::GameObject::Create("Group")->AddComponent<Platform::CanvasGroup>();
    group->SetAlpha(1.5f);
    EXPECT_EQ(group->Alpha(), 1.0f);
    group->SetAlpha(-0.5f);
    EXPECT_EQ(group->Alpha(), 0.0f);
}

TEST(Input, KeyIsDownInTheFrameOfItsPress) {
    Platform::Engine engine;
    // Pressed before the first frame, the key is down during frame 1 only; the second RunFrame
    // ends that state.
    Platform::Input::PressKey(Platform::KeyCode::Escape);
    EXPECT_FALSE(Platform::Input::GetKeyDown(Platform::KeyCode::Escape))
        << "a press between frames counts for the next";
    engine.RunFrame();
    EXPECT_TRUE(Platform::Input::GetKeyDown(Platform::KeyCode::Escape));
    engine.RunFrame();
    EXPECT_FALSE(Platform::Input::GetKeyDown(Platform::KeyCode::Escape));
}

}  // namespace
