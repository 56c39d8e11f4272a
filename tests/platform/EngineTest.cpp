/*
 * Runs an engine through component hooks, scene loads, clocks, random numbers and saved
 * preferences, and checks the order and number of what happens. Many lifecycle tests add Probe
 * components that write "node.hook" entries to the fixture's list, clear it once the setup is
 * over, step some frames and compare the whole list, so that an extra or misplaced call fails too.
 * Destroy takes effect at the end of a frame and asynchronous scene work at the start of one, so
 * those tests run frames before checking the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

// Records every hook it receives as "<name>.<hook>".
class Probe : public Component {
public:
    explicit Probe(std::vector<std::string>* calls) : calls_(calls) {}

    // Called after the hook has been recorded, which lets a test act from inside a running frame;
    // the entry is in the list even if the callback throws.
    std::function<void()> onUpdate;
    std::function<void()> onAwake;
    int fixedSteps = 0;

protected:
    void Awake() override {
        Record("Awake");
        if (onAwake) onAwake();
    }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    // Counted instead of recorded, so the expected lists in the tests show no fixed steps although
    // they do run.
    void FixedUpdate() override { ++fixedSteps; }
    void Update() override {
        Record("Update");
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void OnApplicationFocus(bool focus) override { Record(focus ? "Focus" : "Blur"); }
    void OnApplicationPause(bool paused) override { Record(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Record("Quit"); }
    // Refusing every name but "Ping" lets a test send a message that nobody receives. A missing
    // argument is recorded as "-"; one that is present must hold a std::string, as any_cast throws
    // for any other type.
    bool ReceiveMessage(std::string_view method, const MessageArgument& argument) override {
        if (method != "Ping") return false;
        Record("Ping:" + (argument.has_value() ? std::any_cast<std::string>(argument) : std::string("-")));
        return true;
    }

private:
    void Record(const std::string& hook) {
        // A null list turns recording off, for tests that only count steps or search for
        // components.
        if (calls_ != nullptr) calls_->push_back(GetGameObject()->Name() + "." + hook);
    }
    std::vector<std::string>* calls_;
};

class EngineLifecycle : public CorvaTest::EngineTest {
protected:
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(EngineLifecycle, HooksRunInEngineOrder) {
    auto* node = GameObject::Create("a");
    node->AddComponent<Probe>(&calls);
    // Awake and OnEnable run inside AddComponent when the node is active. Start waits for the
    // first frame, comes before that frame's Update and is not repeated in the second.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

TEST_F(EngineLifecycle, InactiveNodeDefersAwakeUntilActivated) {
    auto* parent = GameObject::Create("p");
    parent->SetActive(false);
    auto* child = GameObject::Create("c");
    // The child's own active flag is never changed. The inactive parent alone keeps its hooks from
    // running.
    child->SetParent(parent);
    child->AddComponent<Probe>(&calls);
    Frames(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    // No frame runs in between: SetActive delivers Awake and OnEnable itself.
    EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(calls.back(), "c.OnDisable");
}

TEST_F(EngineLifecycle, DestroyIsDeferredToEndOfFrameAndHandlesReadNull) {
    auto* node = GameObject::Create("a");
    auto* probe = node->AddComponent<Probe>(&calls);
    // The raw pointers must not be used once the objects are gone. The handles can still be asked,
    // and then read as null.
    Handle<Probe> handle(probe);
    Handle<GameObject> nodeHandle(node);
    Frames(1);
    calls.clear();
    Object::Destroy(node);
    EXPECT_TRUE(handle) << "destruction waits for the end of the frame";
    Frames(1);
    // Destroy was called between frames, so the node still gets one full Update before it is
    // disabled and destroyed at the end of that frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(nodeHandle);
    EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(EngineLifecycle, DestroyingParentDestroysChildren) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c");
    child->SetParent(parent);
    Handle<Probe> childProbe(child->AddComponent<Probe>(&calls));
    // Unlike Destroy this needs no frame: the child's component is already gone when the call
    // returns.
    Object::DestroyImmediate(parent);
    EXPECT_FALSE(childProbe);
    EXPECT_EQ(calls.back(), "c.OnDestroy");
}

TEST_F(EngineLifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    auto* a = GameObject::Create("a");
    auto* probe = a->AddComponent<Probe>(&calls);
    Frames(1);
    probe->onUpdate = [&] {
        probe->onUpdate = nullptr;
        GameObject::Create("b")->AddComponent<Probe>(&calls);
    };
    calls.clear();
    Frames(2);
    // The new node wakes inside the first frame's Update, but its Start and Update wait for the
    // second frame. There b.Start comes ahead of a.Update, because starts run before updates.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "b.Awake", "b.OnEnable", "b.Start", "a.Update",
                                               "b.Update"}));
}

TEST_F(EngineLifecycle, SingletonMovingItsNodeDuringActivationDoesNotSkipSiblings) {
    auto* parent = GameObject::Create("p");
    parent->SetActive(false);
    auto* mover = GameObject::Create("mover");
    mover->SetParent(parent);
    auto* elsewhere = GameObject::Create("elsewhere");
    auto* moverProbe = mover->AddComponent<Probe>(&calls);
    // Takes the node out of its parent's list of children while the parent is activating them. The
    // sibling behind it must still be reached.
    moverProbe->onAwake = [&] { mover->SetParent(elsewhere); };
    auto* sibling = GameObject::Create("sibling");
    sibling->SetParent(parent);
    sibling->AddComponent<Probe>(&calls);
    parent->SetActive(true);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "sibling.Awake"), calls.end());
    EXPECT_EQ(mover->Parent(), elsewhere);
}

TEST_F(EngineLifecycle, FindObjectsOfTypeHonoursInactive) {
    auto* on = GameObject::Create("on");
    on->AddComponent<Probe>(&calls);
    auto* off = GameObject::Create("off");
    off->AddComponent<Probe>(&calls);
    off->SetActive(false);
    // Without an argument the search skips components on inactive nodes; passing true includes
    // them.
    EXPECT_EQ(GetEngine().FindObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(GetEngine().FindObjectsOfType<Probe>(true).size(), 2u);
}

TEST_F(EngineLifecycle, ComponentInChildrenIsTheFirstOfTheDepthFirstList) {
    // root (no probe) > a (inactive, probe) > a1 (probe); root > b > b1 (probe), b (probe)
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a");
    a->SetParent(root);
    auto* a1 = GameObject::Create("a1");
    a1->SetParent(a);
    auto* b = GameObject::Create("b");
    b->SetParent(root);
    auto* b1 = GameObject::Create("b1");
    b1->SetParent(b);
    a->AddComponent<Probe>(nullptr);
    a1->AddComponent<Probe>(nullptr);
    // This probe is added before the one on its parent b, so a search in creation order would find
    // b1 first. A depth-first search has to return b.
    b1->AddComponent<Probe>(nullptr);
    b->AddComponent<Probe>(nullptr);
    a->SetActive(false);
    // For every starting node, the single search must agree with the front of the full list, and
    // give null where that list is empty.
    for (GameObject* from : {root, a, b, b1}) {
        for (bool inactive : {false, true}) {
            SCOPED_TRACE(from->Name() + (inactive ? " with inactive" : ""));
            const auto all = from->GetComponentsInChildren<Probe>(inactive);
            EXPECT_EQ(from->GetComponentInChildren<Probe>(inactive), all.empty() ? nullptr : all.front());
        }
    }
    EXPECT_EQ(root->GetComponentInChildren<Probe>()->GetGameObject(), b)
        << "the node's own before its children";
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true)->GetGameObject(), a);
    // Starting at an inactive node finds nothing by default, not even on a1, whose own flag is
    // still on.
    EXPECT_EQ(a->GetComponentInChildren<Probe>(), nullptr);
}

// Each component keeps getting the hooks it has, frame after frame, whatever
// hooks its neighbours lack.
TEST_F(EngineLifecycle, HooksOfTheirOwnKeepRunningBesideComponentsWithout) {
    struct LateOnly : Component {
        int late = 0;
        void LateUpdate() override { ++late; }
    };
    struct Bare : Component {};
    auto* node = GameObject::Create("node");
    // Has no hooks at all and comes first on the node, so the components behind it show whether it
    // disturbs their calls.
    node->AddComponent<Bare>();
    auto* probe = node->AddComponent<Probe>(&calls);
    auto* late = node->AddComponent<LateOnly>();
    Frames(3);
    auto* added = GameObject::Create("added")->AddComponent<LateOnly>();
    Frames(4);
    // Three and four frames of 0.02 s give seven fixed steps, one in each frame. The component
    // added after the third frame counts only the last four.
    EXPECT_EQ(probe->fixedSteps, 7);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "node.Update"), 7);
    EXPECT_EQ(late->late, 7);
    EXPECT_EQ(added->late, 4);
}

// The hook lists drop components without a hook of their own and destroyed
// ones; what remains runs in creation order, also after the lists compact.
TEST_F(EngineLifecycle, HookOrderHoldsAcrossDestroysAndComponentsWithoutHooks) {
    struct Bare : Component {};
    Probe* a = GameObject::Create("a")->AddComponent<Probe>(&calls);
    GameObject::Create("bare")->AddComponent<Bare>();
    GameObject* b = GameObject::Create("b");
    b->AddComponent<Probe>(&calls);
    GameObject* c = GameObject::Create("c");
    c->AddComponent<Probe>(&calls);
    Frames(1);
    Object::Destroy(b);
    Frames(1);
    // The frame before this one removed b at its end. Clearing now leaves a frame in which only a
    // and c should be called.
    calls.clear();
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "c.Update"}));
    GameObject::Create("d")->AddComponent<Probe>(&calls);
    Frames(1);
    calls.clear();
    // Destroyed at once by an earlier component's hook: not called this frame.
    a->onUpdate = [&] {
        a->onUpdate = nullptr;
        Object::DestroyImmediate(c);
    };
    Frames(2);
    // In the first frame c is torn down within a.Update and gets no Update of its own, while d
    // behind it still runs. The second frame shows only a and d.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "c.OnDisable", "c.OnDestroy", "d.Update",
                                               "a.Update", "d.Update"}));
}

// A component waiting to start (its object inactive) takes its place in
// creation order once it starts, among those that started long before; one
// destroyed before it ever started never runs a hook.
TEST_F(EngineLifecycle, ComponentsStartingLateRunTheirHooksInCreationOrder) {
    GameObject* a = GameObject::Create("a");
    a->SetActive(false);
    a->AddComponent<Probe>(&calls);
    GameObject::Create("b")->AddComponent<Probe>(&calls);
    GameObject* never = GameObject::Create("never");
    never->SetActive(false);
    never->AddComponent<Probe>(&calls);
    GameObject* c = GameObject::Create("c");
    c->SetActive(false);
    c->AddComponent<Probe>(&calls);
    GameObject::Create("d")->AddComponent<Probe>(&calls);
    Frames(2);
    Object::Destroy(never);
    c->SetActive(true);
    // This frame holds the Start of c and the removal of the destroyed node. The list is cleared
    // after it, so only the settled order is compared.
    Frames(1);
    calls.clear();
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"b.Update", "c.Update", "d.Update"}));
    calls.clear();
    a->SetActive(true);
    Frames(1);
    // Awake and OnEnable come from SetActive itself. Start comes from the frame and precedes all
    // the updates, in which a then takes first place because it was created first.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "b.Update",
                                               "c.Update", "d.Update"}));
}

TEST_F(EngineLifecycle, SendMessageReachesReceiversAndReportsMissingOnes) {
    auto* node = GameObject::Create("a");
    node->AddComponent<Probe>(&calls);
    node->SendMessage("Ping", std::string("x"));
    EXPECT_EQ(calls.back(), "a.Ping:x");
    // With true as the last argument, a message that no component accepts is logged as an error.
    node->SendMessage("Nothing", {}, true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SendMessage Nothing has no receiver!"));
}

TEST_F(EngineLifecycle, ThrowingHookIsLoggedAndFrameGoesOn) {
    ExpectLoggedExceptions();
    auto* a = GameObject::Create("a");
    auto* probe = a->AddComponent<Probe>(&calls);
    a->AddComponent<Probe>(&calls);
    Frames(1);
    probe->onUpdate = [] { throw std::runtime_error("boom"); };
    calls.clear();
    Frames(1);
    // Both entries carry the same node name because two probes sit on it. The first is recorded
    // before its callback throws; the second shows that the rest of the frame still ran.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "a.Update"}));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "boom"));
}

TEST_F(EngineLifecycle, FocusPauseAndQuitReachComponents) {
    GameObject::Create("a")->AddComponent<Probe>(&calls);
    bool quittingRaised = false;
    auto subscription = GetEngine().OnQuitting([&] { quittingRaised = true; });
    calls.clear();
    GetEngine().SetApplicationFocus(false);
    GetEngine().SetApplicationPause(true);
    GetEngine().Quit();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Blur", "a.Pause", "a.Quit"}));
    EXPECT_TRUE(quittingRaised);
    EXPECT_TRUE(GetEngine().HasQuit());
    // Read after Quit, so that an unchanged count shows the next frame did not even advance the
    // clock.
    std::int64_t frame = Time::FrameCount();
    Frames(1);
    EXPECT_EQ(Time::FrameCount(), frame) << "frames after quit do nothing";
}

TEST_F(EngineLifecycle, QuitDuringFrameWaitsForEndOfFrame) {
    auto* probe = GameObject::Create("a")->AddComponent<Probe>(&calls);
    Frames(1);
    probe->onUpdate = [&] { Application::Quit(); };
    calls.clear();
    Frames(1);
    // Quit is only requested inside Update. The OnApplicationQuit hook follows later in the same
    // frame, so one frame is enough to see both.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "a.Quit"}));
}

// ---- scenes ----------------------------------------------------------------------

class EngineScenes : public CorvaTest::EngineTest {
protected:
    // Each builder creates one root node, which lands in the scene being built. The root's name
    // then shows which scene a test is looking at.
    EngineScenes() {
        Engine::RegisterScene("Menu", [](Scene&) { GameObject::Create("menu-root"); });
        Engine::RegisterScene("Match", [](Scene&) { GameObject::Create("match-root"); });
    }
};

TEST_F(EngineScenes, SingleLoadReplacesScenesButKeepsPersistentNodes) {
    auto* keeper = GameObject::Create("keeper");
    Object::DontDestroyOnLoad(keeper);
    // Watched through a handle because the single load destroys this node along with its scene.
    Handle<GameObject> dropped(GameObject::Create("dropped"));
    Scene* menu = GetEngine().LoadScene("Menu");
    EXPECT_EQ(GetEngine().ActiveScene(), menu);
    EXPECT_FALSE(dropped);
    EXPECT_TRUE(keeper->IsAlive());
    EXPECT_EQ(keeper->GetScene(), GetEngine().PersistentScene());
    ASSERT_EQ(menu->RootCount(), 1u);
    EXPECT_EQ(menu->GetRootGameObjects()[0]->Name(), "menu-root");
}

// A search by tag reaches the active nodes of every loaded scene and those
// kept across scene loads (a window manager's windows), in scene order.
TEST_F(EngineScenes, TagSearchesReachPersistentNodes) {
    GetEngine().LoadScene("Menu");
    GameObject* kept = GameObject::Create("kept");
    Object::DontDestroyOnLoad(kept);
    GameObject* keptChild = GameObject::Create("kept-child");
    keptChild->SetParent(kept);
    keptChild->SetTag("Pointed");
    GameObject* inScene = GameObject::Create("in-scene");
    inScene->SetTag("Pointed");
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetTag("Pointed");
    hidden->SetActive(false);
    // The node in the loaded scene comes first although the kept child was created earlier: the
    // persistent scene is searched last. The hidden node is left out because it is inactive.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Pointed"), (std::vector<GameObject*>{inScene, keptChild}));
    // Switching off the parent is enough to hide the tagged child from the search.
    kept->SetActive(false);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Pointed"), (std::vector<GameObject*>{inScene}));
}

TEST_F(EngineScenes, AdditiveLoadAndUnload) {
    GetEngine().LoadScene("Menu");
    Scene* match = GetEngine().LoadScene("Match", LoadSceneMode::Additive);
    Handle<GameObject> matchRoot(match->GetRootGameObjects()[0]);
    EXPECT_EQ(GetEngine().LoadedScenes().size(), 2u);
    // An additive load leaves the earlier scene active.
    EXPECT_EQ(GetEngine().ActiveScene()->Name(), "Menu");
    EXPECT_TRUE(GetEngine().UnloadScene("Match"));
    EXPECT_FALSE(matchRoot);
    EXPECT_EQ(GetEngine().LoadedScenes().size(), 1u);
    // Unloading a scene that is no longer loaded returns false. The asynchronous form throws
    // instead, as the next test checks.
    EXPECT_FALSE(GetEngine().UnloadScene("Match"));
}

TEST_F(EngineScenes, UnknownSceneIsAnArgumentError) {
    EXPECT_THROW(GetEngine().LoadScene("Nowhere"), ArgumentException);
    EXPECT_THROW(static_cast<void>(GetEngine().LoadSceneAsync("Nowhere")), ArgumentException);
    // Menu is registered but not loaded in this test, and an unload needs a loaded scene. The
    // error comes from the request itself, not from a later frame.
    EXPECT_THROW(static_cast<void>(GetEngine().UnloadSceneAsync("Menu")), ArgumentException);
}

// An asynchronous operation is carried out at the start of the first frame
// after its request, before that frame's Start calls; one requested inside a
// frame waits for the next. A second unload of one scene completes as well.
TEST_F(EngineScenes, AsynchronousOperationsCompleteOnALaterFrame) {
    struct Starter : Component {
        std::vector<std::string>* seen = nullptr;
        void Start() override { seen->push_back("start@" + std::to_string(Time::FrameCount())); }
    };
    std::vector<std::string> seen;
    Engine::RegisterScene("Lobby", [&seen](Scene&) {
        seen.push_back("built@" + std::to_string(Time::FrameCount()));
        // Setting the pointer after AddComponent is early enough, because Start is called only
        // later in the frame.
        GameObject::Create("lobby-root")->AddComponent<Starter>()->seen = &seen;
    });
    GetEngine().LoadScene("Menu");
    SceneOperation load = GetEngine().LoadSceneAsync("Lobby", LoadSceneMode::Additive);
    EXPECT_FALSE(load.IsDone());
    EXPECT_EQ(GetEngine().GetSceneByName("Lobby"), nullptr);
    EXPECT_FALSE(GetEngine().IsSceneUnloadPending("Lobby")) << "a pending load is no unload";
    Frames(1);
    EXPECT_TRUE(load.IsDone());
    const std::string frame = std::to_string(GetEngine().Clock().frameCount);
    // Both entries carry the number of the frame just run: the scene is built at its start, in
    // time for its components to start in the same frame.
    EXPECT_EQ(seen, (std::vector<std::string>{"built@" + frame, "start@" + frame}));
    EXPECT_EQ(GetEngine().ActiveScene()->Name(), "Menu");

    struct Unloader : Component {
        std::vector<SceneOperation> operations;
        void Update() override {
            // The check limits the requests to the first Update. Both are accepted, since the
            // scene stays loaded until the next frame.
            if (operations.empty()) {
                operations.push_back(Engine::Current().UnloadSceneAsync("Lobby"));
                operations.push_back(Engine::Current().UnloadSceneAsync("Lobby"));
            }
        }
    };
    auto* unloader = GameObject::Create("unloader")->AddComponent<Unloader>();
    Frames(1);
    ASSERT_EQ(unloader->operations.size(), 2u);
    EXPECT_FALSE(unloader->operations[0].IsDone()) << "requested inside the frame: done in the next";
    EXPECT_NE(GetEngine().GetSceneByName("Lobby"), nullptr);
    EXPECT_TRUE(GetEngine().IsSceneUnloadPending("Lobby"));
    EXPECT_FALSE(GetEngine().IsSceneUnloadPending("Menu"));
    // One frame carries out both requests: the first unloads the scene, and the second completes
    // although nothing is left to unload.
    Frames(1);
    EXPECT_FALSE(GetEngine().IsSceneUnloadPending("Lobby"));
    EXPECT_TRUE(unloader->operations[0].IsDone());
    EXPECT_TRUE(unloader->operations[1].IsDone());
    EXPECT_EQ(GetEngine().GetSceneByName("Lobby"), nullptr);
    EXPECT_EQ(GetEngine().PendingSceneOperationCount(), 0u);
}

// ---- clocks ----------------------------------------------------------------------

class EngineClocks : public CorvaTest::EngineTest {};

TEST_F(EngineClocks, FixedStepsAccumulateScaledTime) {
    auto* probe = GameObject::Create("a")->AddComponent<Probe>(nullptr);
    struct Case {
        double frameSeconds;
        int frames;
        int expectedSteps;
    };
    // 0.05 s frames hold two 0.02 s steps and carry the rest over.
    for (const Case& c : {Case{0.02, 10, 10}, Case{0.05, 4, 10}, Case{0.01, 10, 5}}) {
        SCOPED_TRACE(c.frameSeconds);
        // One probe serves all three cases, so each counts from where the last one ended. The
        // cases last 0.2 s, 0.2 s and 0.1 s, all whole multiples of 0.02 s, so no remainder
        // carries into the next.
        int before = probe->fixedSteps;
        Frames(c.frames, c.frameSeconds);
        EXPECT_EQ(probe->fixedSteps - before, c.expectedSteps);
    }
}

TEST_F(EngineClocks, MaximumDeltaCapsOneFrameAndTimeScaleScalesIt) {
    Time::SetMaximumDeltaTime(0.1f);
    Frames(1, 5.0);
    // The 5 s frame counts as only 0.1 s of game time, while the real-time clock takes the full 5
    // s.
    EXPECT_NEAR(Time::DeltaTime(), 0.1, 1e-6);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 5.0, 1e-6);
    Time::SetTimeScale(0.5f);
    Frames(1, 0.02);
    // At half speed a 0.02 s frame moves game time by 0.01 s; the unscaled delta keeps the full
    // length.
    EXPECT_NEAR(Time::DeltaTime(), 0.01, 1e-6);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 0.02, 1e-6);
    Time::SetTimeScale(0);
    double before = Time::GameTimeAsDouble();
    Frames(3);
    // At scale 0 game time stands still, so an exact comparison is right here.
    EXPECT_EQ(Time::GameTimeAsDouble(), before);
}

TEST_F(EngineClocks, GameTimeReadsFixedTimeDuringFixedStep) {
    class FixedClock : public Component {
    public:
        std::vector<float> times;
        std::vector<float> deltas;

    protected:
        void FixedUpdate() override {
            times.push_back(Time::GameTime());
            deltas.push_back(Time::DeltaTime());
        }
    };
    auto* clock = GameObject::Create("c")->AddComponent<FixedClock>();
    Frames(1, 0.05);
    // One 0.05 s frame holds two steps. Each reads its own fixed time, 0.02 and then 0.04, with a
    // delta of 0.02; after the frame the same clock reads 0.05 again.
    ASSERT_EQ(clock->times.size(), 2u);
    EXPECT_NEAR(clock->times[0], 0.02, 1e-6);
    EXPECT_NEAR(clock->times[1], 0.04, 1e-6);
    EXPECT_NEAR(clock->deltas[0], 0.02, 1e-6);
    EXPECT_NEAR(Time::GameTime(), 0.05, 1e-6);
}

// The clock restarted after a run of frames: fixed steps fall at the times
// of a fresh engine's, and what waits on the scaled clock keeps the time it
// had left.
TEST_F(EngineClocks, RestartedGameClockStepsAsAFreshEngineAndKeepsWaitsDue) {
    class FixedClock : public Component {
    public:
        std::vector<float> times;

    protected:
        void FixedUpdate() override { times.push_back(Time::GameTime()); }
    };
    auto* clock = GameObject::Create("c")->AddComponent<FixedClock>();
    bool timerRan = false;
    bool routineResumed = false;
    Frames(1, 0.05);  // a step's carry-over pending: 0.05 s holds two steps
    // The step times of a newly started clock, 0.02 and 0.04, kept for comparison with those after
    // the restart.
    const std::vector<float> fresh = clock->times;
    // Disabled for the long run, so that its many fixed steps are not collected. The run takes the
    // clock far from zero before the restart.
    clock->SetEnabled(false);
    Frames(1000, 0.33);
    clock->SetEnabled(true);
    clock->times.clear();
    GetEngine().AddTimer(0.1, false, [&] { timerRan = true; });
    // The flag's address is passed as a parameter, not captured. The closure is a temporary that
    // is gone before the coroutine resumes, while parameters are copied into the coroutine's own
    // frame.
    clock->StartCoroutine([](bool* resumed) -> Enumerator {
        co_yield WaitForSeconds{0.1f};
        *resumed = true;
    }(&routineResumed));
    Frames(1, 0.0);  // the routine's first step: its wait starts now
    const std::int64_t frameCount = Time::FrameCount();
    const double realtime = Time::RealtimeSinceStartupAsDouble();

    GetEngine().RestartGameClock();
    EXPECT_EQ(Time::GameTimeAsDouble(), 0.0);
    EXPECT_EQ(Time::FixedTime(), 0.0f);
    // Only the game and fixed clocks go back to zero. The frame count and real time run on
    // unchanged.
    EXPECT_EQ(Time::FrameCount(), frameCount);
    EXPECT_EQ(Time::RealtimeSinceStartupAsDouble(), realtime);
    Frames(1, 0.05);
    EXPECT_EQ(clock->times, fresh);
    // Both waits are 0.1 s long and no game time has passed for them before the restart. The first
    // 0.05 s frame must leave them pending and the second must finish them, so the restart neither
    // drops nor shortens a wait.
    EXPECT_FALSE(timerRan);
    EXPECT_FALSE(routineResumed);
    Frames(1, 0.05);
    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(routineResumed);

    GameObject::Create("r")->AddComponent<Probe>(nullptr)->onUpdate = [&] {
        // The clock may be restarted only between frames. From inside an Update the call throws,
        // and the hook checks that within the frame.
        EXPECT_THROW(GetEngine().RestartGameClock(), InvalidOperationException);
    };
    Frames(1);
}

// ---- services ------------------------------------------------------------------

TEST_F(EngineClocks, SeededRandomRepeatsAndRangesHoldTheirBounds) {
    Random::InitState(42);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i) first.push_back(Random::Value());
    Random::InitState(42);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::Value(), first[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 1000; ++i) {
        // For integers the upper bound is excluded, so this gives 3 to 6. For floats the upper
        // bound is allowed.
        auto v = Random::Range(3, 7);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 7);
        float f = Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    // Equal bounds give that value, although the upper bound is otherwise excluded.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST_F(EngineClocks, InjectedRandomSourceIsUsed) {
    // Its answers are constants that ignore the seed, so a draw shows plainly which source was
    // asked.
    class Fixed final : public IRandomSource {
    public:
        void InitState(std::int32_t) override {}
        float Value() override { return 0.25f; }
        float Range(float, float max) override { return max; }
        std::int32_t Range(std::int32_t min, std::int32_t) override { return min; }
    } fixed;
    GetEngine().SetRandomSource(&fixed);
    EXPECT_EQ(Random::Value(), 0.25f);
    // Null brings back the engine's own source. The replacement is a local variable, so it has to
    // be taken out before the test ends.
    GetEngine().SetRandomSource(nullptr);
    EXPECT_NE(Random::Value(), 0.25f);
}

TEST_F(EngineClocks, PlayerPrefsPersistAcrossEnginesAndKeepTypes) {
    PlayerPrefs::SetInt("count", 3);
    PlayerPrefs::SetFloat("volume", 0.5f);
    PlayerPrefs::SetString("name", "ana");
    PlayerPrefs::Save();
    // A second store opened on the same file sees only what Save has written, not the values the
    // engine still holds in memory.
    PlayerPrefsStore reread(dataDir.Path() / "PlayerPrefs.json");
    EXPECT_EQ(reread.GetInt("count"), 3);
    EXPECT_EQ(reread.GetFloat("volume"), 0.5f);
    EXPECT_EQ(reread.GetString("name"), "ana");
    EXPECT_EQ(reread.GetInt("name", -1), -1) << "a text is not read as a number";
    EXPECT_FALSE(reread.HasKey("missing"));
}
