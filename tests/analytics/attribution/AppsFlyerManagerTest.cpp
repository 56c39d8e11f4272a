/*
 * Runs the attribution wrapper against a fake SDK that records its calls, with a component in the
 * role of the game. Calls go from the manager to the SDK; purchase verifications and conversion
 * data come back through the game's callbacks. The fake can answer a validation at once, later or
 * not at all, which lets the tests cover the single pending validation and its time-out. Log texts
 * go to two sinks of the fixture, one for messages and one for errors. Initialize has to come
 * before tracking, since an event sent earlier does not reach the SDK.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/attribution/AppsFlyerLogger.h"
#include "analytics/attribution/AppsFlyerManager.h"
#include "platform/attribution/FakeAttributionSdk.h"
#include "platform/engine/GameObject.h"
#include "support/CoreFixture.h"

namespace {

using Platform::Attribution::FakeAttributionSdk;
using ZQ_AppsFlyer::AppsFlyerAdType;
using ZQ_AppsFlyer::AppsFlyerLogger;
using ZQ_AppsFlyer::AppsFlyerMediationNetwork;

// A game's component over the wrapper that records what the wrapper tells it.
class RecordingAttribution final : public ZQ_AppsFlyer::AppsFlyerManager<RecordingAttribution>,
                                   public ZQ_AppsFlyer::GameCallbacksDelegate {
public:
    struct Verification {
        std::string productId;
        bool success = false;
        std::string result;
        // Lets the tests compare whole lists of results, so a surplus or missing answer fails too.
        friend bool operator==(const Verification&, const Verification&) = default;
    };

    bool live = true;
    std::vector<Verification> verifications;
    std::vector<std::string> conversions;

    [[nodiscard]] bool IsInLiveEnvironment() const override { return live; }
    // The time-out tests count their frames from this value: 10 seconds are 500 frames of 0.02 s.
    [[nodiscard]] float PurchaseVerificationTimeoutSeconds() const override { return 10; }
    [[nodiscard]] std::int32_t IOSATTAuthorizationWaitingTimeoutSeconds() const override { return 0; }
    // The method has the same name as its return type and hides it inside the class, hence the
    // namespace in front of the type.
    [[nodiscard]] ZQ_AppsFlyer::GameCallbacksDelegate* GameCallbacksDelegate() override { return this; }

    void OnPurchaseVerificationResult(const std::string& productId, bool success,
                                      const std::string& result) override {
        verifications.push_back({productId, success, result});
    }
    void OnConversionDataSuccess(const std::string& conversionData) override {
        conversions.push_back(conversionData);
    }
    // Failures share the list with successes, marked by a prefix, so one comparison also checks
    // their order.
    void OnConversionDataFail(const std::string& error) override { conversions.push_back("fail: " + error); }
    void OnAppOpenAttributionSuccess(const std::string&) override {}
    void OnAppOpenAttributionFail(const std::string&) override {}
};

class AppsFlyerWrapper : public CorvaTest::CoreTest {
protected:
    AppsFlyerWrapper() {
        // The SDK and the sinks are in place before the manager exists, so nothing it does can
        // miss them.
        Platform::Attribution::AttributionSdk::SetCurrent(&sdk);
        AppsFlyerLogger::SetLogsEnabled(true);
        AppsFlyerLogger::SetLogger([this](const std::string& text) { logs.push_back(text); });
        AppsFlyerLogger::SetLoggerError([this](const std::string& text) { errors.push_back(text); });
        manager = Platform::GameObject::Create("Attribution")->AddComponent<RecordingAttribution>();
        manager->devKey = "dev-key";
    }
    void TearDown() override {
        // The sinks capture this fixture and the current SDK points to its member. Both are static
        // settings that would outlive the test, so they have to be cleared before the fixture
        // goes.
        AppsFlyerLogger::Reset();
        Platform::Attribution::AttributionSdk::SetCurrent(nullptr);
        CorvaTest::CoreTest::TearDown();
    }
    void Initialize() { manager->Initialize("public-key", "app-id", ""); }
    static Orvex::Core::GenericParameters Receipt(const std::string& data) {
        Orvex::Core::GenericParameters receipt;
        receipt.Set("googlePurchaseData", std::string(data));
        // The signature is derived from the data, as "sig-first" for "first", so a swap of the two
        // arguments shows in the recorded call.
        receipt.Set("googlePurchaseSignature", std::string("sig-" + data));
        return receipt;
    }

    FakeAttributionSdk sdk;
    RecordingAttribution* manager = nullptr;
    std::vector<std::string> logs;
    std::vector<std::string> errors;
};

TEST_F(AppsFlyerWrapper, InitializeSetsTheSdkUpOnceInTheSdksOrder) {
    // Sent before Initialize and absent from the expected calls, so early events are dropped and
    // not held back for later.
    manager->TrackCustomEvent("before", {});
    manager->Initialize("public-key", "app-id", "user-7");
    // Has no effect: neither the other key nor user-8 turns up in the calls.
    manager->Initialize("other-key", "other-app", "user-8");
    // The order is part of the check: the user id is set before InitSdk, and ad revenue starts
    // after StartSdk.
    const std::vector<FakeAttributionSdk::Call> expected = {
        {"SetCustomerUserId", {"user-7"}, {}},
        {"SetIsDebug", {"false"}, {}},
        {"InitSdk", {"dev-key", "app-id"}, {}},
        {"StartSdk", {}, {}},
        {"StartAdRevenue", {}, {}},
    };
    EXPECT_EQ(sdk.Calls(), expected);
    EXPECT_NE(manager->GetGameObject()->GetComponent<ZQ_AppsFlyer::AppsFlyerCallbackReceiver>(), nullptr);
}

TEST_F(AppsFlyerWrapper, ABuildThatIsNotLiveOnlyLogsAndNeverAnswersAValidation) {
    // Set before Initialize, so that the logging implementation is the one in use from the start.
    manager->live = false;
    manager->Initialize("public-key", "app-id", "user-7");
    manager->TrackCustomEvent("login", {{"realm", "guest"}});
    manager->TrackInAppPurchaseEvent("coins_1", 4.5, "EUR");
    manager->ValidateAndSendInAppPurchase("coins_1", 4.5, "EUR", Receipt("r"));
    manager->TrackAdsRevenueEvent("net", AppsFlyerMediationNetwork::IRON_SOURCE, 0.25, "USD", "unit", "place",
                                  AppsFlyerAdType::REWARDED);
    // Not even a TIMEOUT comes in such a build, so a game that waits for a verification result has
    // to allow for none.
    Frames(600);  // 12 s: past any time-out
    EXPECT_TRUE(sdk.Calls().empty());
    EXPECT_TRUE(manager->verifications.empty());
    // The user id line stays blank although user-7 was given. Amounts appear as 4.5 here, without
    // the two decimals sent to the SDK.
    const std::vector<std::string> expected = {
        "APPSFLYER - SetUserId - userId: ",
        "APPSFLYER - FakeAppsFlyerImplementation initialized",
        "APPSFLYER - TrackCustomEvent - eventName: login - parameters.Count: 1",
        "APPSFLYER - TrackInAppPurchaseEvent - productId: coins_1 - currencyCode: EUR - amount: 4.5",
        "APPSFLYER - ValidateAndTrackInAppPurchaseEvent - productId: coins_1 - currencyCode: EUR - amount: "
        "4.5",
        "APPSFLYER - TrackAdsRevenueEvent - network: net - mediationNetwork: IRON_SOURCE - revenueAmount: "
        "0.25 - "
        "revenueCurrency: USD - adUnitId: unit - placementName: place - adType: REWARDED",
    };
    EXPECT_EQ(logs, expected);
}

TEST_F(AppsFlyerWrapper, TheLoggerIsSilentWhileOffErrorsIncluded) {
    AppsFlyerLogger::SetLogsEnabled(false);
    Initialize();
    // Neither 12 nor 5 is a supported value, and each would log an error if logging were on, so
    // this call tries the error sink as well.
    manager->TrackAdsRevenueEvent("net", static_cast<AppsFlyerMediationNetwork>(12), 1, "USD", "u", "p",
                                  static_cast<AppsFlyerAdType>(5));
    EXPECT_TRUE(logs.empty());
    EXPECT_TRUE(errors.empty());
    // A null sink is ignored: the recording sink stays.
    AppsFlyerLogger::SetLogsEnabled(true);
    AppsFlyerLogger::SetLogger(nullptr);
    AppsFlyerLogger::Log("x");
    EXPECT_EQ(logs, std::vector<std::string>{"APPSFLYER - x"});
}

TEST_F(AppsFlyerWrapper, APlainPurchaseIsAnAfPurchaseEventWithTwoDecimals) {
    Initialize();
    sdk.ClearCalls();
    struct Case {
        double amount;
        const char* revenue;
    };
    // Amounts are rounded, not cut: 1234.5678 becomes 1234.57. Whole amounts and zero still get
    // two decimals.
    const Case cases[] = {{4.5, "4.50"}, {0.99, "0.99"}, {5, "5.00"}, {1234.5678, "1234.57"}, {0, "0.00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.revenue);
        sdk.ClearCalls();
        manager->TrackInAppPurchaseEvent("gems_2", c.amount, "USD");
        const FakeAttributionSdk::Call expected = {"SendEvent",
                                                   {"af_purchase"},
                                                   {{"af_revenue", c.revenue},
                                                    {"af_currency", "USD"},
                                                    {"af_quantity", "1"},
                                                    {"af_content_type", "gems_2"}}};
        ASSERT_EQ(sdk.Calls().size(), 1u);
        EXPECT_EQ(sdk.Calls()[0], expected);
    }
}

TEST_F(AppsFlyerWrapper, OnlyOneValidationRunsAtATime) {
    // Holds the answer back until AnswerValidation, which keeps the first validation pending while
    // the second purchase comes in.
    sdk.SetValidationAnswers(FakeAttributionSdk::ValidationAnswers::Late);
    Initialize();
    manager->ValidateAndSendInAppPurchase("coins_1", 0.99, "EUR", Receipt("first"));
    // Refused while coins_1 is pending, with a log line as the sole trace. It is not queued: the
    // next validation the SDK sees is that of coins_3, and the game gets no result for coins_2.
    manager->ValidateAndSendInAppPurchase("coins_2", 1.99, "EUR", Receipt("second"));
    const auto validations = sdk.CallsNamed("ValidateAndSendInAppPurchase");
    ASSERT_EQ(validations.size(), 1u);
    // The signature comes before the purchase data, and the price is a text with two decimals.
    EXPECT_EQ(validations[0].arguments,
              (std::vector<std::string>{"public-key", "sig-first", "first", "0.99", "EUR"}));
    EXPECT_TRUE(validations[0].parameters.empty());
    EXPECT_EQ(
        logs.back(),
        "APPSFLYER - ValidateAndTrackInAppPurchaseEvent - productId: coins_2 - currencyCode: EUR - amount: "
        "1.99 - IsVerificationInProgress: True");

    ASSERT_TRUE(sdk.AnswerValidation(true, R"({"status":"ok"})"));
    EXPECT_EQ(manager->verifications,
              (std::vector<RecordingAttribution::Verification>{{"coins_1", true, R"({"status":"ok"})"}}));
    // The next purchase validates again once the first is answered; a
    // receipt-less purchase sends empty texts.
    manager->ValidateAndSendInAppPurchase("coins_3", 2, "USD", Orvex::Core::GenericParameters());
    ASSERT_EQ(sdk.CallsNamed("ValidateAndSendInAppPurchase").size(), 2u);
    EXPECT_EQ(sdk.CallsNamed("ValidateAndSendInAppPurchase")[1].arguments,
              (std::vector<std::string>{"public-key", "", "", "2.00", "USD"}));
}

TEST_F(AppsFlyerWrapper, AValidationAnsweredAtOnceReachesTheGameBeforeTheCallReturns) {
    sdk.SetValidationOutcome(false, "invalid receipt");
    Initialize();
    // The SDK calls back while this call is still running. The wrapper must therefore have noted
    // the product id before it calls the SDK, or the result could not name coins_1.
    manager->ValidateAndSendInAppPurchase("coins_1", 0.99, "EUR", Receipt("r"));
    EXPECT_EQ(manager->verifications,
              (std::vector<RecordingAttribution::Verification>{{"coins_1", false, "invalid receipt"}}));
    // A failed validation also goes to the error sink, along with the result for the game.
    EXPECT_EQ(errors,
              std::vector<std::string>{"APPSFLYER - didFinishValidateReceiptWithError: invalid receipt"});
}

TEST_F(AppsFlyerWrapper, NoAnswerWithinTenSecondsOfGameTimeIsATimeOutAndTheLateAnswerIsDropped) {
    sdk.SetValidationAnswers(FakeAttributionSdk::ValidationAnswers::Late);
    Initialize();
    manager->ValidateAndSendInAppPurchase("coins_1", 0.99, "EUR", Receipt("r"));
    // Just short of the limit: 490 frames of 0.02 s are 9.8 s. The 20 that follow bring it to 10.2
    // s.
    Frames(490);  // 9.8 s
    EXPECT_TRUE(manager->verifications.empty());
    Frames(20);
    EXPECT_EQ(manager->verifications,
              (std::vector<RecordingAttribution::Verification>{{"coins_1", false, "TIMEOUT"}}));
    EXPECT_NE(std::find(logs.begin(), logs.end(), "APPSFLYER - OnPurchaseValidation TimeOut"), logs.end());

    // The fake still holds the validation and delivers it, but the wrapper has given it up, so the
    // game keeps the single TIMEOUT and does not get two results for one purchase.
    ASSERT_TRUE(sdk.AnswerValidation(true, "{}"));
    Frames(2);
    EXPECT_EQ(manager->verifications.size(), 1u);
    // Nor does an answer cut a later validation's time-out short.
    manager->ValidateAndSendInAppPurchase("coins_2", 0.99, "EUR", Receipt("r2"));
    ASSERT_TRUE(sdk.AnswerValidation(false, "late"));
    // Runs 12 s past the answer. If the answer left the timer of coins_2 running, a third result
    // would appear here.
    Frames(600);
    EXPECT_EQ(manager->verifications.size(), 2u);
    EXPECT_EQ(manager->verifications[1], (RecordingAttribution::Verification{"coins_2", false, "late"}));
}

TEST_F(AppsFlyerWrapper, ANeverAnsweredValidationStillTimesOut) {
    // The time-out comes from the wrapper's own clock, so it needs no sign from the SDK. It also
    // ends the pending state, which would otherwise block later purchases.
    sdk.SetValidationAnswers(FakeAttributionSdk::ValidationAnswers::Never);
    Initialize();
    manager->ValidateAndSendInAppPurchase("coins_1", 0.99, "EUR", Receipt("r"));
    Frames(510);
    EXPECT_EQ(manager->verifications,
              (std::vector<RecordingAttribution::Verification>{{"coins_1", false, "TIMEOUT"}}));
}

TEST_F(AppsFlyerWrapper, AdRevenueFallsBackForUnknownNetworksAndAdTypes) {
    Initialize();
    struct Case {
        std::int32_t mediation;
        std::int32_t adType;
        std::int32_t sentMediation;
        const char* sentAdType;
        std::vector<std::string> errors;
    };
    // Mediation values 0 and 12 are not supported and are sent as 1, which is also a valid value
    // of its own, as the second row shows. Ad type 5 becomes "unknown". When both are wrong, the
    // error for the network comes first.
    const Case cases[] = {
        {2, 2, 2, "rewarded", {}},
        {1, 0, 1, "banner", {}},
        {11, 1, 11, "interstitial", {}},
        {0, 1, 1, "interstitial", {"APPSFLYER - 0 not supported"}},
        {12, 5, 1, "unknown", {"APPSFLYER - 12 not supported", "APPSFLYER - 5 not supported"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mediation);
        sdk.ClearCalls();
        // The sink adds to the fixture's list over all rows, so it is emptied to leave just the
        // errors of this one.
        errors.clear();
        manager->TrackAdsRevenueEvent("ironsource", static_cast<AppsFlyerMediationNetwork>(c.mediation),
                                      0.0125, "USD", "unit-1", "Home",
                                      static_cast<AppsFlyerAdType>(c.adType));
        ASSERT_EQ(sdk.Calls().size(), 1u);
        // The revenue keeps its four decimals, 0.0125; the rounding to two that purchases get
        // would turn it into 0.01.
        const FakeAttributionSdk::Call expected = {
            "LogAdRevenue",
            {"ironsource", std::to_string(c.sentMediation), "0.0125", "USD"},
            {{"ad_unit", "unit-1"}, {"placement", "Home"}, {"ad_type", c.sentAdType}}};
        EXPECT_EQ(sdk.Calls()[0], expected);
        EXPECT_EQ(errors, c.errors);
    }
}

TEST_F(AppsFlyerWrapper, ConversionDataReachesTheGameAndIsLoggedBySizeOnly) {
    Initialize();
    sdk.DeliverConversionData(R"({"media_source":"net"})");
    sdk.FailConversionData("no data");
    EXPECT_EQ(manager->conversions, (std::vector<std::string>{R"({"media_source":"net"})", "fail: no data"}));
    // The log gives the length instead of the data: {"media_source":"net"} has 22 characters. The
    // line is still the last one after the failure, so the failure adds nothing to this sink.
    EXPECT_EQ(logs.back(), "APPSFLYER - onConversionDataSuccess: (22 characters)");
    // A destroyed manager's receiver hears nothing more.
    Platform::Object::Destroy(manager->GetGameObject());
    // Lets the destruction take effect before the SDK delivers again; by then the receiver on that
    // game object is gone.
    Frames(1);
    sdk.DeliverConversionData("{}");
}

}  // namespace
