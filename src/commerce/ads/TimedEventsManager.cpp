/*
 * Keeps a map from event id to next activation time in step with the server's answers, and takes
 * the player through an activation. Times reach the map by two routes: the coroutine that asked
 * for the list reads its own answer, while activation answers are read by a permanent listener.
 * Both end in RecordEvent, which turns a relative wait into an absolute time. TriggerTimedEvent
 * therefore deals only with windows and callbacks. Code that can run after the manager is gone
 * tests a weak token before touching its members.
 */
#include "commerce/ads/TimedEventsManager.h"

#include <chrono>
#include <exception>
#include <utility>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/states/ZQStatesManager.h"
#include "net/backend/VorlinkComm.h"
#include "net/comm/MessagesListenerHandle.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"
#include "platform/util/WallClock.h"
#include "services/game/WalletPayloads.h"
#include "wallet/remote/IQbxServiceRemoteBackend.h"
#include "windowscore/GenericPopupUtils.h"
#include "windowscore/LoadingWindow.h"
#include "windowscore/Window.h"

namespace Corvalis::Ads {

namespace {

namespace user = vorlink::user_proto;
namespace FreeCoins = Orvex::Corvalis::Events::FreeCoins;

// The cast drops the fraction, so 1000.9 seconds counts as 1000.
std::int64_t UnixSecondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(Platform::WallClock::UtcNow().time_since_epoch())
        .count();
}

}  // namespace

// ---- GameTimedEventsWindows -----------------------------------------------------------

Platform::Task<void> GameTimedEventsWindows::ShowLoadingAsync() { return UI::LoadingWindow::ShowAsync(); }

Platform::Task<void> GameTimedEventsWindows::HideLoadingAsync() { return UI::LoadingWindow::HideAsync(); }

void GameTimedEventsWindows::EnterFreeCoinsErrorPopup(std::function<void()> onConfirm,
                                                      std::string errorCode) {
    // A failure reaches the unobserved-task handler.
    static_cast<void>(
        UI::GenericPopupUtils::EnterFreeCoinsErrorPopup(std::move(onConfirm), std::move(errorCode)));
}

void GameTimedEventsWindows::ExitTopGenericPopup() {
    // Without a generic popup window there is nothing to close and the call does nothing.
    if (UI::Window* entry = UI::Window::GenericPopup()) static_cast<void>(entry->ExitTopAsync());
}

// ---- TimedEventsManager ---------------------------------------------------------------

TimedEventsManager::TimedEventsManager(std::shared_ptr<Orvex::Net::VorlinkComm> vorlinkComm,
                                       Orvex::Qbx::IQbxServiceRemoteBackend& qbxServiceRemoteBackend,
                                       Orvex::StatesManager::ZQStatesManager& statesManager,
                                       Orvex::StatesManager::StateType mainMenuState,
                                       ITimedEventsWindows& windows)
    : vorlinkComm_(std::move(vorlinkComm)),
      qbxServiceRemoteBackend_(qbxServiceRemoteBackend),
      statesManager_(&statesManager),
      mainMenuState_(mainMenuState),
      windows_(windows) {
    // Tests the member, because the parameter was already moved from. It must come before the
    // listeners are created, which dereference the pointer.
    if (!vorlinkComm_) throw Platform::ArgumentNullException("vorlinkComm");
    // The lambdas capture a weak copy; a shared one would keep the token alive and the expired
    // test could not succeed.
    std::weak_ptr<int> alive = alive_;
    sessionListener_ =
        vorlinkComm_
            ->CreateMessageListener<user::CreateSessionResponse>(
                [this, alive](const user::CreateSessionResponse&) {
                    if (alive.expired()) return;
                    // After this GetNextEventTimestamp answers -1 for each id until a new record
                    // arrives.
                    timedEventExpirations.clear();
                })
            .OverrideDefaultCallbackLifetimeBehaviour(Orvex::Net::CallbackLifetimeBehaviour::Permanent)
            .Register();
    activateListener_ =
        vorlinkComm_
            ->CreateMessageListener<user::ActivateTimedEventResponse>(
                [this, alive](const user::ActivateTimedEventResponse& response, Orvex::Net::MessageId id) {
                    if (alive.expired()) return;
                    OnActivateResponse(response, id);
                })
            .OverrideDefaultCallbackLifetimeBehaviour(Orvex::Net::CallbackLifetimeBehaviour::Permanent)
            .Register();
    // The state and `this` together identify the registration; the destructor passes the same pair
    // to remove it.
    statesManager.AddEnterEventListener(
        mainMenuState_, this,
        [this, alive](const Orvex::StatesManager::StateEventArgs&, Orvex::StatesManager::ZQStatesManager&) {
            if (alive.expired()) return;
            static_cast<void>(SendTimedEventsRequest());
        });
}

TimedEventsManager::~TimedEventsManager() {
    if (sessionListener_) sessionListener_->Unregister();
    if (activateListener_) activateListener_->Unregister();
    // The handle gives null when the states manager went first, and then there is no registration
    // left to remove.
    if (auto* manager = statesManager_.Get()) manager->RemoveEnterEventListener(mainMenuState_, this);
}

