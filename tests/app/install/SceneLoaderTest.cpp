/*
 * Exercises loading and unloading scenes through step-by-step routines, and matching a scene
 * reference against the scenes the engine holds. The fixture registers two small scenes. Tests set
 * up the starting scenes with a direct engine load, then start a routine through RoutineRunner and
 * advance frames until it completes. The last test starts no routine and steps or resets the
 * enumerators by hand.
 */
#include "app/install/SceneLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/runtime/RoutineRunner.h"
#include "platform/engine/Engine.h"
#include "platform/util/Exceptions.h"
#include "support/CoreFixture.h"

namespace {

using Corvalis::Install::SceneLoader;
using Orvex::Core::SceneReference;
using Orvex::Framework::Routines::RoutineRunner;
using Platform::LoadSceneMode;

class SceneLoaderTest : public CorvaTest::CoreTest {
protected:
    // Both paths must be registered before a test loads them: stepping a load of an unregistered
    // path throws, as the last test shows.
    SceneLoaderTest() {
        Platform::Engine::RegisterScene("Scenes/LoaderA", [](Platform::Scene&) {
            Platform::Engine::Current().CreateGameObject("A");
        });
        Platform::Engine::RegisterScene("Scenes/LoaderB", [](Platform::Scene&) {
            Platform::Engine::Current().CreateGameObject("B");
        });
    }
    // Keeps the order GetLoadedScenes returns, so comparing with a vector checks the order of the
    // scenes as well as their names.
    [[nodiscard]] std::vector<std::string> LoadedNames() const {
        std::vector<std::string> names;
        for (auto* scene : SceneLoader::GetLoadedScenes()) names.push_back(scene->Name());
        return names;
    }
    SceneReference a{"Scenes/LoaderA"};
    SceneReference b{"Scenes/LoaderB"};
};

TEST_F(SceneLoaderTest, AdditiveLoadCompletesOnALaterFrameAndKeepsTheOtherScenes) {
    GetEngine().LoadScene(b.ScenePath(), LoadSceneMode::Single);
    auto routine = RoutineRunner::StartRoutine(SceneLoader::LoadSceneRoutine(a, LoadSceneMode::Additive));
    EXPECT_FALSE(SceneLoader::IsSceneLoaded(a)) << "a load never completes inside the call";
    // One frame must be enough both to finish the load and to complete the routine that waits for
    // it.
    Frames(1);
    EXPECT_TRUE(SceneLoader::IsSceneLoaded(a));
    EXPECT_TRUE(SceneLoader::IsSceneLoaded(b));
    EXPECT_TRUE(routine->IsCompleted());
    EXPECT_EQ((std::vector<std::string>{"Scenes/LoaderB", "Scenes/LoaderA"}), LoadedNames());
}

TEST_F(SceneLoaderTest, SingleLoadReplacesTheOtherScenes) {
    GetEngine().LoadScene(b.ScenePath(), LoadSceneMode::Single);
    auto routine = RoutineRunner::StartRoutine(SceneLoader::LoadSceneRoutine(a, LoadSceneMode::Single));
    // ASSERT stops the test here, because the checks below mean nothing while the load is still
    // pending.
    ASSERT_TRUE(FramesUntil([&] { return routine->IsCompleted(); }, 5));
    EXPECT_EQ(std::vector<std::string>{"Scenes/LoaderA"}, LoadedNames());
    EXPECT_FALSE(SceneLoader::IsSceneLoaded(b));
}

TEST_F(SceneLoaderTest, UnloadRemovesTheSceneAndAnUnloadedSceneEndsAtOnce) {
    GetEngine().LoadScene(b.ScenePath(), LoadSceneMode::Single);
    GetEngine().LoadScene(a.ScenePath(), LoadSceneMode::Additive);
    auto unload = RoutineRunner::StartRoutine(SceneLoader::UnloadSceneRoutine(a));
    // Starting the routine only requests the unload; the scene still counts as loaded until a
    // later frame.
    EXPECT_TRUE(SceneLoader::IsSceneLoaded(a));
    ASSERT_TRUE(FramesUntil([&] { return unload->IsCompleted(); }, 5));
    EXPECT_FALSE(SceneLoader::IsSceneLoaded(a));
    EXPECT_TRUE(SceneLoader::IsSceneLoaded(b));

    // Not loaded: nothing to unload, and no engine operation is started.
    auto again = SceneLoader::UnloadSceneRoutine(a);
    // The first step already returns false, so a routine waiting on this one is not held up for a
    // frame.
    EXPECT_FALSE(again.MoveNext());
    EXPECT_EQ(0u, GetEngine().PendingSceneOperationCount());
}

TEST_F(SceneLoaderTest, AReferenceOfAnotherPathIsNotLoaded) {
    GetEngine().LoadScene(a.ScenePath(), LoadSceneMode::Single);
    // This path is a prefix of both registered paths, so it fails if scenes are matched by prefix
    // instead of by the whole path.
    EXPECT_FALSE(SceneLoader::IsSceneLoaded(SceneReference("Scenes/Loader")));
    EXPECT_FALSE(SceneLoader::IsSceneLoaded(SceneReference()));
    EXPECT_TRUE(SceneLoader::IsSceneLoaded(SceneReference("Scenes/LoaderA")));
}

TEST_F(SceneLoaderTest, RoutinesCannotBeResetAndUnknownScenesThrow) {
    auto load = SceneLoader::LoadSceneRoutine(a, LoadSceneMode::Additive);
    EXPECT_THROW(load.Reset(), Platform::NotSupportedException);
    auto unload = SceneLoader::UnloadSceneAsyncEnumerator(a);
    EXPECT_THROW(unload.Reset(), Platform::NotSupportedException);

    // Creating the enumerator must not throw; the unknown path is reported by the first MoveNext.
    auto unknown = SceneLoader::LoadSceneAsyncEnumerator(SceneReference("Scenes/Nowhere"), LoadSceneMode::Additive);
    EXPECT_THROW(unknown.MoveNext(), Platform::ArgumentException);
}

}  // namespace
