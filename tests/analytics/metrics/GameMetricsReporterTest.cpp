/*
 * Tests the game's own metrics reporter at two levels: behind the metrics manager that turns login
 * events into metrics, and called directly. A scripted HTTP client stands in for the intake, so
 * each expected request can be read back as soon as the call returns. The first test follows one
 * published event through manager and reporter to the posted JSON, then destroys the manager and
 * checks that publishing has no further effect. The others cover the conversion of values to
 * 32-bit numbers and the way a refused metric is reported.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "BootstrapFixture.h"
#include "ScriptedHttpClient.h"
#include "app/content/DatadogManager.h"
#include "app/install/GameMetricsReporter.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/util/Json.h"
#include "platform/engine/GameObject.h"

namespace {

using AnalyticsMetricsTest::ScriptedHttpClient;
using Corvalis::Content::DatadogManager;
using ContentMetricType = Corvalis::Content::MetricType;
using Corvalis::Install::GameMetricsReporter;
namespace Json = Orvex::Core::Json;

// The start-up's metrics manager with the game's reporter over a scripted
// intake, in the bootstrap's build (its environments' router selected).
class GameMetrics : public BootstrapTest::BootstrapContentTest {
protected:
    // Shared with the reporter under test, so the fixture can still count requests after that
    // reporter is gone.
    std::shared_ptr<ScriptedHttpClient> intake = std::make_shared<ScriptedHttpClient>();
};

TEST_F(GameMetrics, TheStartupsMetricsReachTheIntakeThroughTheGamesReporter) {
    auto* manager = Platform::GameObject::Create("Metrics")->AddComponent<DatadogManager>(
        DatadogManager::Settings{"https://metrics.corva.test/client_metrics", "corva"},
        GameMetricsReporter::Factory(intake));
    ASSERT_TRUE(manager->IsReporting());
    // The 1.2345 is expected below as 1234: a thousand times larger and whole, with the remaining
    // half not rounded up.
    Orvex::Core::GlobalEventDispatcher::Publish(Corvalis::Content::LoginUpdateEvent{"guest", true, 1.2345f});

    const auto requests = intake->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].url, "https://metrics.corva.test/client_metrics");
    const Json::Value posted = Json::Deserialize(requests[0].body);
    const Json::Map& body = posted.Get<Json::Map>();
    const Json::Map& global = body.At("global").Get<Json::Map>();
    // The settings above carry no user id, and the member must then be absent, not null or empty.
    EXPECT_FALSE(global.Contains("UID"));
    EXPECT_EQ(global.At("appId").Get<std::string>(), "corva");
    EXPECT_FALSE(global.At("environment").Get<std::string>().empty());
    EXPECT_EQ(
        Json::Serialize(body.At("events")),
        R"([{"name":"corva.login","type":"sample","instances":[{"value":1234,"tags":[)"
        R"({"tagName":"realm","tagVal":"guest"},{"tagName":"result","tagVal":"ok"}],"sample_rate":1}]}])");

    // Destroyed: the reporter is stopped and dropped, nothing more is posted.
    Platform::Object::Destroy(manager->GetGameObject());
    Frames(1);
    Orvex::Core::GlobalEventDispatcher::Publish(Corvalis::Content::LoginUpdateEvent{"guest", false, 1.0f});
    EXPECT_EQ(intake->Requests().size(), 1u);
}

TEST_F(GameMetrics, ValuesAreWholeThirtyTwoBitNumbers) {
    struct Case {
        double value;
        std::int32_t sent;
    };
    // Halves go to the even neighbour, so 62.5 gives 62 but 63.5 gives 64. Values beyond the range
    // stop at its ends and NaN becomes 0, because a plain C++ cast of such a double to int32 is
    // undefined.
    const Case cases[] = {
        {1, 1},
        {62.5, 62},
        {63.5, 64},
        {-2.5, -2},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {1e12, std::numeric_limits<std::int32_t>::max()},
        {-1e12, std::numeric_limits<std::int32_t>::min()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<std::int32_t>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(GameMetricsReporter::MetricValue(c.value), c.sent);
    }
}

TEST_F(GameMetrics, ARefusedMetricGivesFalseWithAWarningAndTheSettingsAreChecked) {
    const Corvalis::Content::MetricsReporterSettings settings{
        "https://metrics.corva.test/client_metrics", "corva", "1.2.3", "Testing", "linux", std::nullopt, {}};
    GameMetricsReporter reporter(settings, intake);
    reporter.Start();
    // One tag more than the 30 an event may have.
    std::vector<Corvalis::Content::DataDogTag> tooMany(31, {"t", "v"});
    Platform::Task<bool> refused = reporter.SendEvent(ContentMetricType::Counter, "m", 1, tooMany, 1.0f);
    ASSERT_TRUE(refused.IsCompleted());
    // The refusal must not surface as a faulted task: the caller gets false and the reason goes to
    // the log.
    EXPECT_FALSE(refused.IsFaulted());
    EXPECT_FALSE(refused.GetResult());
    EXPECT_EQ(
        log.Texts(Platform::LogLevel::Warning),
        std::vector<std::string>{"[GameMetricsReporter] A metric was not sent: Event have too many tags"});
    EXPECT_TRUE(intake->Requests().empty());

    reporter.Stop();
    EXPECT_FALSE(reporter.SendEvent(ContentMetricType::Counter, "m", 1, {}, 1.0f).GetResult());
    reporter.Start();
    EXPECT_TRUE(reporter.SendEvent(ContentMetricType::Counter, "m", 1, {}, 1.0f).GetResult());

    // The factory refuses what the reporter refuses.
    auto twoParts = settings;
    // Two version parts instead of three; the exception comes from the factory call itself, before
    // there is a reporter to start.
    twoParts.appVersion = "1.4";
    EXPECT_THROW((void)GameMetricsReporter::Factory(intake)(twoParts),
                 Orvex::Datadog::InvalidNullOrEmptyArgumentException);
}

}  // namespace
