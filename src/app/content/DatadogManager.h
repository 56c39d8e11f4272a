#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/content/ContentMetricEvents.h"
#include "app/content/IMetricsReporter.h"
#include "platform/engine/Component.h"
#include "platform/util/EventSource.h"

namespace Corvalis::Content {

// Turns the start-up's metric records (ContentMetricEvents.h) into metric
// events of the metrics intake. It lives in a start-up scene from its
// creation on; on creation it checks its settings, makes and starts the
// reporter and subscribes to the five records; when destroyed it stops the
// reporter and unsubscribes. Records published before its creation or after
// its destruction are not reported. Main thread (all five records are
// published there).
class DatadogManager final : public Platform::Component {
public:
    static constexpr const char* InvalidAppIdMessage = "[DatadogManager] 'AppId' is invalid";
    static constexpr const char* InvalidEndpointMessage = "[DatadogManager] 'Endpoint' is invalid";
    static constexpr const char* DefaultEndpoint = "https://metrics.corva.invalid/client_metrics";
    static constexpr std::size_t MinAppIdLength = 3;

    // What the scene sets on the component.
    struct Settings {
        std::string Endpoint = DefaultEndpoint;  // absolute address of the intake
        std::string AppId;                       // at least MinAppIdLength characters
    };

    // `reporterFactory` makes the reporter at creation; a factory that throws
    // fails the creation with its error (nothing is subscribed then).
    DatadogManager(Settings settings, MetricsReporterFactory reporterFactory);
    DatadogManager(const DatadogManager&) = delete;
    DatadogManager& operator=(const DatadogManager&) = delete;

    // The metric event of one record, in the order the intake receives them.
    struct Metric {
        MetricType type = MetricType::Counter;
        std::string name;
        double value = 0;
        std::vector<DataDogTag> tags;

        friend bool operator==(const Metric&, const Metric&) = default;
    };
    [[nodiscard]] static std::vector<Metric> MetricsOf(const ConfigurationUpdateEvent& event);
    [[nodiscard]] static Metric MetricOf(const ConfigurationRestoreEvent& event);
    [[nodiscard]] static Metric MetricOf(const DownloadedConfigurationKeyMismatchEvent& event);
    [[nodiscard]] static Metric MetricOf(const ConfigurationDownloadFailureEvent& event);
    [[nodiscard]] static Metric MetricOf(const LoginUpdateEvent& event);

    // Seconds as whole milliseconds, halves to even.
    [[nodiscard]] static double Milliseconds(float seconds) noexcept;

    // Whether the settings were valid and the reporter runs.
    [[nodiscard]] bool IsReporting() const noexcept { return reporter_ != nullptr; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Send(const Metric& metric);

    Settings settings_;
    MetricsReporterFactory reporterFactory_;
    std::string appVersion_;
    std::string platform_;
    std::string environment_;
    std::unique_ptr<IMetricsReporter> reporter_;
    std::vector<Platform::Subscription> subscriptions_;
};

// Whether `text` is a well-formed absolute address: a scheme, "://", and a
// host without blanks or control characters.
[[nodiscard]] bool IsWellFormedAbsoluteUri(const std::string& text);

}  // namespace Corvalis::Content
