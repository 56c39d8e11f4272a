/*
 * Tests a reference that holds a scene path and resolves it to the loaded scene when asked. The
 * fixture registers two scenes, and the tests load and unload them through the engine to watch the
 * answer change between null and the current scene. Loading takes the path or the reference
 * itself, which converts to its path text.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/util/SceneReference.h"
#include "platform/engine/Engine.h"
#include "support/EngineFixture.h"

namespace Orvex::Core {
namespace {

constexpr const char* MatchPath = "Scenes/ReferenceMatch";
constexpr const char* MenuPath = "Scenes/ReferenceMenu";

class SceneReferenceTest : public CorvaTest::EngineTest {
protected:
    // Both paths must be registered before a test loads them; the base fixture is constructed
    // first.
    SceneReferenceTest() {
        Platform::Engine::RegisterScene(MatchPath,
                                        [](Platform::Scene&) { Platform::GameObject::Create("Court"); });
        Platform::Engine::RegisterScene(MenuPath, [](Platform::Scene&) {});
    }
};

TEST_F(SceneReferenceTest, ResolvesTheLoadedSceneOfItsPathAndFollowsReloads) {
    const SceneReference reference(MatchPath);
    EXPECT_EQ(reference.Scene(), nullptr);  // not loaded yet

    // The text form is what loading by path takes.
    Platform::Scene* first = GetEngine().LoadScene(reference, Platform::LoadSceneMode::Additive);
    EXPECT_EQ(reference.Scene(), first);
    // Asked again on purpose: the first call has resolved the scene, and a repeated one must give
    // the same answer.
    EXPECT_EQ(reference.Scene(), first);

    ASSERT_TRUE(GetEngine().UnloadScene(reference));
    EXPECT_EQ(reference.Scene(), nullptr);  // the kept scene is gone, and nothing else has the path
    Frames(1);
    Platform::Scene* second = GetEngine().LoadScene(MatchPath, Platform::LoadSceneMode::Additive);
    EXPECT_EQ(reference.Scene(), second);
    EXPECT_TRUE(reference.Scene()->IsLoaded());

    // A copy resolves on its own; a path change forgets the kept scene.
    SceneReference copy = reference;
    EXPECT_EQ(copy.Scene(), second);
    // Only the copy changes its path, so the original still resolves to the second scene at the
    // end.
    copy.SetScenePath(MenuPath);
    EXPECT_EQ(copy.Scene(), nullptr);
    Platform::Scene* menu = GetEngine().LoadScene(copy, Platform::LoadSceneMode::Additive);
    EXPECT_EQ(copy.Scene(), menu);
    EXPECT_EQ(reference.Scene(), second);
}

TEST_F(SceneReferenceTest, TextFormIsThePath) {
    const SceneReference reference(MatchPath);
    const std::string& text = reference;
    EXPECT_EQ(text, MatchPath);
    EXPECT_EQ(reference.ToString(), MatchPath);
    EXPECT_EQ(reference.ScenePath(), MatchPath);
    EXPECT_EQ(SceneReference().ToString(), "");
}

TEST_F(SceneReferenceTest, EqualsTheResolvedSceneAndOtherReferencesOnlyByIdentity) {
    const SceneReference reference(MatchPath);
    const SceneReference samePath(MatchPath);
    // An unresolved reference equals null, and stops doing so once its scene is loaded, as shown
    // below.
    EXPECT_TRUE(reference.Equals(nullptr));  // not loaded: no scene

    Platform::Scene* match = GetEngine().LoadScene(MatchPath, Platform::LoadSceneMode::Additive);
    Platform::Scene* menu = GetEngine().LoadScene(MenuPath, Platform::LoadSceneMode::Additive);
    EXPECT_TRUE(reference.Equals(match));
    EXPECT_FALSE(reference.Equals(menu));
    EXPECT_FALSE(reference.Equals(nullptr));

    EXPECT_TRUE(reference.Equals(reference));
    // Two references with one path are still unequal. Code that means the same path has to compare
    // ScenePath, as the next line does.
    EXPECT_FALSE(reference.Equals(samePath));
    EXPECT_EQ(reference.ScenePath(), samePath.ScenePath());
}

// Uses plain TEST instead of the fixture, so no engine is set up here and resolving must give
// null.
TEST(SceneReferenceWithoutEngine, ResolvesToNothing) {
    const SceneReference reference(MatchPath);
    EXPECT_EQ(reference.Scene(), nullptr);
}

}  // namespace
}  // namespace Orvex::Core
