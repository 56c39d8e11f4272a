/*
 * Lets a test drive the connecting state without social networks, a server or real popups. Calls
 * that matter for order are logged as text, while their arguments and counts stay in public fields
 * for the test to read. Asynchronous calls return a finished task by default; the sign-in and the
 * card pack request can be held, and then the test ends them through a release method. The test
 * sets answers and hold flags before the state makes the call, since each is read at that moment.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/states/startup/StartupSeams.h"
#include "services/game/GameServiceSeams.h"
#include "support/FakeAppStateSeams.h"
#include "windows/states/ConnectSeams.h"

// Fakes of the connecting state's seams, writing to an AppCallLog like the
// other application-state fakes ("social.Initialize", "resolver.Resolve 3
// false", ...). Main thread only.
namespace CorvaTest {

// The social sign-in. Initialize completes at once unless `holdInitialize`
// (then on ReleaseInitialize).
class FakeSocialServicesManager final : public Corvalis::States::ISocialServicesManager, public LoggingFake {
public:
    bool canAutoLogin = true;
    bool holdInitialize = false;
    std::string applicationId;
    std::vector<std::string> loginPermissions;
    std::shared_ptr<Corvalis::Services::ILoginErrorResolver> loginErrorResolver;
    // Counts calls only: deleting a token or logging out leaves canAutoLogin and
    // loggedInWithFacebook as the test set them.
    int deletedTokens = 0;
    int logouts = 0;

    Platform::Task<void> Initialize(
        std::string id, std::vector<std::string> permissions,
        std::shared_ptr<Corvalis::Services::ILoginErrorResolver> resolver) override {
        // The call is logged and its arguments are stored before the hold is looked at, so a test
        // can inspect them while the sign-in is still pending.
        Log("social.Initialize");
        applicationId = std::move(id);
        loginPermissions = std::move(permissions);
        loginErrorResolver = std::move(resolver);
        if (!holdInitialize) return Platform::Task<void>::CompletedTask();
        // Each held call gets a new source, because a source completes only once. A second held
        // call therefore replaces the first, whose task ReleaseInitialize can no longer complete.
        pending_ = Platform::TaskCompletionSource<void>();
        return pending_.GetTask();
    }
    void ReleaseInitialize() { pending_.TrySetResult(); }
    bool CanAutoLogin() override {
        Log("social.CanAutoLogin");
        return canAutoLogin;
    }
    void DeleteUserTokenForCurrentRealm() override {
        Log("social.DeleteUserTokenForCurrentRealm");
        ++deletedTokens;
    }
    void LogoutAllServices() override {
        Log("social.LogoutAllServices");
        ++logouts;
    }

    // The social network's side: the signed-in answer, its logged-out event
    // (RaiseFacebookLoggedOut) and the picture requests, each answered by
    // the test through its callback.
    struct PictureRequest {
        std::string UserId;
        int Size = 0;
        std::string AccessToken;
        std::function<void(const Corvalis::States::ProfilePictureResult&)> Callback;
    };
    // Independent of the logged-out event: RaiseFacebookLoggedOut does not clear it, so a test
    // whose handlers ask again sets it to false before raising.
    bool loggedInWithFacebook = false;
    std::vector<PictureRequest> pictureRequests;

    bool IsLoggedInWithFacebook() override { return loggedInWithFacebook; }
    Platform::Subscription SubscribeFacebookLoggedOut(std::function<void()> onLoggedOut) override {
        return facebookLoggedOut_.Subscribe(std::move(onLoggedOut));
    }
    void GetFacebookProfilePicture(
        const std::string& userId, int size, const std::string& accessToken,
        std::function<void(const Corvalis::States::ProfilePictureResult&)> callback) override {
        // Nothing is answered here. The callback is kept with its request, so the test can answer
        // in any order, late or not at all, by calling Callback on the entry it picks.
        pictureRequests.push_back({userId, size, accessToken, std::move(callback)});
    }
    void RaiseFacebookLoggedOut() { facebookLoggedOut_.Raise(); }

private:
    Platform::TaskCompletionSource<void> pending_;
    Platform::EventSource<> facebookLoggedOut_;
};

class FakeSocialUserDataManager final : public Corvalis::States::ISocialUserDataManager {
public:
    // Separate from canAutoLogin of the sign-in fake; a test that needs the two to agree sets
    // both.
    bool hasAnyLoginToken = false;
    [[nodiscard]] bool HasAnyLoginToken() const override { return hasAnyLoginToken; }
};

class FakeAppleSignInService final : public Corvalis::States::IAppleSignInService {};

class FakeTrackingPrompt final : public Corvalis::States::ITrackingPrompt, public LoggingFake {
public:
    int shows = 0;
    void ShowATTPopup() override {
        Log("tracking.ShowATTPopup");
        ++shows;
    }
};

// Records each request; completes at once unless `hold` (then on Release).
class FakeCardPackSlotRequests final : public Corvalis::States::ICardPackSlotRequests, public LoggingFake {
public:
    int requests = 0;
    bool hold = false;

    Platform::Task<void> SendGetSlotsRequest() override {
        Log("cardPacks.SendGetSlotsRequest");
        // Counted before the hold is checked, so a request that is still pending is already
        // included.
        ++requests;
        if (!hold) return Platform::Task<void>::CompletedTask();
        pending_ = Platform::TaskCompletionSource<void>();
        return pending_.GetTask();
    }
    void Release() { pending_.TrySetResult(); }

private:
    Platform::TaskCompletionSource<void> pending_;
};

// Records each resolution: "resolver.Resolve <reason> <isOnLoginScreen>".
class FakeDisconnectResolver final : public Corvalis::States::IDisconnectResolver, public LoggingFake {
public:
    struct Call {
        vorlink::user_proto::ConnectionError_Reason reason;
        bool isOnLoginScreen;
    };
    std::vector<Call> calls;

    void ResolveDisconnectAsync(vorlink::user_proto::ConnectionError_Reason reason,
                                bool isOnLoginScreen) override {
        // The reason is logged as its enum number, not its name: a reason of value 5 on the login
        // screen gives "resolver.Resolve 5 true".
        Log("resolver.Resolve " + std::to_string(static_cast<int>(reason)) +
            (isOnLoginScreen ? " true" : " false"));
        calls.push_back({reason, isOnLoginScreen});
    }
};

// The login popups open at once and are only counted.
class FakeLoginPopups final : public Corvalis::Services::ILoginPopups, public LoggingFake {
public:
    std::vector<std::string> errorBodies;

    // Both callbacks are dropped, so a test cannot act as the player pressing a button through
    // this fake. The finished task means the popup has opened, not that it was answered.
    Platform::Task<void> EnterSocialLoginErrorPopUpAsync(std::function<void()>, std::function<void()>,
                                                         std::string bodyKey) override {
        // Must come before the move below, which may leave bodyKey empty and the log entry without
        // its key.
        Log("loginPopups.Error " + bodyKey);
        errorBodies.push_back(std::move(bodyKey));
        return Platform::Task<void>::CompletedTask();
    }
    void ExitTopOfPopupLayer() override { Log("loginPopups.ExitTop"); }
    Platform::Task<void> ReplaceWithLoginConflictPopupAsync(Corvalis::Services::ConflictUserData) override {
        Log("loginPopups.Conflict");
        return Platform::Task<void>::CompletedTask();
    }
};

}  // namespace CorvaTest
