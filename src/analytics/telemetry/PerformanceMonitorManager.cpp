/*
 * Passes session replies, state changes, button clicks, interstitials and connection closings on
 * to the process-wide performance monitor, which is fetched through PerfMonitor::Current() at each
 * use. The wiring has two stages: Construct stores the resolver and registers the session
 * listener, then Update asks the resolver frame by frame until the state machine turns up, and
 * SubscribeToStates attaches the remaining listeners in one go. State listeners are filed under
 * this object as key, and OnDestroy uses the same key to take them off.
 */
#include "analytics/telemetry/PerformanceMonitorManager.h"

#include <string>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/states/ZQStatesManager.h"
#include "core/util/ReflectionHelper.h"
#include "monetization/ads/IDependencyResolver.h"
#include "monetization/ads/OnInterstitialShown.h"
#include "net/backend/VorlinkComm.h"
#include "net/comm/MessagesListenerHandle.h"
#include "platform/telemetry/PerfMonitor.h"
#include "platform/util/TypeName.h"
#include "vorlink_user.pb.h"

namespace Corvalis::Telemetry {

namespace Events = Orvex::Corvalis::Events;
using Orvex::Core::GlobalEventDispatcher;
using Orvex::StatesManager::StateEventArgs;
using Orvex::StatesManager::ZQStatesManager;
using Platform::Telemetry::PerfMonitor;

namespace {

// The default text form of a state: its namespace-qualified class name.
std::string StateText(const StateEventArgs& args) {
    // Without a state the text is empty, and the breadcrumb is then only its prefix. The check
    // also keeps the null pointer from being dereferenced below.
    if (args.State == nullptr) return {};
    return Orvex::Core::ReflectionHelper::DottedName(Platform::DemangledName(typeid(*args.State)));
}

}  // namespace

// std::type_index has no default constructor, so void fills the field until Construct supplies the
// real state.
PerformanceMonitorManager::PerformanceMonitorManager() : startupEndState_(typeid(void)) {}

PerformanceMonitorManager::~PerformanceMonitorManager() {
    // Matters only when OnDestroy has not run, because OnDestroy empties the pointer.
    if (sessionListener_) sessionListener_->Unregister();
}

void PerformanceMonitorManager::Awake() { PerfMonitor::Current().Start(false); }

void PerformanceMonitorManager::Construct(Orvex::Net::VorlinkComm& comm,
                                          Install::IDependencyResolver& resolver,
                                          std::type_index startupEndState) {
    resolver_ = &resolver;
    startupEndState_ = startupEndState;
    // A second Construct has to unregister the earlier listener here: once the handle is
    // overwritten, nothing in this class could reach that listener any more.
    if (sessionListener_) sessionListener_->Unregister();
    sessionListener_ =
        comm.CreateMessageListener<vorlink::user_proto::CreateSessionResponse>(
                [](const vorlink::user_proto::CreateSessionResponse& response) {
                    // The callback captures nothing, so it does not depend on this component still
                    // being there when a reply arrives.
                    auto& monitor = PerfMonitor::Current();
                    monitor.SetUserIdentifier(response.user_id());
                    monitor.LeaveBreadcrumb("Session Created");
                })
            .OverrideDefaultCallbackLifetimeBehaviour(Orvex::Net::CallbackLifetimeBehaviour::Permanent)
            .Register();
}

void PerformanceMonitorManager::Update() {
    // Looked up until found once: a machine destroyed later stays gone (the
    // handle reads null), and the container would only hand it out again.
    if (statesFound_ || resolver_ == nullptr) return;
    // static_cast checks nothing at run time, so the type asked for and the type cast to must stay
    // the same.
    auto* states =
        static_cast<ZQStatesManager*>(resolver_->ResolveUntyped(std::type_index(typeid(ZQStatesManager))));
    // A null answer leaves statesFound_ false, and the next frame asks again.
    if (states != nullptr) SubscribeToStates(*states);
}

// Runs at most once per component, since Update stops asking as soon as statesFound_ is set.
void PerformanceMonitorManager::SubscribeToStates(ZQStatesManager& states) {
    states_ = Platform::Handle<ZQStatesManager>(&states);
    statesFound_ = true;
    // Filed under the value startupEndState_ has now. OnDestroy removes it by the value the field
    // has then, so the two must match.
    states.AddExitEventListener(startupEndState_, this, [this](const StateEventArgs&, ZQStatesManager&) {
        // The state can be entered and left again later; the flag keeps EndAppStartup to the first
        // exit.
        if (startupEnded_) return;
        startupEnded_ = true;
        PerfMonitor::Current().EndAppStartup();
    });
    states.AddEnterEventListener(this, [](const StateEventArgs& args, ZQStatesManager&) {
        PerfMonitor::Current().LeaveBreadcrumb("State Enter: " + StateText(args));
    });
    buttonClicked_ = GlobalEventDispatcher::Subscribe<Events::LastButtonClickedUpdate>(
        [](const Events::LastButtonClickedUpdate& e) {
            PerfMonitor::Current().LeaveBreadcrumb("Button Click: " + e.LastButtonClickedPath);
        });
    interstitialShown_ =
        GlobalEventDispatcher::Subscribe<Orvex::ZQAdsImplementation::AdsEvents::OnInterstitialShown>(
            [](const Orvex::ZQAdsImplementation::AdsEvents::OnInterstitialShown&) {
                PerfMonitor::Current().LeaveBreadcrumb("Show interstitial");
            });
    connectionClosing_ = GlobalEventDispatcher::Subscribe<Events::Network::OnConnectionClosingEvent>(
        [](const Events::Network::OnConnectionClosingEvent&) {
            PerfMonitor::Current().LeaveBreadcrumb("Connection Closed");
        });
}

void PerformanceMonitorManager::OnDestroy() {
    // The handle reads null when the machine was destroyed first or was never found, and there is
    // then nothing to remove.
    if (ZQStatesManager* states = states_.Get()) {
        states->RemoveExitEventListener(startupEndState_, this);
        states->RemoveEnterEventListener(this);
    }
    states_.Reset();
    buttonClicked_.Reset();
    interstitialShown_.Reset();
    connectionClosing_.Reset();
    if (sessionListener_) sessionListener_->Unregister();
    sessionListener_.reset();
}

}  // namespace Corvalis::Telemetry
