/*
 * Drives the Facebook service and the graph module against a scripted SDK and checks the calls
 * that reach it, the notifications that come back and the login state in between. The fixture
 * makes the fake the current SDK, starts a service and turns its notifications into counters and a
 * list, so a test acts, lets the fake answer and compares. Without automatic answers, set-up,
 * logins and graph requests stay open until the test completes them, which lets it look at the
 * state before an answer. The kept login belongs to the device object, which outlives a run, so
 * StartRun plays a restart of the game.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AccountsFixture.h"
#include "accounts/FacebookGraphAPIModule.h"
#include "accounts/FacebookService.h"
#include "platform/social/FakeSocialLoginSdk.h"

namespace {

using Orvex::Social::FacebookGraphAPIModule;
using Orvex::Social::FacebookService;
using Platform::Social::AccessToken;
using Platform::Social::DataProcessingOptions;
using Platform::Social::FakeSocialLoginDevice;
using Platform::Social::FakeSocialLoginSdk;
using Platform::Social::GraphResult;
using Platform::Social::HttpMethod;
using Platform::Social::SocialLogin;

// The expected call text "Init(app-4711)" repeats this value, so the two change together.
constexpr const char* AppId = "app-4711";
// The order counts: the dialog call is expected to list them as "public_profile, email".
const std::vector<std::string> Permissions{"public_profile", "email"};
// The secrets of the player the tests use; no log line may hold them.
constexpr const char* UserIdText = "fb-user-8812";
constexpr const char* TokenText = "EAAGtoken-secret-31";

// What the SDK must hold after refused consent and after a logout; the call log shows it as "LDU;
// 1; 1000".
const DataProcessingOptions LimitedDataUse{{"LDU"}, 1, 1000};
const DataProcessingOptions NoLimit{{}, 0, 0};

// One social-network service over the fake SDK, with its notifications
// counted. A "run" is one SDK and one service; runs share the device.
class FacebookServiceTest : public AccountsTest::RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        StartRun();
    }
    void TearDown() override {
        // The service goes while its SDK is still current and alive, and the current pointer is
        // cleared before the object behind it is destroyed.
        service.reset();
        SocialLogin::SetCurrent(nullptr);
        sdk.reset();
        // Runs after the service and the SDK are gone, so text logged during their destruction is
        // searched too.
        for (const auto& record : log.Records()) {
            EXPECT_EQ(record.text.find(UserIdText), std::string::npos) << record.text;
            EXPECT_EQ(record.text.find(TokenText), std::string::npos) << record.text;
        }
        RecordTest::TearDown();
    }

    // Ends the current run (if any) and starts a new one on the same device.
    void StartRun() {
        // Subscriptions are let go while the service that issued them still exists, and the old
        // service goes before its SDK.
        subscriptions.clear();
        service.reset();
        sdk = std::make_unique<FakeSocialLoginSdk>(device);
        // Set before the service is built, so that the service meets this run's SDK from its first
        // call.
        SocialLogin::SetCurrent(sdk.get());
        service = std::make_unique<FacebookService>();
        // Counts are per run: a table case that starts a run can expect exactly 1 or 0 whatever
        // the cases before it raised.
        initCompletes = loggedOuts = cancels = failures = 0;
        logins.clear();
        // Subscribed before any Initialize call, so no notification of the run is missed.
        subscriptions.push_back(service->OnInitComplete().Subscribe([this] { ++initCompletes; }));
        subscriptions.push_back(service->LoggedOut().Subscribe([this] { ++loggedOuts; }));
        subscriptions.push_back(service->CancelledLogin().Subscribe([this] { ++cancels; }));
        subscriptions.push_back(service->LoginFailed().Subscribe([this] { ++failures; }));
        subscriptions.push_back(
            service->LoggedIn().Subscribe([this](const std::string& userId, const std::string& token) {
                // Stored as one AccessToken, so a single comparison also catches a user id and
                // token handed over in the wrong order.
                logins.push_back({userId, token});
            }));
    }

    // Initialize, then the SDK's set-up completes.
    void InitializeService() {
        // The task is complete as soon as the call returns and says nothing about the SDK's
        // set-up, which ends with CompleteInit. A failed ASSERT leaves only this helper; the
        // calling test goes on.
        auto task = service->Initialize(AppId, Permissions);
        ASSERT_TRUE(task.IsCompleted());
        sdk->CompleteInit();
    }

    // Writes straight to the device, as if an earlier run had logged in; the service shows the
    // login only once the SDK is initialised.
    void KeepLoginOnDevice() { device->keptLogin = AccessToken{UserIdText, TokenText}; }

    // Handed to the SDK of each run and never replaced within a test, which is what carries a
    // login from one run to the next.
    std::shared_ptr<FakeSocialLoginDevice> device = std::make_shared<FakeSocialLoginDevice>();
    std::unique_ptr<FakeSocialLoginSdk> sdk;
    std::unique_ptr<FacebookService> service;
    std::vector<Platform::Subscription> subscriptions;
    int initCompletes = 0, loggedOuts = 0, cancels = 0, failures = 0;
    std::vector<AccessToken> logins;
};

TEST_F(FacebookServiceTest, SetsTheSdkUpAndReportsItsCompletionWithAnAppActivation) {
    Platform::Social::SocialLoginSettings settings;
    settings.ClientToken = "client-token";
    settings.Markup = true;
    // Has to precede Initialize, which passes on the settings the SDK holds at that moment.
    sdk->SetSettings(settings);

    auto task = service->Initialize(AppId, Permissions);
    EXPECT_TRUE(task.IsCompleted());
    ASSERT_TRUE(sdk->LastInitOptions().has_value());
    const auto& options = *sdk->LastInitOptions();
    EXPECT_EQ(options.AppId, AppId);
    EXPECT_EQ(options.Settings, settings);
    // The caller gives only an id and permissions; the missing auth response and the locale are
    // filled in by the service.
    EXPECT_FALSE(options.AuthResponse.has_value());
    EXPECT_EQ(options.WebLocale, "en_US");
    EXPECT_EQ(initCompletes, 0) << "the set-up is reported when the SDK says so";
    EXPECT_FALSE(service->IsInitialized());

    sdk->CompleteInit();
    EXPECT_EQ(initCompletes, 1);
    EXPECT_TRUE(service->IsInitialized());
    // The log has not been cleared yet, so this pins the order as well: one set-up, then one
    // activation.
    EXPECT_EQ(sdk->Calls(), (std::vector<std::string>{"Init(app-4711)", "ActivateApp()"}));

    // Hiding the game activates nothing; showing it again reports an activation.
    sdk->ClearCalls();
    // The argument tells whether the game is visible: false hides it, true brings it back.
    sdk->RaiseHideGame(false);
    EXPECT_TRUE(sdk->Calls().empty());
    sdk->RaiseHideGame(true);
    EXPECT_EQ(sdk->Calls(), (std::vector<std::string>{"ActivateApp()"}));

    // Set up again while the SDK is initialised: an activation and the
    // notification at once, no second set-up.
    sdk->ClearCalls();
    auto again = service->Initialize(AppId, Permissions);
    EXPECT_TRUE(again.IsCompleted());
    // Rises from 1 to 2 without another CompleteInit, so a caller waiting for the notification is
    // also served on a repeated set-up.
    EXPECT_EQ(initCompletes, 2);
    EXPECT_EQ(sdk->Calls(), (std::vector<std::string>{"ActivateApp()"}));
}

TEST_F(FacebookServiceTest, LoginWhileTheSdkHoldsOneIsReportedAtOnceWithoutTheDialog) {
    KeepLoginOnDevice();
    InitializeService();
    sdk->ClearCalls();

    service->Login();

    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0], (AccessToken{UserIdText, TokenText}));
    // Tells a login taken over from the SDK from one that went through the dialog.
    EXPECT_FALSE(service->ManuallyLoggedIn());
    EXPECT_EQ(sdk->CountOf("LogInWithReadPermissions"), 0);
    EXPECT_EQ(sdk->PendingLoginCount(), 0u);
}

TEST_F(FacebookServiceTest, DialogLoginEndsInOneNotificationByItsResult) {
    struct Case {
        const char* name;
        FakeSocialLoginSdk::LoginAnswer answer;
        int cancels, failures;
        bool loggedIn;
    };
    const Case cases[] = {
        {"cancelled", FakeSocialLoginSdk::Cancel(), 1, 0, false},
        {"error text", FakeSocialLoginSdk::Failure("dialog closed by the network"), 0, 1, false},
        {"success", FakeSocialLoginSdk::Success(UserIdText, TokenText), 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A successful case leaves its login on the device. A case placed after it would have that
        // login reported at once, and no dialog would open.
        device->keptLogin.reset();
        StartRun();
        InitializeService();
        sdk->ClearCalls();

        service->Login();
        // True from the moment the dialog is asked for, so it does not mean that the login
        // succeeded.
        EXPECT_TRUE(service->ManuallyLoggedIn());
        EXPECT_EQ(sdk->Calls(),
                  (std::vector<std::string>{"LogInWithReadPermissions(public_profile, email)"}));
        EXPECT_TRUE(logins.empty()) << "nothing before the dialog ends";

        sdk->AnswerLogin(c.answer);
        // Each answer moves exactly one of the three results: "cancelled" gives 1 cancel, 0
        // failures and no login, "error text" gives 0, 1 and none, "success" gives 0, 0 and one
        // login.
        EXPECT_EQ(cancels, c.cancels);
        EXPECT_EQ(failures, c.failures);
        // Fatal because logins[0] is read next; a mismatch ends the whole test and not just this
        // case.
        ASSERT_EQ(logins.size(), c.loggedIn ? 1u : 0u);
        if (c.loggedIn) {
            EXPECT_EQ(logins[0], (AccessToken{UserIdText, TokenText}));
            EXPECT_EQ(service->GetUserId(), UserIdText);
            EXPECT_EQ(service->GetToken(), TokenText);
        } else {
            EXPECT_FALSE(service->IsLoggedIn());
            EXPECT_EQ(service->GetToken(), "");
        }
    }
}

TEST_F(FacebookServiceTest, TheLoginStateIsTheSdksOnlyOnceItIsInitialised) {
    KeepLoginOnDevice();
    auto task = service->Initialize(AppId, Permissions);
    // The device already holds the login, yet every getter answers as if there were none. Code
    // that asks before the set-up completes would take a kept login for a missing one.
    EXPECT_FALSE(service->IsLoggedIn());
    EXPECT_FALSE(service->CurrentAccessToken().has_value());
    EXPECT_EQ(service->GetUserId(), "");

    sdk->CompleteInit();
    EXPECT_TRUE(service->IsLoggedIn());
    EXPECT_EQ(service->CurrentAccessToken(), (AccessToken{UserIdText, TokenText}));
}

TEST_F(FacebookServiceTest, LogoutActsOnlyOnALoginAndSwitchesToLimitedDataUse) {
    InitializeService();
    sdk->ClearCalls();
    service->Logout();
    EXPECT_EQ(loggedOuts, 0);
    EXPECT_TRUE(sdk->Calls().empty()) << "no login: nothing is logged out";

    // The player had given consent; logging out still limits data use.
    service->SetTargetAdsDataCollection(true);
    // Consent has lifted the limit here, so the LDU options seen after the logout can only come
    // from the logout itself.
    EXPECT_EQ(sdk->CurrentDataProcessingOptions(), NoLimit);
    service->Login();
    sdk->AnswerLogin(FakeSocialLoginSdk::Success(UserIdText, TokenText));
    // Drops the dialog call, so that the list compared below holds the logout's calls alone.
    sdk->ClearCalls();

    service->Logout();
    EXPECT_EQ(loggedOuts, 1);
    EXPECT_FALSE(service->IsLoggedIn());
    // The logout also clears what the device keeps, so a later run would not find the login again.
    EXPECT_FALSE(device->keptLogin.has_value());
    // The whole list is compared: the logout comes first, then the three data-use calls in this
    // order, and nothing else. Reordering them in the service breaks this check.
    EXPECT_EQ(sdk->Calls(), (std::vector<std::string>{"LogOut()", "SetDataProcessingOptions(LDU; 1; 1000)",
                                                      "SetAdvertiserTrackingEnabled(false)",
                                                      "SetAutoLogAppEventsEnabled(false)"}));

    // The next consent change switches it back.
    service->SetTargetAdsDataCollection(true);
    // Takes effect although no login is left: consent depends on the SDK being initialised, not on
    // a player being logged in.
    EXPECT_EQ(sdk->CurrentDataProcessingOptions(), NoLimit);
    EXPECT_EQ(sdk->AdvertiserTrackingEnabled(), true);
    EXPECT_EQ(sdk->AutoLogAppEventsEnabled(), true);
}

TEST_F(FacebookServiceTest, ConsentReachesTheSdkOnlyWhileItIsInitialised) {
    auto task = service->Initialize(AppId, Permissions);
    sdk->ClearCalls();
    // Sent before the set-up has completed, so no SDK call may result. The test sends the value
    // again after CompleteInit and does not settle whether the early one is remembered.
    service->SetTargetAdsDataCollection(false);
    EXPECT_TRUE(sdk->Calls().empty());

    sdk->CompleteInit();
    service->SetTargetAdsDataCollection(false);
    EXPECT_EQ(sdk->CurrentDataProcessingOptions(), LimitedDataUse);
    EXPECT_EQ(sdk->AdvertiserTrackingEnabled(), false);
    EXPECT_EQ(sdk->AutoLogAppEventsEnabled(), false);
}

TEST_F(FacebookServiceTest, TryLogoutDropsOnlyALoginTheRecordDoesNotHold) {
    struct Case {
        const char* name;
        // The inner optional is empty for a record that has no token, which keeps a missing record
        // and a record without a token apart.
        std::optional<std::optional<std::string>> recordToken;  // outer none: no record
        bool sdkInitialised;
        bool dropsLogin;
    };
    // The inner type has to be spelled out: std::optional<std::string>{} fills the outer optional
    // with an empty inner one, while std::nullopt would leave the outer one empty and repeat the
    // "no record" case.
    const Case cases[] = {
        {"no record", std::nullopt, true, true},
        {"record without a token", std::optional<std::string>{}, true, true},
        {"record with an empty token", std::optional<std::string>{""}, true, true},
        {"record holding the token", std::optional<std::string>{TokenText}, true, false},
        {"SDK not initialised", std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back for each case, since the first three cases drop the login from the shared
        // device.
        KeepLoginOnDevice();
        StartRun();
        // The user record is not part of a run and survives StartRun. Without this line the last
        // case would still see the record installed by the case before it.
        Orvex::User::UserService::SetUserData(nullptr);
        if (c.recordToken) {
            Orvex::User::UserData record;
            record.UserId = "u-1";
            record.FacebookToken = *c.recordToken;
            Install(record);
        }
        auto task = service->Initialize(AppId, Permissions);
        if (c.sdkInitialised) sdk->CompleteInit();
        sdk->ClearCalls();

        service->TryLogout();
        // The login is kept when the record's token equals the SDK's. A missing record, a missing
        // token and an empty token all fail to match, giving one LogOut; before the set-up
        // completes nothing is dropped, match or not.
        EXPECT_EQ(sdk->CountOf("LogOut()"), c.dropsLogin ? 1 : 0);
        EXPECT_EQ(device->keptLogin.has_value(), !c.dropsLogin);
        EXPECT_EQ(loggedOuts, 0) << "TryLogout raises nothing";
        // Unlike Logout, this path leaves the data-use settings as they are.
        EXPECT_EQ(sdk->CountOf("SetDataProcessingOptions"), 0);
    }
}

TEST_F(FacebookServiceTest, TheSdkKeepsItsLoginAcrossRunsUntilItIsDropped) {
    // Run 1: a login through the dialog.
    InitializeService();
    service->Login();
    sdk->AnswerLogin(FakeSocialLoginSdk::Success(UserIdText, TokenText));

    // Run 2: the login is current once the SDK is set up, and Login reports it.
    StartRun();
    // The login is on the device, but this run's SDK is not initialised yet.
    EXPECT_FALSE(service->IsLoggedIn());
    InitializeService();
    EXPECT_TRUE(service->IsLoggedIn());
    service->Login();
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0], (AccessToken{UserIdText, TokenText}));
    EXPECT_FALSE(service->ManuallyLoggedIn());
    // The record does not hold the token: the kept login is dropped.
    service->TryLogout();

    // Run 3: nothing kept.
    StartRun();
    InitializeService();
    // Holds only if TryLogout removed the login from the device and not merely from the SDK object
    // of run 2.
    EXPECT_FALSE(service->IsLoggedIn());
}

TEST_F(FacebookServiceTest, AnswersAfterTheServiceIsGoneAreIgnored) {
    auto task = service->Initialize(AppId, Permissions);
    service->Login();
    // The set-up is still unanswered and the SDK outlives the service, so a late answer must not
    // reach the destroyed object.
    service.reset();
    sdk->CompleteInit();
    sdk->AnswerLogin(FakeSocialLoginSdk::Success(UserIdText, TokenText));
    // The subscriptions are still in place, so zero means that nothing was raised, not that nobody
    // listened.
    EXPECT_EQ(initCompletes, 0);
    EXPECT_TRUE(logins.empty());
}

TEST_F(FacebookServiceTest, AutoAnsweringFakeCompletesTheSetUpAndScriptedLoginsOverFrames) {
    // From here the fake answers by itself as frames run, so CompleteInit and AnswerLogin are not
    // called.
    sdk->SetAutoAnswer(true);
    // Scripted answers are used in the order given: the first Login fails, the second succeeds.
    sdk->ScriptLogin(FakeSocialLoginSdk::Failure("no network"));
    sdk->ScriptLogin(FakeSocialLoginSdk::Success(UserIdText, TokenText));
    auto task = service->Initialize(AppId, Permissions);
    ASSERT_TRUE(FramesUntil([&] { return initCompletes == 1; }, 3));

    service->Login();
    EXPECT_EQ(failures, 0) << "answered in a later frame, never inside the call";
    ASSERT_TRUE(FramesUntil([&] { return failures == 1; }, 3));
    service->Login();
    ASSERT_TRUE(FramesUntil([&] { return logins.size() == 1; }, 3));
    EXPECT_EQ(logins[0], (AccessToken{UserIdText, TokenText}));

    // Nothing scripted: the dialog stays open.
    service->Logout();
    // Needs the logout just before it: with the login still held, Login would report it at once
    // and open no dialog.
    service->Login();
    Frames(3);
    EXPECT_EQ(sdk->PendingLoginCount(), 1u);
}

// ---- the graph module ------------------------------------------------------

TEST_F(FacebookServiceTest, GraphQueriesAreTheExactRelativeTexts) {
    // The text is relative, with no host and no leading slash, and the one size argument fills
    // both height and width. Building it needs no initialised SDK, as this runs before the set-up.
    EXPECT_EQ(FacebookGraphAPIModule::GetProfilePictureUrl("123", 130, TokenText),
              std::string("123/picture?type=square&height=130&width=130&access_token=") + TokenText);

    InitializeService();
    std::vector<std::string> answers;
    FacebookGraphAPIModule::GetProfilePicture(
        "123", 130, TokenText, [&](const GraphResult& result) { answers.push_back(result.RawResult); });
    FacebookGraphAPIModule::GetFBTokenForBusiness("123", [&](const GraphResult& result) {
        answers.push_back(result.ResultDictionary.at("token_for_business"));
    });

    // Read before the first answer is given, as the list names only what is still pending.
    const auto& requests = sdk->PendingGraphRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].query, FacebookGraphAPIModule::GetProfilePictureUrl("123", 130, TokenText));
    EXPECT_EQ(requests[1].query, "123?fields=token_for_business");
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, HttpMethod::Get);
        EXPECT_TRUE(request.formData.empty());
    }

    GraphResult picture;
    picture.RawResult = "picture";
    // Answers go to the requests in the order they were made, so the picture result has to come
    // first and the business token second.
    sdk->AnswerGraphRequest(picture);
    GraphResult business;
    business.ResultDictionary["token_for_business"] = "biz-77";
    sdk->AnswerGraphRequest(business);
    EXPECT_EQ(answers, (std::vector<std::string>{"picture", "biz-77"}));
}

TEST_F(FacebookServiceTest, GraphRequestsAreDroppedWhileTheSdkIsNotInitialised) {
    auto task = service->Initialize(AppId, Permissions);
    bool called = false;
    FacebookGraphAPIModule::GetProfilePicture("123", 130, TokenText,
                                              [&](const GraphResult&) { called = true; });
    FacebookGraphAPIModule::GetFBTokenForBusiness("123", [&](const GraphResult&) { called = true; });
    // Completing the set-up and running frames would let a queued request go out. None does: a
    // request made too early is lost, and its caller hears neither a result nor an error.
    sdk->CompleteInit();
    Frames(3);
    EXPECT_TRUE(sdk->PendingGraphRequests().empty());
    EXPECT_EQ(sdk->CountOf("GraphRequest"), 0);
    EXPECT_FALSE(called);
}

// ---- the device's own SDK (programs) ---------------------------------------

TEST_F(FacebookServiceTest, WithoutTheSocialNetworkTheSetUpCompletesAndALoginFails) {
    // Has to come before Initialize. With no SDK current, the fixture's fake plays no further
    // part, and answers arrive in later frames without CompleteInit.
    SocialLogin::SetCurrent(nullptr);
    auto task = service->Initialize(AppId, Permissions);
    EXPECT_EQ(initCompletes, 0) << "answered in a later frame";
    ASSERT_TRUE(FramesUntil([&] { return initCompletes == 1; }, 3));
    EXPECT_TRUE(service->IsInitialized());
    EXPECT_FALSE(service->IsLoggedIn());

    service->Login();
    ASSERT_TRUE(FramesUntil([&] { return failures == 1; }, 3));
    // An unavailable network counts as a failure, not as the player's cancel, so a caller can
    // treat the two differently.
    EXPECT_EQ(cancels, 0);
    EXPECT_TRUE(logins.empty());

    // Empty until the callback runs, which tells "no answer yet" from an answer of whatever text.
    std::optional<std::string> graphError;
    FacebookGraphAPIModule::GetFBTokenForBusiness(
        "123", [&](const GraphResult& result) { graphError = result.Error; });
    ASSERT_TRUE(FramesUntil([&] { return graphError.has_value(); }, 3));
    EXPECT_EQ(*graphError, Platform::Social::UnavailableSocialLoginSdk::UnavailableError);
}

}  // namespace
