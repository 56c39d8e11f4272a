/*
 * Checks the settings, starts a metrics reporter and then turns each record from the global bus
 * into one or two metrics for it. Awake returns at the first check that fails, which leaves
 * reporter_ null and nothing subscribed. The static MetricsOf and MetricOf overloads translate
 * without touching the component, and the subscribed callbacks hand their results to Send.
 * OnDestroy takes things down in the opposite order, subscriptions before reporter.
 */
#include "app/content/DatadogManager.h"

#include <cctype>
#include <cmath>

#include "core/environment/BuildEnvironmentRouter.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/util/DeviceInfo.h"
#include "platform/engine/Application.h"
#include "platform/log/Log.h"

namespace Corvalis::Content {

using Orvex::Core::GlobalEventDispatcher;

namespace {

// The tags shared by both update metrics, returned by value so that each metric can append its
// own.
std::vector<DataDogTag> UpdateTags(const ConfigurationUpdateEvent& event) {
    return {{"type", "client"},
            {"previous_version", std::to_string(event.PreviousVersion)},
            {"next_version", std::to_string(event.NextVersion)},
            {"resource_type", "na"}};
}

}  // namespace

bool IsWellFormedAbsoluteUri(const std::string& text) {
    std::size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string::npos || schemeEnd == 0) return false;
    // The character functions are undefined for negative values, which a plain char can hold for
    // non-ASCII bytes; hence the casts to unsigned char.
    if (std::isalpha(static_cast<unsigned char>(text[0])) == 0) return false;
    for (std::size_t i = 1; i < schemeEnd; ++i) {
        char c = text[i];
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '+' && c != '-' && c != '.')
            return false;
    }
    std::size_t hostStart = schemeEnd + 3;
    std::size_t hostEnd = text.find_first_of("/?#", hostStart);
    if (hostEnd == std::string::npos) hostEnd = text.size();
    if (hostEnd == hostStart) return false;
    // Covers the whole text, so a blank in the path is refused as well. Bytes above 0x7F pass;
    // compared as a signed char they would be negative and fall under the 0x20 test.
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || c == '\\' || c == '"' || c == '<' || c == '>') return false;
    }
    return true;
}

DatadogManager::DatadogManager(Settings settings, MetricsReporterFactory reporterFactory)
    : settings_(std::move(settings)), reporterFactory_(std::move(reporterFactory)) {}

// 0.0625 seconds is 62.5 and becomes 62, while 0.1875 seconds is 187.5 and becomes 188.
double DatadogManager::Milliseconds(float seconds) noexcept {
    // The default rounding mode rounds halves to even.
    return std::nearbyint(static_cast<double>(seconds * 1000.0f));
}

// One update gives two metrics, the counter first: an update of 2.5 seconds sends config_download
// with 1 and config_download_time with 2500. The file count and size go only with the timing.
std::vector<DatadogManager::Metric> DatadogManager::MetricsOf(const ConfigurationUpdateEvent& event) {
    std::vector<DataDogTag> applied = UpdateTags(event);
    applied.push_back({"operation", "applied"});
    std::vector<DataDogTag> timed = UpdateTags(event);
    timed.push_back({"files_downloaded", std::to_string(event.FilesDownloaded)});
    timed.push_back({"size", std::to_string(event.FilesSize)});
    return {{MetricType::Counter, "config_download", 1, std::move(applied)},
            {MetricType::Histogram, "config_download_time", Milliseconds(event.Time), std::move(timed)}};
}

// The texts go out unchanged because the event's filling constructor has already cut them. The
// mismatch and download-failure records carry uncut text, so their overloads cut it themselves.
DatadogManager::Metric DatadogManager::MetricOf(const ConfigurationRestoreEvent& event) {
    return {MetricType::Counter,
            "config_restore",
            1,
            {{"faulty_content_version", event.FaultyContentVersion},
             {"fallback_content_version", event.FallbackContentVersion},
             {"reason", event.Reason},
             {"success", event.Success},
             {"faulty_table_name", event.FaultyTableName}}};
}

