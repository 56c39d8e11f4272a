/*
 * Tests the component that configures a Java watchdog plug-in when the states machine first leaves
 * its load state, and that turns the plug-in's result messages into log lines and analytics
 * events. A fake bridge records created objects, field writes and static calls, and the tests read
 * these back. The current bridge and the configuration tables are global, so a test that swaps one
 * has to put it back before relying on it again. MakeManager has to come before the exit a test
 * wants observed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/watchdog/ANRSupervisorManager.h"
#include "core/config/ConfigurationService.h"
#include "core/states/ZQStatesManager.h"
#include "core/states/ZQStatesManagerSetup.h"
#include "platform/di/DiContainer.h"
#include "platform/java/FakeJavaBridge.h"
#include "support/CoreFixture.h"
#include "support/FakeOstrel.h"
#include "tables/GameContent.h"

namespace {

using Corvalis::Analytics::ANRSupervisorManager;
using Orvex::StatesManager::ZQState;
using Orvex::StatesManager::ZQStatesManager;
using Platform::Java::FakeJavaBridge;
using Platform::Java::FakeJavaObject;
using Platform::Java::JavaValue;

class Loading final : public ZQState {
public:
    explicit Loading(Platform::DiContainer& c) : ZQState(c.Resolve<ZQStatesManager>()) {}
};
class Loaded final : public ZQState {
public:
    explicit Loaded(Platform::DiContainer& c) : ZQState(c.Resolve<ZQStatesManager>()) {}
};

// A states machine going from Loading (the configuration-load state here) to
// Loaded and back, the bundled tables, and the Java VM played by a lenient
// fake bridge.
class Watchdog : public CorvaTest::CoreTest {
protected:
    Watchdog() {
        Corvalis::Configuration::GameContent::RegisterTypes();
        (void)Corvalis::Configuration::GameContent::InstallConfiguration(CORVA_CONTENT_DIR);
        // A lenient bridge accepts calls nobody prepared; a strict one fails them, which the last
        // test uses on purpose.
        java.SetLenient(true);
        Platform::Java::JavaInterop::SetCurrent(&java);
        states = Platform::GameObject::Create("MainStatesManager")->AddComponent<ZQStatesManager>();
        container.Bind<ZQStatesManager>().FromInstance(states);
        setup.RegisterState<Loading>(true);
        setup.RegisterState<Loaded>();
        states->Initialize(&instantiator, &setup);
    }
    void TearDown() override {
        Orvex::Configuration::ConfigurationService::Setup(nullptr);
        CoreTest::TearDown();
        // Cleared after the base teardown, so code running in there still finds a bridge, but
        // before `java`, a member of this fixture, is destroyed.
        Platform::Java::JavaInterop::SetCurrent(nullptr);
    }

    ANRSupervisorManager* MakeManager() {
        auto* manager =
            Platform::GameObject::Create("ANRSupervisorManager")->AddComponent<ANRSupervisorManager>();
        // The machine is passed as a function, so the manager can ask for it later. The lambda
        // captures the fixture, which therefore has to outlive the manager's use of it.
        manager->Construct({[this] { return states; }, typeid(Loading)});
        return manager;
    }
    // Leaves Loading for Loaded, and back when `andBack`.
    void LeaveLoading(bool andBack = false) {
        states->TransitionTo<Loaded>();
        Frames(4);
        // Going back puts the machine in Loading again, so that the next call makes a real exit.
        if (andBack) {
            states->TransitionTo<Loading>();
            Frames(4);
        }
    }
    // The static calls of the bindings class, by method name, in order.
    std::vector<std::string> BindingsCalls() const {
        std::vector<std::string> names;
        for (const auto& call : java.Calls()) {
            // The bridge records other kinds of call and other classes too, such as the freeze
            // simulator; these are left out.
            if (call.kind == FakeJavaBridge::CallKind::Static &&
                call.className == ANRSupervisorManager::BindingsClass)
                names.push_back(call.methodName);
        }
        return names;
    }

    FakeJavaBridge java;
    Platform::DiContainer container;
    Orvex::StatesManager::ZQStatesContainerManagerSetup setup{container};
    Orvex::StatesManager::ZQStatesContainerInstantiator instantiator{container};
    ZQStatesManager* states = nullptr;
};

TEST_F(Watchdog, TheFirstExitOfTheLoadStateConfiguresThePluginFromTheDefaultRow) {
    ANRSupervisorManager* manager = MakeManager();
    // Loading is entered in these frames; entering it must not configure anything.
    Frames(3);
    EXPECT_TRUE(BindingsCalls().empty());
    LeaveLoading();
    ASSERT_TRUE(manager->IsConfigured());

    const auto activations = java.CreatedObjects(ANRSupervisorManager::ActivationParametersClass);
    const auto configurations = java.CreatedObjects(ANRSupervisorManager::ConfigurationParametersClass);
    ASSERT_EQ(activations.size(), 1u);
    ASSERT_EQ(configurations.size(), 1u);
    struct Field {
        const char* name;
        // Comparing two values also compares the type they hold, so 1.0f and std::int32_t{3} have
        // to be written with the exact type of the Java field.
        JavaValue value;  // of the Java type the field is set with
    };
    // An ASSERT in here returns from the lambda only, not from the test, and needs the lambda to
    // return void.
    const auto check = [](const Platform::Java::JavaObjectPtr& object, const std::vector<Field>& expected) {
        auto* fake = dynamic_cast<FakeJavaObject*>(object.get());
        ASSERT_NE(fake, nullptr);
        const auto writes = fake->FieldWrites();
        ASSERT_EQ(writes.size(), expected.size());
        // Writes are matched by position, so the order in which the fields are set is checked too.
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].name);
            EXPECT_EQ(writes[i].fieldName, expected[i].name);
            EXPECT_EQ(writes[i].value, expected[i].value);
        }
    };
    // The bundled row "default".
    check(activations[0], {{"isActive", true}, {"percentOfPopulationWithActiveSupervision", 0.1f}});
    check(configurations[0], {{"checkIntervalSeconds", 1.0f},
                              {"anrTimeoutSeconds", 5.0f},
                              {"falsePositiveTimeoutSeconds", 2.0f},
                              {"maxReportingDurationSeconds", 60.0f},
                              {"maxNumReboots", std::int32_t{3}},
                              {"reportingIsEnabled", true},
                              {"sigquitWatcherIsEnabled", false}});

    // Both parameter objects must reach the plug-in before Initialize starts it.
    EXPECT_EQ(BindingsCalls(),
              (std::vector<std::string>{"UpdateActivationParameters", "UpdateConfiguration", "Initialize"}));
    const auto update = java.StaticCalls(ANRSupervisorManager::BindingsClass, "UpdateActivationParameters");
    // Compares pointers: the object passed is the very one whose fields were checked above, not a
    // copy.
    EXPECT_EQ(std::get<Platform::Java::JavaObjectPtr>(update.at(0).args.at(0)), activations[0]);
    const auto configure = java.StaticCalls(ANRSupervisorManager::BindingsClass, "UpdateConfiguration");
    EXPECT_EQ(std::get<Platform::Java::JavaObjectPtr>(configure.at(0).args.at(0)), configurations[0]);
    EXPECT_TRUE(java.StaticCalls(ANRSupervisorManager::BindingsClass, "Initialize").at(0).args.empty());

    // A second exit (after a reconnect) configures nothing.
    LeaveLoading(true);
    // The machine is already in Loaded, so what counts here is the way back to Loading. The next
    // call then makes the second exit, and the number of calls stays at 3.
    LeaveLoading();
    EXPECT_EQ(BindingsCalls().size(), 3u);
    EXPECT_EQ(java.CreatedObjects(ANRSupervisorManager::ActivationParametersClass).size(), 1u);
}

TEST_F(Watchdog, NothingIsConfiguredWithoutJavaOrTablesOrAfterTheComponentWent) {
    // A device without Java: the bridge makes no objects.
    Platform::Java::UnavailableJavaBridge noJava;
    Platform::Java::JavaInterop::SetCurrent(&noJava);
    MakeManager();
    Frames(2);
    // Returns to Loading, so that the next manager also sees an exit. This manager has now used up
    // its first exit and stays out of the later steps.
    LeaveLoading(true);
    Platform::Java::JavaInterop::SetCurrent(&java);
    EXPECT_TRUE(BindingsCalls().empty());

    // No tables: the failure is logged and the states machine goes on.
    Orvex::Configuration::ConfigurationService::Setup(nullptr);
    ANRSupervisorManager* withoutTables = MakeManager();
    Frames(2);
    LeaveLoading(true);
    // True although nothing was sent: the flag says that the exit was handled, not that the
    // plug-in accepted anything, so a failed attempt is not repeated.
    EXPECT_TRUE(withoutTables->IsConfigured());
    EXPECT_TRUE(BindingsCalls().empty());
    // One error for the whole test so far, so the manager without Java logged none.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
    EXPECT_EQ(log.Texts(Platform::LogLevel::Error)
                  .at(0)
                  .rfind("[ANRSupervisorManager] The watchdog is not configured: ", 0),
              0u);
    // The machine made the full round trip, so the failure did not escape from the listener into
    // the transition.
    EXPECT_EQ(states->ActiveStateType(), Orvex::StatesManager::StateType(typeid(Loading)));

    // A component destroyed before the exit leaves no listener behind.
    (void)Corvalis::Configuration::GameContent::InstallConfiguration(CORVA_CONTENT_DIR);
    // The tables and the Java bridge are back in place, so the silence below can only come from
    // the destroyed component.
    ANRSupervisorManager* gone = MakeManager();
    Frames(2);
    Platform::Object::Destroy(gone->GetGameObject());
    Frames(1);
    LeaveLoading();
    EXPECT_TRUE(BindingsCalls().empty());
}

TEST_F(Watchdog, OnlyATrueResultIsReportedAndEveryResultIsLogged) {
    CorvaTest::FakeOstrel analytics;
    ANRSupervisorManager* manager = MakeManager();
    struct Case {
        const char* anr;
        bool reported;
    };
    // Only the exact text "true" counts; "True" with a capital is logged but not reported.
    const Case cases[] = {{"true", true}, {"false", false}, {"True", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anr);
        // The log is cleared for each case, while sent events add up; hence the comparison with
        // `before`, which grows by 1 for "true" and by 0 otherwise.
        log.Clear();
        const std::size_t before = analytics.SentEvents().size();
        // As the plug-in delivers it: a message to the node by name.
        manager->GetGameObject()->SendMessage(ANRSupervisorManager::SendAnrResultMessage, std::string(c.anr),
                                              true);
        Frames(1);
        EXPECT_EQ(log.Texts(Platform::LogLevel::Warning),
                  std::vector<std::string>{std::string("A ") + c.anr + " ANR was detected!"});
        const auto sent = analytics.SentEvents();
        ASSERT_EQ(sent.size(), before + (c.reported ? 1 : 0));
        if (c.reported) {
            EXPECT_EQ(sent.back().type, "app_termination");
            EXPECT_EQ(sent.back().json, "{}");
            EXPECT_TRUE(sent.back().transmitted);
            // The event is sent without a completion callback, so nothing in the manager waits for
            // its delivery.
            EXPECT_FALSE(sent.back().callback);
        }
    }
}

TEST_F(Watchdog, SimulatingAFreezeCallsTheSimulator) {
    // A static call: no manager has been made in this test, and none is needed.
    ANRSupervisorManager::SimulateAnr();
    const auto calls = java.StaticCalls(ANRSupervisorManager::AnrSimulatorClass, "generateAnr");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].args.empty());

    // A Java failure stays a log line.
    FakeJavaBridge strict;
    // `strict` has no prepared calls, so the simulator call fails inside the bridge. It is a
    // local, so `java` is made current again before it goes out of scope.
    Platform::Java::JavaInterop::SetCurrent(&strict);
    ANRSupervisorManager::SimulateAnr();
    Platform::Java::JavaInterop::SetCurrent(&java);
    // The first, lenient call logged nothing, so the one error belongs to the strict bridge.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
}

}  // namespace
