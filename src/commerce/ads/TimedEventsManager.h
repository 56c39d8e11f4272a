#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/states/ZQStatesManagerSetup.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "vorlink_user.pb.h"

namespace Orvex::Net {
class VorlinkComm;
class MessagesListenerHandle;
}  // namespace Orvex::Net
namespace Orvex::Qbx {
class IQbxServiceRemoteBackend;
}
namespace Orvex::StatesManager {
class ZQStatesManager;
}

namespace Corvalis::Ads {

// The windows a timed-event activation shows: the loading overlay around the
// request and the free-coins error popup. Main thread.
class ITimedEventsWindows {
public:
    virtual ~ITimedEventsWindows() = default;
    // Awaitable; complete once the overlay is shown / hidden.
    [[nodiscard]] virtual Platform::Task<void> ShowLoadingAsync() = 0;
    [[nodiscard]] virtual Platform::Task<void> HideLoadingAsync() = 0;
    // The free-coins error popup with `errorCode`; its confirm calls `onConfirm`. Not awaited.
    virtual void EnterFreeCoinsErrorPopup(std::function<void()> onConfirm, std::string errorCode) = 0;
    // Closes the top generic popup window. Not awaited.
    virtual void ExitTopGenericPopup() = 0;
};

// ITimedEventsWindows over the game's loading window and generic popups;
// needs the game's window manager and registry when a call comes.
class GameTimedEventsWindows final : public ITimedEventsWindows {
public:
    [[nodiscard]] Platform::Task<void> ShowLoadingAsync() override;
    [[nodiscard]] Platform::Task<void> HideLoadingAsync() override;
    void EnterFreeCoinsErrorPopup(std::function<void()> onConfirm, std::string errorCode) override;
    void ExitTopGenericPopup() override;
};

// The backend's timed events: rewards activated once, then resting for as
// many seconds as the server says. Keeps, per event id, the next activation
// in Unix seconds of the calendar clock (Platform::WallClock); the map is not
// persisted, is cleared by every new session and refilled each time the main
// menu is entered. Recording "free_coins" publishes
// FreeCoins.OnFreeCoinsUpdateEvent(Update) on the global bus.
//
// Listeners, registered by the constructor for the manager's life: a
// session response clears the map; a successful ActivateTimedEventResponse
// (from whatever request) hands its wallet bytes to the wallet backend (with
// the response's message id and context) and records the event; entering
// the main-menu state starts SendTimedEventsRequest without awaiting it.
//
// The wallet backend and the windows outlive the manager; the states
// manager is held weakly. Main thread only.
class TimedEventsManager {
public:
    static constexpr const char* freeCoinsTimedEventId = "free_coins";

    using GetTimedEventsResponse = vorlink::user_proto::GetTimedEventsResponse;
    using ActivateTimedEventResponse = vorlink::user_proto::ActivateTimedEventResponse;

    // `mainMenuState` is the state type whose entry re-reads the events.
    TimedEventsManager(std::shared_ptr<Orvex::Net::VorlinkComm> vorlinkComm,
                       Orvex::Qbx::IQbxServiceRemoteBackend& qbxServiceRemoteBackend,
                       Orvex::StatesManager::ZQStatesManager& statesManager,
                       Orvex::StatesManager::StateType mainMenuState, ITimedEventsWindows& windows);
    ~TimedEventsManager();
    TimedEventsManager(const TimedEventsManager&) = delete;
    TimedEventsManager& operator=(const TimedEventsManager&) = delete;

    // The stored next activation of the event (Unix seconds); -1 when none is stored.
    [[nodiscard]] std::int64_t GetNextEventTimestamp(const std::string& eventId) const;

    // Asks for every event; a success records each in list order, a
    // NoEvents answer changes nothing. None when no answer came (send
    // failed, connection closed).
    [[nodiscard]] Platform::Task<std::optional<GetTimedEventsResponse>> SendTimedEventsRequest();

    // Activates an event between the loading overlay's show and hide: on
    // success `onSuccess` (may be empty) gets the response; on failure the
    // free-coins error popup shows the reason's name ("NotFound",
    // "NotAvailable") and its confirm re-reads the events and closes the
    // popup. None when no answer came. The wallet change and the new
    // expiration of a success are applied by the listener, not here.
    [[nodiscard]] Platform::Task<std::optional<ActivateTimedEventResponse>> TriggerTimedEvent(
        std::string eventId, std::function<void(const ActivateTimedEventResponse&)> onSuccess);

    // The name the error popup shows for a failure reason.
    [[nodiscard]] static std::string ReasonName(ActivateTimedEventResponse::Failure::Reason reason);

private:
    void RecordEvent(const std::string& eventId, std::uint32_t secondsToNextActivation);
    void OnActivateResponse(const ActivateTimedEventResponse& response, std::uint64_t messageId);

    std::shared_ptr<Orvex::Net::VorlinkComm> vorlinkComm_;
    Orvex::Qbx::IQbxServiceRemoteBackend& qbxServiceRemoteBackend_;
    // Engine-owned: held weakly.
    Platform::Handle<Orvex::StatesManager::ZQStatesManager> statesManager_;
    Orvex::StatesManager::StateType mainMenuState_;
    ITimedEventsWindows& windows_;
    std::map<std::string, std::int64_t> timedEventExpirations;
    std::shared_ptr<Orvex::Net::MessagesListenerHandle> sessionListener_;
    std::shared_ptr<Orvex::Net::MessagesListenerHandle> activateListener_;
    // Listener calls and task continuations reach the manager through this
    // token, weakly: they may come after it is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Corvalis::Ads