// Entries are not removed when their time passes, so a result may lie in the past; callers compare
// it with the current time themselves.
std::int64_t TimedEventsManager::GetNextEventTimestamp(const std::string& eventId) const {
    auto found = timedEventExpirations.find(eventId);
    return found == timedEventExpirations.end() ? -1 : found->second;
}

void TimedEventsManager::RecordEvent(const std::string& eventId, std::uint32_t secondsToNextActivation) {
    // Replaces an earlier time for the same id. The sum is made in 64 bits: a wait of 300 recorded
    // at 1000000 stores 1000300.
    timedEventExpirations[eventId] = UnixSecondsNow() + static_cast<std::int64_t>(secondsToNextActivation);
    // Published after the map is written, so a subscriber that reads the timestamp back finds the
    // new one.
    if (eventId == freeCoinsTimedEventId) {
        Orvex::Core::GlobalEventDispatcher::Publish(
            FreeCoins::OnFreeCoinsUpdateEvent(FreeCoins::FreeCoinsUpdateType::Update));
    }
}

void TimedEventsManager::OnActivateResponse(const ActivateTimedEventResponse& response,
                                            std::uint64_t messageId) {
    // A failure leaves wallet and map untouched; TriggerTimedEvent shows it to the player.
    if (!response.has_success()) return;
    try {
        (void)qbxServiceRemoteBackend_.ReceiveMessage(
            messageId, response.success().qbx_opaque_data(),
            Services::WalletContext(vorlinkComm_->GetContextForMessage(response)));
    } catch (const std::exception& error) {
        // Wallet bytes that do not decode change no wallet; the event still rests.
        Platform::Log::Exception(error);
    }
    RecordEvent(response.event_id(), response.seconds_to_next_activation());
}

Platform::Task<std::optional<TimedEventsManager::GetTimedEventsResponse>>
TimedEventsManager::SendTimedEventsRequest() {
    // Token and connection are copied into the coroutine, since the manager may be destroyed while
    // the answer is awaited and its members could then no longer be read.
    std::weak_ptr<int> alive = alive_;
    std::shared_ptr<Orvex::Net::VorlinkComm> comm = vorlinkComm_;
    Platform::Task<std::shared_ptr<const GetTimedEventsResponse>> sent =
        comm->SendRequestAsync<GetTimedEventsResponse>(
            Orvex::Net::Object::Make(user::GetTimedEventsRequest()));
    std::shared_ptr<const GetTimedEventsResponse> response = co_await sent;
    if (!response) co_return std::nullopt;
    // When the manager is gone only the recording is skipped; the caller still gets the answer.
    if (!alive.expired() && response->has_success()) {
        for (const user::TimedEvent& event : response->success().timed_events())
            RecordEvent(event.event_id(), event.seconds_to_next_activation());
    }
    co_return *response;
}

std::string TimedEventsManager::ReasonName(ActivateTimedEventResponse::Failure::Reason reason) {
    switch (reason) {
        case ActivateTimedEventResponse::Failure::NOT_FOUND:
            return "NotFound";
        case ActivateTimedEventResponse::Failure::NOT_AVAILABLE:
            return "NotAvailable";
        default:
            // A reason without a case here is shown as its number, for example "7" for the value
            // 7.
            return std::to_string(static_cast<int>(reason));
    }
}

// Both parameters are taken by value because they are used after a suspension, when a caller's
// temporaries may be gone.
Platform::Task<std::optional<TimedEventsManager::ActivateTimedEventResponse>>
TimedEventsManager::TriggerTimedEvent(std::string eventId,
                                      std::function<void(const ActivateTimedEventResponse&)> onSuccess) {
    std::weak_ptr<int> alive = alive_;
    std::shared_ptr<Orvex::Net::VorlinkComm> comm = vorlinkComm_;
    // Taken before the first await: the windows outlive the manager, but the member that refers to
    // them does not.
    ITimedEventsWindows& windows = windows_;
    Platform::Task<void> shown = windows.ShowLoadingAsync();
    co_await shown;
    user::ActivateTimedEventRequest request;
    request.set_event_id(std::move(eventId));
    Platform::Task<std::shared_ptr<const ActivateTimedEventResponse>> sent =
        comm->SendRequestAsync<ActivateTimedEventResponse>(Orvex::Net::Object::Make(request));
    std::shared_ptr<const ActivateTimedEventResponse> response = co_await sent;
    // Hidden before the answer is examined, so a missing answer takes the overlay down too, and
    // the error popup opens after it has gone.
    Platform::Task<void> hidden = windows.HideLoadingAsync();
    co_await hidden;
    if (!response) co_return std::nullopt;
    if (response->has_success()) {
        if (onSuccess) onSuccess(*response);
    } else {
        // Also reached when the answer carries neither outcome; protobuf then supplies a default
        // failure, whose default reason goes through ReasonName.
        windows.EnterFreeCoinsErrorPopup(
            [this, alive, &windows] {
                // Without the manager the events are not read again, but the popup still closes.
                // The callback uses the windows object itself, so it does not depend on this
                // coroutine still existing.
                if (!alive.expired()) static_cast<void>(SendTimedEventsRequest());
                windows.ExitTopGenericPopup();
            },
            ReasonName(response->failure().reason()));
    }
    co_return *response;
}

}  // namespace Corvalis::Ads
