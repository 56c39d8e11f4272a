/*
 * Adapts the start-up's metrics interface to the intake reporter by converting the settings, tags,
 * metric type and value on the way in. Sending turns a failed or cancelled task into a plain
 * false, so callers can ignore the result without losing the warning.
 */
#include "app/install/GameMetricsReporter.h"

#include <cmath>
#include <limits>
#include <utility>

#include "platform/log/Log.h"

namespace Corvalis::Install {

namespace {

// Taking the list by value lets the strings be moved out: the constructor's settings stay intact
// because they are copied first, while a send gives up its own list.
std::vector<Orvex::Datadog::DataDogTag> IntakeTags(std::vector<Content::DataDogTag> tags) {
    std::vector<Orvex::Datadog::DataDogTag> converted;
    converted.reserve(tags.size());
    for (Content::DataDogTag& tag : tags)
        converted.emplace_back(std::move(tag.tagName), std::move(tag.tagValue));
    return converted;
}

// The conversion goes by number, not by name, so both enums must keep matching values; renumbering
// one would still compile but send the wrong type.
Orvex::Datadog::MetricType IntakeType(Content::MetricType type) {
    return static_cast<Orvex::Datadog::MetricType>(static_cast<std::int32_t>(type));
}

}  // namespace

GameMetricsReporter::GameMetricsReporter(const Content::MetricsReporterSettings& settings,
                                         std::shared_ptr<Platform::Http::IHttpClient> httpClient)
    : reporter_(settings.endpoint, settings.appId, settings.appVersion, settings.environment,
                settings.platform, settings.uid, IntakeTags(settings.globalTags), std::move(httpClient)) {}

void GameMetricsReporter::Start() { reporter_.Start(); }

void GameMetricsReporter::Stop() { reporter_.Stop(); }

std::int32_t GameMetricsReporter::MetricValue(double value) noexcept {
    // This test must come first, since a NaN fails both range comparisons below and would reach
    // the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    const double rounded = std::nearbyint(value);
    // The limits are tested before the cast because converting an out-of-range double is
    // undefined. In the default rounding mode 2.5 gives 2 and 3.5 gives 4, while 3000000000 is
    // held at 2147483647.
    if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded);
}

Platform::Task<bool> GameMetricsReporter::SendEvent(Content::MetricType type, const std::string& name,
                                                    double value, std::vector<Content::DataDogTag> tags,
                                                    float sampleRate) {
    Platform::Task<bool> sent = reporter_.SendEvent(IntakeType(type), name, MetricValue(value),
                                                    IntakeTags(std::move(tags)), sampleRate);
    return sent.ContinueWith([](const Platform::Task<bool>& outcome) {
        if (outcome.IsCompletedSuccessfully()) return outcome.GetResult();
        // A task that ended without success and without an exception, such as a cancelled one,
        // gives false with no warning.
        if (std::exception_ptr error = outcome.Exception())
            Platform::Log::Warning(RefusedMetricWarning + Platform::Log::DescribeException(error));
        return false;
    });
}

Content::MetricsReporterFactory GameMetricsReporter::Factory(
    std::shared_ptr<Platform::Http::IHttpClient> httpClient) {
    return
        [httpClient](
            const Content::MetricsReporterSettings& settings) -> std::unique_ptr<Content::IMetricsReporter> {
            return std::make_unique<GameMetricsReporter>(settings, httpClient);
        };
}

}  // namespace Corvalis::Install
