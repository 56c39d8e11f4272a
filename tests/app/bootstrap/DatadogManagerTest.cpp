/*
 * Checks how content and login events turn into metrics, and when the component that reports them
 * is active. Each test creates the component on a game object with a factory for a fake reporter,
 * publishes events through the global dispatcher, and reads what arrived in a shared record. The
 * record covers the whole path: the settings a reporter was made with, its starts and stops, and
 * the metrics sent. Tests that create several components or publish several events clear the
 * record in between, so that each step is judged alone.
 */
#include <gtest/gtest.h>

#include "BootstrapFixture.h"
#include "app/content/DatadogManager.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/util/DeviceInfo.h"
#include "platform/engine/GameObject.h"
#include "support/FakeMetricsReporter.h"

using namespace Corvalis::Content;
using CorvaTest::FakeMetricsReporter;
using Orvex::Core::GlobalEventDispatcher;

namespace {

class Metrics : public BootstrapTest::BootstrapContentTest {
protected:
    // The default endpoint is a valid one, so a test passes an endpoint only when that is what it
    // examines. The settings are checked during creation, so version, platform and fake behaviour
    // must be set before this call.
    DatadogManager* Create(std::string appId,
                           std::string endpoint = "https://metrics.example/client_metrics") {
        auto* node = Platform::GameObject::Create("Metrics");
        return node->AddComponent<DatadogManager>(
            DatadogManager::Settings{std::move(endpoint), std::move(appId)},
            FakeMetricsReporter::Factory(record));
    }

