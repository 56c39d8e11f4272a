/*
 * Builds and posts one metric per call. The constructor checks its arguments and parses the
 * version text into numbers, from which the version tags and the header's version are made.
 * SendEvent joins a header and a single event into JSON and hands it to the HTTP client, whose
 * answer is reduced to a bool. A failure while the body is built faults the returned task; a
 * failure from the send onward gives false. Sends only read the reporter's members: the enabled
 * flag is atomic, the global tags have no lock.
 */
#include "analytics/metrics/Reporter.h"

#include <cmath>
#include <limits>
#include <utility>

namespace Orvex::Datadog {

namespace {

// Keeps empty parts: "1.2." gives "1", "2" and "", and an empty text gives one empty part.
std::vector<std::string> SplitAtDots(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) return parts;
        start = dot + 1;
    }
}

// A decimal 32-bit number with an optional sign, as the version parts are read.
std::int32_t ParseVersionPart(const std::string& part) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < part.size() && (part[pos] == '+' || part[pos] == '-')) negative = part[pos++] == '-';
    // Reached by an empty part and by a lone sign, so "1..3" is refused here although it has three
    // parts.
    if (pos == part.size()) throw Platform::FormatException("Input string was not in a correct format.");
    std::int64_t value = 0;
    for (; pos < part.size(); ++pos) {
        const char c = part[pos];
        if (c < '0' || c > '9') throw Platform::FormatException("Input string was not in a correct format.");
        value = value * 10 + (c - '0');
        // Lets 2147483648 through, one above the maximum, because "-2147483648" is read as digits
        // first and negated later. Testing after each digit also keeps a very long part from
        // overflowing the 64-bit value.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            throw Platform::FormatException("Value was either too large or too small for an Int32.");
    }
    if (negative) value = -value;
    // Refuses the 2147483648 the loop let through when no minus sign made it valid.
    if (value > std::numeric_limits<std::int32_t>::max())
        throw Platform::FormatException("Value was either too large or too small for an Int32.");
    return static_cast<std::int32_t>(value);
}

}  // namespace

Reporter::Reporter(std::string endpoint, std::string appId, std::string appVersion, std::string environment,
                   std::string platform, std::optional<std::string> uid, std::vector<DataDogTag> globalTags,
                   std::shared_ptr<Platform::Http::IHttpClient> httpClient) {
    if (endpoint.empty()) throw InvalidNullOrEmptyArgumentException("endpoint");
    if (appId.empty()) throw InvalidNullOrEmptyArgumentException("appId");
    const std::vector<std::string> versionParts = SplitAtDots(appVersion);
    if (appVersion.empty() || versionParts.size() < 3)
        throw InvalidNullOrEmptyArgumentException("appVersion");
    if (environment.empty()) throw InvalidNullOrEmptyArgumentException("environment");
    if (platform.empty()) throw InvalidNullOrEmptyArgumentException("platform");

    uid_ = std::move(uid);
    appId_ = std::move(appId);
    platform_ = std::move(platform);
    endpoint_ = std::move(endpoint);
    environment_ = std::move(environment);
    appVersion_.reserve(versionParts.size());
    for (const std::string& part : versionParts) appVersion_.push_back(ParseVersionPart(part));

    enabled_ = true;
    // Must follow the parsing above, as major(), minor() and patch() index appVersion_ unchecked.
    versionTags_ = {{"major", std::to_string(major())},
                    {"minor", std::to_string(minor())},
                    {"patch", std::to_string(patch())}};
    SetGlobalTags(std::move(globalTags));
    client_ =
        httpClient != nullptr ? std::move(httpClient) : std::make_shared<Platform::Http::CurlHttpClient>();
}

void Reporter::SetGlobalTags(std::vector<DataDogTag> globalTags) {
    if (globalTags.size() > MaxTagNumber) throw Platform::ArgumentException(TooManyGlobalTagsMessage);
    globalTags_ = std::move(globalTags);
}

