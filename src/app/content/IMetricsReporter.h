#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/tasks/Task.h"

namespace Corvalis::Content {

enum class MetricType { Counter = 0, Histogram = 1 };

// One metric tag. A tag without a value (a restore of a failure that named
// no table) is sent as the reporter writes such tags.
struct DataDogTag {
    std::string tagName;
    std::optional<std::string> tagValue;

    friend bool operator==(const DataDogTag&, const DataDogTag&) = default;
};

// What a metrics reporter is made with.
struct MetricsReporterSettings {
    std::string endpoint;  // absolute address of the intake
    std::string appId;     // every metric name is prefixed with it and "."
    std::string appVersion;
    std::string environment;
    std::string platform;
    std::optional<std::string> uid;  // none: no user id
    std::vector<DataDogTag> globalTags;
};

// The client of the HTTP metrics intake: posts each metric as JSON. Made on
// the main thread by DatadogManager, started at once and stopped before it
// is dropped.
//
// Contract for an implementation: Start enables and Stop disables sending;
// SendEvent posts one metric (at most 30 tags) without blocking the caller
// and completes with true only when the intake answered 200, false when
// disabled or on any failure (never faulted). The caller does not await it.
class IMetricsReporter {
public:
    virtual ~IMetricsReporter() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual Platform::Task<bool> SendEvent(MetricType type, const std::string& name, double value,
                                           std::vector<DataDogTag> tags, float sampleRate) = 0;
};

// Makes a reporter; may throw when it refuses the settings (an application
// version without three dot-separated numbers, an empty argument).
using MetricsReporterFactory =
    std::function<std::unique_ptr<IMetricsReporter>(const MetricsReporterSettings&)>;

}  // namespace Corvalis::Content
