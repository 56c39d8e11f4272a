/*
 * Checks how the main camera is chosen among the cameras of a scene, and which layers a node
 * accepts. The fixture puts each camera on a node of its own, so tag, active state and enabled
 * state can be varied one at a time.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/util/Exceptions.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

class CameraSearch : public CorvaTest::EngineTest {
protected:
    Camera* AddCamera(const std::string& name, const std::string& tag) {
        GameObject* node = GameObject::Create(name);
        node->SetTag(tag);
        return node->AddComponent<Camera>();
    }
};

TEST_F(CameraSearch, MainIsTheFirstActiveEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    // Each of these three cameras fails one condition only: the tag, the enabled state or the
    // node's active state.
    AddCamera("Untagged", GameObject::UntaggedTag);
    Camera* disabled = AddCamera("Disabled", GameObject::MainCameraTag);
    disabled->SetEnabled(false);
    Camera* inactive = AddCamera("Inactive", GameObject::MainCameraTag);
    inactive->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);

    Camera* first = AddCamera("First", GameObject::MainCameraTag);
    Camera* second = AddCamera("Second", GameObject::MainCameraTag);
    EXPECT_EQ(Camera::Main(), first);

    // Searched again on every call: the camera's state at the time counts.
    inactive->GetGameObject()->SetActive(true);
    // It was created before "First", so it takes precedence as soon as its node is active.
    EXPECT_EQ(Camera::Main(), inactive);
    inactive->GetGameObject()->SetTag("Other");
    Object::Destroy(first->GetGameObject());
    Frames(1);
    EXPECT_EQ(Camera::Main(), second);
}

TEST(CameraWithoutEngine, MainIsNull) { EXPECT_EQ(Camera::Main(), nullptr); }

TEST_F(CameraSearch, NodeLayerStaysWithinTheThirtyTwoLayers) {
    GameObject* node = GameObject::Create("Node");
    EXPECT_EQ(node->Layer(), 0);
    EXPECT_EQ(node->Tag(), "Untagged");
    node->SetLayer(31);
    // The nearest values on either side of 0 to 31. A refused value leaves the layer at 31.
    for (int outside : {-1, 32}) {
        SCOPED_TRACE(outside);
        EXPECT_THROW(node->SetLayer(outside), ArgumentOutOfRangeException);
        EXPECT_EQ(node->Layer(), 31);
    }
}

}  // namespace
