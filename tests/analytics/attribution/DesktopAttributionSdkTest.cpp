/*
 * Runs the desktop attribution SDK against a loopback HTTPS server and checks both directions: the
 * JSON posts its calls produce, and the callbacks that the server's answers trigger. Requests
 * finish in the background while their answers are handled on the main thread, so the tests pump
 * engine frames until a condition holds instead of checking at once. The last test puts the game's
 * attribution manager on top of the SDK and follows a login and a purchase down to the posted
 * bodies. That test also changes process-wide state, which it restores by hand at its end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analytics/IOstrel.h"
#include "analytics/attribution/TornelAppsflyerManager.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/UserService.h"
#include "core/persistence/VolatilePersistenceService.h"
#include "options/DeveloperSettings.h"
#include "platform/attribution/DesktopAttributionSdk.h"
#include "platform/engine/GameObject.h"
#include "services/SaveData.h"
#include "support/CoreFixture.h"
#include "support/FakeInAppPurchasesService.h"
#include "support/FramePump.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestPki.h"

namespace {

using Corvalis::Services::SaveData;
using nlohmann::json;
using Platform::Attribution::DesktopAttributionSdk;

// Turns each callback into one string with a prefix of its own, so a single vector comparison
// checks which callbacks came, in what order and with what text.
class RecordingCallbacks final : public Platform::Attribution::IAttributionCallbacks {
public:
    void onConversionDataSuccess(const std::string& data) override {
        answers.push_back("conversion " + data);
    }
    void onConversionDataFail(const std::string& error) override {
        answers.push_back("conversion failed " + error);
    }
    void onAppOpenAttribution(const std::string& data) override { answers.push_back("open " + data); }
    void onAppOpenAttributionFailure(const std::string& error) override {
        answers.push_back("open failed " + error);
    }
    void didFinishValidateReceipt(const std::string& result) override {
        answers.push_back("valid " + result);
    }
    void didFinishValidateReceiptWithError(const std::string& error) override {
        answers.push_back("invalid " + error);
    }
    std::vector<std::string> answers;
};

CorvaTest::LoopbackHttpServer::Answer Answer(int status, std::string body) {
    CorvaTest::LoopbackHttpServer::Answer answer;
    answer.status = status;
    answer.body = std::move(body);
    return answer;
}

// Supplies the server, its certificate authority and the SDK under test; a test calls MakeSdk
// itself, so that it can prepare other things first.
class DesktopAttribution : public CorvaTest::CoreTest {
protected:
    static constexpr const char* Host = "attribution.corva.test";
    static constexpr const char* Path = "/sdk";

    void TearDown() override {
        sdk.reset();
        // The last post holds its client until its answer was handled on the
        // main thread: the test ends once every client is gone.
        EXPECT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return client.expired(); }));
        CorvaTest::CoreTest::TearDown();
    }
    void MakeSdk() {
        auto http = std::make_shared<Platform::Http::CurlHttpClient>(
            Platform::Http::HttpClientOptions{{pki.TrustedCaPem()}, {{Host, server.Port(), "127.0.0.1"}}});
        client = http;
        sdk = std::make_unique<DesktopAttributionSdk>(server.UrlFor(Host, Path), std::move(http));
    }
    // Parsed objects compare equal whatever their key order, so a test that cares about order has
    // to compare the raw body instead.
    [[nodiscard]] std::vector<json> Posts() const {
        std::vector<json> posts;
        for (const auto& request : server.RecordedRequests(Path)) posts.push_back(json::parse(request.body));
        return posts;
    }
    // Arrival at the server is not enough: the SDK must also have no pending posts, so that the
    // callbacks have run before a test looks at them. The count is a lower bound, which is why
    // tests check the exact number separately.
    bool WaitForPosts(std::size_t count) {
        return CorvaTest::PumpFramesUntil(GetEngine(), [&] {
            return server.RecordedRequests(Path).size() >= count && sdk->PendingPosts() == 0;
        });
    }

    CorvaTest::TestPki pki;
    // The server's certificate is issued by pki, so pki has to be declared, and thereby
    // constructed, before it.
    CorvaTest::LoopbackHttpServer server{pki.IssueServer({Host})};
    std::weak_ptr<Platform::Http::IHttpClient> client;
    std::unique_ptr<DesktopAttributionSdk> sdk;
    RecordingCallbacks callbacks;
};

TEST_F(DesktopAttribution, EveryCallIsOneJsonPostInCallOrder) {
    MakeSdk();
    sdk->SetIsDebug(true);
    sdk->InitSdk("dev-key", "id42", &callbacks);
    sdk->SendEvent("login", {{"realm", "guest"}, {"a", "b"}});
    sdk->LogAdRevenue(
        {"unity", 2, 0.5, "USD", {{"ad_unit", "u"}, {"placement", "p"}, {"ad_type", "rewarded"}}});
    // One post is expected for each of the four calls above.
    ASSERT_TRUE(WaitForPosts(4));
    const std::vector<json> posts = Posts();
    ASSERT_EQ(posts.size(), 4u);
    EXPECT_EQ(server.RecordedRequests(Path)[0].Header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(posts[0], json::parse(R"({"call":"SetIsDebug","args":{"debug":true}})"));
    EXPECT_EQ(posts[1], json::parse(R"({"call":"InitSdk","args":{"devKey":"dev-key","appId":"id42"}})"));
    // Parameters keep their order.
    EXPECT_EQ(server.RecordedRequests(Path)[2].body,
              R"({"call":"SendEvent","args":{"eventName":"login","eventValues":{"realm":"guest","a":"b"}}})");
    EXPECT_EQ(posts[3]["args"]["mediationNetwork"], 2);
    EXPECT_EQ(posts[3]["args"]["revenue"], 0.5);
    // InitSdk registered the target, but none of these four posts led to an answer for it.
    EXPECT_TRUE(callbacks.answers.empty());
}

TEST_F(DesktopAttribution, ValidationAndStartAnswersReachTheTarget) {
    MakeSdk();
    sdk->InitSdk("dev-key", "id42", &callbacks);
    // The answers are used up in order: the first belongs to InitSdk, the second to StartSdk, and
    // the other four to one validation each.
    server.Script(Path, {Answer(200, "{}"), Answer(200, R"({"conversionData":{"media_source":"net-x"}})"),
                         Answer(200, R"({"validated":true,"result":{"status":"ok"}})"),
                         Answer(200, R"({"validated":false,"error":"bad signature"})"), Answer(500, "{}"),
                         Answer(200, "not json")});
    sdk->StartSdk();
    Platform::Attribution::PurchaseValidation purchase{"key", "sig", "data", "0.99", "EUR", {}};
    // The same purchase is sent four times, so any difference in the outcome comes from the
    // server's answer alone.
    for (int i = 0; i < 4; ++i) sdk->ValidateAndSendInAppPurchase(purchase, &callbacks);
    ASSERT_TRUE(WaitForPosts(6));
    ASSERT_EQ(Posts().size(), 6u);
    // StartSdk hands on the conversionData object as JSON text. A validation yields its result
    // when validated is true and the given error when it is false. The 500 answer is reported by
    // its status although its body is valid JSON, and an unparsable body gets a fixed text.
    const std::vector<std::string> expected = {
        R"(conversion {"media_source":"net-x"})",
        R"(valid {"status":"ok"})",
        "invalid bad signature",
        "invalid Validation failed: HTTP 500",
        "invalid Validation failed: the answer is no validation",
    };
    EXPECT_EQ(callbacks.answers, expected);
    // Index 2 is the first validation, after InitSdk and StartSdk.
    EXPECT_EQ(Posts()[2]["args"], json::parse(R"({"publicKey":"key","signature":"sig","purchaseData":"data",
                                                   "price":"0.99","currency":"EUR","additionalParameters":{}})"));
}

TEST_F(DesktopAttribution, AWithdrawnTargetHearsNothing) {
    MakeSdk();
    server.Hold(Path);
    Platform::Attribution::PurchaseValidation purchase{"key", "sig", "data", "1.00", "EUR", {}};
    sdk->ValidateAndSendInAppPurchase(purchase, &callbacks);
    sdk->ValidateAndSendInAppPurchase(purchase, &callbacks);
    // Waits until a request is in flight, so the target is withdrawn after the post left but
    // before its answer arrives.
    ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return server.HeldCount() == 1; }));
    sdk->ClearCallbackTarget(&callbacks);
    server.Release(Path);
    // Withdrawing the target does not cancel the work: both posts still reach the server, and only
    // the callbacks are dropped.
    ASSERT_TRUE(WaitForPosts(2));
    EXPECT_TRUE(callbacks.answers.empty());
}

// The game's attribution manager over the desktop SDK, live: the login at the
// first analytics answer and a validated purchase reach the service as posts.
TEST_F(DesktopAttribution, TheGamesLoginAndAValidatedPurchaseArePosted) {
    // The storage, and the purchases service below, are locals that globals or the manager point
    // to. They must be detached before the test body ends, which the last block does.
    Orvex::Persistence::VolatilePersistenceService storage;
    Orvex::Persistence::PersistenceService::SetImplementation(&storage);
    Corvalis::DevTools::DeveloperSettings::EnableAppsflyer.SetValue(true);
    auto user = std::make_shared<Orvex::User::UserData>();
    user->LoginRealm = "guest";
    Orvex::User::UserService::SetUserData(user);
    CorvaTest::FakeInAppPurchasesService purchases;
    purchases.prices["coins_1"] = 4.5;
    purchases.currencyCodes["coins_1"] = "EUR";
    MakeSdk();
    Platform::Attribution::AttributionSdk::SetCurrent(sdk.get());
    // Five plain answers cover the posts up to the login event; the sixth confirms the purchase.
    // The purchase_verified event that follows has no scripted answer.
    server.Script(Path, {Answer(200, "{}"), Answer(200, "{}"), Answer(200, "{}"), Answer(200, "{}"),
                         Answer(200, "{}"), Answer(200, R"({"validated":true,"result":{"status":"ok"}})")});

    auto* manager = Platform::GameObject::Create("Attribution")
                        ->AddComponent<Corvalis::Analytics::TornelAppsflyerManager>();
    manager->devKey = "dev-key";
    manager->androidPublicKey = "public-key";
    Corvalis::Analytics::TornelAppsflyerServices services;
    services.purchases = &purchases;
    manager->Construct(std::move(services));
    Frames(1);
    manager->OnGameInitialStateEntered();
    Frames(2);
    // The manager sends the login event on this first analytics answer, not when it starts.
    Orvex::Core::EventDispatcher<>::GlobalInstance().Publish(
        std::string(Orvex::Ostrel::ServerResponse::EventDispatcherEventName),
        Orvex::Core::ObjectArray{std::any(
            std::make_shared<const Orvex::Ostrel::ServerResponse>(Orvex::Ostrel::ServerResponse{}))});
    Orvex::Core::GenericParameters receipt;
    receipt.Set("googlePurchaseData", std::string("receipt-data"));
    receipt.Set("googlePurchaseSignature", std::string("receipt-signature"));
    manager->TrackPurchase("coins_1", 4.5, "EUR", receipt);
    // The seventh post exists only after the sixth was answered, so this wait covers the whole
    // chain from validation to the verified event.
    ASSERT_TRUE(WaitForPosts(7));

    std::vector<std::string> calls;
    for (const json& post : Posts()) calls.push_back(post["call"]);
    // The four set-up calls come first, then the login, then the validation and last the event
    // that its answer causes.
    EXPECT_EQ(calls, (std::vector<std::string>{"SetIsDebug", "InitSdk", "StartSdk", "StartAdRevenue",
                                               "SendEvent", "ValidateAndSendInAppPurchase", "SendEvent"}));
    const std::vector<json> posts = Posts();
    EXPECT_EQ(posts[0]["args"]["debug"], false);
    EXPECT_EQ(posts[4]["args"], json::parse(R"({"eventName":"login","eventValues":{"realm":"guest"}})"));
    // The signature and purchase data come from the receipt's two google entries, the key from the
    // manager's field, and the price 4.5 is written with two decimals as "4.50".
    EXPECT_EQ(posts[5]["args"], json::parse(R"({"publicKey":"public-key","signature":"receipt-signature",
        "purchaseData":"receipt-data","price":"4.50","currency":"EUR","additionalParameters":{}})"));
    EXPECT_EQ(posts[6]["args"], json::parse(R"({"eventName":"purchase_verified",
        "eventValues":{"product_id":"coins_1","currency_code":"EUR","price":"4.50"}})"));

    Platform::Object::Destroy(manager->GetGameObject());
    // A frame is run so that Destroy can take effect while the SDK and the purchases service still
    // exist.
    Frames(1);
    Platform::Attribution::AttributionSdk::SetCurrent(nullptr);
    Corvalis::DevTools::DeveloperSettings::EnableAppsflyer.SetValue(false);
    Orvex::User::UserService::SetUserData(nullptr);
    SaveData::Instance().ClearCachedInfo();
    // The login mark survives ClearCachedInfo; left set, it would keep a later test in this
    // process from sending its login event.
    SaveData::AppsflyerData().loginEventData.isSent = false;
    Orvex::Persistence::PersistenceService::SetImplementation(nullptr);
}

}  // namespace