    // Held by the test as well as by the factory, so the counts can still be read after the
    // component and its reporter are gone.
    std::shared_ptr<FakeMetricsReporter::Record> record = std::make_shared<FakeMetricsReporter::Record>();
};

using Tags = std::vector<DataDogTag>;

// One row of the table-driven test: publish fires a single event, and expected lists the resulting
// metrics in the order they must be sent.
struct MetricCase {
    const char* what;
    std::function<void()> publish;
    std::vector<DatadogManager::Metric> expected;
};

// One component serves all the cases, so they also show that no event leaves anything behind that
// alters the next.
TEST_F(Metrics, EachRecordBecomesItsMetricsWithTagsInOrder) {
    Create("corva");
    const std::vector<MetricCase> cases{
        {"an applied update: a counter, then the time in ms (62.5 rounds to even)",
         [] {
             // 0.0625 is exact in binary, so the product is a true tie at 62.5 ms and the result
             // depends on the rounding rule alone. The remaining values are the previous version,
             // next version, file count and size.
             GlobalEventDispatcher::Publish(ConfigurationUpdateEvent{0.0625f, 12, 15, 3, 4096});
         },
         {{MetricType::Counter, "config_download", 1,
           Tags{{"type", "client"},
                {"previous_version", "12"},
                {"next_version", "15"},
                {"resource_type", "na"},
                {"operation", "applied"}}},
          {MetricType::Histogram, "config_download_time", 62,
           Tags{{"type", "client"},
                {"previous_version", "12"},
                {"next_version", "15"},
                {"resource_type", "na"},
                {"files_downloaded", "3"},
                {"size", "4096"}}}}},
        {"187.5 ms rounds up to the even 188",
         [] {
             // Together with the case above this pins the rule down: rounding halves up would give
             // 63 there, and truncation would give 187 here. Zero files and zero bytes are still
             // sent as "0", not left out.
             GlobalEventDispatcher::Publish(ConfigurationUpdateEvent{0.1875f, 1, 2, 0, 0});
         },
         {{MetricType::Counter, "config_download", 1,
           Tags{{"type", "client"},
                {"previous_version", "1"},
                {"next_version", "2"},
                {"resource_type", "na"},
                {"operation", "applied"}}},
          {MetricType::Histogram, "config_download_time", 188,
           Tags{{"type", "client"},
                {"previous_version", "1"},
                {"next_version", "2"},
                {"resource_type", "na"},
                {"files_downloaded", "0"},
                {"size", "0"}}}}},
        {"a restore of a failure that named no table, with a long reason",
         [] {
             // The reason is cut to its first 20 characters, "CatalogInstallExcept". The missing
             // table name keeps its tag, with no value, so the list of tags has the same shape for
             // every restore.
             GlobalEventDispatcher::Publish(ConfigurationRestoreEvent(
                 16, 15, false, std::nullopt, std::string("CatalogInstallExceptionWithDetail")));
         },
         {{MetricType::Counter, "config_restore", 1,
           Tags{{"faulty_content_version", "16"},
                {"fallback_content_version", "15"},
                {"reason", "CatalogInstallExcept"},
                {"success", "False"},
                {"faulty_table_name", std::nullopt}}}}},
        {"a restore with a table name and an empty reason",
         [] {
             // A negative version passes through with its sign. An empty reason is replaced by the
             // word "none", unlike a missing table name, which stays without a value.
             GlobalEventDispatcher::Publish(
                 ConfigurationRestoreEvent(-3, 12, true, std::string("Arena"), std::string()));
         },
         {{MetricType::Counter, "config_restore", 1,
           Tags{{"faulty_content_version", "-3"},
                {"fallback_content_version", "12"},
                {"reason", "none"},
                {"success", "True"},
                {"faulty_table_name", "Arena"}}}}},
        {"a key mismatch: the key cut to 20 characters",
         [] {
             // "Configurations/" takes 15 of the 20 characters, so the table's own name is lost
             // from the tag and only "table" remains.
             GlobalEventDispatcher::Publish(
                 DownloadedConfigurationKeyMismatchEvent{"Configurations/table_Arena.json", 12, 15});
         },
         {{MetricType::Counter, "config_key_mismatch", 1,
           Tags{{"missing_key", "Configurations/table"},
                {"current_content_version", "12"},
                {"target_content_version", "15"}}}}},
        {"a download failure: the reason cut to 20 characters",
         [] {
             GlobalEventDispatcher::Publish(
                 ConfigurationDownloadFailureEvent{12, 15, "HttpRequestExceptionTimeout"});
         },
         {{MetricType::Counter, "config_download_failure", 1,
           Tags{{"current_content_version", "12"},
                {"target_content_version", "15"},
                {"reason", "HttpRequestException"}}}}},
        {"a login of 1.5 s that succeeded",
         [] {
             // Seconds become whole milliseconds, 1.5 to 1500. A login sends a histogram alone,
             // without the counter that accompanies an update.
             GlobalEventDispatcher::Publish(LoginUpdateEvent{"guest", true, 1.5f});
         },
         {{MetricType::Histogram, "login", 1500, Tags{{"realm", "guest"}, {"result", "ok"}}}}},
        {"a login that failed",
         [] {
             GlobalEventDispatcher::Publish(LoginUpdateEvent{"facebook", false, 0.25f});
         },
         {{MetricType::Histogram, "login", 250, Tags{{"realm", "facebook"}, {"result", "nok"}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The record is shared by all the cases; without this the indexes below would point at
        // metrics of earlier ones.
        record->sent.clear();
        c.publish();
        // Has to be an ASSERT: the loop below indexes the sent metrics by the expected count, and
        // would run past the end if fewer had arrived.
        ASSERT_EQ(record->sent.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const auto& sent = record->sent[i];
            // A recorded entry also carries a sample rate, so the four common fields are copied
            // into a Metric to be compared at once. The rate is checked separately; 1 means that
            // nothing is sampled away.
            EXPECT_EQ((DatadogManager::Metric{sent.type, sent.name, sent.value, sent.tags}), c.expected[i]);
            EXPECT_EQ(sent.sampleRate, 1.0f);
        }
    }
}

TEST_F(Metrics, TheReporterIsMadeWithTheRunsFactsStartedAtOnceAndStoppedWithTheComponent) {
    // Both facts are process-wide and are read when the reporter is made, so they are set before
    // Create. The environment comes from the fixture's router, which selects "Production".
    Platform::Application::SetVersion("1.4.2");
    Orvex::Core::DeviceInfo::SetPlatformName("Android");
    DatadogManager* manager = Create("corva");
    ASSERT_EQ(record->made.size(), 1u);
    const MetricsReporterSettings& made = record->made[0];
    EXPECT_EQ(made.endpoint, "https://metrics.example/client_metrics");
    EXPECT_EQ(made.appId, "corva");
    EXPECT_EQ(made.appVersion, "1.4.2");
    EXPECT_EQ(made.environment, "Production");
    EXPECT_EQ(made.platform, "Android");
    EXPECT_EQ(made.uid, std::nullopt);
    EXPECT_TRUE(made.globalTags.empty());
    EXPECT_EQ(record->starts, 1);

    // The component goes with its game object. One frame is run so that the destruction has been
    // carried out before the stop is counted.
    Platform::Object::Destroy(manager->GetGameObject());
    Frames(1);
    EXPECT_EQ(record->stops, 1);
    GlobalEventDispatcher::Publish(LoginUpdateEvent{"guest", true, 1});
    EXPECT_TRUE(record->sent.empty()) << "nothing is reported after the component went";
    // The platform name is static state and would otherwise carry over into later tests.
    Orvex::Core::DeviceInfo::SetPlatformName("");
}

TEST_F(Metrics, AnInvalidSettingDisablesEveryMetric) {
    // The app ids "ab" and "abc" mark the boundary: two characters are refused, three accepted.
    // The second row has both settings wrong yet expects one error, so the app id is checked first
    // and ends the checking. The endpoint rows lack a scheme, lack a host, and have a space in the
    // host.
    struct SettingsCase {
        const char* appId;
        const char* endpoint;
        const char* error;  // null: valid
    } cases[] = {
        {"ab", "https://metrics.example/client_metrics", "[DatadogManager] 'AppId' is invalid"},
        {"", "not a uri", "[DatadogManager] 'AppId' is invalid"},
        {"abc", "metrics.example/client_metrics", "[DatadogManager] 'Endpoint' is invalid"},
        {"abc", "https:///client_metrics", "[DatadogManager] 'Endpoint' is invalid"},
        {"abc", "https://metrics example/client_metrics", "[DatadogManager] 'Endpoint' is invalid"},
        {"abc", "https://metrics.example/client_metrics", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.appId) + " " + c.endpoint);
        log.Clear();
        record->made.clear();
        record->sent.clear();
        DatadogManager* manager = Create(c.appId, c.endpoint);
        // A probe event: a disabled component must stay silent, and the valid one must send
        // exactly one metric.
        GlobalEventDispatcher::Publish(LoginUpdateEvent{"guest", true, 1});
        if (c.error != nullptr) {
            EXPECT_EQ(log.Texts(Platform::LogLevel::Error), std::vector<std::string>{c.error});
            EXPECT_TRUE(record->made.empty());
            EXPECT_TRUE(record->sent.empty());
            EXPECT_FALSE(manager->IsReporting());
        } else {
            EXPECT_TRUE(log.Texts(Platform::LogLevel::Error).empty());
            EXPECT_EQ(record->sent.size(), 1u);
            EXPECT_TRUE(manager->IsReporting());
        }
        // Removed before the next round, so that no earlier component is still listening when the
        // next probe event is published.
        Platform::Object::Destroy(manager->GetGameObject());
        Frames(1);
    }
}

}  // namespace

namespace {

TEST_F(Metrics, AReporterThatRefusesItsSettingsFailsTheCreationAndSendsNothing) {
    // Called before the creation that raises the exception, since here a logged exception is part
    // of the expected outcome.
    ExpectLoggedExceptions();
    record->refuseWith = "'appVersion' is not initialized correctly";
    Platform::Application::SetVersion("1.4");
    // The engine logs a failure of a component's creation.
    DatadogManager* manager = Create("corva");
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Exception, "'appVersion' is not initialized correctly"));
    // The component itself still exists after the failure, so the pointer can be used; it just
    // reports nothing and ignores later events.
    EXPECT_FALSE(manager->IsReporting());
    GlobalEventDispatcher::Publish(LoginUpdateEvent{"guest", true, 1});
    EXPECT_TRUE(record->sent.empty());
}

}  // namespace
