/*
 * Runs the game's analytics binding against a loopback HTTPS intake. The tests write JSON
 * settings, build the binding from them, report events through the static entry points and look at
 * the posts, the queue count or the log. The settings have to be registered before the binding is
 * constructed, since its client is already set up when the constructor returns. Events then wait
 * in the queue until a user id is set and the scripted timer fires.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "OstrelClientFixture.h"
#include "app/install/GameAnalytics.h"
#include "commerce/promo/PrizeRoadEventReporter.h"
#include "core/environment/BuildEnvironmentRouter.h"
#include "platform/engine/Resources.h"
#include "promo/engine/OstrelAnalyticsDelegate.h"
#include "tables/DataAssets.h"

namespace {

namespace Json = Orvex::Core::Json;
using Corvalis::Install::GameAnalytics;
using CorvaTest::TestApiKey;
using CorvaTest::TestHmacKey;

// The game's binding of the analytics client, with the selected build
// environment's settings written as the build writes them.
class GameAnalyticsTest : public CorvaTest::OstrelClientTest {
protected:
    // Both registrations come before any settings are written, so that the type names in the JSON
    // are known when the resources are loaded.
    GameAnalyticsTest() {
        Orvex::Core::BuildEnvironmentRouter::RegisterDataType();
        Corvalis::Configuration::RegisterDataAssetTypes();
    }
    // The binding goes first because its client works with the fixture's HTTP client (a raw
    // pointer), timers and data folder. The resources are unregistered before the base TearDown
    // runs.
    void TearDown() override {
        analytics.reset();
        for (const auto& name : written) Platform::Resources::Unregister(name);
        OstrelClientTest::TearDown();
    }

    // Settings of every environment with the intake's keys (or none), and
    // the members in `extra` (",\"name\":value...").
    void WriteSettings(bool withKeys, const std::string& extra = {}) {
        // The fragment starts with a comma because it follows the displayName member. With port
        // 8443 the suffix reads .intake.test:8443; with no keys and no extra members the fragment
        // is empty and displayName stands alone.
        const std::string keys = (withKeys ? std::string(R"(,"ostrelStagingApiKey":")") + TestApiKey +
                                                 R"(","ostrelStagingHmacKey":")" + TestHmacKey +
                                                 R"(","ostrelIntakeDomainSuffix":".intake.test:)" +
                                                 std::to_string(server.Port()) + "\""
                                           : std::string()) +
                                 extra;
        Write("DevelopmentAnalyticsSettings",
              R"({"type":"CorvaEnvironmentSettings","data":{"displayName":"Development")" + keys + "}}");
        // The router lists a single settings entry, so the selected environment has to be
        // Development, whose build uses the staging pair of keys.
        Write("BuildEnvironmentRouter",
              R"({"type":"BuildEnvironmentRouter","data":{"buildEnvironment":"Development",)"
              R"("settings":["DevelopmentAnalyticsSettings"]}})");
        Platform::Resources::AddDataFolder(folder.Path());
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before the folder is added.
        std::ofstream(folder.Path() / (name + ".json")) << text;
        written.push_back(name);
    }
    // The program's services but the test's HTTP client, timer and folder;
    // the suffix comes from the settings.
    [[nodiscard]] Orvex::Ostrel::OstrelClient::Services TestServices() {
        Orvex::Ostrel::OstrelClient::Services services;
        services.HttpClient = http.get();
        services.MakeTimer = timers.Factory();
        services.PersistentDataPath = dataDir.Path().string();
        return services;
    }

    CorvaTest::TempDir folder;
    std::vector<std::string> written;
    std::unique_ptr<GameAnalytics> analytics;
};

// Two events enter by different routes, one through the promotion interface and one through the
// prize road reporter, and leave in a single post.
TEST_F(GameAnalyticsTest, PromotionAndPrizeRoadEventsReachTheIntakeThroughTheClient) {
    WriteSettings(true);
    analytics = std::make_unique<GameAnalytics>(TestServices());
    Orvex::Ostrel::OstrelClient& ostrel = analytics->Client();
    // The two IOstrel interfaces share a name but live in different namespaces: the client is the
    // instance of one, the binding itself that of the other.
    EXPECT_EQ(Orvex::Ostrel::IOstrel::Instance(), &ostrel);
    EXPECT_EQ(Orvex::PromoSystem::IOstrel::Instance(), analytics.get());
    EXPECT_TRUE(ostrel.Started());
    EXPECT_EQ(ostrel.Uri(),
              "https://" + std::string(TestApiKey) + ".intake.test:" + std::to_string(server.Port()) + "/");
    EXPECT_EQ(ostrel.UserId(), Orvex::Ostrel::OstrelClient::PendingUserIdTag);

    Orvex::PromoSystem::OstrelAnalyticsDelegate().PostAnalyticsEvent({"promo_offer_shown", "unused"},
                                                                     Json::Map{{"offer", "o-1"}});
    Corvalis::Commerce::PrizeRoadEventReporter::ReportPrizeRoadClickEvent("road-1", 5);
    EXPECT_EQ(ostrel.QueuedCount(), 2u);
    // The user id is still the pending tag, so nothing is sent and both events stay queued; the
    // count of one post below covers this step too.
    EXPECT_FALSE(FireTimer());

    ostrel.SetUserId("u-7");
    ASSERT_TRUE(FireTimer());
    const auto posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    // The match is on exact text, so it also pins the order: timestamp and age come ahead of the
    // event's own offer field.
    EXPECT_NE(posts[0].body.find(
                  R"("promo_offer_shown":[{"timestamp":63839664000000,"event_age":0,"offer":"o-1"}])"),
              std::string::npos);
    const Json::Value::List clicks = EventsOfType(posts[0].body, "prize_road_click");
    ASSERT_EQ(clicks.size(), 1u);
    const auto& click = clicks[0].Get<Json::Map>();
    EXPECT_EQ(click.At("placement").Get<std::string>(), "MainMenu");
    EXPECT_EQ(click.At("prize_road_id").Get<std::string>(), "road-1");
    EXPECT_EQ(click.At("interaction_type").Get<std::string>(), "click");
    EXPECT_EQ(click.At("points").Get<std::int32_t>(), 5);
}

// A build for a test intake names the intake's whole address: the events go
// there, with the keys' headers and signature as ever, and the address is
// logged as it is (it carries no key).
TEST_F(GameAnalyticsTest, TheSettingsIntakeEndpointReplacesTheAddressMadeFromTheKey) {
    // The host stays the one that the test's HTTP client maps to the loopback server, so the path
    // alone tells this endpoint from the address made from the key. The settings carry the domain
    // suffix as well, and the endpoint has to win over it.
    const std::string endpoint = "https://" + std::string(TestApiKey) +
                                 ".intake.test:" + std::to_string(server.Port()) + "/test-intake";
    WriteSettings(true, R"(,"ostrelIntakeEndpoint":")" + endpoint + "\"");
    analytics = std::make_unique<GameAnalytics>(TestServices());
    Orvex::Ostrel::OstrelClient& ostrel = analytics->Client();
    EXPECT_EQ(ostrel.Uri(), endpoint);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Info, "Ostrel: Server URI is (" + endpoint + ")"));
    ostrel.SetUserId("u-7");
    Corvalis::Commerce::PrizeRoadEventReporter::ReportPrizeRoadClickEvent("road-1", 5);
    ASSERT_TRUE(FireTimer());
    EXPECT_TRUE(Posts().empty()) << "nothing goes to the address made from the key";
    const auto posts = server.RecordedRequests("/test-intake");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].Header("apikey"), TestApiKey);
    EXPECT_EQ(posts[0].Header("checksum"), CorvaTest::OpenSslChecksum(TestHmacKey, posts[0].body));
    EXPECT_EQ(EventsOfType(posts[0].body, "prize_road_click").size(), 1u);
}

// The event is queued with no user id set, so it is still unsent when the binding is destroyed and
// has to go to the queue file. A second client on the same data folder then finds it, which gives
// the count of 1.
TEST_F(GameAnalyticsTest, GoingAwayStopsTheClientIntoItsFileAndUninstallsIt) {
    WriteSettings(true);
    analytics = std::make_unique<GameAnalytics>(TestServices());
    Orvex::PromoSystem::IOstrel::Instance()->Queue("promo_offer_shown", R"({"offer":"o-1"})");
    analytics.reset();
    // Both instance pointers are cleared, as a reporter called later would otherwise reach a
    // destroyed object.
    EXPECT_EQ(Orvex::Ostrel::IOstrel::Instance(), nullptr);
    EXPECT_EQ(Orvex::PromoSystem::IOstrel::Instance(), nullptr);

    StartClient();
    EXPECT_EQ(client->QueuedCount(), 1u);
}

// Without keys the client exists but is not started. Reporting an event is still allowed: it is
// dropped with an error naming its type and never enters the queue.
TEST_F(GameAnalyticsTest, WithoutKeysInTheSettingsEveryEventIsRefused) {
    WriteSettings(false);
    analytics = std::make_unique<GameAnalytics>(TestServices());
    EXPECT_FALSE(analytics->Client().Started());
    Corvalis::Commerce::PrizeRoadEventReporter::ReportPrizeRoadClickEvent("road-1", 5);
    EXPECT_EQ(analytics->Client().QueuedCount(), 0u);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error,
                             "Ostrel: Failed to create event prize_road_click. Api key was not set"));
}

}  // namespace
