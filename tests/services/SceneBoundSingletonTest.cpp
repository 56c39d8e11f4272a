/*
 * Checks a per-type singleton that is tied to the scene: the first component created becomes the
 * instance, and it goes away with its object. A registered scene builder adds two components of
 * one type, and the test then follows Instance() through destroying the first, unloading the scene
 * and loading it again. A second type is read without ever being created.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "services/SceneBoundSingletonBehaviour.h"
#include "support/CoreFixture.h"

using namespace Platform;
using Corvalis::Services::SceneBoundSingletonBehaviour;

namespace {

class SceneDriver final : public SceneBoundSingletonBehaviour<SceneDriver> {};
class NeverCreated final : public SceneBoundSingletonBehaviour<NeverCreated> {};

class SceneSingletons : public CorvaTest::CoreTest {};

TEST_F(SceneSingletons, NoneBeforeAnyIsCreatedAndNothingIsCreatedOnRead) {
    EXPECT_EQ(NeverCreated::Instance(), nullptr);
    // Searched after the Instance() read on purpose, so an object made by that read would show up
    // here.
    EXPECT_TRUE(GetEngine().FindObjectsOfType<NeverCreated>(true).empty());
}

TEST_F(SceneSingletons, FirstCreatedStaysAndSceneReloadRegistersTheNewOne) {
    Engine::RegisterScene("records-match", [](Scene&) {
        // Order matters: driver-a is added first, so it is the one the name checks expect, both
        // now and after the reload.
        GameObject::Create("driver-a")->AddComponent<SceneDriver>();
        GameObject::Create("driver-b")->AddComponent<SceneDriver>();
    });
    GetEngine().LoadScene("records-match");
    auto drivers = GetEngine().FindObjectsOfType<SceneDriver>(true);
    ASSERT_EQ(drivers.size(), 2u);
    SceneDriver* first = SceneDriver::Instance();
    ASSERT_NE(first, nullptr);
    // Taken while the component is alive, because the raw pointer dangles once its object is
    // destroyed. The last check compares handles, as a new component could reuse the old address.
    const Handle<SceneDriver> firstHandle(first);
    EXPECT_EQ(first->GetGameObject()->Name(), "driver-a");
    EXPECT_EQ(GetEngine().FindObjectsOfType<SceneDriver>(true).size(), 2u) << "the second one is not removed";
    EXPECT_EQ(first->GetGameObject()->Parent(), nullptr) << "it stays in its scene";

    // The registered one dies with its scene while the second lives on: none
    // until a new component awakes.
    Object::DestroyImmediate(first->GetGameObject());
    EXPECT_EQ(SceneDriver::Instance(), nullptr);

    GetEngine().UnloadScene("records-match");
    Frames(1);
    EXPECT_EQ(SceneDriver::Instance(), nullptr);
    GetEngine().LoadScene("records-match");
    ASSERT_NE(SceneDriver::Instance(), nullptr);
    EXPECT_EQ(SceneDriver::Instance()->GetGameObject()->Name(), "driver-a");
    EXPECT_NE(Handle<SceneDriver>(SceneDriver::Instance()), firstHandle);
}

}  // namespace
