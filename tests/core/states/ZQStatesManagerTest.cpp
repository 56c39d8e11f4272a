/*
 * Drives the state machine one frame at a time and checks what happens in which frame. Sample
 * states write entries such as "Menu.enter@4" into a shared journal, which the fixture points at
 * its own vector. The fixture also binds the manager in the container, because the sample states
 * resolve it from there when they are built. A test registers its states in setup, calls Start,
 * and then alternates requests with Frames. Two shared task sources let a test hold an enter or an
 * exit open for as long as it needs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/states/ZQStatesManager.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Time.h"
#include "support/CoreFixture.h"

using namespace Orvex::StatesManager;
using Platform::DiContainer;

namespace StateSamples {

// Null outside a StatesMachine fixture, which turns Note into a no-op. It borrows the fixture's
// vector, so it has to be cleared before that vector dies.
std::vector<std::string>* journal = nullptr;
// Borrowed from the running test. SlowExit dereferences it when it is left, so it must be set
// before that moment.
Platform::TaskCompletionSource<void>* slowExit = nullptr;
Platform::TaskCompletionSource<void>* slowEnter = nullptr;

// The frame suffix makes one comparison of the journal check both the order of events and their
// timing.
void Note(const std::string& what) {
    if (journal) journal->push_back(what + "@" + std::to_string(Platform::Time::FrameCount()));
}

// typeid(*this) yields the most derived type, so a subclass needs nothing but a constructor to be
// journaled under its own name. Both hooks return finished tasks and add no waiting of their own.
class Recorded : public ZQState {
public:
    using ZQState::ZQState;

protected:
    Platform::Task<void> OnStateEnter() override {
        Note(Platform::ShortName(typeid(*this)) + ".enter");
        return Platform::Task<void>::CompletedTask();
    }
    Platform::Task<void> OnStateExit() override {
        Note(Platform::ShortName(typeid(*this)) + ".exit");
        return Platform::Task<void>::CompletedTask();
    }
};

class Boot final : public Recorded {
public:
    // Resolves the manager while the state is being built, so the binding made by the fixture has
    // to exist by then.
    explicit Boot(DiContainer& c) : Recorded(c.Resolve<ZQStatesManager>()) {}
};
class Menu final : public Recorded {
public:
    explicit Menu(DiContainer& c) : Recorded(c.Resolve<ZQStatesManager>()) {}
};
class Match final : public Recorded {
public:
    explicit Match(DiContainer& c) : Recorded(c.Resolve<ZQStatesManager>()) {}
};
class Results final : public Recorded {
public:
    explicit Results(DiContainer& c) : Recorded(c.Resolve<ZQStatesManager>()) {}
};
class Broken final : public ZQState {
public:
    explicit Broken(DiContainer& c) : ZQState(c.Resolve<ZQStatesManager>()) {}

protected:
    // With no co_await in it this is a plain function: the exception leaves the call itself,
    // before there is any task that could carry it.
    Platform::Task<void> OnStateEnter() override { throw std::runtime_error("enter failed"); }
};
class SlowExit final : public ZQState {
public:
    explicit SlowExit(DiContainer& c) : ZQState(c.Resolve<ZQStatesManager>()) {}

protected:
    // Hands out an unfinished task, so the exit lasts until the test calls SetResult on the
    // source.
    Platform::Task<void> OnStateExit() override { return slowExit->GetTask(); }
};

// Waits for slowEnter, then asks for Menu; notes whether the request was taken.
class SlowEnter final : public ZQState {
public:
    explicit SlowEnter(DiContainer& c) : ZQState(c.Resolve<ZQStatesManager>()) {}

protected:
    Platform::Task<void> OnStateEnter() override {
        Platform::Task<void> waiting = slowEnter->GetTask();
        // The rest of the body runs once the test completes the source, which may be after the
        // manager is gone.
        co_await waiting;
        Note(TransitionTo<Menu>() ? "queued" : "dropped");
    }
};

}  // namespace StateSamples

using namespace StateSamples;

class StatesMachine : public CorvaTest::CoreTest {
protected:
    StatesMachine() {
        journal = &events;
        manager = Platform::GameObject::Create("MainStatesManager")->AddComponent<ZQStatesManager>();
        container.Bind<ZQStatesManager>().FromInstance(manager);
    }
    ~StatesMachine() override { journal = nullptr; }

    // Kept out of the constructor so that a test can register its states first.
    void Start() { manager->Initialize(&instantiator, &setup); }
    // Gives -1 for no state. A rebuilt state of the same type has another id, which is how the
    // caching test tells objects apart.
    int IdOf(ZQState* state) { return state != nullptr ? state->InstanceId() : -1; }

    std::vector<std::string> events;
    // Declared ahead of setup and instantiator, which both receive it while they are constructed;
    // members are built in declaration order.
    DiContainer container;
    ZQStatesContainerManagerSetup setup{container};
    ZQStatesContainerInstantiator instantiator{container};
    ZQStatesManager* manager = nullptr;
};

TEST_F(StatesMachine, TransitionsTakeTheirFramesAndListenersHearThem) {
    setup.RegisterState<Boot>(true);
    setup.RegisterState<Menu>();
    Start();
    manager->AddEnterEventListener(this, [](const StateEventArgs& args, ZQStatesManager&) {
        Note("any-enter:" + Platform::ShortName(typeid(*args.State)));
    });
    // The type argument selects the state being left, while args.State is the one coming next:
    // leaving Boot journals Menu.
    manager->AddExitEventListener<Boot>(this, [](const StateEventArgs& args, ZQStatesManager&) {
        Note("boot-exit-sees:" + Platform::ShortName(typeid(*args.State)));
    });
    Frames(2);  // frames 1-2: the initial state enters, without an exit
    EXPECT_EQ(manager->ActiveStateType(), StateType(typeid(Boot)));
    // Requested after frame 2, so Boot exits in frame 3 and Menu enters in frame 4. The remaining
    // frames would show any extra event.
    manager->TransitionTo<Menu>();
    Frames(4);  // frames 3-6
    EXPECT_EQ(events,
              (std::vector<std::string>{"Boot.enter@1", "any-enter:Boot@1", "Boot.exit@3",
                                        "boot-exit-sees:Menu@3", "Menu.enter@4", "any-enter:Menu@4"}));
    EXPECT_EQ(manager->ActiveStateType(), StateType(typeid(Menu)));
}

TEST_F(StatesMachine, SecondRequestForTheSameStateIsDroppedWithoutItsCallback) {
    setup.RegisterState<Boot>(true);
    setup.RegisterState<Menu>();
    Start();
    Frames(2);
    int callbacks = 0;
    // Both requests are made while Boot is active, so neither is a duplicate yet. The second is
    // judged when it is taken from the queue, and by then Menu is active.
    manager->TransitionTo<Menu>([&](Menu&) { ++callbacks; });
    manager->TransitionTo<Menu>([&](Menu&) { ++callbacks; });
    Frames(4);  // frames 3-6: the first is carried out, the second taken in frame 6
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Warning,
                     "[ZQStatesManager (MainStatesManager) (Frame: 6)] Menu is already active. Transition "
                     "ignored."));
    // A dropped request leaves the queue too, so it can't block later ones.
    EXPECT_EQ(manager->GetTransitionsQueueCount(), 0);
}

TEST_F(StatesMachine, CachingModesDecideWhetherTheObjectIsKept) {
    setup.RegisterState<Boot>(true, ZQStatesCachingMode::KeepInstanceAfterExit);
    setup.RegisterState<Menu>(false, ZQStatesCachingMode::DiscardInstanceAfterExit);
    Start();
    Frames(2);
    int bootId = IdOf(manager->GetActiveState());
    std::vector<int> menuIds;
    int bootCallbacks = 0;
    for (int round = 0; round < 2; ++round) {
        manager->TransitionTo<Menu>();
        Frames(3);
        // Read while Menu is active, since its object is discarded on exit. Two rounds give two
        // ids to compare.
        menuIds.push_back(IdOf(manager->GetActiveState()));
        manager->TransitionTo<Boot>([&](Boot&) { ++bootCallbacks; });
        Frames(3);
        EXPECT_EQ(IdOf(manager->GetActiveState()), bootId) << "a kept state enters again as the same object";
    }
    EXPECT_NE(menuIds[0], menuIds[1]);
    EXPECT_EQ(bootCallbacks, 0) << "re-entering a kept object runs no callback";
}

TEST_F(StatesMachine, TransitionToPreviousWalksTheHistory) {
    setup.RegisterState<Boot>(true);
    setup.RegisterState<Menu>();
    setup.RegisterState<Match>();
    Start();
    // Nothing has been entered yet, so there is no previous state and the call must not queue
    // anything.
    EXPECT_EQ(manager->TransitionToPrevious(), std::nullopt);
    EXPECT_EQ(manager->GetTransitionsQueueCount(), 1) << "only the initial state is queued";
    Frames(2);
    manager->TransitionTo<Menu>();
    // Two queued transitions at three frames each need the six frames below. The history then
    // holds Boot and Menu, with Match active.
    manager->TransitionTo<Match>();
    Frames(6);
    ASSERT_EQ(manager->ActiveStateType(), StateType(typeid(Match)));
    // The target type is returned at once, before the transition is carried out. Going back takes
    // Menu off the history without adding Match, so the next step back leads to Boot instead of
    // bouncing to Match.
    EXPECT_EQ(manager->TransitionToPrevious(), StateType(typeid(Menu)));
    Frames(3);
    EXPECT_EQ(manager->ActiveStateType(), StateType(typeid(Menu)));
    EXPECT_EQ(manager->TransitionToPrevious(), StateType(typeid(Boot))) << "Match was not pushed";
}

TEST_F(StatesMachine, FailingEnterStopsTheMachineForGood) {
    std::vector<std::string> reported;
    // The handler is shared by the whole process and captures a local by reference, so it has to
    // be removed before the test returns.
    Platform::TaskScheduler::SetUnobservedTaskExceptionHandler(
        [&](std::exception_ptr e) { reported.push_back(Platform::Log::DescribeException(e)); });
    setup.RegisterState<Boot>(true);
    setup.RegisterState<Broken>();
    setup.RegisterState<Menu>();
    Start();
    Frames(2);
    int entered = 0;
    manager->AddEnterEventListener<Broken>(this, [&](const StateEventArgs&, ZQStatesManager&) { ++entered; });
    manager->TransitionTo<Broken>();
    Frames(2);  // exit of Boot; enter of Broken throws at once
    EXPECT_EQ(entered, 1) << "the enter events are raised in that frame";
    // The failure is picked up one frame after the enter events.
    Frames(1);
    EXPECT_EQ(manager->InternalState(), ZQStatesManager::InternalStates::Failure);
    EXPECT_EQ(reported, (std::vector<std::string>{"enter failed"}));
    manager->TransitionTo<Menu>();
    Frames(5);
    EXPECT_EQ(manager->GetTransitionsQueueCount(), 1) << "later requests stay queued";
    // Broken never became the active state, so Boot is still reported although its exit has
    // already run.
    EXPECT_EQ(manager->ActiveStateType(), StateType(typeid(Boot)));
    Platform::TaskScheduler::SetUnobservedTaskExceptionHandler(nullptr);
}

TEST_F(StatesMachine, SlowExitHoldsTheQueue) {
    Platform::TaskCompletionSource<void> exitDone;
    slowExit = &exitDone;
    setup.RegisterState<SlowExit>(true);
    setup.RegisterState<Menu>();
    Start();
    Frames(2);
    manager->TransitionTo<Menu>();
    // Far more frames than a transition needs, so the state seen next is due to the pending task
    // and not to too short a wait.
    Frames(10);
    EXPECT_EQ(manager->InternalState(), ZQStatesManager::InternalStates::ExitingState);
    exitDone.SetResult();
    Frames(2);
    EXPECT_EQ(manager->ActiveStateType(), StateType(typeid(Menu)));
    slowExit = nullptr;
}

// The container keeps a state, and its enter runs on, after the engine
// destroyed the manager: the state's later request is dropped and logged,
// and never reaches the destroyed manager.
TEST_F(StatesMachine, AnEnterOutlivingItsManagerDropsItsTransition) {
    Platform::TaskCompletionSource<void> enterDone;
    slowEnter = &enterDone;
    setup.RegisterState<SlowEnter>(true);
    setup.RegisterState<Menu>();
    Start();
    ZQState* entering = nullptr;
    // The event is raised while the enter is still waiting, which gives the test a pointer to the
    // state in the middle of its enter.
    manager->AddEnterEventListener(
        this, [&](const StateEventArgs& args, ZQStatesManager&) { entering = args.State; });
    Frames(2);
    ASSERT_NE(entering, nullptr);
    EXPECT_EQ(manager->InternalState(), ZQStatesManager::InternalStates::EnteringState);
    Platform::Object::Destroy(manager->GetGameObject());
    // Lets the destruction take effect before the enter resumes; otherwise the request could still
    // find a live manager.
    Frames(1);
    enterDone.SetResult();
    Frames(2);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].starts_with("dropped@")) << events[0];
    // The prefix is read from the state after its manager is gone, which works because the
    // container still holds the state.
    EXPECT_EQ(log.Texts(Platform::LogLevel::Warning),
              std::vector<std::string>{entering->LogPrefix() + ZQState::TransitionDroppedWarning + "Menu"});
    slowEnter = nullptr;
}

TEST_F(StatesMachine, MisuseFailsWithFixedMessages) {
    // Compares the whole text, not just the exception type. A call that returns normally is
    // reported as a failure as well.
    auto expectMessage = [](auto&& call, const std::string& message) {
        try {
            call();
            ADD_FAILURE() << "expected: " << message;
        } catch (const Platform::InvalidOperationException& e) {
            EXPECT_EQ(e.what(), message);
        }
    };
    expectMessage([&] { manager->TransitionTo<Menu>(); }, "Manager not initialized.");
    // The two refused calls must leave the manager uninitialized, or Start further down would only
    // log a warning.
    expectMessage([&] { manager->Initialize(nullptr, &setup); }, "Can't initialize: instantiator is null.");
    expectMessage([&] { manager->Initialize(&instantiator, nullptr); }, "Can't initialize: setup is null.");
    setup.RegisterState<Boot>(true);
    expectMessage([&] { setup.RegisterState<Boot>(); },
                  "StateSamples::Boot was already registered for this or other ZQStatesManager.");
    expectMessage([&] { setup.RegisterState<Menu>(true); },
                  "StateSamples::Boot was already set as the initial state. Can't set more than one.");
    Start();
    expectMessage([&] { manager->TransitionTo<Results>(); },
                  "Can't transition to non registered state Results.");
    // A repeated Initialize is ignored with a warning, unlike the misuses above, which throw.
    manager->Initialize(&instantiator, &setup);
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Warning,
                     "[ZQStatesManager (MainStatesManager) (Frame: 0)] Already initialized. Ignored."));
    // A setup serves one manager: the fixture's manager has taken this one, so a second manager is
    // refused.
    auto* other = Platform::GameObject::Create("Other")->AddComponent<ZQStatesManager>();
    expectMessage([&] { other->Initialize(&instantiator, &setup); },
                  "Can't initialize: setup was used to initialize another manager.");

    DiContainer otherContainer;
    ZQStatesContainerManagerSetup otherSetup(otherContainer);
    EXPECT_NO_THROW(otherSetup.RegisterState<Boot>()) << "another setup may register the same type";
}
