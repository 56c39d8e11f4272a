/*
 * Drives the game's attribution manager against a fake SDK and checks what it sends for logins,
 * play time, tutorials, levels, purchases, conversion data and ad revenue. Input arrives as
 * dispatcher events, direct calls or the fake's callbacks; output is read from the fake's recorded
 * calls, a recording reporter or captured log lines. Much of the behaviour hangs on state outside
 * the manager: developer settings choose between sending and only logging, and saved flags keep
 * one-time events from being repeated. A test therefore sets settings and flags first, then calls
 * Start, and relies on the fixture to reset both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/IOstrel.h"
#include "analytics/attribution/AppsFlyerLogger.h"
#include "analytics/attribution/TornelAppsflyerManager.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/UserService.h"
#include "core/persistence/VolatilePersistenceService.h"
#include "monetization/ads/AdTypes.h"
#include "options/DeveloperSettings.h"
#include "platform/attribution/FakeAttributionSdk.h"
#include "platform/engine/GameObject.h"
#include "services/SaveData.h"
#include "support/CoreFixture.h"
#include "support/FakeInAppPurchasesService.h"

namespace {

using Corvalis::Analytics::TornelAppsflyerManager;
using Corvalis::DevTools::DeveloperSettings;
using Corvalis::Services::SaveData;
using Platform::Attribution::FakeAttributionSdk;
using ZQ_AppsFlyer::AppsFlyerLogger;

// The optional members keep "absent" apart from "empty": under the defaulted comparison nullopt
// does not equal an empty string.
struct UaTracker {
    std::optional<std::string> adGroup;
    std::string adId;
    std::optional<std::string> campaign;
    std::string network;
    friend bool operator==(const UaTracker&, const UaTracker&) = default;
};

// Keeps a copy of every report in order, standing in for the in-house analytics client.
class RecordingUaTracker final : public Corvalis::Analytics::IUaTrackerReporter {
public:
    void ReportUaTrackerEvent(const std::optional<std::string>& adGroup, const std::string& adId,
                              const std::optional<std::string>& campaign,
                              const std::string& network) override {
        reports.push_back({adGroup, adId, campaign, network});
    }
    std::vector<UaTracker> reports;
};

class GameAttribution : public CorvaTest::CoreTest {
protected:
    // Prepares a live build: the fake SDK is current and the main switch is on. A test that wants
    // other settings changes them before it calls Start. The two prices, 0.99 and 5, let the tests
    // see how a whole amount is formatted.
    GameAttribution() {
        Platform::Attribution::AttributionSdk::SetCurrent(&sdk);
        DeveloperSettings::EnableAppsflyer.SetValue(true);
        Orvex::Persistence::PersistenceService::SetImplementation(&storage);
        ClearRecord();
        purchases.prices["coins_1"] = 0.99;
        purchases.currencyCodes["coins_1"] = "EUR";
        purchases.prices["coins_5"] = 5;
        purchases.currencyCodes["coins_5"] = "USD";
    }
    // All five switches go back to false whether or not the test touched them. The logger is reset
    // because the function set in Start captures this fixture, and the storage and SDK pointers
    // are cleared because they refer to its members.
    void TearDown() override {
        for (auto* setting :
             {&DeveloperSettings::EnableAppsflyer, &DeveloperSettings::AppsflyerTrackIAP,
              &DeveloperSettings::AppsflyerValidateIAP, &DeveloperSettings::AppsFlyerFasterSessionTrack,
              &DeveloperSettings::EnableAppsflyerLogs})
            setting->SetValue(false);
        AppsFlyerLogger::Reset();
        Orvex::User::UserService::SetUserData(nullptr);
        ClearRecord();
        Orvex::Persistence::PersistenceService::SetImplementation(nullptr);
        Platform::Attribution::AttributionSdk::SetCurrent(nullptr);
        CorvaTest::CoreTest::TearDown();
    }

    // The sent flags survive a cleared record (they are kept for the
    // device): a test starts from a fresh one.
    static void ClearRecord() {
        SaveData::Instance().ClearCachedInfo();
        SaveData::AppsflyerRecord& flags = SaveData::AppsflyerData();
        for (auto* flag :
             {&flags.loginEventData, &flags.tutorialCompletedEventData, &flags.sessionDuration4500EventData})
            flag->isSent = false;
        // Play time is part of the same fresh start; a leftover total would bring the session
        // event forward.
        SaveData::SessionData().totalSessionInSeconds = 0;
    }
    // Makes the manager, lets it start, and sets the wrapper up as entering
    // the game's initial state does.
    void Start() {
        manager =
            Platform::GameObject::Create("TornelAppsflyerManager")->AddComponent<TornelAppsflyerManager>();
        manager->androidPublicKey = "public-key";
        Corvalis::Analytics::TornelAppsflyerServices services;
        services.purchases = &purchases;
        services.uaTracker = &uaTracker;
        // The function reads the fixture's field on each call, so a test can hold back or release
        // the analytics client after the manager was built.
        services.analyticsStarted = [this] { return analyticsStarted; };
        manager->Construct(std::move(services));
        Frames(1);
        manager->OnGameInitialStateEntered();
        // The set-up points the logger at the engine's log; the test reads it.
        AppsFlyerLogger::SetLogger([this](const std::string& text) { logs.push_back(text); });
        Frames(2);
        ASSERT_TRUE(manager->IsInitialized());
        // The calls made during set-up are dropped, so tests see only what they cause themselves.
        sdk.ClearCalls();
    }
    // Publishes an empty response. The payload has to be a shared pointer to a const
    // ServerResponse, since std::any gives its content back only under the exact stored type.
    static void ServerAnswer() {
        Orvex::Core::EventDispatcher<>::GlobalInstance().Publish(
            std::string(Orvex::Ostrel::ServerResponse::EventDispatcherEventName),
            Orvex::Core::ObjectArray{std::any(
                std::make_shared<const Orvex::Ostrel::ServerResponse>(Orvex::Ostrel::ServerResponse{}))});
    }
    // Gives the event names alone, in sending order; tests that care about parameters read the
    // recorded calls directly.
    [[nodiscard]] std::vector<std::string> SentEvents() const {
        std::vector<std::string> names;
        for (const auto& call : sdk.CallsNamed("SendEvent")) names.push_back(call.arguments[0]);
        return names;
    }
    // One pooling step: 60 s of game time in frames of 0.25 s.
    void PoolingSteps(int steps) { Frames(steps * 240, 0.25); }

    Orvex::Persistence::VolatilePersistenceService storage;
    FakeAttributionSdk sdk;
    CorvaTest::FakeInAppPurchasesService purchases;
    RecordingUaTracker uaTracker;
    bool analyticsStarted = true;
    TornelAppsflyerManager* manager = nullptr;
    std::vector<std::string> logs;
};

TEST_F(GameAttribution, TheFirstServerAnswerSendsLoginWithTheRealmOncePerRecord) {
    auto user = std::make_shared<Orvex::User::UserData>();
    user->LoginRealm = "facebook";
    Orvex::User::UserService::SetUserData(user);
    Start();
    ServerAnswer();
    ServerAnswer();
    const auto events = sdk.CallsNamed("SendEvent");
    // Two answers arrive but one login is sent; the flag checked below is what remembers it.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (FakeAttributionSdk::Call{"SendEvent", {"login"}, {{"realm", "facebook"}}}));
    EXPECT_TRUE(SaveData::AppsflyerData().LoginEventDataEventData().isSent);
    // An answer that is no server response is ignored.
    Orvex::Core::EventDispatcher<>::GlobalInstance().Publish(
        std::string(Orvex::Ostrel::ServerResponse::EventDispatcherEventName),
        Orvex::Core::ObjectArray{std::any(3)});
}

TEST_F(GameAttribution, RealmsOutsideTheThreeAreUnknown) {
    // Three realm names are passed through unchanged. Any other name, such as "google", and a
    // missing realm become "unknown".
    const std::pair<std::optional<std::string>, std::string> cases[] = {{"guest", "guest"},
                                                                        {"apple", "apple"},
                                                                        {"facebook", "facebook"},
                                                                        {"google", "unknown"},
                                                                        {std::nullopt, "unknown"}};
    for (const auto& [realm, text] : cases) {
        auto user = std::make_shared<Orvex::User::UserData>();
        user->LoginRealm = realm;
        Orvex::User::UserService::SetUserData(user);
        EXPECT_EQ(TornelAppsflyerManager::CurrentRealm(), text);
    }
    // With no user data at all the result is "unknown" too.
    Orvex::User::UserService::SetUserData(nullptr);
    EXPECT_EQ(TornelAppsflyerManager::CurrentRealm(), "unknown");
}

TEST_F(GameAttribution, PlayTimeIsPooledOnGameTimeUntilTheThreshold) {
    struct Case {
        const char* name;
        bool faster;
        std::int32_t recorded;
        int stepsBefore;  // pooling steps that send nothing
    };
    // Each step adds 60 seconds, and the event goes out on reaching the threshold. From zero, 74
    // steps give 4440 and the 75th gives 4500; with the faster switch, 4 steps give 240 and the
    // 5th gives 300. A record that starts at 4440 needs a single step.
    const Case cases[] = {
        {"fresh record", false, 0, 74},
        {"fresh record, faster switch", true, 0, 4},
        {"near the threshold", false, 4440, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearRecord();
        // The login is marked as sent in advance, so the server answer starts the pooling without
        // adding a login event to the list.
        SaveData::AppsflyerData().LoginEventDataEventData().MarkAsSent();
        SaveData::SessionData().totalSessionInSeconds = c.recorded;
        DeveloperSettings::AppsFlyerFasterSessionTrack.SetValue(c.faster);
        Start();
        ServerAnswer();
        EXPECT_EQ(manager->CorrectTimeToSend(), c.faster ? 300 : 4500);
        PoolingSteps(c.stepsBefore);
        EXPECT_TRUE(SentEvents().empty());
        PoolingSteps(1);
        // The event keeps this name even when the faster switch lowers the threshold to 300.
        EXPECT_EQ(SentEvents(), std::vector<std::string>{"sessions_duration_4500"});
        EXPECT_TRUE(SaveData::AppsflyerData().SessionDuration4500EventData().isSent);
        // The repetition stopped: no more time is added.
        const std::int32_t total = SaveData::SessionData().TotalSessionInSeconds();
        // Two more steps would add 120 seconds if the repetition were still running.
        PoolingSteps(2);
        EXPECT_EQ(SaveData::SessionData().TotalSessionInSeconds(), total);
        // The old manager has to be gone before the next case calls Start, or two managers would
        // react to the same server answer.
        Platform::Object::Destroy(manager->GetGameObject());
        Frames(1);
        sdk.ClearCalls();
    }
}

TEST_F(GameAttribution, ASecondServerAnswerStartsNoSecondPoolingAndASentFlagNone) {
    SaveData::AppsflyerData().LoginEventDataEventData().MarkAsSent();
    Start();
    ServerAnswer();
    ServerAnswer();
    PoolingSteps(1);
    // A second pooling started by the second answer would have made this 120.
    EXPECT_EQ(SaveData::SessionData().TotalSessionInSeconds(), 60);
    EXPECT_TRUE(SentEvents().empty());

    Platform::Object::Destroy(manager->GetGameObject());
    Frames(1);
    // The record is deliberately not cleared: the total stays at 60 from the first half, so any
    // pooling by the new manager would show up as a higher number.
    SaveData::AppsflyerData().SessionDuration4500EventData().MarkAsSent();
    Start();
    ServerAnswer();
    PoolingSteps(2);
    EXPECT_EQ(SaveData::SessionData().TotalSessionInSeconds(), 60);
}

TEST_F(GameAttribution, TheTutorialIsReportedOnceAndLevelsEachTime) {
    Start();
    manager->OnTutorialCompleted();
    manager->OnTutorialCompleted();
    // Levels 3 and 11 send nothing, while 2, 4 and 10 do. Level 4 comes twice and is reported
    // twice, since levels, unlike the tutorial, carry no sent flag.
    for (std::uint32_t level : {2u, 3u, 4u, 4u, 10u, 11u}) {
        Orvex::Core::GlobalEventDispatcher::Publish(
            Orvex::Corvalis::Events::PlayerProfile::OnLevelUpEvent(level));
    }
    EXPECT_EQ(SentEvents(), (std::vector<std::string>{"tutorial_completed", "af_level_2", "af_level_4",
                                                      "af_level_4", "af_level_10"}));
    EXPECT_TRUE(SaveData::AppsflyerData().TutorialCompletedEventData().isSent);
}

TEST_F(GameAttribution, ValidatedPurchasesReportTheStoresPriceWithTwoDecimals) {
    Start();
    Orvex::Core::GenericParameters receipt;
    receipt.Set("googlePurchaseData", std::string("data"));
    receipt.Set("googlePurchaseSignature", std::string("signature"));
    // The outcome applies to the validations that follow, so it is changed between purchases to
    // get two successes, a failure without text and a failure with text.
    sdk.SetValidationOutcome(true, "{}");
    manager->TrackPurchase("coins_1", 0.99, "EUR", receipt);
    manager->TrackPurchase("coins_5", 5, "USD", receipt);
    sdk.SetValidationOutcome(false, "");
    manager->TrackPurchase("coins_1", 0.99, "EUR", receipt);
    sdk.SetValidationOutcome(false, "bad signature");
    manager->TrackPurchase("coins_1", 0.99, "EUR", receipt);
    const auto events = sdk.CallsNamed("SendEvent");
    // A verified purchase reports product, currency and price, with 5 written as "5.00". A failed
    // one reports product and error, and an empty error text becomes "unknown".
    const std::vector<FakeAttributionSdk::Call> expected = {
        {"SendEvent",
         {"purchase_verified"},
         {{"product_id", "coins_1"}, {"currency_code", "EUR"}, {"price", "0.99"}}},
        {"SendEvent",
         {"purchase_verified"},
         {{"product_id", "coins_5"}, {"currency_code", "USD"}, {"price", "5.00"}}},
        {"SendEvent", {"purchase_not_verified"}, {{"product_id", "coins_1"}, {"error", "unknown"}}},
        {"SendEvent", {"purchase_not_verified"}, {{"product_id", "coins_1"}, {"error", "bad signature"}}},
    };
    EXPECT_EQ(events, expected);
    // Failed validations count as well: each of the four purchases reached the SDK.
    EXPECT_EQ(sdk.CallsNamed("ValidateAndSendInAppPurchase").size(), 4u);
}

TEST_F(GameAttribution, TwoValidatedPurchasesInARowReachTheSdkOnceAndATimeOutIsNotVerified) {
    // In this mode the fake holds its answer back until AnswerValidation is called, which leaves
    // the first purchase open while the second one arrives.
    sdk.SetValidationAnswers(FakeAttributionSdk::ValidationAnswers::Late);
    Start();
    manager->TrackPurchase("coins_1", 0.99, "EUR", {});
    manager->TrackPurchase("coins_5", 5, "USD", {});
    // The second purchase is not passed on while the first is still waiting for its answer.
    EXPECT_EQ(sdk.CallsNamed("ValidateAndSendInAppPurchase").size(), 1u);
    // Enough frames for the open validation to run into its time limit.
    Frames(510);
    // The SDK's answer is a success but comes too late: the only event is the failure with
    // "TIMEOUT" for coins_1. The second purchase leaves no event at all.
    ASSERT_TRUE(sdk.AnswerValidation(true, "{}"));
    Frames(1);
    EXPECT_EQ(
        sdk.CallsNamed("SendEvent"),
        (std::vector<FakeAttributionSdk::Call>{
            {"SendEvent", {"purchase_not_verified"}, {{"product_id", "coins_1"}, {"error", "TIMEOUT"}}}}));
}

TEST_F(GameAttribution, PurchaseSwitchesChooseTrackingAndValidation) {
    struct Case {
        const char* name;
        bool live, track, validate;
        const char* expectedCall;  // null: nothing reaches the SDK
    };
    const Case cases[] = {
        {"live", true, false, false, "ValidateAndSendInAppPurchase"},
        {"not live", false, false, false, nullptr},
        {"tracking only", false, true, false, nullptr},
        {"tracking, validation off", false, true, false, nullptr},
        {"validation without tracking", false, false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeveloperSettings::EnableAppsflyer.SetValue(c.live);
        DeveloperSettings::AppsflyerTrackIAP.SetValue(c.track);
        DeveloperSettings::AppsflyerValidateIAP.SetValue(c.validate);
        // The probe is never constructed with services or started; its two queries are answered
        // from the developer settings alone.
        auto* probe = Platform::GameObject::Create("Probe")->AddComponent<TornelAppsflyerManager>();
        // Being live is enough for both tracking and validation, whatever the two separate
        // switches say. Outside a live build each switch governs only its own query.
        EXPECT_EQ(probe->ShouldTrackInAppPurchases(), c.live || c.track);
        EXPECT_EQ(probe->ShouldValidateInAppPurchasesWhenTracking(), c.live || c.validate);
        Platform::Object::Destroy(probe->GetGameObject());
        Frames(1);
    }
}

TEST_F(GameAttribution, ABuildThatIsNotLiveOnlyLogs) {
    // The switches are set before Start because the manager picks its logging-only implementation
    // during set-up.
    DeveloperSettings::EnableAppsflyer.SetValue(false);
    DeveloperSettings::AppsflyerTrackIAP.SetValue(true);
    DeveloperSettings::EnableAppsflyerLogs.SetValue(true);
    Start();
    ServerAnswer();
    manager->OnTutorialCompleted();
    manager->TrackPurchase("coins_1", 0.99, "EUR", {});
    // Runs on for a while so that anything sent with a delay would still show up in the checks
    // below.
    Frames(600);
    EXPECT_TRUE(sdk.Calls().empty());
    // The first line can be captured only because Start swaps the logger before it runs the last
    // set-up frames. The login counts one parameter, the realm, and the tutorial none. The
    // purchase is tracked but not validated, as only the tracking switch is on.
    const std::vector<std::string> expected = {
        "APPSFLYER - FakeAppsFlyerImplementation initialized",
        "APPSFLYER - TrackCustomEvent - eventName: login - parameters.Count: 1",
        "APPSFLYER - TrackTutorialCompleted",
        "APPSFLYER - TrackCustomEvent - eventName: tutorial_completed - parameters.Count: 0",
        "APPSFLYER - TrackPurchase - shouldTrack: True, shouldValidate: False, productid: coins_1, price: "
        "0.99, "
        "currencyCode: EUR",
        "APPSFLYER - TrackInAppPurchaseEvent - productId: coins_1 - currencyCode: EUR - amount: 0.99",
    };
    EXPECT_EQ(logs, expected);
}

TEST_F(GameAttribution, ConversionDataIsQueuedAsUaTrackerOnceTheAnalyticsClientStarted) {
    struct Case {
        const char* data;
        UaTracker expected;
    };
    // The ad group is read from "adset", while "adgroup_id" supplies the ad id, also when it is a
    // number. A missing ad id becomes "ad_id_test", and a missing or null media source gives
    // "organic". Text that is not JSON is not dropped but reported with these fallbacks.
    const Case cases[] = {
        {R"({"adset":"set-a","adgroup_id":"ad-9","campaign":"spring","media_source":"net-x"})",
         {"set-a", "ad-9", "spring", "net-x"}},
        {R"({"campaign":"spring","af_status":"Organic"})", {std::nullopt, "ad_id_test", "spring", "organic"}},
        {R"({"adgroup_id":12345,"media_source":null})", {std::nullopt, "12345", std::nullopt, "organic"}},
        {"not json", {std::nullopt, "ad_id_test", std::nullopt, "organic"}},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        // Reports from the previous case are removed, so the comparison below sees exactly one.
        uaTracker.reports.clear();
        // While the client has not started, the data is held back; five frames pass without a
        // report. Once the flag turns true, the next frames deliver it, and only once.
        analyticsStarted = false;
        sdk.DeliverConversionData(c.data);
        Frames(5);
        EXPECT_TRUE(uaTracker.reports.empty());
        analyticsStarted = true;
        Frames(2);
        EXPECT_EQ(uaTracker.reports, std::vector<UaTracker>{c.expected});
    }
}

TEST_F(GameAttribution, AdImpressionsAreReportedAsIronSourceRevenue) {
    Start();
    Zq::Ads::ImpressionData impression;
    impression.RevenueCurrency = "USD";
    impression.AdUnit = "rewarded_video";
    impression.Placement = "ExtraCard";
    // The revenue amount is still unset here; the impression is reported all the same, with "0.0".
    manager->TrackAdsRevenueEvent("unity", ZQ_AppsFlyer::AppsFlyerAdType::REWARDED, impression);
    impression.RevenueAmount = 0.015;
    manager->TrackAdsRevenueEvent("applovin", ZQ_AppsFlyer::AppsFlyerAdType::INTERSTITIAL, impression);
    const auto revenues = sdk.CallsNamed("LogAdRevenue");
    ASSERT_EQ(revenues.size(), 2u);
    // The second argument is the mediation network and stays 2 whichever provider is named.
    EXPECT_EQ(revenues[0].arguments, (std::vector<std::string>{"unity", "2", "0.0", "USD"}));
    EXPECT_EQ(revenues[1].arguments, (std::vector<std::string>{"applovin", "2", "0.015", "USD"}));
    // The parameters are compared as an ordered list: ad unit, placement, then the ad type in
    // lower case.
    EXPECT_EQ(revenues[1].parameters,
              (Platform::Attribution::AttributionParameters{
                  {"ad_unit", "rewarded_video"}, {"placement", "ExtraCard"}, {"ad_type", "interstitial"}}));
}

}  // namespace
