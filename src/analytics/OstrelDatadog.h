#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/util/Json.h"
#include "platform/http/HttpClient.h"
#include "platform/tasks/Task.h"

namespace Orvex::Ostrel {

// The analytics library's sender of its own health metrics: each metric is
// sampled, written as a small JSON payload and posted as text to the
// client-metrics intake. Nothing a metric meets (a bad payload, a failed
// post) reaches the caller, and nothing is retried. Made with
// std::make_shared, a sender stays alive until its posts in flight are
// answered; otherwise it must outlive them.
class OstrelDatadog : public std::enable_shared_from_this<OstrelDatadog> {
public:
    enum class MetricType : std::int32_t { Counter = 0, Histogram = 1 };

    // The percentage of occurrences that are sent.
    enum class SampleRate : std::int32_t {
        OnePercent = 1,
        TwoPercent = 2,
        FourPercent = 4,
        FivePercent = 5,
        TenPercent = 10,
        TwentyPercent = 20,
        TwentyFivePercent = 25,
        FiftyPercent = 50,
        HundredPercent = 100,
    };

    // A tag as the intake reads it: {"tagVal": value, "tagName": name}, each
    // cut to its first 99 characters. A missing value gives a tag with
    // neither entry, a missing name one with only "tagVal".
    class Tag {
    public:
        static constexpr std::size_t MaxLength = 99;

        Tag(std::optional<std::string> name, std::optional<std::string> value);

        [[nodiscard]] const Core::Json::Map& Entries() const noexcept { return entries_; }

    private:
        Core::Json::Map entries_;
    };

    struct Configuration {
        std::string appId;
        std::string endpoint;  // the intake's address; empty: nothing is posted
        std::string appVersion;
        std::string environment;
        std::string platform;
        std::vector<Tag> extraGlobalTags;
    };

    // Sends one request of the library. The analytics client installs one
    // that announces requests when it is asked to (SetRequestSender); by
    // default the request is sent as it is.
    using RequestSender = std::function<Platform::Task<Platform::Http::HttpResponse>(
        Platform::Http::IHttpClient& client, Platform::Http::HttpRequest request)>;

    // `httpClient` null: a client of the sender's own.
    explicit OstrelDatadog(Configuration config,
                           std::shared_ptr<Platform::Http::IHttpClient> httpClient = nullptr);

    // Returns at once; sampling, building and posting run on a worker task.
    // Any thread.
    void SendEvent(std::string eventName, MetricType metricType, std::vector<Tag> eventTags,
                   SampleRate sampleRate, std::int32_t value);
    // The work of SendEvent; completes when the post is answered or failed,
    // or at once for a skipped metric. Never faults.
    Platform::Task<void> SendEventAsync(std::string eventName, MetricType metricType,
                                        std::vector<Tag> eventTags, SampleRate sampleRate,
                                        std::int32_t value);

    // {"name": appId + "." + eventName, "type": "counter" | "sample", "instances": [instance]}.
    [[nodiscard]] Core::Json::Map CreateEventPayload(const std::string& eventName, MetricType eventType,
                                                     Core::Json::Map instance) const;
    // {"global": header, "events": events}.
    [[nodiscard]] Core::Json::Map PackPayload(Core::Json::Value::List eventVector) const;
    // The instance object: "value" = value × 100 / rate (integer division) and
    // "tags" when there is at least one.
    [[nodiscard]] static Core::Json::Map CreateInstance(const std::vector<Tag>& eventTags,
                                                        SampleRate sampleRate, std::int32_t value);
    // Posts the payload text unless it is empty.
    Platform::Task<void> SendPayload(std::string payload);
    Platform::Task<void> Transmit(std::string payload);

    // Whether a metric of that rate is skipped: a rate of 100 never is;
    // otherwise a uniform draw from 0 to 99 of the shared generator (under
    // its lock) skips when it is at least the rate. Any thread.
    [[nodiscard]] static bool ShouldSkipEvent(SampleRate percentage);
    // Re-seeds the shared generator (tests).
    static void SeedRandomGenerator(std::uint32_t seed);

    // Replaces how requests are sent (null: plainly). Any thread.
    static void SetRequestSender(RequestSender sender);

    [[nodiscard]] const Core::Json::Map& PayloadHeader() const noexcept { return payloadHeader_; }

private:
    Core::Json::Map payloadHeader_;
    std::string appId_;
    std::string endpoint_;
    std::shared_ptr<Platform::Http::IHttpClient> httpClient_;
};

// The library's one metrics sender, made on first use: app id "zqostrel",
// environment "production", the library's version and the platform from
// OstrelDefaults, the intake from Configure.
class OstrelDatadogReporter {
public:
    static constexpr const char* AppId = "zqostrel";
    static constexpr const char* Environment = "production";
    static constexpr const char* EndpointPath = "/client_metrics";

    // The one reporter (thread-safe creation).
    [[nodiscard]] static OstrelDatadogReporter& Instance();

    // Where metrics go (the build environment's client-metrics intake, whose
    // path is "/client_metrics") and over which client (null: one of the
    // sender's own). Until it is called nothing is posted. Main thread, at set-up.
    static void Configure(std::string endpoint,
                          std::shared_ptr<Platform::Http::IHttpClient> httpClient = nullptr);

    // Sends a counter metric; a missing tag list counts as empty. Any thread.
    void SendCounterMetric(std::string eventName, OstrelDatadog::SampleRate sampleRate,
                           std::optional<std::vector<OstrelDatadog::Tag>> eventTags, std::int32_t value);

    // The configuration the reporter gives its sender for `endpoint`, from
    // the library's version text and platform name.
    [[nodiscard]] static OstrelDatadog::Configuration ConfigurationFor(std::string endpoint,
                                                                       const std::string& clientModuleVersion,
                                                                       const std::string& platform,
                                                                       const std::string& bundleId);

private:
    OstrelDatadogReporter() = default;

    std::mutex mutex_;
    std::shared_ptr<OstrelDatadog> _ostrelDatadogInstance;
};

}  // namespace Orvex::Ostrel
