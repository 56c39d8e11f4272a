/*
 * Drives fades and canvas windows frame by frame on the simulated clock and checks alpha, run
 * state and completion. The fixture registers a window template carrying the wanted fades, copies
 * it, and reads the result from the window's CanvasGroup, which the fades of one window share.
 * Entering or leaving returns a task that finishes once the matching fades have played in turn, so
 * tests start it, step frames and then look. The last two tests cover canvas lookup and the
 * application state given to an injected window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWindows.h"
#include "core/states/ZQStatesManager.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "support/CoreFixture.h"
#include "ui/UICanvasBasedUIComponent.h"
#include "ui/UIContainerInstantiator.h"
#include "ui/UITransitions.h"

using namespace UITest;
using Orvex::UI::TransitionDirection;
using Orvex::UI::UIFadeTransition;

namespace UITest {

class FoundationWindow : public Orvex::UI::UIFoundationComponent {};
class BareWindow : public Orvex::UI::UICanvasBasedUIComponent {};

// Resolves its manager from the container as it is built, so the ZQStatesManager must be bound
// there before a state is created.
class AppState final : public Orvex::StatesManager::ZQState {
public:
    explicit AppState(Platform::DiContainer& c)
        : ZQState(c.Resolve<Orvex::StatesManager::ZQStatesManager>()) {}
};

}  // namespace UITest

class UITransitionsTest : public CorvaTest::CoreTest {
protected:
    // A window copied from a template with the given fades (direction,
    // duration, start, end), in that order.
    struct FadeSettings {
        TransitionDirection direction = TransitionDirection::Both;
        float duration = 1;
        float startValue = 0;
        float endValue = 1;
    };
    Popup* MakeWindow(const std::vector<FadeSettings>& fades) {
        // The fades are captured by value, so the builder does not refer to the caller's temporary
        // list. Registering the name again makes the next copy use the new fades, which the tests
        // that build several windows rely on.
        CorvaTest::RegisterWindowTemplate<Popup>("FadeWindow", [fades](Platform::GameObject& root, Popup&) {
            for (const auto& settings : fades) {
                auto* fade = root.AddComponent<UIFadeTransition>();
                fade->direction = settings.direction;
                fade->duration = settings.duration;
                fade->startValue = settings.startValue;
                fade->endValue = settings.endValue;
            }
        });
        auto* copy = Platform::Prefab::Instantiate(Platform::Prefab::LoadTemplate("FadeWindow"));
        return copy->GetComponent<Popup>();
    }
    // Fades come back in the order they were added, so index 0 is the one that plays first on
    // enter.
    static std::vector<UIFadeTransition*> FadesOf(UIComponent* window) {
        return window->GetGameObject()->GetComponents<UIFadeTransition>();
    }
    static float Alpha(UIComponent* window) { return window->GetComponent<Platform::CanvasGroup>()->Alpha(); }
};

// An empty list gives a window with no fades. Both tasks must be done before any frame is stepped.
TEST_F(UITransitionsTest, WindowWithoutTransitionsEntersAndExitsAtOnce) {
    Popup* window = MakeWindow({});
    EXPECT_TRUE(window->OnUIEnter().IsCompletedSuccessfully());
    EXPECT_TRUE(window->OnUIExit(true).IsCompletedSuccessfully());
    EXPECT_FALSE(window->TryCustomBackButtonBehaviour());
}

TEST_F(UITransitionsTest, TransitionsPlayOneAfterAnother) {
    // Two empty inner braces make two fades with the default settings, 1 s from 0 to 1 each, while
    // MakeWindow({}) makes none.
    Popup* window = MakeWindow({{}, {}});
    auto fades = FadesOf(window);
    EXPECT_FALSE(fades[0]->IsEnabled()) << "transitions wait idle from creation";
    EXPECT_EQ(Alpha(window), 0.0f) << "a fade starts at its start alpha";

    auto enter = window->OnUIEnter();
    // Taken before any frame is stepped, so the difference below counts just the frames the fades
    // used: 2 s of 20 ms frames is 100.
    const std::int64_t enteredAt = Platform::Time::FrameCount();
    Frames(25);  // 0.5 s
    EXPECT_TRUE(fades[0]->IsRunning());
    EXPECT_FALSE(fades[1]->IsRunning());
    // The fade reads the game clock: 25 frames are 0.5 s of its 1 s, half
    // way, exactly.
    EXPECT_EQ(Alpha(window), 0.5f);
    // 75 frames in total: the first fade used 50 and the second is 25 into its own.
    Frames(50);  // 1.5 s
    EXPECT_FALSE(fades[0]->IsRunning());
    EXPECT_TRUE(fades[1]->IsRunning());
    EXPECT_FALSE(enter.IsCompleted());
    ASSERT_TRUE(FramesUntil([&] { return enter.IsCompleted(); }));
    EXPECT_EQ(Platform::Time::FrameCount() - enteredAt, 100) << "the sum of both fades";
    EXPECT_EQ(Alpha(window), 1.0f);

    auto exit = window->OnUIExit(true);
    Frames(25);
    EXPECT_EQ(Alpha(window), 0.5f) << "the exit plays the fade backwards";
    ASSERT_TRUE(FramesUntil([&] { return exit.IsCompleted(); }));
    EXPECT_EQ(Alpha(window), 0.0f);
}

TEST_F(UITransitionsTest, DirectionDecidesWhenATransitionRuns) {
    struct Case {
        TransitionDirection direction;
        bool onEnter;
        bool onExit;
    };
    const Case cases[] = {
        {TransitionDirection::In, true, false},
        {TransitionDirection::Out, false, true},
        {TransitionDirection::Both, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        Popup* window = MakeWindow({{c.direction}});
        auto* fade = FadesOf(window)[0];
        auto enter = window->OnUIEnter();
        EXPECT_EQ(fade->IsRunning(), c.onEnter);
        ASSERT_TRUE(FramesUntil([&] { return enter.IsCompleted(); }));
        // Asked for after the enter has completed, so a fade running now cannot be left over from
        // it.
        auto exit = window->OnUIExit(true);
        EXPECT_EQ(fade->IsRunning(), c.onExit);
        ASSERT_TRUE(FramesUntil([&] { return exit.IsCompleted(); }));
    }
}

TEST_F(UITransitionsTest, FadeStopsAtOnceWhenItStartsAtItsEnd) {
    for (bool invert : {false, true}) {
        SCOPED_TRACE(invert);
        // A falling fade: 1 s, from 1 down to 0. Its run is done after one frame instead of 50,
        // both forwards and inverted.
        Popup* window = MakeWindow({{TransitionDirection::Both, 1, 1, 0}});
        auto run = FadesOf(window)[0]->Run(invert);
        Frames(1);
        EXPECT_TRUE(run.IsCompleted()) << "its alpha already passes the stop test";
    }
}

TEST_F(UITransitionsTest, FadeOfZeroDurationEndsInItsFirstFrame) {
    Popup* window = MakeWindow({{TransitionDirection::Both, 0, 0, 1}});
    window->GetComponent<Platform::CanvasGroup>()->SetAlpha(0.3f);
    Popup* other = MakeWindow({{TransitionDirection::Both, 0, 0, 1}});
    EXPECT_EQ(Alpha(other), 1.0f) << "not set to its start alpha on creation";

    auto run = FadesOf(window)[0]->Run(false);
    // Even without a duration the run does not complete inside the call; it takes a frame to write
    // the end value. The inverted run below ends on startValue instead.
    EXPECT_FALSE(run.IsCompleted());
    Frames(1);
    EXPECT_TRUE(run.IsCompleted());
    EXPECT_EQ(Alpha(window), 1.0f);
    auto back = FadesOf(window)[0]->Run(true);
    Frames(1);
    EXPECT_TRUE(back.IsCompleted());
    EXPECT_EQ(Alpha(window), 0.0f);
}

TEST_F(UITransitionsTest, FadeReachesItsEndValueExactly) {
    // 0.1 + (0.7 - 0.1) in floats misses 0.7 by a rounding step.
    Popup* window = MakeWindow({{TransitionDirection::Both, 0.5f, 0.1f, 0.7f}});
    auto run = FadesOf(window)[0]->Run(false);
    // 0.5 s is 25 frames, so the limit of 100 just keeps a stuck fade from hanging the test.
    ASSERT_TRUE(FramesUntil([&] { return run.IsCompleted(); }, 100));
    EXPECT_EQ(Alpha(window), 0.7f);
}

TEST_F(UITransitionsTest, DestroyedTransitionCompletesItsRun) {
    Popup* window = MakeWindow({{}});
    auto run = FadesOf(window)[0]->Run(false);
    // The fade has not advanced yet. Its task must still finish without an error when the
    // component goes, or code awaiting it would wait for ever.
    Platform::Object::Destroy(window->GetGameObject());
    Frames(1);
    EXPECT_TRUE(run.IsCompletedSuccessfully());
}

TEST_F(UITransitionsTest, CanvasWindowsNeedACanvasAndACanvasGroup) {
    ExpectLoggedExceptions();
    auto* noCanvas = Platform::GameObject::Create("NoCanvas");
    // The node stays inactive while parts are added, so the window looks for its canvas and group
    // when the set is final. Activating noCanvas before noGroup fixes the order of the two
    // messages expected below.
    noCanvas->SetActive(false);
    noCanvas->AddComponent<Platform::CanvasGroup>();
    auto* withoutCanvas = noCanvas->AddComponent<BareWindow>();
    noCanvas->SetActive(true);
    auto* noGroup = Platform::GameObject::Create("NoGroup");
    noGroup->SetActive(false);
    noGroup->AddComponent<Platform::Canvas>();
    auto* window = noGroup->AddComponent<BareWindow>();
    noGroup->SetActive(true);
    EXPECT_EQ(log.Texts(Platform::LogLevel::Exception),
              (std::vector<std::string>{"canvas component not found.", "canvasGroup component not found."}));
    withoutCanvas->SetDrawOrder(5);  // nothing to sort
    // This window lacks just its group, so it still has a canvas to sort, and the logged exception
    // does not stop the order from being applied.
    window->SetDrawOrder(5);
    EXPECT_EQ(window->canvas()->SortingOrder(), 5);
    Platform::Object::DestroyImmediate(window->canvas());
    window->SetDrawOrder(6);  // the canvas is gone: nothing happens
}

TEST_F(UITransitionsTest, FoundationWindowKeepsTheActiveApplicationState) {
    CorvaTest::RegisterWindowTemplate<FoundationWindow>("Foundation");
    // Copied by the plain prefab call, with no container involved, so the window has no states
    // manager to ask.
    auto* withoutContainer = Platform::Prefab::Instantiate(Platform::Prefab::LoadTemplate("Foundation"))
                                 ->GetComponent<FoundationWindow>();
    EXPECT_FALSE(withoutContainer->GetState().has_value());

    Platform::DiContainer container;
    auto* states = Platform::GameObject::Create("MainStatesManager")
                       ->AddComponent<Orvex::StatesManager::ZQStatesManager>();
    container.Bind<Orvex::StatesManager::ZQStatesManager>().FromInstance(states);
    Orvex::UI::UIContainerInstantiator instantiator(container);
    auto* injected = dynamic_cast<FoundationWindow*>(instantiator.Instantiate(
        Platform::Prefab::LoadTemplate("Foundation")->GetComponent<UIComponent>(), nullptr));
    ASSERT_NE(injected, nullptr);
    EXPECT_EQ(injected->zqStatesManager(), states);
    EXPECT_FALSE(injected->GetState().has_value()) << "no state is active yet";

    Orvex::StatesManager::ZQStatesContainerManagerSetup setup(container);
    setup.RegisterState<AppState>(true);
    Orvex::StatesManager::ZQStatesContainerInstantiator statesInstantiator(container);
    states->Initialize(&statesInstantiator, &setup);
    ASSERT_TRUE(FramesUntil([&] { return states->GetActiveState() != nullptr; }, 10));
    // any_cast matches the stored type exactly, so this also pins that GetState holds a ZQState
    // pointer and not an AppState one; another type would throw.
    EXPECT_EQ(std::any_cast<Orvex::StatesManager::ZQState*>(injected->GetState()), states->GetActiveState());
    // Destroyed by hand while setup and statesInstantiator, which it was given by address, are
    // still in scope.
    Platform::Object::DestroyImmediate(states->GetGameObject());
}
