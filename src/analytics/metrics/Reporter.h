#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/metrics/DataDogPayload.h"
#include "platform/http/HttpClient.h"
#include "platform/tasks/Task.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Datadog {

enum class MetricType : std::int32_t { Counter = 0, Histogram = 1 };

// A constructor argument that is empty or malformed:
// "'<argName>' is not initialized correctly".
class InvalidNullOrEmptyArgumentException : public Platform::ArgumentException {
public:
    explicit InvalidNullOrEmptyArgumentException(const std::string& argName)
        : Platform::ArgumentException("'" + argName + "' is not initialized correctly") {}
};

// The game's client of the HTTP metrics intake. Each SendEvent posts one
// metric (a counter or a sample) with its tags, the reporter's global tags
// and its version tags, as one PayloadMessage written as JSON and posted as
// "text/plain; charset=utf-8". The sample rate only travels in the payload:
// the intake scales by it, the reporter never drops a metric itself.
//
// Made, started and stopped on the main thread; SendEvent may be called from
// any thread. The reporter owns its HTTP client: destroying the reporter
// ends the posts still in flight (their tasks give false). A post holds
// neither the reporter nor the client, so the reporter may go at any time.
class Reporter {
public:
    static constexpr std::size_t MaxTagNumber = 30;
    // The intake's answer is not read; a longer one fails the post.
    static constexpr std::size_t MaxResponseBytes = 64 * 1024;

    static constexpr const char* TooManyGlobalTagsMessage = "GlobalTags have too many tags";
    static constexpr const char* TooManyEventTagsMessage = "Event have too many tags";
    static constexpr const char* SampleRateOutOfRangeMessage = "Sample rate must be between 0 and 1";
    static constexpr const char* UnexpectedMetricTypeMessage = "Unexpected metric type";

    // Checks, in this order, that `endpoint`, `appId`, `appVersion` (with at
    // least three dot-separated parts), `environment` and `platform` are not
    // empty, else throws InvalidNullOrEmptyArgumentException naming the first
    // bad one; a version part that is not a decimal 32-bit number throws
    // Platform::FormatException. Then enables the reporter and keeps
    // `globalTags` (SetGlobalTags's rule). `httpClient` null: a client of the
    // reporter's own.
    Reporter(std::string endpoint, std::string appId, std::string appVersion, std::string environment,
             std::string platform, std::optional<std::string> uid = std::nullopt,
             std::vector<DataDogTag> globalTags = {},
             std::shared_ptr<Platform::Http::IHttpClient> httpClient = nullptr);
    Reporter(const Reporter&) = delete;
    Reporter& operator=(const Reporter&) = delete;

    // The first three version parts.
    [[nodiscard]] std::int32_t major() const noexcept { return appVersion_[0]; }
    [[nodiscard]] std::int32_t minor() const noexcept { return appVersion_[1]; }
    [[nodiscard]] std::int32_t patch() const noexcept { return appVersion_[2]; }

    // Posts one metric. The task gives true when the intake answered 200,
    // false when the reporter is stopped (nothing is sent), on another status
    // or on any failure of the request. It faults, before anything is sent,
    // for a sample rate outside [0, 1] or not a number
    // (Platform::ArgumentOutOfRangeException SampleRateOutOfRangeMessage),
    // more than MaxTagNumber event tags (Platform::ArgumentException
    // TooManyEventTagsMessage), a metric type of no enumerator
    // (UnexpectedMetricTypeMessage) or a payload that cannot be written
    // (SerializationException). Runs on the caller's thread up to the send;
    // the task completes on the HTTP client's thread.
    [[nodiscard]] Platform::Task<bool> SendEvent(MetricType eventType, const std::string& eventName,
                                                 std::int32_t eventValue, std::vector<DataDogTag> eventTags,
                                                 float sampleRate);

    void Start() noexcept { enabled_ = true; }
    void Stop() noexcept { enabled_ = false; }
    [[nodiscard]] bool IsEnabled() const noexcept { return enabled_; }

    // Replaces the global tags; more than MaxTagNumber throw
    // Platform::ArgumentException TooManyGlobalTagsMessage (the old ones stay).
    // Main thread, not while a SendEvent runs.
    void SetGlobalTags(std::vector<DataDogTag> globalTags);

    // The global tags, then "major", "minor" and "patch".
    [[nodiscard]] PayloadHeader GetHeaderPayload() const;
    // One event of one instance, named appId + "." + eventName. Throws what
    // SendEvent faults with for the tags and the type.
    [[nodiscard]] PayloadEvent GetEventPayload(MetricType eventType, const std::string& eventName,
                                               std::int32_t eventValue, float sampleRate,
                                               std::vector<DataDogTag> eventTags) const;
    // "counter" or "sample"; Platform::ArgumentOutOfRangeException
    // UnexpectedMetricTypeMessage for any other value.
    [[nodiscard]] static std::string GetValueForMetricType(MetricType eventType);
    [[nodiscard]] static std::string GenerateMessagePayload(PayloadHeader header,
                                                            std::vector<PayloadEvent> events);

private:
    std::optional<std::string> uid_;
    std::string appId_;
    std::string platform_;
    std::string endpoint_;
    std::string environment_;
    std::vector<std::int32_t> appVersion_;
    std::vector<DataDogTag> globalTags_;
    std::vector<DataDogTag> versionTags_;
    std::shared_ptr<Platform::Http::IHttpClient> client_;
    std::atomic<bool> enabled_{false};
};

}  // namespace Orvex::Datadog
