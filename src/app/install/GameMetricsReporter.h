#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analytics/metrics/Reporter.h"
#include "app/content/IMetricsReporter.h"
#include "platform/http/HttpClient.h"

namespace Corvalis::Install {

// The start-up's client-metrics reporter (what DatadogManager makes at its
// creation): the intake client Orvex::Datadog::Reporter, made with the
// manager's settings.
//
// The manager's metric values are whole milliseconds and counts; a value is
// sent rounded to the nearest whole number (halves to even) and held within
// the 32-bit range (a value that is not a number as 0). A metric the
// reporter refuses (too many tags, a sample rate outside [0, 1]) gives false
// and is logged as a warning, so the returned task never faults.
class GameMetricsReporter final : public Content::IMetricsReporter {
public:
    static constexpr const char* RefusedMetricWarning = "[GameMetricsReporter] A metric was not sent: ";

    // Throws what the reporter's constructor throws for the settings.
    // `httpClient` null: the reporter's own client.
    explicit GameMetricsReporter(const Content::MetricsReporterSettings& settings,
                                 std::shared_ptr<Platform::Http::IHttpClient> httpClient = nullptr);

    void Start() override;
    void Stop() override;
    Platform::Task<bool> SendEvent(Content::MetricType type, const std::string& name, double value,
                                   std::vector<Content::DataDogTag> tags, float sampleRate) override;

    [[nodiscard]] static std::int32_t MetricValue(double value) noexcept;

    // The factory the start-up scene gives its metrics manager; every
    // reporter it makes posts over `httpClient` when given.
    [[nodiscard]] static Content::MetricsReporterFactory Factory(
        std::shared_ptr<Platform::Http::IHttpClient> httpClient = nullptr);

private:
    Orvex::Datadog::Reporter reporter_;
};

}  // namespace Corvalis::Install