PayloadHeader Reporter::GetHeaderPayload() const {
    // A copy, so the version tags never pile up in the stored list. MaxTagNumber limits the global
    // tags alone: with 30 of them the header carries 33.
    std::vector<DataDogTag> tags = globalTags_;
    tags.insert(tags.end(), versionTags_.begin(), versionTags_.end());
    return PayloadHeader(
        uid_, appId_, environment_, platform_,
        std::to_string(major()) + "." + std::to_string(minor()) + "." + std::to_string(patch()),
        std::move(tags));
}

PayloadEvent Reporter::GetEventPayload(MetricType eventType, const std::string& eventName,
                                       std::int32_t eventValue, float sampleRate,
                                       std::vector<DataDogTag> eventTags) const {
    if (eventTags.size() > MaxTagNumber) throw Platform::ArgumentException(TooManyEventTagsMessage);
    std::vector<PayloadEventInstance> instances;
    instances.emplace_back(eventValue, std::move(eventTags), sampleRate);
    // PayloadEvent takes the type before the name; both are strings, so swapping them would still
    // compile.
    return PayloadEvent(GetValueForMetricType(eventType), appId_ + "." + eventName, std::move(instances));
}

std::string Reporter::GetValueForMetricType(MetricType eventType) {
    // No default case: a value cast from outside the enumerators falls through to the throw.
    switch (eventType) {
        case MetricType::Counter:
            return "counter";
        case MetricType::Histogram:
            return "sample";
    }
    throw Platform::ArgumentOutOfRangeException(UnexpectedMetricTypeMessage);
}

std::string Reporter::GenerateMessagePayload(PayloadHeader header, std::vector<PayloadEvent> events) {
    const PayloadMessage message(std::move(header), std::move(events));
    return JsonUtility::ToJson(&message);
}

Platform::Task<bool> Reporter::SendEvent(MetricType eventType, const std::string& eventName,
                                         std::int32_t eventValue, std::vector<DataDogTag> eventTags,
                                         float sampleRate) {
    Platform::Http::HttpRequest request;
    try {
        // A rate that is not a number would pass both bounds and make the
        // body invalid JSON ("NaN"): it is refused like one out of range.
        if (!(sampleRate >= 0.0f && sampleRate <= 1.0f))
            throw Platform::ArgumentOutOfRangeException(SampleRateOutOfRangeMessage);
        // Comes after the rate check, so a bad rate faults even on a stopped reporter, while the
        // tag count and type are then not looked at. The flag is read once: a Stop() after this
        // point does not hold back this post.
        if (!enabled_) return Platform::Task<bool>::FromResult(false);
        std::vector<PayloadEvent> events;
        events.push_back(GetEventPayload(eventType, eventName, eventValue, sampleRate, std::move(eventTags)));
        request.body = GenerateMessagePayload(GetHeaderPayload(), std::move(events));
    } catch (...) {
        // Hands the error over in the task, so callers find it there and not as a throw from
        // SendEvent.
        return Platform::Task<bool>::FromException(std::current_exception());
    }
    request.method = "POST";
    request.url = endpoint_;
    request.headers = {{"Content-Type", "text/plain; charset=utf-8"}};
    // A redirect answer is thus not followed, and its status counts as a failure below.
    request.followRedirects = false;
    request.maxResponseBytes = MaxResponseBytes;
    try {
        Platform::Task<Platform::Http::HttpResponse> sent = client_->SendAsync(std::move(request));
        // The continuation holds only the HTTP task: nothing of the reporter.
        return sent.ContinueWith([](const Platform::Task<Platform::Http::HttpResponse>& answered) {
            try {
                // Rethrows the failure of a faulted request, which the catch turns into false.
                const Platform::Http::HttpResponse response = answered.GetResult();
                // Only 200 counts: another success status such as 204 gives false.
                return response.IsSuccess() && response.status == 200;
            } catch (...) {
                return false;
            }
        });
    } catch (...) {
        // Covers a throw from SendAsync or ContinueWith themselves, where the continuation cannot
        // report it.
        return Platform::Task<bool>::FromResult(false);
    }
}

}  // namespace Orvex::Datadog
