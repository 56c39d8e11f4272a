#pragma once

#include <memory>
#include <typeindex>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"

namespace Orvex::Net {
class VorlinkComm;
class MessagesListenerHandle;
}  // namespace Orvex::Net
namespace Orvex::StatesManager {
class ZQStatesManager;
}
namespace Corvalis::Install {
class IDependencyResolver;
}

namespace Corvalis::Telemetry {

// Feeds the app-performance monitoring SDK (Platform::Telemetry::PerfMonitor):
// - on creation (Awake): starts the SDK with integration testing off;
// - on Construct: on every session reply of the backend connection
//   (CreateSessionResponse) sets the SDK's user identifier to the reply's
//   user id and leaves the breadcrumb "Session Created";
// - on its first frame with an application-state machine to resolve: ends
//   the SDK's start-up phase when the start-up state given to Construct is
//   exited (once), and leaves the breadcrumbs "State Enter: " + the entered
//   state's qualified class name on every state entry, "Button Click: " + the
//   path on every LastButtonClickedUpdate, "Show interstitial" on every
//   OnInterstitialShown and "Connection Closed" on every
//   Network.OnConnectionClosingEvent.
// It keeps these for as long as it lives (the whole application). Main
// thread.
class PerformanceMonitorManager final : public Platform::Component {
public:
    PerformanceMonitorManager();
    ~PerformanceMonitorManager() override;

    // `comm` and `resolver` outlive the component; the state machine is
    // looked up through `resolver` on the first frame that finds one.
    // `startupEndState` is the state whose exit ends the start-up phase
    // (EnvironmentSelectorState in the game).
    void Construct(Orvex::Net::VorlinkComm& comm, Install::IDependencyResolver& resolver,
                   std::type_index startupEndState);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SubscribeToStates(Orvex::StatesManager::ZQStatesManager& states);

    Install::IDependencyResolver* resolver_ = nullptr;
    std::type_index startupEndState_;
    std::shared_ptr<Orvex::Net::MessagesListenerHandle> sessionListener_;
    Platform::Handle<Orvex::StatesManager::ZQStatesManager> states_;
    bool statesFound_ = false;  // the machine was resolved once; never looked up again
    bool startupEnded_ = false;
    Platform::Subscription buttonClicked_;
    Platform::Subscription interstitialShown_;
    Platform::Subscription connectionClosing_;
};

}  // namespace Corvalis::Telemetry
