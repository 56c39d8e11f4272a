/*
 * Sets up what the menu tests share: the installed game tables, router files in a temporary
 * folder, a states manager and a window manager, all brought up in the constructor. Types, files,
 * templates and container bindings are put in place before the managers that use them are
 * initialized, and the constructor then runs frames until a state is active, so a derived fixture
 * starts from a settled game. TearDown withdraws what was registered globally before the base
 * fixture's own teardown. Tests reach an open window through Shown.
 */
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/config/ConfigurationService.h"
#include "core/config/JsonConfigurationLoader.h"
#include "core/environment/BuildEnvironmentRouter.h"
#include "core/states/ZQState.h"
#include "core/states/ZQStatesManager.h"
#include "core/states/ZQStatesManagerSetup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Canvas.h"
#include "support/CoreFixture.h"
#include "support/GameWindowHarness.h"
#include "tables/GameContent.h"
#include "ui/UICanvasBasedUIComponent.h"
#include "windows/menus/MenuWindowTemplates.h"
#include "windowscore/BackButtonHandler.h"
#include "windowscore/GameWindowTemplates.h"
#include "windowscore/Window.h"

namespace MenusTests {

// The engine's random numbers with the float Range played from a script
// (an exhausted script gives the lower bound), remembering the ranges
// asked for.
class ScriptedRandom final : public Platform::IRandomSource {
public:
    // Seeding is ignored, so the results depend on the script alone.
    void InitState(std::int32_t) override {}
    float Value() override { return 0; }
    // The bounds are recorded first, then the front value is handed out as it is, without
    // clamping. With draws holding 0.5, Range(0, 1) gives 0.5 and the next such call gives 0.
    float Range(float min, float max) override {
        ranges.emplace_back(min, max);
        if (draws.empty()) return min;
        const float draw = draws.front();
        draws.pop_front();
        return draw;
    }
    // Integer draws neither use the script nor are recorded; they give the lower bound.
    std::int32_t Range(std::int32_t min, std::int32_t) override { return min; }

    std::deque<float> draws;
    std::vector<std::pair<float, float>> ranges;
};

// Has no behaviour of its own. It gives the states manager something to enter, so that the wait at
// the end of the MenusTest constructor can finish.
class MenuState final : public Orvex::StatesManager::ZQState {
public:
    explicit MenuState(Platform::DiContainer& c)
        : ZQState(c.Resolve<Orvex::StatesManager::ZQStatesManager>()) {}
};

// Stands in for the main menu and the login window.
class FirstScreen final : public Orvex::UI::UIFoundationComponent {};

// An engine with scripted random numbers, a build-environment router of
// four environments (Staging selected), and the game's window manager with
// the start-up windows' templates, the main menu played by FirstScreen.
class MenusTest : public CorvaTest::CoreTest {
protected:
    MenusTest() {
        // The engine keeps a pointer to a member of this fixture, which is why TearDown sets it
        // back to null.
        Platform::Engine::Current().SetRandomSource(&random);
        Corvalis::Configuration::GameContent::RegisterTypes();
        tables = Corvalis::Configuration::GameContent::InstallConfiguration(CORVA_CONTENT_DIR);
        WriteRouter();
        Corvalis::UI::MenuWindowTemplates::Register();
        states = Platform::GameObject::Create("MainStatesManager")
                     ->AddComponent<Orvex::StatesManager::ZQStatesManager>();
        // MenuState's constructor resolves the manager from this container, so the binding has to
        // exist before the state is created.
        ui.Container().Bind<Orvex::StatesManager::ZQStatesManager>().FromInstance(states);
        statesSetup.RegisterState<MenuState>(true);
        states->Initialize(&statesInstantiator, &statesSetup);
        Corvalis::UI::GameWindowTemplates::RegisterTemplate("Windows/MainMenu",
                                                            [](Platform::GameObject& root) {
                                                                root.AddComponent<Platform::Canvas>();
                                                                root.AddComponent<Platform::CanvasGroup>();
                                                                root.AddComponent<FirstScreen>();
                                                            });
        (void)Corvalis::UI::Window::MainMenu()->StandIn(Orvex::UI::UIType::Of<FirstScreen>());
        ui.RegisterEntries();
        ui.Initialize();
        Platform::GameObject::Create("BackButtonHandler")
            ->AddComponent<Corvalis::UI::BackButtonHandler>()
            ->Construct(nullptr);
        FramesUntil([this] { return states->GetActiveState() != nullptr; });
    }
    void TearDown() override {
        // Goes by the names recorded in Write, so a file put into the folder by other means is not
        // covered here.
        for (const auto& name : written) Platform::Resources::Unregister(name);
        Platform::Engine::Current().SetRandomSource(nullptr);
        Orvex::Configuration::ConfigurationService::Setup(nullptr);
        CorvaTest::CoreTest::TearDown();
    }

    // Writes one settings file for each environment and collects their quoted names for the
    // router, with a comma before each name but the first. The folder is added last, once the
    // files are complete.
    void WriteRouter() {
        Orvex::Core::BuildEnvironmentRouter::RegisterDataType();
        std::string list;
        for (const char* name : {"Development", "Testing", "Staging", "Production"}) {
            // A raw string ends at the bracket and quote together, so the quote just before that
            // bracket belongs to the JSON and opens the name's value.
            Write(std::string(name) + "Settings",
                  R"({"type":"BuildEnvironmentSettings","data":{"displayName":")" + std::string(name) +
                      R"(","networkSettings":{"vorlinkEndpoint":"vorlink.)" + name + R"(:443"}}})");
            list += std::string(list.empty() ? "" : ",") + "\"" + name + "Settings\"";
        }
        Write("BuildEnvironmentRouter",
              R"({"type":"BuildEnvironmentRouter","data":{"buildEnvironment":"Staging","settings":[)" + list +
                  "]}}");
        Platform::Resources::AddDataFolder(folder.Path());
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the file is fully
        // written before anything reads it.
        std::ofstream(folder.Path() / (name + ".json")) << text;
        written.push_back(name);
    }

    template <class T>
    [[nodiscard]] T* Shown() {
        // Tests check the result for null before they use it.
        return ui.Manager().template GetInstanceFromType<T>();
    }

    ScriptedRandom random;
    // Shared ownership of the installed tables; a test can install others and assign them here.
    std::shared_ptr<Orvex::Configuration::JsonConfigurationLoader> tables;
    CorvaTest::TempDir folder;
    std::vector<std::string> written;
    // Must stay above statesSetup and statesInstantiator: members are initialized in the order
    // they are declared, and both take this harness's container.
    CorvaTest::GameWindowHarness ui{CORVA_CONTENT_DIR};
    Orvex::StatesManager::ZQStatesContainerManagerSetup statesSetup{ui.Container()};
    Orvex::StatesManager::ZQStatesContainerInstantiator statesInstantiator{ui.Container()};
    Orvex::StatesManager::ZQStatesManager* states = nullptr;
};

}  // namespace MenusTests
