#pragma once

#include <string>
#include <vector>

#include "core/states/ZQState.h"
#include "core/states/ZQStatesManager.h"
#include "platform/di/DiContainer.h"
#include "platform/util/EventSource.h"
#include "vorlink_user.pb.h"

namespace Corvalis::Match {
class IPlayerProfileManager;
}
namespace Corvalis::Services {
class GameNetworkServicesManager;
class ILoginPopups;
}  // namespace Corvalis::Services

namespace Corvalis::States {

class ICardPackSlotRequests;
class IDisconnectResolver;
class IGameWindows;
class ISocialServicesManager;
class ISocialUserDataManager;
class ITrackingPrompt;

// Signs the player in and opens the backend session, then moves on to the
// configuration load state.
//
// OnStateEnter, each step done before the next:
//  1. stops every voice of the sound manager's music pool;
//  2. records the tracking prompt as shown;
//  3. installs the container's phone-maker sign-in service in its access
//     point (AppleSignInService);
//  4. awaits the social sign-in's Initialize with the selected build
//     environment's application id and login permissions and a new
//     CorvaSocialLoginErrorResolver;
//  5. with a signed-in user record, the saved session flag forceLoginScreen
//     clear and auto-login allowed: awaits CreateSession; otherwise awaits
//     ShowLoginScreen, then the loading window's hiding;
//  6. resets the saved session flags (memory only).
// The enter task ends there; the login window's completion event and the
// steps below carry the rest, and nothing here times out.
//
// The completion handler is added to LoginWindow::OnSocialLoginCompleted by
// ShowLoginScreen and after a refused session with bad account credentials
// while tokens are stored; each connection attempt removes one addition and
// the exit removes one more. Only the active state's handler answers, since
// each state object removes its own on exit.
//
// Made by the container at every entry; the container keeps the object, so
// a session attempt that outlives the state still finds it.
class ConnectingState final : public Orvex::StatesManager::ZQState {
public:
    // The states machine, the backend services, the social sign-in and the
    // profile manager, and the windows, the disconnect resolver, the login
    // tokens, the tracking prompt, the card-pack slot requests and the login
    // popups, from the container (kept for the phone-maker sign-in).
    explicit ConnectingState(Platform::DiContainer& container);
    ~ConnectingState() override;

    // The login window's completion handler: nothing on a failed login (the
    // window stays for another try); on success, the loading window shown
    // without a text and CreateSession, neither awaited.
    void OnSocialLoginCompleted(bool success);

    // The metric type of a player without a login realm.
    static constexpr const char* GuestRealm = "guest";

protected:
    [[nodiscard]] Platform::Task<void> OnStateEnter() override;
    // Removes the completion handler; nothing else.
    [[nodiscard]] Platform::Task<void> OnStateExit() override;

private:
    // Opens the login window in place of the top window of its layer unless
    // it is open, then adds the completion handler.
    [[nodiscard]] Platform::Task<void> ShowLoginScreen();
    // Connects and creates the session, removes the completion handler,
    // publishes the login metric (the record's realm, "guest" without one),
    // then, on success, saves the saved game record for the signed-in player
    // and runs HandleSuccessfulLogin; otherwise HandledFailedLogin.
    [[nodiscard]] Platform::Task<void> CreateSession();
    // The profile request and the card-pack slots, the picture fetch, then
    // the transition to the configuration load state only while the
    // connection is still authenticated.
    [[nodiscard]] Platform::Task<void> HandleSuccessfulLogin();
    // With a stored login token: the disconnect resolver (not on the login
    // screen), and for bad credentials the handler added again; without one:
    // the login window, the loading window hidden, then the resolver (on the
    // login screen).
    [[nodiscard]] Platform::Task<void> HandledFailedLogin(
        vorlink::user_proto::ConnectionError_Reason errorReason);
    // The card packs' slot request, only with the card-pack switch on.
    [[nodiscard]] Platform::Task<void> RequestGachaSlots();
    // Publishes Content::LoginUpdateEvent (realm, success, seconds).
    static void SendMetric(const std::string& type, bool success, float timeInSeconds);

    void AddCompletionHandler();
    void RemoveCompletionHandler();

    Platform::DiContainer& container_;
    Services::GameNetworkServicesManager& gameNetworkServicesManager_;
    ISocialServicesManager& socialServicesManager_;
    Match::IPlayerProfileManager& playerProfileManager_;
    IGameWindows& windows_;
    IDisconnectResolver& disconnectResolver_;
    ISocialUserDataManager& socialUserData_;
    ITrackingPrompt& trackingPrompt_;
    ICardPackSlotRequests& cardPackSlots_;
    Services::ILoginPopups& loginPopups_;
    // One subscription per addition of the handler, newest last.
    std::vector<Platform::Subscription> completionHandlers_;
};

// The re-entry point after a lost connection: unloads the match scene when it
// is loaded, then queues the transition to ConnectingState and completes.
// The lost connection's clean-up unloads the match scene it finds loaded,
// but a state that was entering when the connection closed (matchmaking)
// may finish loading it afterwards; the machine completes that entry before
// this one, so here the scene is gone for good, and with it a match driver
// that saw the close (such a driver never starts a match again). Going
// through this state makes the connecting state run again even while it is
// the active state (a transition to the active state is ignored).
class ReconnectingState final : public Orvex::StatesManager::ZQState {
public:
    explicit ReconnectingState(Platform::DiContainer& container)
        : ZQState(container.Resolve<Orvex::StatesManager::ZQStatesManager>()) {}

protected:
    [[nodiscard]] Platform::Task<void> OnStateEnter() override;
};

}  // namespace Corvalis::States
