/*
 * Follows SingletonComponent managers through creation, duplication, destruction, worker access,
 * quitting and engine teardown. Instance returns the living manager or makes one on a node under
 * PersistentSingletons; off the main thread it hands the creation to the dispatcher and blocks
 * until a frame has run it. The instance and the quit flag are kept per type, which is why the
 * scenarios use their own manager classes. Most tests run on the fixture's engine, while the
 * teardown test builds and destroys its own.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/runtime/MainThreadDispatcherRuntime.h"
#include "core/runtime/SingletonComponent.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/util/Exceptions.h"
#include "support/CoreFixture.h"
#include "support/SpinUntil.h"

using namespace Platform;
using namespace Orvex::Core;

namespace SingletonSamples {

class DuplicateManager final : public SingletonComponent<DuplicateManager> {};
class CreatedManager final : public SingletonComponent<CreatedManager> {};
class WorkerManager final : public SingletonComponent<WorkerManager> {};
class QuitManager final : public SingletonComponent<QuitManager> {};
class FreshManager final : public SingletonComponent<FreshManager> {};
class SceneBoundManager final : public SingletonComponent<SceneBoundManager> {
public:
    // Returning false leaves the manager on the node and in the scene where it was added.
    bool AddToPersistentRoot() override { return false; }
};
// Requested only from OnDisable below, so at that point Instance would have to create it.
class TeardownManager final : public SingletonComponent<TeardownManager> {};
// Asks for a manager nobody made when it is disabled, and tries to make a
// node then, as a window stopping its sounds on the way out does.
class AsksOnDisable final : public Platform::Component {
public:
    // Static, because the component is gone with its engine before the test reads the results.
    static inline int disables = 0;
    // Starts as true, the opposite of the expected result, so an OnDisable that never ran cannot
    // pass for a null manager.
    static inline bool managerFound = true;
    static inline std::string nodeError;

protected:
    void OnDisable() override {
        ++disables;
        managerFound = TeardownManager::Instance() != nullptr;
        try {
            // The exception is caught here, so teardown carries on and the test can compare the
            // message afterwards.
            Platform::GameObject::Create("late");
        } catch (const Platform::InvalidOperationException& error) {
            nodeError = error.what();
        }
    }
};
class Target final : public SingletonComponent<Target> {};
// Names the wrong type argument on purpose.
class Misnamed final : public SingletonComponent<Target> {};

}  // namespace SingletonSamples

using namespace SingletonSamples;

class Singletons : public CorvaTest::CoreTest {};

TEST_F(Singletons, DuplicateIsDestroyedAndFirstStays) {
    auto* first = GameObject::Create("one")->AddComponent<DuplicateManager>();
    // A Handle turns false once its object is destroyed, whereas a raw pointer to the duplicate
    // would dangle after the next frame.
    Handle<DuplicateManager> second(GameObject::Create("two")->AddComponent<DuplicateManager>());
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(DuplicateManager::Instance(), first);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "[SingletonEngineObject] Something went really wrong  - there should never be more than "
                     "1 SingletonSamples::DuplicateManager singleton!"));
    // The surviving manager was added by hand to a node of its own, and that node was moved under
    // the persistent root.
    EXPECT_EQ(first->GetGameObject()->Parent()->Name(), "PersistentSingletons");
}

TEST_F(Singletons, MissingInstanceIsCreatedUnderPersistentRoot) {
    CreatedManager* created = CreatedManager::Instance();
    ASSERT_NE(created, nullptr);
    // The node takes the class name without its namespace, unlike the log messages, which print
    // the qualified name.
    EXPECT_EQ(created->GetGameObject()->Name(), "CreatedManager");
    EXPECT_EQ(created->GetGameObject()->Parent()->Name(), "PersistentSingletons");
    EXPECT_EQ(created->GetGameObject()->GetScene(), GetEngine().PersistentScene());
    EXPECT_EQ(CreatedManager::Instance(), created);

    auto* local = GameObject::Create("local")->AddComponent<SceneBoundManager>();
    EXPECT_EQ(SceneBoundManager::Instance(), local);
    EXPECT_EQ(local->GetGameObject()->Parent(), nullptr) << "a manager that stays in its scene is not moved";
}

TEST_F(Singletons, DestroyedInstanceIsCreatedAgain) {
    Handle<CreatedManager> first(CreatedManager::Instance());
    Object::Destroy(first->GetGameObject());
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_NE(CreatedManager::Instance(), nullptr);
}

TEST_F(Singletons, WorkerAccessBlocksUntilMainThreadCreatedIt) {
    // Written by the worker and read here; returned is even read while the worker is still
    // running, so both are atomic.
    std::atomic<WorkerManager*> seen{nullptr};
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        seen = WorkerManager::Instance();
        returned = true;
    });
    auto* runtime = MainThreadDispatcherRuntime::Instance();
    // Waits for the request to be queued; without this, returned could be false merely because the
    // worker had not got going yet.
    const bool queued = CorvaTest::SpinUntil([&] { return runtime->PendingCount() > 0; });
    EXPECT_TRUE(queued) << "the worker never queued the creation for the main thread";
    EXPECT_FALSE(returned.load());
    // The frame runs the queued creation and releases the worker. Joining before it would
    // deadlock, as this thread is the one that runs frames.
    Frames(1);
    worker.join();
    ASSERT_NE(seen.load(), nullptr);
    EXPECT_EQ(seen.load()->GetGameObject()->Name(), "WorkerManager");
}

TEST_F(Singletons, NothingIsReturnedAfterQuitForTypesThatSawIt) {
    // The manager has to exist before Quit for its type to see the quit; FreshManager, first asked
    // for afterwards, is still created.
    ASSERT_NE(QuitManager::Instance(), nullptr);
    GetEngine().Quit();
    log.Clear();
    EXPECT_EQ(QuitManager::Instance(), nullptr);
    EXPECT_EQ(QuitManager::Instance(), nullptr);
    const std::string warning =
        "[SingletonEngineObject] Instance 'SingletonSamples::QuitManager' already destroyed on application "
        "quit. "
        "Won't create again - returning null.";
    // The warning is repeated for both calls, not given once per type.
    EXPECT_EQ(log.Texts(LogLevel::Warning), (std::vector<std::string>{warning, warning}));
    EXPECT_NE(FreshManager::Instance(), nullptr) << "the quit flag belongs to each type";
}

// While the engine tears its scenes down nothing new is made: the manager
// asked for is null and a node refused with an error, not a crash.
TEST(SingletonsAtTeardown, NothingIsMadeWhileTheEngineTearsDown) {
    // Statics keep their values between runs in one process, so they are put back before the
    // engine starts.
    AsksOnDisable::disables = 0;
    AsksOnDisable::managerFound = true;
    AsksOnDisable::nodeError.clear();
    {
        // The end of this block destroys the engine, and that is what disables the component; the
        // expectations have to stay outside it.
        Platform::Engine engine;
        engine.Boot();
        GameObject::Create("scene window")->AddComponent<AsksOnDisable>();
        engine.RunFrame(0.1);
    }
    EXPECT_EQ(AsksOnDisable::disables, 1);
    EXPECT_FALSE(AsksOnDisable::managerFound);
    EXPECT_EQ(AsksOnDisable::nodeError, "Scene nodes cannot be made while the engine is shutting down.");
}

TEST_F(Singletons, WrongTypeArgumentIsADeveloperError) {
    GameObject::Create("m")->AddComponent<Misnamed>();
    auto errors = log.Texts(LogLevel::Error);
    // Asserted rather than expected, because the lines below index the first entry.
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks a prefix and
    // leaves the rest of the text open.
    EXPECT_EQ(errors[0].rfind("[SingletonComponent] Developer error  - ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("SingletonSamples::Misnamed : SingletonComponent<SingletonSamples::Misnamed>"),
              std::string::npos);
}
