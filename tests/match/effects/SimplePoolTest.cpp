/*
 * Tests the object pool: how it makes and names copies, hands them out, takes them back and keeps
 * its books when copies or pools are destroyed. A hook component in the template writes each pool,
 * spawn and despawn call into one static list, and comparing that list shows the order of calls as
 * well as their number. Pools hang under a shared parent that exists once SimplePool::Initialize
 * has run. Destruction is followed by a frame before its results are read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/hud/SimplePool.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/log/Log.h"
#include "support/EngineFixture.h"

namespace {

using namespace Orvex::ZQSimplePool;
using Platform::GameObject;

// Records every hook call of its copy, with the copy's first-spawn flag at that moment.
std::vector<std::string>& Calls() {
    // Static because the copies' hooks have no link to the running test. It outlives each test, so
    // the fixture clears it on construction.
    static std::vector<std::string> calls;
    return calls;
}

// Sits on a child node of the copy, so a recorded call also proves that the pool looks for hooks
// below the root. The name and the PoolMember are therefore taken from the parent.
class RecordingHooks final : public Platform::Component, public IOnPool, public IOnSpawn, public IOnDespawn {
public:
    void OnPool() override { Calls().push_back("pool " + Name()); }
    void OnSpawn() override { Calls().push_back("spawn " + Name()); }
    void OnDespawn() override {
        const PoolMember* member = GetGameObject()->Parent()->GetComponent<PoolMember>();
        // The flag is read during the call: "first" is added only if the pool has not yet cleared
        // it when the despawn hook runs.
        Calls().push_back("despawn " + Name() +
                          (member != nullptr && member->IsFirstSpawn() ? " first" : ""));
    }

private:
    [[nodiscard]] std::string Name() const { return GetGameObject()->Parent()->Name(); }
};

class SimplePoolTest : public CorvaTest::EngineTest {
protected:
    SimplePoolTest() {
        Calls().clear();
        Platform::Prefab::Register("Dot", [](GameObject& root) {
            GameObject* child = Platform::Prefab::CreateChild(root, "Hooks");
            child->AddComponent<RecordingHooks>();
        });
        Platform::Prefab::Register("Sized", [](GameObject& root) {
            // Settings on the template's root override the quantity a caller asks for.
            auto* settings = root.AddComponent<PoolSettings>();
            settings->poolSize = 2;
            settings->maxPoolSize = 2;
        });
    }
    void TearDown() override {
        for (GameObject* t : templates) Platform::Object::DestroyImmediate(t);
        EngineTest::TearDown();
    }
    ~SimplePoolTest() override {
        Platform::Prefab::Unregister("Dot");
        Platform::Prefab::Unregister("Sized");
    }

    // Loads a new original on each call, so two calls with the same key give two templates and
    // hence separate pools.
    GameObject* Template(const std::string& key) {
        GameObject* t = Platform::Prefab::LoadTemplate(key);
        templates.push_back(t);
        return t;
    }

    Pool* MakePool(const std::string& key, int initial, bool allowDestroying = false) {
        // Has to come before Parent() is used. Repeated calls within one test keep the members
        // registered so far.
        SimplePool::Initialize();
        GameObject* node = GameObject::Create(key + " Pool");
        node->SetParent(SimplePool::Parent(), false);
        auto* pool = node->AddComponent<Pool>();
        pool->Initialize(Template(key), initial, allowDestroying);
        return pool;
    }

    std::vector<GameObject*> templates;
};

TEST_F(SimplePoolTest, CopiesAreNamedCountedAndToldTheyArePooled) {
    Pool* pool = MakePool("Dot", 2);
    EXPECT_EQ(pool->TotalObjectCount(), 2);
    // The brackets hold the copies made at setup and those made later, here 2 and 0.
    EXPECT_EQ(pool->GetGameObject()->Name(), "Dot Pool - Size: 3 - [2 -> 0]");
    const auto children = pool->GetGameObject()->Children();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->Name(), "Dot (1)");
    EXPECT_EQ(children[1]->Name(), "Dot (2)");
    EXPECT_FALSE(children[0]->ActiveSelf());
    // The spawn hook is absent: filling the pool calls only the pooling hook, once per copy in
    // order of creation.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"pool Dot (1)", "pool Dot (2)"}));
    EXPECT_EQ(SimplePool::RegisteredMemberCount(), 2u);
    EXPECT_EQ(SimplePool::Parent()->Name(), "SimplePool Objects");
}

TEST_F(SimplePoolTest, EdgeCases) {
    {
        SCOPED_TRACE("settings of size 2 and maximum 2: the third spawn recycles the oldest");
        // Asks for 5 copies but gets 2, because the template carries its own settings.
        Pool* pool = MakePool("Sized", 5);
        EXPECT_EQ(pool->InitialQuantity(), 2);
        PoolMember* first = pool->Spawn({1, 0, 0}, Platform::Quaternion::Identity());
        PoolMember* second = pool->Spawn({2, 0, 0}, Platform::Quaternion::Identity());
        ASSERT_NE(first, second);
        PoolMember* third = pool->Spawn({3, 0, 0}, Platform::Quaternion::Identity());
        // Both copies are in use and a third is not allowed, so the oldest is despawned and handed
        // out again. That is also why its first-spawn flag is already off.
        EXPECT_EQ(third, first);
        EXPECT_TRUE(third->IsSpawned());
        EXPECT_FALSE(third->IsFirstSpawn());
        EXPECT_EQ(pool->TotalObjectCount(), 2);
        EXPECT_EQ(pool->CreatedAfterInitialSetup(), 0);
        // The recycled copy goes to the back of the active list, which leaves the second as the
        // oldest and the next to be recycled.
        EXPECT_EQ(pool->ActiveMembers().front().Get(), second);
        EXPECT_FLOAT_EQ(third->GetGameObject()->WorldPosition().x, 3);
    }
    {
        SCOPED_TRACE("no maximum: every spawn past the ready copies makes one");
        Pool* pool = MakePool("Dot", 1);
        Calls().clear();
        pool->Spawn({}, Platform::Quaternion::Identity());
        pool->Spawn({}, Platform::Quaternion::Identity());
        pool->Spawn({}, Platform::Quaternion::Identity());
        EXPECT_EQ(pool->TotalObjectCount(), 3);
        EXPECT_EQ(pool->CreatedAfterInitialSetup(), 2);
        EXPECT_EQ(pool->GetGameObject()->Name(), "Dot Pool - Size: 4 - [1 -> 2]");
        // The ready copy is used first. A copy made on demand gets its pool call before its spawn
        // call, just as one made at setup does.
        EXPECT_EQ(Calls(), (std::vector<std::string>{"spawn Dot (1)", "pool Dot (2)", "spawn Dot (2)",
                                                     "pool Dot (3)", "spawn Dot (3)"}));
        SCOPED_TRACE("DespawnAll with three in use; the despawn hooks see the first spawn");
        Calls().clear();
        pool->DespawnAll();
        EXPECT_EQ(pool->ActiveCount(), 0u);
        EXPECT_EQ(pool->InactiveCount(), 3u);
        // DespawnAll works from the oldest copy to the newest, and each hook still sees the first
        // spawn; the flags are off once it returns, as the loop below checks.
        EXPECT_EQ(Calls(), (std::vector<std::string>{"despawn Dot (1) first", "despawn Dot (2) first",
                                                     "despawn Dot (3) first"}));
        for (GameObject* child : pool->GetGameObject()->Children()) {
            EXPECT_FALSE(child->ActiveSelf());
            EXPECT_FALSE(child->GetComponent<PoolMember>()->IsFirstSpawn());
        }
    }
}

TEST_F(SimplePoolTest, SceneUnloadDespawnsOnlyCopiesInThatScene) {
    Platform::Engine::RegisterScene("PoolA", [](Platform::Scene&) { GameObject::Create("RootA"); });
    Platform::Engine::RegisterScene("PoolB", [](Platform::Scene&) { GameObject::Create("RootB"); });
    Platform::Scene* a = GetEngine().LoadScene("PoolA", Platform::LoadSceneMode::Additive);
    Platform::Scene* b = GetEngine().LoadScene("PoolB", Platform::LoadSceneMode::Additive);
    Pool* pool = MakePool("Dot", 3);
    // The parent decides which scene a copy lands in: copies 1 and 3 go to the first scene and
    // copy 2 to the second. The three calls also cover the different ways of giving a position and
    // rotation.
    PoolMember* inA = pool->Spawn(a->GetRootGameObjects().front(), 0.0f);
    PoolMember* inB = pool->Spawn(b->GetRootGameObjects().front(), std::nullopt, std::nullopt);
    PoolMember* inA2 = pool->Spawn(a->GetRootGameObjects().front(), Platform::Vector3{1, 1, 0}, std::nullopt);
    Calls().clear();
    pool->OnBeforeSceneUnload(a);
    // Here the newest copy goes first, unlike in DespawnAll, and copy 2 is passed over because it
    // lives in the other scene.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"despawn Dot (3) first", "despawn Dot (1) first"}));
    EXPECT_FALSE(inA->IsSpawned());
    EXPECT_FALSE(inA2->IsSpawned());
    EXPECT_TRUE(inB->IsSpawned());
    // The copy is back under the pool's node, so it no longer hangs below a root of the scene that
    // is about to go.
    EXPECT_EQ(inA->GetGameObject()->Parent(), pool->GetGameObject());
}

TEST_F(SimplePoolTest, DestroyingAPooledCopyFromOutsideIsAnErrorUnlessAllowed) {
    const std::string error =
        "Object Dot (1) been destroyed while is still in the pool, use SimplePool.Despawn or "
        "SimplePool.DestroyPool "
        "instead";
    Pool* strict = MakePool("Dot", 2);
    GameObject* copy = strict->GetGameObject()->Children().front();
    Platform::Object::Destroy(copy);
    // Destroy takes effect with the frame, so the error and the lower count can be read only after
    // one has run.
    Frames(1);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, error));
    EXPECT_EQ(strict->TotalObjectCount(), 1);
    // The destroyed copy is skipped: the spawn hands out the other one.
    EXPECT_EQ(strict->Spawn({}, Platform::Quaternion::Identity())->GetGameObject()->Name(), "Dot (2)");

    log.Clear();
    // With destroying allowed the same act logs nothing, but the copy still has to leave the
    // count.
    Pool* lenient = MakePool("Dot", 1, true);
    Platform::Object::Destroy(lenient->GetGameObject()->Children().front());
    Frames(1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
    EXPECT_EQ(lenient->TotalObjectCount(), 0);

    SCOPED_TRACE("the pool's own Destroy raises nothing and unregisters everything");
    Pool* pool = SimplePool::GetOrCreatePool(Template("Dot"));
    // Pools are found by the template object; templates.back() is the one loaded on the line
    // above.
    ASSERT_EQ(SimplePool::FindPool(templates.back()), pool);
    pool->Destroy();
    Frames(1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
    EXPECT_EQ(SimplePool::FindPool(templates.back()), nullptr);
    EXPECT_EQ(SimplePool::RegisteredMemberCount(), 1u);  // the strict pool's spawned copy
}

TEST_F(SimplePoolTest, QuittingWarnsWhenNoSceneUnloadWasReported) {
    // Registered before Initialize, so that the pool starts with despawning on scene unload
    // switched on.
    Platform::Resources::Register("SimplePoolSettings", [] {
        auto settings = std::make_unique<SimplePoolSettings>();
        settings->despawnOnSceneUnload = true;
        return settings;
    });
    SimplePool::Initialize();
    // No scene unload was reported before this point, which is the condition for the warning. The
    // frame that follows gives the quit time to be carried out.
    Platform::Application::Quit();
    Frames(1);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, SimplePool::SceneUnloadWarning));
    EXPECT_TRUE(SimplePool::IsApplicationQuiting());
    Platform::Resources::Unregister("SimplePoolSettings");
}

}  // namespace