DatadogManager::Metric DatadogManager::MetricOf(const DownloadedConfigurationKeyMismatchEvent& event) {
    return {MetricType::Counter,
            "config_key_mismatch",
            1,
            {{"missing_key", CutText(event.missingKey, ConfigurationRestoreEvent::MaxTextLength)},
             {"current_content_version", std::to_string(event.currentContentVersion)},
             {"target_content_version", std::to_string(event.targetContentVersion)}}};
}

DatadogManager::Metric DatadogManager::MetricOf(const ConfigurationDownloadFailureEvent& event) {
    return {MetricType::Counter,
            "config_download_failure",
            1,
            {{"current_content_version", std::to_string(event.currentContentVersion)},
             {"target_content_version", std::to_string(event.targetContentVersion)},
             {"reason", CutText(event.reason, ConfigurationRestoreEvent::MaxTextLength)}}};
}

// Failed logins are timed too, so the two outcomes can be told apart only by the "result" tag.
DatadogManager::Metric DatadogManager::MetricOf(const LoginUpdateEvent& event) {
    return {MetricType::Histogram,
            "login",
            Milliseconds(event.Time),
            {{"realm", event.Realm}, {"result", event.Success ? "ok" : "nok"}}};
}

void DatadogManager::Awake() {
    // With a minimum of 3, "ab" is refused and "abc" accepted.
    if (settings_.AppId.size() < MinAppIdLength) {
        Platform::Log::Error(InvalidAppIdMessage);
        return;
    }
    if (!IsWellFormedAbsoluteUri(settings_.Endpoint)) {
        Platform::Log::Error(InvalidEndpointMessage);
        return;
    }
    appVersion_ = Platform::Application::Version();
    platform_ = Orvex::Core::DeviceInfo::GetPlatformName();
    // Router and settings may both be missing; the environment is then an empty text and reporting
    // still starts.
    auto* router = Orvex::Core::BuildEnvironmentRouter::Instance();
    auto* environmentSettings = router != nullptr ? router->Settings() : nullptr;
    environment_ = environmentSettings != nullptr ? environmentSettings->DisplayName() : std::string();
    // Without a factory, or when the factory returns null, the component stays idle and logs
    // nothing.
    if (!reporterFactory_) return;
    auto reporter = reporterFactory_(MetricsReporterSettings{
        settings_.Endpoint, settings_.AppId, appVersion_, environment_, platform_, std::nullopt, {}});
    if (reporter == nullptr) return;
    // Started while still held locally: if Start throws, reporter_ stays null and IsReporting()
    // stays false.
    reporter->Start();
    reporter_ = std::move(reporter);

    // Subscribing comes last, when reporter_ is already set, so the first record to arrive can be
    // sent.
    subscriptions_.push_back(GlobalEventDispatcher::Subscribe<LoginUpdateEvent>(
        [this](const LoginUpdateEvent& event) { Send(MetricOf(event)); }));
    subscriptions_.push_back(GlobalEventDispatcher::Subscribe<ConfigurationUpdateEvent>(
        [this](const ConfigurationUpdateEvent& event) {
            for (const Metric& metric : MetricsOf(event)) Send(metric);
        }));
    subscriptions_.push_back(GlobalEventDispatcher::Subscribe<ConfigurationRestoreEvent>(
        [this](const ConfigurationRestoreEvent& event) { Send(MetricOf(event)); }));
    subscriptions_.push_back(GlobalEventDispatcher::Subscribe<ConfigurationDownloadFailureEvent>(
        [this](const ConfigurationDownloadFailureEvent& event) { Send(MetricOf(event)); }));
    subscriptions_.push_back(GlobalEventDispatcher::Subscribe<DownloadedConfigurationKeyMismatchEvent>(
        [this](const DownloadedConfigurationKeyMismatchEvent& event) { Send(MetricOf(event)); }));
}

void DatadogManager::OnDestroy() {
    // Unsubscribed first, so that no record reaches Send while the reporter is stopping.
    subscriptions_.clear();
    if (reporter_ != nullptr) {
        reporter_->Stop();
        reporter_.reset();
    }
}

void DatadogManager::Send(const Metric& metric) {
    if (reporter_ == nullptr) return;
    // Posted, not awaited; a post that fails is dropped by the reporter.
    Platform::Task<bool> sent =
        reporter_->SendEvent(metric.type, metric.name, metric.value, metric.tags, 1.0f);
    (void)sent;
}

}  // namespace Corvalis::Content
