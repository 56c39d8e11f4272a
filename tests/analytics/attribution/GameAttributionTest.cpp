/*
 * Checks the installer's attribution object, which wires build settings, the attribution SDK and
 * the game's attribution manager together. Each test writes settings files for one build
 * environment, creates the object, steps it through start-up and then looks at one of three
 * outlets: the loopback server, a fake SDK or the in-house analytics client. Settings have to be
 * written before the object is made, and a fake SDK installed beforehand takes the place of the
 * desktop one. Because settings, save data and the current SDK are global, TearDown puts them all
 * back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "analytics/attribution/TornelAppsflyerManager.h"
#include "analytics/game/OstrelBrelmontEventFactory.h"
#include "app/install/GameAttribution.h"
#include "core/environment/BuildEnvironmentRouter.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/VolatilePersistenceService.h"
#include "platform/attribution/FakeAttributionSdk.h"
#include "platform/engine/Resources.h"
#include "services/SaveData.h"
#include "support/CoreFixture.h"
#include "support/FakeInAppPurchasesService.h"
#include "support/FakeOstrel.h"
#include "support/FramePump.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestPki.h"
#include "tables/DataAssets.h"

namespace {

using GameAttributionUnderTest = Corvalis::Install::GameAttribution;
using Corvalis::Services::SaveData;
using nlohmann::json;

// The installer's attribution with the selected build environment's
// settings written as the build writes them.
class GameAttributionTest : public CorvaTest::CoreTest {
protected:
    static constexpr const char* Host = "attribution.corva.test";

    // The data types are registered here because the settings files name them in their "type"
    // entries and are loaded only later.
    GameAttributionTest() {
        Orvex::Core::BuildEnvironmentRouter::RegisterDataType();
        Corvalis::Configuration::RegisterDataAssetTypes();
        Orvex::Persistence::PersistenceService::SetImplementation(&storage);
        purchases.prices["coins_1"] = 1.99;
        purchases.currencyCodes["coins_1"] = "EUR";
    }
    // The attribution object goes first, as it holds the HTTP client and uses the storage. Frames
    // are then pumped until the last request has released the client, and only after that are the
    // globals taken away.
    void TearDown() override {
        attribution.reset();
        EXPECT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return client.expired(); }));
        for (const auto& name : written) Platform::Resources::Unregister(name);
        SaveData::Instance().ClearCachedInfo();
        // The attribution marks outlive a cleared record (a sign-out keeps
        // them): every mark goes back to unsent.
        SaveData::AppsflyerData() = {};
        Orvex::Persistence::PersistenceService::SetImplementation(nullptr);
        Platform::Attribution::AttributionSdk::SetCurrent(nullptr);
        CorvaTest::CoreTest::TearDown();
    }

    // The router's four entries all name the same settings file, so the keys and endpoint are the
    // same whichever environment is chosen. The endpoint is pasted into the JSON as it stands, so
    // it must not contain characters that need escaping.
    void WriteSettings(const std::string& environment, const std::string& endpoint) {
        Write("AttributionSettings",
              R"({"type":"CorvaEnvironmentSettings","data":{"displayName":"Test",)"
              R"("appsflyerDevKey":"test-dev-key","appsflyerAndroidPublicKey":"test-public-key",)"
              R"("appsflyerIosAppId":"id1000","attributionEndpoint":")" +
                  endpoint + R"("}})");
        Write("BuildEnvironmentRouter", R"({"type":"BuildEnvironmentRouter","data":{"buildEnvironment":")" +
                                            environment +
                                            R"(","settings":["AttributionSettings","AttributionSettings",)"
                                            R"("AttributionSettings","AttributionSettings"]}})");
        // The folder is added once both files are on disk.
        Platform::Resources::AddDataFolder(folder.Path());
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder.Path() / (name + ".json")) << text;
        // The file's base name is also its resource name, and the list lets TearDown unregister
        // exactly what this test added.
        written.push_back(name);
    }
    // Start-up has two stages: a frame for the new manager to start, then the entry into the
    // game's initial state, followed by two frames for the set-up to finish. Tests may use the
    // object as soon as this returns.
    void MakeAttribution() {
        GameAttributionUnderTest::Services services;
        services.purchases = &purchases;
        auto http = std::make_shared<Platform::Http::CurlHttpClient>(
            Platform::Http::HttpClientOptions{{pki.TrustedCaPem()}, {{Host, server.Port(), "127.0.0.1"}}});
        // Only a weak pointer stays here; a strong one would keep TearDown waiting for an expiry
        // that cannot come.
        client = http;
        services.httpClient = std::move(http);
        attribution = std::make_unique<GameAttributionUnderTest>(std::move(services));
        Frames(1);
        attribution->Manager()->OnGameInitialStateEntered();
        Frames(2);
    }

    Orvex::Persistence::VolatilePersistenceService storage;
    CorvaTest::FakeInAppPurchasesService purchases;
    CorvaTest::TempDir folder;
    std::vector<std::string> written;
    CorvaTest::TestPki pki;
    CorvaTest::LoopbackHttpServer server{pki.IssueServer({Host})};
    std::weak_ptr<Platform::Http::IHttpClient> client;
    Platform::Attribution::FakeAttributionSdk sdk;
    std::unique_ptr<GameAttributionUnderTest> attribution;
};

TEST_F(GameAttributionTest, AProductionBuildPostsThroughTheDesktopSdkWithTheSettingsKeys) {
    WriteSettings("Production", server.UrlFor(Host, "/sdk"));
    MakeAttribution();
    EXPECT_TRUE(Platform::Attribution::AttributionSdk::HasInstalled());
    // The call goes through the interface, as a purchase flow that knows only IPurchaseAttribution
    // would make it. The receipt is empty, yet the purchase is still sent for validation.
    static_cast<Corvalis::Promo::IPurchaseAttribution&>(*attribution)
        .TrackPurchase("coins_1", 1.99, "EUR", Orvex::Core::GenericParameters());
    // Five posts are due: four from set-up and the validation. No login is among them because no
    // analytics answer is published here.
    ASSERT_TRUE(
        CorvaTest::PumpFramesUntil(GetEngine(), [&] { return server.RecordedRequests("/sdk").size() >= 5; }));
    std::vector<json> posts;
    for (const auto& request : server.RecordedRequests("/sdk")) posts.push_back(json::parse(request.body));
    // Index 1 is InitSdk, which carries the key and app id from the settings file.
    EXPECT_EQ(posts[1],
              json::parse(R"({"call":"InitSdk","args":{"devKey":"test-dev-key","appId":"id1000"}})"));
    EXPECT_EQ(posts[4]["call"], "ValidateAndSendInAppPurchase");
    EXPECT_EQ(posts[4]["args"]["publicKey"], "test-public-key");
    EXPECT_EQ(posts[4]["args"]["price"], "1.99");
    // Gone with the installer's object: the SDK is uninstalled, the node destroyed.
    attribution.reset();
    EXPECT_FALSE(Platform::Attribution::AttributionSdk::HasInstalled());
}

TEST_F(GameAttributionTest, AnInstalledSdkIsKeptAndATestingBuildOnlyLogs) {
    WriteSettings("Testing", server.UrlFor(Host, "/sdk"));
    Platform::Attribution::AttributionSdk::SetCurrent(&sdk);
    MakeAttribution();
    // Creating the attribution object must not replace an SDK that is already current.
    EXPECT_EQ(&Platform::Attribution::AttributionSdk::Current(), &sdk);
    EXPECT_FALSE(attribution->Manager()->IsInLiveEnvironment());
    attribution->TrackPurchase("coins_1", 1.99, "EUR", Orvex::Core::GenericParameters());
    Frames(5);
    // The settings name a working endpoint, so the empty server log as well as the untouched fake
    // show that a testing build sends nothing by either way.
    EXPECT_TRUE(sdk.Calls().empty());
    EXPECT_TRUE(server.RecordedRequests().empty());
}

TEST_F(GameAttributionTest, TheControlsTutorialsEndReachesTheManagerOnce) {
    // The endpoint can stay empty because the installed fake receives the calls.
    WriteSettings("Production", "");
    Platform::Attribution::AttributionSdk::SetCurrent(&sdk);
    MakeAttribution();
    auto& reporter = static_cast<Corvalis::Tutorial::ITutorialCompletionReporter&>(*attribution);
    reporter.OnTutorialCompleted();
    reporter.OnTutorialCompleted();
    int sent = 0;
    // The comparison counts as 0 or 1, so other events are passed over and only the tutorial's are
    // added up.
    for (const auto& call : sdk.CallsNamed("SendEvent")) sent += call.arguments[0] == "tutorial_completed";
    EXPECT_EQ(sent, 1);
}

TEST_F(GameAttributionTest, ConversionDataIsQueuedAsUaTrackerWithTheInHouseClient) {
    WriteSettings("Testing", "");
    // The fake client exists before the attribution object is made and receives its analytics
    // events.
    CorvaTest::FakeOstrel ostrel;
    MakeAttribution();
    attribution->ReportUaTrackerEvent(std::nullopt, "ad-1", std::string("spring"), "organic");
    // The report is queued rather than sent at once, so frames are pumped until it comes out.
    ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return !ostrel.SentEvents().empty(); }));
    const auto sent = ostrel.SentEvents();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, "ua_tracker");
    const json event = json::parse(sent[0].json);
    EXPECT_EQ(event["ad_id"], "ad-1");
    EXPECT_EQ(event["campaign"], "spring");
    EXPECT_EQ(event["network"], "organic");
    // An absent ad group leaves the key out altogether instead of writing null.
    EXPECT_FALSE(event.contains("ad_group"));
}

// The installer's report and the event factory queue one and the same
// "ua_tracker" record: the same bytes for the same conversion data; a missing
// or empty field leaves its key out.
TEST_F(GameAttributionTest, UaTrackerRecordIsTheEventFactorysRecord) {
    WriteSettings("Testing", "");
    CorvaTest::FakeOstrel ostrel;
    MakeAttribution();
    // The last member is the exact text expected, so key order and spacing count as well.
    struct Case {
        std::optional<std::string> adGroup;
        std::string adId;
        std::optional<std::string> campaign;
        std::string network;
        std::string json;
    };
    // The second case passes empty strings and the third passes nullopt; both leave the key out,
    // so four empty fields give "{}".
    const std::vector<Case> cases = {
        {"group", "ad-7", "spring", "organic",
         R"({"ad_group":"group","ad_id":"ad-7","campaign":"spring","network":"organic"})"},
        {"", "", "", "", "{}"},
        {std::nullopt, "ad-1", std::nullopt, "net", R"({"ad_id":"ad-1","network":"net"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Records from earlier cases stay in the list, so each case counts from here: the second
        // starts at 2, waits for 3 after the installer's report and for 4 after the factory's.
        const std::size_t before = ostrel.SentEvents().size();
        attribution->ReportUaTrackerEvent(c.adGroup, c.adId, c.campaign, c.network);
        ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(),
                                               [&] { return ostrel.SentEvents().size() == before + 1; }));
        const auto fromAttribution = ostrel.SentEvents().back();
        EXPECT_EQ(fromAttribution.type, "ua_tracker");
        EXPECT_EQ(fromAttribution.json, c.json);
        Orvex::Ostrel::OstrelBrelmontEventFactory::ReportUaTrackerEvent(c.adGroup, c.adId, c.campaign,
                                                                        c.network);
        ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(),
                                               [&] { return ostrel.SentEvents().size() == before + 2; }));
        const auto fromFactory = ostrel.SentEvents().back();
        EXPECT_EQ(fromFactory.type, fromAttribution.type);
        EXPECT_EQ(fromFactory.json, fromAttribution.json);
    }
}

}  // namespace
