/*
 * Checks how metrics are built, sampled and posted. The payload tests call the builders directly
 * and compare exact JSON text, so key order and number forms count as much as the values. The
 * posting tests send through a curl client to a loopback TLS server and pump engine frames until
 * the request or the task has come through, because a send finishes after the call returns. The
 * reporter's configuration is shared static state, which the posting fixture resets after a test.
 * The last test reads the environment files in the content directory and checks the endpoint they
 * name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "analytics/OstrelDatadog.h"
#include "analytics/OstrelDefaults.h"
#include "core/util/Json.h"
#include "platform/engine/Application.h"
#include "support/EngineFixture.h"
#include "support/FramePump.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestPki.h"
#include "tables/DataAssets.h"

namespace {

using Orvex::Ostrel::OstrelDatadog;
using Orvex::Ostrel::OstrelDatadogReporter;
using Rate = OstrelDatadog::SampleRate;
using Tag = OstrelDatadog::Tag;
namespace Json = Orvex::Core::Json;

// Expectations compare this text rather than the maps, so a changed key order fails a test too.
std::string DatadogText(const Json::Map& map) { return Json::Serialize(Json::Value(map)); }

TEST(OstrelDatadogPayload, InstancesScaleTheValueByTheSampleRate) {
    struct Case {
        Rate rate;
        std::int32_t value;
        std::vector<Tag> tags;
        const char* instance;
    };
    // The value is multiplied by 100 divided by the percentage: 1 at ten percent stands for 10, 3
    // at one percent for 300, and 1 at twenty-five percent for 4. Zero stays 0. An empty tag list
    // leaves the "tags" key out instead of writing an empty list.
    const Case cases[] = {
        {Rate::TenPercent, 1, {}, R"({"value":10})"},
        {Rate::HundredPercent, 7, {}, R"({"value":7})"},
        {Rate::OnePercent,
         3,
         {{"status_code", "503"}},
         R"({"value":300,"tags":[{"tagVal":"503","tagName":"status_code"}]})"},
        {Rate::TwentyFivePercent, 1, {}, R"({"value":4})"},
        {Rate::FiftyPercent, 0, {}, R"({"value":0})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instance);
        EXPECT_EQ(DatadogText(OstrelDatadog::CreateInstance(c.tags, c.rate, c.value)), c.instance);
    }
}

TEST(OstrelDatadogPayload, TagsAreCutTo99CharactersAndMissingPartsLeaveEntriesOut) {
    // At 150 characters the text is well past the limit of 99, so the cut is visible. Names and
    // values are cut alike.
    const std::string longText(150, 'v');
    EXPECT_EQ(DatadogText(Tag("name", longText).Entries()),
              R"({"tagVal":")" + std::string(99, 'v') + R"(","tagName":"name"})");
    EXPECT_EQ(DatadogText(Tag(std::string(120, 'n'), "x").Entries()),
              R"({"tagVal":"x","tagName":")" + std::string(99, 'n') + R"("})");
    // The two parts are not treated alike: without a value the name is dropped as well, while a
    // value without a name is still written.
    EXPECT_EQ(DatadogText(Tag("name", std::nullopt).Entries()), "{}");
    EXPECT_EQ(DatadogText(Tag(std::nullopt, "value").Entries()), R"({"tagVal":"value"})");
}

TEST(OstrelDatadogPayload, TheReportersHeaderCarriesTheLibraryVersionInThreeParts) {
    auto config = OstrelDatadogReporter::ConfigurationFor("https://metrics.test/client_metrics",
                                                          "2.5.1.0-corvaengine", "linux", "com.orvex.corva");
    // A null client will do here, because this test builds payloads and never sends one.
    OstrelDatadog sender(config, nullptr);
    Json::Value::List events;
    events.emplace_back(sender.CreateEventPayload("tech_init", OstrelDatadog::MetricType::Counter,
                                                  OstrelDatadog::CreateInstance({}, Rate::TenPercent, 1)));
    EXPECT_EQ(
        DatadogText(sender.PackPayload(std::move(events))),
        R"({"global":{"appId":"zqostrel","appVersion":"2.5.1","environment":"production","platform":"linux",)"
        R"("extraTags":[{"tagVal":"com.orvex.corva","tagName":"bundleId"},{"tagVal":"2","tagName":"major"},)"
        R"({"tagVal":"5","tagName":"minor"},{"tagVal":"1","tagName":"patch"}]},)"
        R"("events":[{"name":"zqostrel.tech_init","type":"counter","instances":[{"value":10}]}]})");
    // A histogram goes out under the type "sample", and an empty instance map still yields one
    // empty object in the list.
    EXPECT_EQ(DatadogText(sender.CreateEventPayload("h", OstrelDatadog::MetricType::Histogram, {})),
              R"({"name":"zqostrel.h","type":"sample","instances":[{}]})");

    // A version with fewer parts leaves the missing ones empty.
    auto shortVersion = OstrelDatadogReporter::ConfigurationFor("", "3", "ios", "b");
    // "3" supplies the major part alone; the empty minor and patch are still joined with their
    // dots. Index 2 below is the minor tag, after the bundle id at 0 and the major at 1.
    EXPECT_EQ(shortVersion.appVersion, "3..");
    EXPECT_EQ(DatadogText(shortVersion.extraGlobalTags[2].Entries()), R"({"tagVal":"","tagName":"minor"})");
}

TEST(OstrelDatadogPayload, SamplingSendsTheRatesShareOfMetrics) {
    // A fixed seed makes the draws repeatable, so the count below does not vary by chance from run
    // to run.
    OstrelDatadog::SeedRandomGenerator(62);
    for (int i = 0; i < 1000; ++i) ASSERT_FALSE(OstrelDatadog::ShouldSkipEvent(Rate::HundredPercent));
    int sent = 0;
    for (int i = 0; i < 10000; ++i) sent += OstrelDatadog::ShouldSkipEvent(Rate::TenPercent) ? 0 : 1;
    // Of 10000 draws at ten percent about 1000 should be sent. The standard deviation is 30, so
    // the margin of 150 is five times that.
    EXPECT_NEAR(sent, 1000, 150);
}

// The reporter posting to a TLS intake on the loopback server.
class OstrelDatadogPost : public CorvaTest::EngineTest {
protected:
    static constexpr const char* Host = "metrics.corva.test";

    void TearDown() override {
        // The reporter outlives the test, so it is reconfigured before the wait: a client it still
        // held would never expire, and the wait would run out.
        OstrelDatadogReporter::Configure("");
        // A post still finishing holds its sender, and with it the client:
        // the test ends once every client is gone, so that none is let go on
        // its own thread after the thread pool has stopped at exit.
        EXPECT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] {
            for (const auto& client : clients)
                if (!client.expired()) return false;
            return true;
        }));
        // The base fixture is torn down last because the wait above still pumps its engine.
        CorvaTest::EngineTest::TearDown();
    }
    std::shared_ptr<Platform::Http::IHttpClient> TrustingClient(std::uint16_t port) {
        auto client = std::make_shared<Platform::Http::CurlHttpClient>(
            Platform::Http::HttpClientOptions{{pki.TrustedCaPem()}, {{Host, port, "127.0.0.1"}}});
        clients.push_back(client);
        return client;
    }

    // Has to be declared before the server, since members are built in order and the server's
    // initializer asks this one for a certificate.
    CorvaTest::TestPki pki;
    CorvaTest::LoopbackHttpServer intake{pki.IssueServer({Host})};
    std::vector<std::weak_ptr<Platform::Http::IHttpClient>> clients;
};

TEST_F(OstrelDatadogPost, OneMetricIsPostedAsTextToTheClientMetricsPath) {
    Platform::Application::SetPlatform(Platform::RuntimePlatform::LinuxPlayer);
    OstrelDatadogReporter::Configure(intake.UrlFor(Host, OstrelDatadogReporter::EndpointPath),
                                     TrustingClient(intake.Port()));
    // At the full rate sampling cannot skip the metric, and the value stays 1 instead of being
    // scaled.
    OstrelDatadogReporter::Instance().SendCounterMetric("evt_http_req_status", Rate::HundredPercent,
                                                        std::vector<Tag>{{"status_code", "200"}}, 1);
    // The send returns before the request arrives. ASSERT is needed because the next statement
    // indexes the first request.
    ASSERT_TRUE(
        CorvaTest::PumpFramesUntil(GetEngine(), [&] { return intake.RecordedRequests().size() == 1; }));

    const auto request = intake.RecordedRequests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/client_metrics");
    EXPECT_EQ(request.Header("Content-Type"), "text/plain; charset=utf-8");
    const std::string version = Orvex::Ostrel::OstrelDefaults::ClientModuleVersion();
    // The header is packed by the same code as the posted one, so the library version and bundle
    // id need not be spelled out here. The event itself is written by hand, which checks its name
    // prefix, type and instance independently.
    const std::string expected = DatadogText(
        OstrelDatadog(OstrelDatadogReporter::ConfigurationFor("", version, "linux",
                                                              Orvex::Ostrel::OstrelDefaults::BundleId()))
            .PackPayload({Json::Value(Json::Map{
                {"name", "zqostrel.evt_http_req_status"},
                {"type", "counter"},
                {"instances",
                 Json::Value::List{Json::Value(Json::Map{
                     {"value", 1},
                     {"tags", Json::Value::List{Json::Value(Tag("status_code", "200").Entries())}}})}},
            })}));
    EXPECT_EQ(request.body, expected);
    const Json::Value posted = Json::Deserialize(request.body);
    // Read back from the posted text, this does not depend on the packing code used for the
    // expected body.
    EXPECT_EQ(posted.Get<Json::Map>().At("global").Get<Json::Map>().At("platform").Get<std::string>(),
              "linux");
}

TEST_F(OstrelDatadogPost, FailuresNeverReachTheCaller) {
    intake.Fail("/client_metrics", 500);
    // Starting a server and stopping it again yields a port on which this test has nothing
    // listening.
    CorvaTest::LoopbackHttpServer closed;
    const std::uint16_t closedPort = closed.Port();
    closed.Stop();
    const std::string endpoints[] = {
        intake.UrlFor(Host, "/client_metrics"),                                 // answered 500
        "https://127.0.0.1:" + std::to_string(closedPort) + "/client_metrics",  // nobody listens
        intake.Url("/client_metrics"),  // certificate not for 127.0.0.1's name
        "not an address",
    };
    for (const auto& endpoint : endpoints) {
        SCOPED_TRACE(endpoint);
        auto sender = std::make_shared<OstrelDatadog>(
            OstrelDatadogReporter::ConfigurationFor(endpoint, "1.0.0.0-corvaengine", "linux", "b"),
            TrustingClient(intake.Port()));
        // Calling the sender directly, not through the reporter, gives a task whose end and
        // outcome can be checked.
        auto task = sender->SendEventAsync("tech_init", OstrelDatadog::MetricType::Counter, {},
                                           Rate::HundredPercent, 1);
        ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return task.IsCompleted(); }));
        EXPECT_FALSE(task.IsFaulted());
    }
    // The first endpoint alone gets as far as a recorded request: the others fail at the
    // connection, the certificate or the address. A retry after the 500 would raise the count.
    EXPECT_EQ(intake.RecordedRequests().size(), 1u);
    // Nothing is retried, and an unconfigured reporter posts nowhere without failing.
    OstrelDatadogReporter::Configure("");
    EXPECT_NO_THROW(OstrelDatadogReporter::Instance().SendCounterMetric("tech_init", Rate::HundredPercent,
                                                                        std::nullopt, 1));
}

TEST(OstrelDatadogEndpoint, EveryBuildEnvironmentNamesTheClientMetricsIntake) {
    int environments = 0;
    for (const auto& file :
         std::filesystem::directory_iterator(std::filesystem::path(CORVA_CONTENT_DIR) / "Environments")) {
        SCOPED_TRACE(file.path().filename().string());
        std::ifstream in(file.path());
        Corvalis::Configuration::CorvaEnvironmentSettings settings;
        settings.ReadData(nlohmann::json::parse(in));
        const std::string& endpoint = settings.OstrelMetricsEndpoint();
        // Searching backwards from position 0 can match at the start alone, so a result of 0 means
        // the address begins with the scheme.
        EXPECT_EQ(endpoint.rfind("https://", 0), 0u);
        EXPECT_TRUE(endpoint.ends_with(OstrelDatadogReporter::EndpointPath));
        ++environments;
    }
    // Without this count an empty directory would pass, as the loop would check nothing.
    EXPECT_GE(environments, 4);
}

}  // namespace
