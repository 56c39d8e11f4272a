/*
 * Turns a metric that passes sampling into a one-event JSON payload and posts it over HTTP from a
 * worker task. Control runs from the reporter's SendCounterMetric through SendEvent to
 * SendEventAsync, which draws the sample, nests instance, event and header into one object and
 * hands the text to Transmit. The random generator and the replaceable request sender are shared
 * by the whole process, each behind its own mutex, while the reporter guards its current sender
 * with a third. Configure has to run first, because a metric sent before it is dropped.
 */
#include "analytics/OstrelDatadog.h"

#include <random>
#include <utility>

#include "analytics/OstrelDefaults.h"
#include "platform/tasks/Tasks.h"
#include "platform/tasks/ThreadPool.h"

namespace Orvex::Ostrel {

namespace {

using Core::Json::Map;
using Core::Json::Value;

std::string Cut(std::string text) {
    if (text.size() > OstrelDatadog::Tag::MaxLength) text.resize(OstrelDatadog::Tag::MaxLength);
    return text;
}

// Copies each tag's entries into a list of JSON objects. A tag made without a value still takes a
// place, as an empty object.
Value::List TagList(const std::vector<OstrelDatadog::Tag>& tags) {
    Value::List list;
    list.reserve(tags.size());
    for (const auto& tag : tags) list.emplace_back(tag.Entries());
    return list;
}

// The sampling generator shared by every sender, used under its lock.
struct SharedRandom {
    // Guards the generator, since a draw changes its state and metrics are sampled on several
    // worker threads.
    std::mutex mutex;
    std::mt19937 generator{std::random_device{}()};
};

SharedRandom& Random() {
    static SharedRandom random;
    return random;
}

std::mutex senderMutex;
OstrelDatadog::RequestSender requestSender;

// Hands out a copy, so the lock is released before the request is sent and a post that has its
// copy is unaffected by a later SetRequestSender.
OstrelDatadog::RequestSender CurrentSender() {
    std::lock_guard lock(senderMutex);
    return requestSender;
}

// The dot-separated part `index` of a version text; empty when missing.
std::string VersionPart(const std::string& version, std::size_t index) {
    // For "1.20.3" and index 1, the loop finds the dot at 1 and leaves start at 2; the next dot is
    // at 4, so substr(2, 2) gives "20". Index 3 runs out of dots and gives an empty text.
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        start = version.find('.', start);
        if (start == std::string::npos) return {};
        ++start;
    }
    const std::size_t end = version.find('.', start);
    return version.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// A sender's last reference may go inside its own post's continuation, on
// the HTTP client's thread: it is let go on a pool thread instead, so that a
// client of the sender's own is joined there rather than left to end by
// itself. Once the pool has stopped (at exit) it goes where it is, which the
// client also survives.
void ReleaseOffThread(std::shared_ptr<OstrelDatadog> sender) {
    if (sender == nullptr) return;
    // The reset inside the body drops the reference while the pool thread runs it, whenever the
    // closure itself is destroyed; it needs the lambda to be mutable.
    Platform::ThreadPool::Shared().Post([held = std::move(sender)]() mutable { held.reset(); });
}

}  // namespace

OstrelDatadog::Tag::Tag(std::optional<std::string> name, std::optional<std::string> value) {
    if (!value) return;
    entries_.Set("tagVal", Cut(std::move(*value)));
    if (name) entries_.Set("tagName", Cut(std::move(*name)));
}

OstrelDatadog::OstrelDatadog(Configuration config, std::shared_ptr<Platform::Http::IHttpClient> httpClient)
    : appId_(std::move(config.appId)),
      endpoint_(std::move(config.endpoint)),
      httpClient_(std::move(httpClient)) {
    // Reads the member, as config.appId has already been moved from in the initializer list.
    payloadHeader_.Set("appId", appId_);
    payloadHeader_.Set("appVersion", std::move(config.appVersion));
    payloadHeader_.Set("environment", std::move(config.environment));
    payloadHeader_.Set("platform", std::move(config.platform));
    payloadHeader_.Set("extraTags", TagList(config.extraGlobalTags));
    if (httpClient_ == nullptr) httpClient_ = std::make_shared<Platform::Http::CurlHttpClient>();
}

void OstrelDatadog::SendEvent(std::string eventName, MetricType metricType, std::vector<Tag> eventTags,
                              SampleRate sampleRate, std::int32_t value) {
    // Null when no shared_ptr owns this sender. The raw pointer captured below then does the work,
    // and the owner has to keep the sender alive until the post ends.
    std::shared_ptr<OstrelDatadog> self = weak_from_this().lock();
    try {
        (void)Platform::Tasks::Run([self = std::move(self), sender = this, eventName = std::move(eventName),
                                    metricType, eventTags = std::move(eventTags), sampleRate,
                                    value]() mutable {
            Platform::Task<void> post = sender->SendEventAsync(std::move(eventName), metricType,
                                                               std::move(eventTags), sampleRate, value);
            // The post holds the sender from here on. This closure may be let
            // go on the HTTP client's own thread: it keeps none.
            ReleaseOffThread(std::move(self));
            return post;
        });
    } catch (...) {
        // A metric never fails its caller.
    }
}

Platform::Task<void> OstrelDatadog::SendEventAsync(std::string eventName, MetricType metricType,
                                                   std::vector<Tag> eventTags, SampleRate sampleRate,
                                                   std::int32_t value) {
    // Held until the post is answered, when the sender is shared-owned.
    std::shared_ptr<OstrelDatadog> self = weak_from_this().lock();
    // Covers the co_await as well, so an exception from the post is rethrown here and swallowed,
    // and the task completes normally.
    try {
        // Sampling comes first, so a skipped metric costs no payload building.
        if (!ShouldSkipEvent(sampleRate)) {
            Map event =
                CreateEventPayload(eventName, metricType, CreateInstance(eventTags, sampleRate, value));
            Value::List events;
            events.emplace_back(std::move(event));
            std::string payload = Core::Json::Serialize(PackPayload(std::move(events)));
            co_await SendPayload(std::move(payload));
        }
    } catch (...) {
        // Dropped: a metric's failure stays here.
    }
    // Reached by sent, skipped and failed metrics alike. After a post this may be running on the
    // HTTP client's thread, hence the indirect release.
    ReleaseOffThread(std::move(self));
}

Map OstrelDatadog::CreateEventPayload(const std::string& eventName, MetricType eventType,
                                      Map instance) const {
    Map event;
    event.Set("name", appId_ + "." + eventName);
    event.Set("type", eventType == MetricType::Counter ? "counter" : "sample");
    Value::List instances;
    instances.emplace_back(std::move(instance));
    event.Set("instances", std::move(instances));
    return event;
}

Map OstrelDatadog::PackPayload(Value::List eventVector) const {
    Map payload;
    payload.Set("global", payloadHeader_);
    payload.Set("events", std::move(eventVector));
    return payload;
}

Map OstrelDatadog::CreateInstance(const std::vector<Tag>& eventTags, SampleRate sampleRate,
                                  std::int32_t value) {
    // Widened to 64 bits so that value times 100 cannot overflow. A value of 3 at
    // TwentyFivePercent gives 3 * 100 / 25 = 12. Each listed rate divides 100, so the division
    // loses nothing; a rate of zero or less reports 0 instead of dividing by it.
    const auto rate = static_cast<std::int64_t>(sampleRate);
    Map instance;
    // Scaled up so that the sampled counts add up to the real total.
    instance.Set("value", rate > 0 ? static_cast<std::int64_t>(value) * 100 / rate : std::int64_t{0});
    if (!eventTags.empty()) instance.Set("tags", TagList(eventTags));
    return instance;
}

Platform::Task<void> OstrelDatadog::SendPayload(std::string payload) {
    if (payload.empty()) co_return;
    co_await Transmit(std::move(payload));
}

Platform::Task<void> OstrelDatadog::Transmit(std::string payload) {
    if (endpoint_.empty()) co_return;
    Platform::Http::HttpRequest request;
    request.method = "POST";
    request.url = endpoint_;
    request.headers = {{"Content-Type", "text/plain; charset=utf-8"}};
    request.body = std::move(payload);
    request.followRedirects = false;
    // The answer is not examined.
    if (RequestSender sender = CurrentSender()) {
        // The local copy of the function lives in this coroutine's frame until the answer arrives,
        // so replacing the shared one meanwhile does not destroy a callable still in use.
        co_await sender(*httpClient_, std::move(request));
    } else {
        co_await httpClient_->SendAsync(std::move(request));
    }
}

bool OstrelDatadog::ShouldSkipEvent(SampleRate percentage) {
    const auto rate = static_cast<int>(percentage);
    // Returns before drawing, so full-rate metrics neither take the lock nor advance a seeded
    // sequence.
    if (rate >= 100) return false;
    SharedRandom& random = Random();
    std::lock_guard lock(random.mutex);
    std::uniform_int_distribution<int> draw(0, 99);
    // At a rate of 25 the draws 0 to 24 send the metric and 25 to 99 skip it.
    return draw(random.generator) >= rate;
}

void OstrelDatadog::SeedRandomGenerator(std::uint32_t seed) {
    SharedRandom& random = Random();
    std::lock_guard lock(random.mutex);
    random.generator.seed(seed);
}

void OstrelDatadog::SetRequestSender(RequestSender sender) {
    std::lock_guard lock(senderMutex);
    requestSender = std::move(sender);
}

OstrelDatadogReporter& OstrelDatadogReporter::Instance() {
    static OstrelDatadogReporter reporter;
    return reporter;
}

void OstrelDatadogReporter::Configure(std::string endpoint,
                                      std::shared_ptr<Platform::Http::IHttpClient> httpClient) {
    // Made with make_shared because weak_from_this finds an owner only for a shared-owned sender.
    auto sender = std::make_shared<OstrelDatadog>(
        ConfigurationFor(std::move(endpoint), OstrelDefaults::ClientModuleVersion(),
                         OstrelDefaults::Platform(), OstrelDefaults::BundleId()),
        std::move(httpClient));
    OstrelDatadogReporter& reporter = Instance();
    // Carries the old sender out of the locked block, so that it is let go without holding the
    // reporter's mutex. Its posts in flight keep their own references and finish at the old
    // endpoint.
    std::shared_ptr<OstrelDatadog> replaced;
    {
        std::lock_guard lock(reporter.mutex_);
        replaced = std::exchange(reporter._ostrelDatadogInstance, std::move(sender));
    }
    ReleaseOffThread(std::move(replaced));
}

void OstrelDatadogReporter::SendCounterMetric(std::string eventName, OstrelDatadog::SampleRate sampleRate,
                                              std::optional<std::vector<OstrelDatadog::Tag>> eventTags,
                                              std::int32_t value) {
    std::shared_ptr<OstrelDatadog> sender;
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock, so a Configure running at the same time cannot destroy the sender
        // during the call below.
        sender = _ostrelDatadogInstance;
    }
    if (sender == nullptr) return;  // not configured yet: nowhere to post
    sender->SendEvent(std::move(eventName), OstrelDatadog::MetricType::Counter,
                      eventTags ? std::move(*eventTags) : std::vector<OstrelDatadog::Tag>{}, sampleRate,
                      value);
    // This may be the last reference if Configure has replaced the sender since the copy was
    // taken.
    ReleaseOffThread(std::move(sender));
}

OstrelDatadog::Configuration OstrelDatadogReporter::ConfigurationFor(std::string endpoint,
                                                                     const std::string& clientModuleVersion,
                                                                     const std::string& platform,
                                                                     const std::string& bundleId) {
    const std::string major = VersionPart(clientModuleVersion, 0);
    const std::string minor = VersionPart(clientModuleVersion, 1);
    const std::string patch = VersionPart(clientModuleVersion, 2);
    OstrelDatadog::Configuration config;
    config.appId = AppId;
    config.endpoint = std::move(endpoint);
    config.appVersion = major + "." + minor + "." + patch;
    config.environment = Environment;
    config.platform = platform;
    config.extraGlobalTags = {{"bundleId", bundleId}, {"major", major}, {"minor", minor}, {"patch", patch}};
    return config;
}

}  // namespace Orvex::Ostrel
