/*
 * Sets the analytics client up whenever the server answers with a new session and lets other code
 * wait for that moment. Construct registers a lasting listener, and the user and session ids of
 * the response go to Initialize. That configures and starts the client, reports the init event,
 * follows application pauses and then runs the waiting callbacks. Whether set-up has happened is
 * kept outside the object, so it outlives a single component and is cleared at engine teardown.
 */
#include "analytics/game/BrelmontOstrelInitializer.h"

#include <utility>

#include "analytics/IOstrel.h"
#include "analytics/OstrelLogger.h"
#include "analytics/game/EnvironmentsDefinition.h"
#include "analytics/game/OstrelBrelmontEventFactory.h"
#include "analytics/game/OstrelExternalIdUpdateReporter.h"
#include "core/runtime/ApplicationEvents.h"
#include "net/backend/VorlinkComm.h"
#include "net/comm/MessagesListenerHandle.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "vorlink_user.pb.h"

namespace Orvex::Ostrel {

namespace {

// The process-wide set-up state (main thread), cleared with every engine.
struct InitializeState {
    bool isInitialized = false;
    // The callbacks waiting for the next set-up, in the order they were added.
    std::vector<std::function<void()>> onInitializeCompletedEvent;
};

InitializeState initializeState;

// The initializer matters for its side effect, registering the teardown hook once per process. The
// value itself carries no information.
const bool brelmontOstrelInitializerResetRegistered = [] {
    Platform::Engine::RegisterTeardownHook([] { initializeState = InitializeState{}; });
    return true;
}();

InitializeState& State() {
    (void)brelmontOstrelInitializerResetRegistered;
    return initializeState;
}

}  // namespace

void BrelmontOstrelInitializer::Construct(Net::VorlinkComm& vorlinkComm) {
    // A repeated Construct first takes the old listener off, so one response is not handled twice.
    if (sessionListener_) sessionListener_->Unregister();
    // The callback holds a handle instead of this, so a response that arrives after the component
    // is gone finds null and is ignored.
    Platform::Handle<BrelmontOstrelInitializer> self(this);
    sessionListener_ =
        vorlinkComm
            .CreateMessageListener<vorlink::user_proto::CreateSessionResponse>(
                [self](const vorlink::user_proto::CreateSessionResponse& response) {
                    if (BrelmontOstrelInitializer* initializer = self.Get())
                        initializer->OnCreateSessionResponse(response);
                })
            .OverrideDefaultCallbackLifetimeBehaviour(Net::CallbackLifetimeBehaviour::Permanent)
            .Register();
}

void BrelmontOstrelInitializer::OnCreateSessionResponse(
    const vorlink::user_proto::CreateSessionResponse& response) {
    // The client is set up before the reporter hears of the response. The reporter is an optional
    // component on the same object.
    Initialize(response.user_id(), response.analytics_session_id());
    if (auto* reporter = GetComponent<OstrelExternalIdUpdateReporter>())
        reporter->OnCreateSessionResponse(response);
}

void BrelmontOstrelInitializer::Initialize(const std::string& userId, const std::string& sessionId) {
    IOstrel* client = IOstrel::Instance();
    if (client != nullptr) {
        const bool debug = Platform::Application::IsDevelopmentBuild() || Platform::Application::IsEditor();
        OstrelLogger& logger = client->Logger();
        logger.LogInfo = debug;
        logger.LogWarnings = debug;
        logger.LogErrors = debug;
        logger.UseEngineLog = false;

        const std::string_view environment = EnvironmentsDefinition::CurrentAnalyticsEnvironment();
        // Without properties the client is neither set up nor started, yet the code runs on: the
        // waiting callbacks are released in this case and also when no client is installed. Being
        // initialized therefore does not prove that a client is running.
        if (auto properties = EnvironmentsDefinition::GetEnvironmentProperties(environment)) {
            client->Setup(std::move(*properties), userId, sessionId);
            client->Start();
        } else {
            Platform::Log::Error("Ostrel: the build's settings carry no keys of the analytics environment " +
                                 std::string(environment) + ", the client is not set up");
        }
    } else {
        Platform::Log::Warning("Ostrel: no analytics client is installed, nothing to set up");
    }
    OstrelBrelmontEventFactory::ReportClientInitEvent();

    // Initialize runs again with each session response, so the earlier pause subscription is given
    // up before a new one is taken.
    pausedSubscription_.Reset();
    if (Core::ApplicationEvents* events = Core::ApplicationEvents::Instance()) {
        Platform::Handle<BrelmontOstrelInitializer> self(this);
        pausedSubscription_ = events->SubscribePaused([self](bool paused) {
            if (BrelmontOstrelInitializer* initializer = self.Get()) initializer->OnApplicationPaused(paused);
        });
    }

    InitializeState& state = State();
    // Set before the callbacks run, so a callback that calls AddOnInitializeEvent has its own
    // function run at once instead of queued.
    state.isInitialized = true;
    // The list is moved to a local, so the loop does not walk shared state that a callback could
    // change. Each entry runs for one set-up only, and a later Initialize finds the list empty.
    std::vector<std::function<void()>> waiting = std::move(state.onInitializeCompletedEvent);
    state.onInitializeCompletedEvent.clear();
    for (auto& callback : waiting) {
        if (callback) callback();
    }
}

void BrelmontOstrelInitializer::AddOnInitializeEvent(std::function<void()> callback) {
    InitializeState& state = State();
    // After set-up the callback runs inside this call, before it returns.
    if (state.isInitialized) {
        if (callback) callback();
        return;
    }
    state.onInitializeCompletedEvent.push_back(std::move(callback));
}

bool BrelmontOstrelInitializer::IsInitialized() noexcept { return State().isInitialized; }

void BrelmontOstrelInitializer::OnApplicationPaused(bool paused) {
    IOstrel* client = IOstrel::Instance();
    if (client == nullptr) return;
    // Coming back from a pause only starts the client again; Setup is not repeated.
    if (paused)
        client->Stop();
    else
        client->Start();
}

void BrelmontOstrelInitializer::OnApplicationQuit() {
    if (IOstrel* client = IOstrel::Instance()) client->Stop();
}

void BrelmontOstrelInitializer::OnDestroy() {
    // The listener was registered as permanent, so it is taken off explicitly. The shared flag and
    // any waiting callbacks are left alone.
    if (sessionListener_) sessionListener_->Unregister();
    sessionListener_.reset();
    pausedSubscription_.Reset();
}

}  // namespace Orvex::Ostrel
