/*
 * Sets up the world the telemetry tests share: SDK fakes, a DI container, two sample states, a UI
 * manager and a backend connection. The constructor builds and wires these but doesn't initialise
 * the states machine, so a derived fixture or test decides when it starts. After that, GoTo moves
 * the machine and SessionReply injects a backend message without a network.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/states/ZQStatesManager.h"
#include "core/states/ZQStatesManagerSetup.h"
#include "net/backend/VorlinkComm.h"
#include "net/game/PelloranVorlinkExtension.h"
#include "net/transport/Object.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "services/game/VorlinkConnectionManager.h"
#include "support/CoreFixture.h"
#include "support/FakeSessionCredentials.h"
#include "support/FakeTelemetry.h"
#include "ui/UIManager.h"
#include "vorlink_user.pb.h"

namespace TelemetrySamples {

class Sample : public Orvex::StatesManager::ZQState {
public:
    using ZQState::ZQState;
};
class Boot final : public Sample {
public:
    // The machine is resolved from the container, so it has to be bound before this state is
    // built.
    explicit Boot(Platform::DiContainer& c) : Sample(c.Resolve<Orvex::StatesManager::ZQStatesManager>()) {}
};
class Menu final : public Sample {
public:
    explicit Menu(Platform::DiContainer& c) : Sample(c.Resolve<Orvex::StatesManager::ZQStatesManager>()) {}
};

// UIManager is a template over a layer and a group type; one value in each is enough here.
enum class Layer { Main = 0 };
enum class Group { None = 0 };
using SampleUIManager = Orvex::UI::UIManager<Layer, Group>;

// The SDK fakes, a states machine over Boot (initial) and Menu, a UI manager
// and a backend connection that never connects.
class TelemetryTest : public CorvaTest::CoreTest {
protected:
    TelemetryTest() {
        states =
            Platform::GameObject::Create("States")->AddComponent<Orvex::StatesManager::ZQStatesManager>();
        // Binds the existing component, so the states resolve this very machine and not a second
        // one.
        container.Bind<Orvex::StatesManager::ZQStatesManager>().FromInstance(states);
        setup.RegisterState<Boot>(true);
        setup.RegisterState<Menu>();
        ui = Platform::GameObject::Create("UI")->AddComponent<SampleUIManager>();
        auto extension = std::make_shared<PelloranVorlinkExtension>();
        comm = Orvex::Net::VorlinkComm::CreateVorlinkComm("wss://127.0.0.1:9", extension, 20000);
        connection =
            std::make_unique<Corvalis::Services::VorlinkConnectionManager>(comm, extension, credentials);
    }

    void StartStates() {
        states->Initialize(&instantiator, &setup);
        Frames(2);
    }
    // The backend's session reply for `userId`, as the connection delivers it.
    void SessionReply(const std::string& userId) {
        vorlink::user_proto::CreateSessionResponse response;
        response.set_user_id(userId);
        // Hands the message straight to the dispatch step, so its listeners run although no
        // connection is open.
        comm->DispatchMessage(Orvex::Net::Object::Make(response), 0);
    }
    template <class T>
    void GoTo() {
        states->TransitionTo<T>();
        // The request alone doesn't complete the move; these frames let the new state be entered
        // before the caller checks anything.
        Frames(3);
    }

    CorvaTest::FakeCrashReporter crash;
    CorvaTest::FakeMobileAnalytics analytics;
    CorvaTest::FakePerfMonitor perf;
    // Must stay above `setup` and `instantiator`: members are initialised in declaration order,
    // and both are built from it.
    Platform::DiContainer container;
    Orvex::StatesManager::ZQStatesContainerManagerSetup setup{container};
    Orvex::StatesManager::ZQStatesContainerInstantiator instantiator{container};
    Orvex::StatesManager::ZQStatesManager* states = nullptr;
    SampleUIManager* ui = nullptr;
    CorvaTest::FakeSessionCredentials credentials{"1.4.0", vorlink::user_proto::ANDROID};
    std::shared_ptr<Orvex::Net::VorlinkComm> comm;
    std::unique_ptr<Corvalis::Services::VorlinkConnectionManager> connection;
};

}  // namespace TelemetrySamples
