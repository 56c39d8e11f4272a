#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/states/ZQState.h"
#include "core/states/ZQStatesManager.h"
#include "core/states/ZQStatesManagerSetup.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "support/CoreFixture.h"
#include "support/FakeHudServices.h"
#include "support/GameWindowHarness.h"
#include "ui/UICanvasBasedUIComponent.h"
#include "windowscore/GameUIManager.h"
#include "windowscore/Window.h"

namespace WindowsCoreTests {

// Application states for the windows to live in.
class MenuState final : public Orvex::StatesManager::ZQState {
public:
    explicit MenuState(Platform::DiContainer& c)
        : ZQState(c.Resolve<Orvex::StatesManager::ZQStatesManager>()) {}
};
class ConnectState final : public Orvex::StatesManager::ZQState {
public:
    explicit ConnectState(Platform::DiContainer& c)
        : ZQState(c.Resolve<Orvex::StatesManager::ZQStatesManager>()) {}
};

// Plain windows of the test, one per layer the game's windows use.
class ScreenA final : public Orvex::UI::UIFoundationComponent {};
class ScreenB final : public Orvex::UI::UIFoundationComponent {};
class PopupWindow final : public Orvex::UI::UIFoundationComponent {};
class CriticalWindow final : public Orvex::UI::UIFoundationComponent {};
class TutorialWindow final : public Orvex::UI::UIFoundationComponent {};
class BackdropWindow final : public Orvex::UI::UIFoundationComponent {};

// An engine with the game's window manager over the bundled registry (every
// entry with a known class registered, plus the test windows) and an
// application-state machine whose first state is MenuState, both in the
// harness's container. Keys read as themselves unless `texts` maps them.
class WindowsCoreTest : public CorvaTest::CoreTest {
protected:
    using Layers = Corvalis::UI::GameUILayers;

    explicit WindowsCoreTest(std::map<std::string, std::string> texts = {}) : localization(std::move(texts)) {
        states = Platform::GameObject::Create("MainStatesManager")
                     ->AddComponent<Orvex::StatesManager::ZQStatesManager>();
        ui.Container().Bind<Orvex::StatesManager::ZQStatesManager>().FromInstance(states);
        statesSetup.RegisterState<MenuState>(true);
        statesSetup.RegisterState<ConnectState>();
        states->Initialize(&statesInstantiator, &statesSetup);
        ui.RegisterEntries();
        ui.Register<ScreenA>(Layers::Window);
        ui.Register<ScreenB>(Layers::Window);
        ui.Register<PopupWindow>(Layers::Popup);
        ui.Register<CriticalWindow>(Layers::Critical);
        ui.Register<TutorialWindow>(Layers::Tutorial);
        ui.Register<BackdropWindow>(Layers::Decorative);
        ui.Initialize();
        FramesUntil([this] { return states->GetActiveState() != nullptr; });
    }

    Corvalis::UI::GameUIManager& manager() { return ui.Manager(); }
    // Goes to state T and runs frames until it is active.
    template <class T>
    void EnterState() {
        states->TransitionTo<T>();
        FramesUntil([this] {
            auto* active = states->GetActiveState();
            return active != nullptr && dynamic_cast<T*>(active) != nullptr;
        });
    }

    CorvaTest::FakeLocalization localization;
    CorvaTest::GameWindowHarness ui{CORVA_CONTENT_DIR};
    Orvex::StatesManager::ZQStatesContainerManagerSetup statesSetup{ui.Container()};
    Orvex::StatesManager::ZQStatesContainerInstantiator statesInstantiator{ui.Container()};
    Orvex::StatesManager::ZQStatesManager* states = nullptr;
};

}  // namespace WindowsCoreTests
