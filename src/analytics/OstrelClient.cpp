/*
 * Turns game events into signed JSON packages and posts them to the intake, with a queue and a
 * queue file behind them. Queue and TransmitWithResponse build an event through CreateEvent; it
 * then waits in events_ for TimerStep or leaves at once through SendInBackground, and both paths
 * end in SendPackage. A package sits in inFlight_ during its send, after which FinishInFlight
 * drops it or puts it back. Start reads the file before arming the timer, and Stop disarms the
 * timer before writing the file. Where fileMutex_ and eventsMutex_ are both needed, fileMutex_ is
 * taken first.
 */
#include "analytics/OstrelClient.h"

#include <algorithm>
#include <any>
#include <atomic>
#include <chrono>
#include <exception>
#include <filesystem>
#include <utility>

#include "analytics/OstrelAtomicCounter.h"
#include "analytics/OstrelDatadog.h"
#include "analytics/OstrelEventText.h"
#include "analytics/OstrelQueueFile.h"
#include "analytics/ServerContentFactory.h"
#include "analytics/ServerContentPersistence.h"
#include "core/events/EventDispatcher.h"
#include "core/runtime/MainThreadDispatcher.h"
#include "core/runtime/NoSynchronizationContextScope.h"
#include "core/util/Json.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Hmac.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/http/HttpClient.h"
#include "platform/tasks/Tasks.h"
#include "platform/util/AtomicFile.h"
#include "platform/util/WallClock.h"

namespace Orvex::Ostrel {

namespace {

namespace Json = Core::Json;
using Platform::Http::HttpError;
using Platform::Http::HttpRequest;
using Platform::Http::HttpResponse;

// Ticks from 0001-01-01 to 1970-01-01 UTC.
constexpr std::int64_t UnixEpochTicks = 621355968000000000;
constexpr std::int64_t TicksPerMillisecond = 10000;

}  // namespace

// The client's and the metrics' sends: announced when `publish` is set.
Platform::Task<HttpResponse> SendMaybeAnnounced(bool publish, Platform::Http::IHttpClient& client,
                                                HttpRequest request);

namespace {

void SendCounter(const char* name, OstrelDatadog::SampleRate rate,
                 std::vector<OstrelDatadog::Tag> tags = {}) {
    OstrelDatadogReporter::Instance().SendCounterMetric(name, rate, std::move(tags), 1);
}

// Only counts the missing value; whether the event is refused as well is decided by the caller.
void SendMissingKey(const char* key) {
    SendCounter("invalid_event_key", OstrelDatadog::SampleRate::OnePercent,
                {OstrelDatadog::Tag("missing_key", key)});
}

// Runs `action` on the main thread (at once when already there), or inline
// when no main-thread dispatcher is installed (no engine).
void OnMainThread(std::function<void()> action) {
    if (Core::MainThreadDispatcher::Implementation() == nullptr) {
        action();
        return;
    }
    Core::MainThreadDispatcher::Invoke(std::move(action), true);
}

bool IsWhiteSpace(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text of `json` after its first '{' starts with its closing brace.
bool HasNoMembers(const std::string& json, std::size_t brace) {
    // Both "{}" and "{ \n}" give true, {"a":1} gives false, and so does a text that ends before
    // anything but white space follows the brace.
    std::size_t i = brace + 1;
    while (i < json.size() && IsWhiteSpace(json[i])) ++i;
    return i < json.size() && json[i] == '}';
}

// Integer division drops the fraction: 25000 ticks are 2 ms.
std::int64_t Millis(std::int64_t ticks) noexcept { return ticks / TicksPerMillisecond; }

// The "user_id" of a global-parameters text when it is a non-empty text.
std::optional<std::string> PackageUserId(const std::string& globalParametersJson) {
    // Text that is not JSON, is not an object, or has a missing, null, non-text or empty "user_id"
    // gives nullopt; SendPackage then falls back to the current user id.
    try {
        const Json::Value value = Json::Deserialize(globalParametersJson);
        if (const auto* map = value.TryGet<Json::Map>()) {
            if (const Json::Value* id = map->Find("user_id")) {
                if (const auto* text = id->TryGet<std::string>(); text != nullptr && !text->empty())
                    return *text;
            }
        }
    } catch (const Json::FormatException&) {
    }
    return std::nullopt;
}

// Duplicates collapse: two events of type "a" and one of type "b" give two entries.
std::set<std::string> EventTypes(const std::vector<Event>& package) {
    std::set<std::string> types;
    for (const Event& event : package) types.insert(event.type);
    return types;
}

std::size_t TextBytes(const std::vector<Event>& package) {
    std::size_t bytes = 0;
    for (const Event& event : package) bytes += event.json.size();
    return bytes;
}

// Processes a 2xx answer's text; nothing when it is not a JSON object.
std::shared_ptr<const ServerResponse> ProcessServerResponse(const std::string& text,
                                                            const std::set<std::string>& types,
                                                            const std::string& userId, OstrelLogger& logger) {
    Json::Value value;
    try {
        value = Json::Deserialize(text);
    } catch (const Json::FormatException& error) {
        logger.Error(std::string("Caught the following exception during ProcessServerResponse: ") +
                     error.what());
        return nullptr;
    }
    const auto* map = value.TryGet<Json::Map>();
    if (map == nullptr) {
        logger.Error(
            "Caught the following exception during ProcessServerResponse: the response is not a JSON object");
        return nullptr;
    }
    auto response = std::make_shared<ServerResponse>();
    response->userId = userId;
    response->originClientEvents = types;
    // A missing "content", or one that is not an array, is no failure: the response is still
    // returned, with no contents.
    if (const Json::Value* content = map->Find("content")) {
        if (const auto* list = content->TryGet<Json::Value::List>()) {
            for (std::size_t index = 0; index < list->size(); ++index) {
                const auto* element = (*list)[index].TryGet<Json::Map>();
                // One bad element is logged and skipped, and the elements after it are still read.
                if (element == nullptr) {
                    logger.Error("Invalid content format: element " + std::to_string(index));
                    continue;
                }
                if (auto serverContent = ServerContentFactory::FromDictionary(*element, logger)) {
                    response->contents.push_back(std::move(serverContent));
                }
            }
        }
    }
    return response;
}

}  // namespace

OstrelClient::OstrelClient(Services services)
    : services_(std::move(services)), randomGenerator_(std::random_device{}()) {
    httpClient_ =
        services_.HttpClient != nullptr ? services_.HttpClient : &Platform::Http::CurlHttpClient::Shared();
    // The step captures this, so the timer must not outlive the client; the destructor resets it
    // for that reason.
    auto step = [this] { TimerStep(); };
    timer_ = services_.MakeTimer ? services_.MakeTimer(step) : Platform::ThreadPoolTimer::Factory()(step);
    // The preference is read before it is set, so the flag is true only for the first client on a
    // device. ReadQueueFile uses it to pass over a missing file without a warning.
    firstRunOnCurrentDevice_ = Platform::PlayerPrefs::GetInt(FirstRunPreference, 0) == 0;
    if (firstRunOnCurrentDevice_) Platform::PlayerPrefs::SetInt(FirstRunPreference, 1);
    globalParameters_.SetUserId(std::string(PendingUserIdTag));
}

// The sources of new work are closed first: the event subscription, the metrics' request sender
// and the timer. Then the destructor waits for the background sends, whose lambdas hold this. It
// does not write the queue file; Stop does that, so events still queued here without a Stop are
// kept only as far as an earlier write holds them.
OstrelClient::~OstrelClient() {
    analyticsEventSubscription_.Reset();
    if (isSetup_) OstrelDatadog::SetRequestSender(nullptr);
    timer_.reset();
    WaitForTransmissions();
    if (IOstrel::Instance() == this) IOstrel::SetInstance(nullptr);
}

bool OstrelClient::Started() const {
    std::lock_guard lock(stateMutex_);
    return started_;
}

std::string OstrelClient::UserId() const {
    std::lock_guard lock(stateMutex_);
    return globalParameters_.UserId().value_or(std::string());
}

bool OstrelClient::ShouldPublishHttpRequestInfo() const { return publishHttpRequestInfo_->load(); }

void OstrelClient::SetShouldPublishHttpRequestInfo(bool value) { publishHttpRequestInfo_->store(value); }

std::string OstrelClient::Uri() const {
    std::lock_guard lock(stateMutex_);
    return uri_;
}

std::size_t OstrelClient::QueuedCount() const {
    std::lock_guard lock(eventsMutex_);
    return events_.size();
}

// The pending state is derived from the id itself: passing PendingUserIdTag stops the timer and
// passing any other id lets it run, provided the client is started.
void OstrelClient::SetUserId(std::string userId) {
    ServerContentPersistence* store = nullptr;
    {
        std::lock_guard lock(stateMutex_);
        // Compared before the next line moves userId away.
        isPendingUserId_ = userId == PendingUserIdTag;
        globalParameters_.SetUserId(std::move(userId));
        store = serverContentPersistence_.get();
    }
    EvaluateTimer();
    // Called after the lock is released, because the store was given a callback to UserId(), which
    // takes stateMutex_ itself.
    if (store != nullptr) store->OnUserIdChanged();
}

void OstrelClient::SetSessionId(std::string sessionId) {
    std::lock_guard lock(stateMutex_);
    globalParameters_.SetSessionId(std::move(sessionId));
}

// A configured endpoint wins, and the api key then plays no part in the address. Otherwise the
// suffix follows the key directly, with no dot added here.
std::string OstrelClient::IntakeUri(const std::string& apiKey) const {
    if (!services_.IntakeEndpoint.empty()) return services_.IntakeEndpoint;
    return "https://" + apiKey + services_.IntakeDomainSuffix + "/";
}

void OstrelClient::Setup(EnvironmentProperties environmentProperties, std::string userId,
                         std::string sessionId) {
    SetUserId(std::move(userId));
    SetSessionId(std::move(sessionId));
    bool firstSetup = false;
    {
        std::lock_guard lock(stateMutex_);
        uri_ = IntakeUri(environmentProperties.ApiKey());
        environmentProperties_ = std::move(environmentProperties);
        firstSetup = !isSetup_;
    }
    // A repeated Setup stops here: it has replaced the ids, the environment and the address, but
    // must not subscribe or build the store a second time.
    if (!firstSetup) return;

    SendCounter("tech_init", OstrelDatadog::SampleRate::TenPercent);
    const std::string folder = services_.PersistentDataPath.empty()
                                   ? Platform::Application::PersistentDataPath()
                                   : services_.PersistentDataPath;
    // Built outside the lock, as the store receives a callback that locks stateMutex_.
    auto store = std::make_unique<ServerContentPersistence>(folder, logger_, [this] { return UserId(); });
    {
        std::lock_guard lock(stateMutex_);
        vipEvents_ = {"init", "client_init"};
        savePath_ = (std::filesystem::path(folder) / OstrelQueueFile::FileName).string();
        serverContentPersistence_ = std::move(store);
    }
    analyticsEventSubscription_ = Core::EventDispatcher<>::GlobalInstance().Subscribe(
        AnalyticsEventName, [this](const std::string&, const Core::ObjectArray& arguments) {
            OnAnalyticsEvent(arguments.empty() ? std::any() : arguments.front());
        });
    // The library's metrics are announced as the client's own requests are.
    OstrelDatadog::SetRequestSender(
        [publish = publishHttpRequestInfo_](Platform::Http::IHttpClient& client, HttpRequest request) {
            return SendMaybeAnnounced(publish->load(), client, std::move(request));
        });
    logger_.Info("Registered for Ad Analytics Events");
    // The default address contains the api key, so the log shows asterisks in its place.
    logger_.Info(services_.IntakeEndpoint.empty()
                     ? "Server URI is (https://***" + services_.IntakeDomainSuffix + "/)"
                     : "Server URI is (" + services_.IntakeEndpoint + ")");
    // Set last, so that Start refuses to run until the save path, the store and the subscription
    // are in place.
    std::lock_guard lock(stateMutex_);
    isSetup_ = true;
}

// Recomputes the timer from the two conditions it depends on, so every change to started_ or
// isPendingUserId_ has to be followed by a call. The lock covers only the decision and is released
// before the timer is touched; TimerStep takes the same mutex.
void OstrelClient::EvaluateTimer() {
    bool arm = false;
    {
        std::lock_guard lock(stateMutex_);
        arm = started_ && !isPendingUserId_;
    }
    if (arm) {
        timer_->Arm(std::chrono::milliseconds(TransmissionIntervalMs),
                    std::chrono::milliseconds(TransmissionIntervalMs));
    } else {
        timer_->Disarm();
    }
}

void OstrelClient::Start() {
    {
        std::lock_guard lock(stateMutex_);
        if (!isSetup_) {
            logger_.Error("Ostrel not initialized, cannot start");
            return;
        }
    }
    logger_.Info("Ostrel starting");
    {
        std::lock_guard lock(stateMutex_);
        if (started_) {
            logger_.Warning("Ostrel was already started, exiting");
            return;
        }
        if (uri_.empty()) {
            logger_.Error("Ostrel not initialized, cannot start");
            return;
        }
    }
    // Read before started_ is set: PersistIfChanged does nothing until then, and WriteQueueFile
    // refuses while the file is unread, so the saved events cannot be overwritten before they are
    // in the queue.
    ReadQueueFile();
    {
        std::lock_guard lock(stateMutex_);
        started_ = true;
    }
    EvaluateTimer();
    logger_.Info("Ostrel started");
}

void OstrelClient::Stop() {
    logger_.Info("Ostrel stopping");
    {
        std::lock_guard lock(stateMutex_);
        if (!started_) {
            logger_.Warning("Ostrel was already stopped, exiting");
            return;
        }
        // Cleared before the final write, so that a send finishing about now finds
        // PersistIfChanged turned off.
        started_ = false;
    }
    EvaluateTimer();
    WriteQueueFile(true);
    logger_.Info("Ostrel stopped");
}

// Only a missing api key, an invalid type or a text that is not a single JSON object refuses the
// event. A missing session id or HMAC key is counted as a metric and the event is still created.
std::optional<Event> OstrelClient::CreateEvent(const std::string& eventType, const std::string& json) {
    Event event;
    {
        std::lock_guard lock(stateMutex_);
        if (globalParameters_.SessionId().value_or(std::string()).empty()) SendMissingKey("session_id");
        const bool hasEnvironment = environmentProperties_.has_value();
        if (!hasEnvironment || environmentProperties_->HmacKey().empty()) SendMissingKey("hmac_key");
        if (!hasEnvironment || environmentProperties_->ApiKey().empty()) {
            SendMissingKey("api_key");
            logger_.Error("Failed to create event " + LoggableEventType(eventType) + ". Api key was not set");
            return std::nullopt;
        }
        if (!IsValidEventType(eventType) || !IsSingleJsonObject(json)) {
            logger_.Error("Failed to create event " + LoggableEventType(eventType) +
                          ". The event does not contain a JSON object");
            return std::nullopt;
        }
        // The ids are frozen as text at this moment, so a later change of user or session affects
        // later events only. TakePackage compares these texts to decide which events may travel
        // together.
        event.globalParametersJson = globalParameters_.Serialize();
        event.apiKey = environmentProperties_->ApiKey();
        event.hmacKey = environmentProperties_->HmacKey();
    }
    event.type = eventType;
    event.json = json;
    event.brace = static_cast<std::int32_t>(event.json.find('{'));
    event.timeCreated = UtcNowTicks();
    return event;
}

bool OstrelClient::Queue(std::string eventType, std::string json) {
    // The description is built from a count and a byte size, so the event's contents do not reach
    // the log.
    const std::string described = LoggableEventType(eventType) + " " + DescribeText(1, json.size());
    logger_.Info("Posting event " + described + " to the queue");
    std::optional<Event> event = CreateEvent(eventType, json);
    if (!event) {
        logger_.Error("Failed to create event " + described + "! Queue failed");
        return false;
    }
    bool sendNow = false;
    {
        std::lock_guard lock(stateMutex_);
        // The types in vipEvents_ skip the queue, but only once the real user id is known; until
        // then they wait like the rest.
        sendNow = vipEvents_.contains(event->type) && !isPendingUserId_;
    }
    if (sendNow) {
        std::vector<Event> package;
        package.push_back(std::move(*event));
        SendInBackground(std::move(package), nullptr);
        // True means the event was accepted, not that it was delivered: the send has only been
        // handed to the background and a failure puts the event in the queue.
        return true;
    }
    {
        std::lock_guard lock(eventsMutex_);
        std::vector<Event> one;
        one.push_back(std::move(*event));
        AppendLocked(std::move(one));
    }
    logger_.Info("Event queued", true);
    return true;
}

void OstrelClient::TransmitWithResponse(std::string eventType, std::string json,
                                        TransmitResponseCallback callback) {
    const std::string described = LoggableEventType(eventType) + " " + DescribeText(1, json.size());
    logger_.Info("Preparing to transmit event " + described, true);
    std::optional<Event> event = CreateEvent(eventType, json);
    if (!event) {
        logger_.Error("Failed to create event " + described + "! TransmitWithResponse failed");
        Answer(callback,
               TransmitResponse{TransmitResponseError::FailedToCreateEventBeforeTransmitting, nullptr});
        return;
    }
    bool pending = false;
    {
        std::lock_guard lock(stateMutex_);
        pending = isPendingUserId_;
    }
    std::vector<Event> package;
    package.push_back(std::move(*event));
    if (pending) {
        logger_.Info("User id is pending, going to queue instead of transmit " + described + ".");
        // The callback hears of an error although the event is kept and sent later, so the caller
        // should not submit it again. Answered before eventsMutex_ is taken, because the callback
        // may run at once and call Queue.
        Answer(callback, TransmitResponse{TransmitResponseError::FailedToTransmitPendingUserId, nullptr});
        std::lock_guard lock(eventsMutex_);
        AppendLocked(std::move(package));
        return;
    }
    SendInBackground(std::move(package), std::move(callback));
}

bool OstrelClient::ShouldQueue(std::uint32_t queuePercentage) {
    // The draw is uniform over 0 to 99, so 30 passes for the thirty values 0 to 29 and 0 passes
    // for none. Exactly 100 returns without using the generator.
    if (queuePercentage == 100) return true;
    std::lock_guard lock(randomMutex_);
    std::uniform_int_distribution<std::uint32_t> draw(0, 99);
    return draw(randomGenerator_) < queuePercentage;
}

void OstrelClient::OnAnalyticsEvent(const std::any& argument) {
    // The pointer form of any_cast gives null for an empty argument as well as for one of another
    // type, so both end in the error below.
    const auto* map = std::any_cast<Json::Map>(&argument);
    if (map == nullptr) {
        logger_.Error("The analytics payload is null!");
        return;
    }
    std::string type;
    if (const Json::Value* name = map->Find("event_name")) {
        if (const auto* text = name->TryGet<std::string>()) type = *text;
    }
    if (type.empty()) {
        logger_.Error("The event type is null or empty!");
        return;
    }
    std::string text;
    // A null or absent payload leaves the text empty and is refused here. A payload that is not an
    // object, such as a number, gets through and is refused by CreateEvent.
    if (const Json::Value* payload = map->Find("payload"); payload != nullptr && !payload->IsNull()) {
        text = Json::Serialize(*payload);
    }
    if (text.empty()) {
        logger_.Error("The event contents are null or empty!");
        return;
    }
    logger_.Info("Queuing event: " + DescribeText(1, text.size()) + " of type " + LoggableEventType(type));
    static_cast<void>(Queue(std::move(type), std::move(text)));
}

// ---- the queue and the packages in flight ----------------------------------

void OstrelClient::TrimLocked() {
    // The caller holds eventsMutex_. The front of the queue is the oldest end, so with three
    // events too many the first three go and droppedEvents_ grows by 3.
    if (events_.size() <= MaxQueuedEvents) return;
    const std::size_t excess = events_.size() - MaxQueuedEvents;
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(excess));
    droppedEvents_ += excess;
    logger_.Warning("The event queue is full (" + std::to_string(MaxQueuedEvents) + " events): dropped the " +
                    std::to_string(excess) + " oldest, " + std::to_string(droppedEvents_) +
                    " dropped in all");
}

// The caller holds eventsMutex_. Setting queueChanged_ is what makes a later PersistIfChanged
// write the file.
void OstrelClient::AppendLocked(std::vector<Event> events) {
    for (Event& event : events) events_.push_back(std::move(event));
    queueChanged_ = true;
    TrimLocked();
}

// The caller holds eventsMutex_. Returned events keep their order ahead of the queued ones, which
// also makes them the first to be trimmed when the queue is full.
void OstrelClient::PutBackAtFrontLocked(std::vector<Event> events) {
    events_.insert(events_.begin(), std::make_move_iterator(events.begin()),
                   std::make_move_iterator(events.end()));
    queueChanged_ = true;
    TrimLocked();
}

// Moves the longest uniform run from the front of the queue, at most EventsPerPackage events, into
// the package and files a copy in inFlight_. Nothing is taken from an empty queue.
std::optional<std::uint64_t> OstrelClient::TakePackage(std::vector<Event>& package) {
    std::lock_guard lock(eventsMutex_);
    if (events_.empty()) return std::nullopt;
    const std::size_t n = std::min(events_.size(), EventsPerPackage);
    // A body has one global-parameters object and one api key, so the run ends at the first event
    // that differs. With texts A, A, B, A the package takes two events, and the last A waits
    // behind B to keep the order.
    std::size_t count = 1;
    while (count < n && events_[count].globalParametersJson == events_[count - 1].globalParametersJson &&
           events_[count].apiKey == events_[count - 1].apiKey) {
        ++count;
    }
    package.assign(std::make_move_iterator(events_.begin()),
                   std::make_move_iterator(events_.begin() + static_cast<std::ptrdiff_t>(count)));
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(count));
    InFlight entry;
    entry.id = nextInFlightId_++;
    // A copy, as the caller sends from its own package while this one serves the queue file and a
    // possible return to the queue.
    entry.events = package;
    inFlight_.push_back(std::move(entry));
    queueChanged_ = true;
    return inFlight_.back().id;
}

// For events that never were in the queue. Once registered they are included in queue-file writes
// and can be put back by FinishInFlight like a package from TakePackage.
std::uint64_t OstrelClient::RegisterInFlight(std::vector<Event> package) {
    std::lock_guard lock(eventsMutex_);
    InFlight entry;
    entry.id = nextInFlightId_++;
    entry.events = std::move(package);
    inFlight_.push_back(std::move(entry));
    queueChanged_ = true;
    return inFlight_.back().id;
}

void OstrelClient::FinishInFlight(std::uint64_t id, bool requeue) {
    std::lock_guard lock(eventsMutex_);
    auto it = std::find_if(inFlight_.begin(), inFlight_.end(),
                           [id](const InFlight& entry) { return entry.id == id; });
    // An unknown or already finished id is ignored, so a second call for the same package changes
    // nothing.
    if (it == inFlight_.end()) return;
    InFlight entry = std::move(*it);
    inFlight_.erase(it);
    queueChanged_ = true;
    // An entry marked at Stop is already in the file and returns through the next ReadQueueFile;
    // putting it back here too would double its events.
    if (requeue && !entry.persistedAtStop) PutBackAtFrontLocked(std::move(entry.events));
}

// ---- the queue file ---------------------------------------------------------

void OstrelClient::ReadQueueFile() {
    std::string path;
    std::string apiKey;
    std::string hmacKey;
    bool firstRun = false;
    {
        std::lock_guard lock(stateMutex_);
        path = savePath_;
        if (environmentProperties_) {
            apiKey = environmentProperties_->ApiKey();
            hmacKey = environmentProperties_->HmacKey();
        }
        firstRun = firstRunOnCurrentDevice_;
    }
    // Held for the whole read so that no write can replace the file meanwhile. The state lock has
    // been released by now, and eventsMutex_ is taken only inside this one.
    std::lock_guard fileLock(fileMutex_);
    logger_.Info("Deserializing events from " + path);
    // Still read since the last Start (the last Stop could not write it):
    // what the file holds is in the queue already.
    if (!fileRead_) {
        const Platform::AtomicFile::ReadResult read =
            Platform::AtomicFile::Read(path, OstrelQueueFile::MaxFileBytes);
        // No outcome stops the start: a missing, oversized or unreadable file just adds nothing to
        // the queue.
        switch (read.status) {
            case Platform::AtomicFile::ReadStatus::Missing:
                if (!firstRun) logger_.Warning("Failed to deserialize: File not found at " + path);
                break;
            case Platform::AtomicFile::ReadStatus::TooLarge:
                logger_.Error("Error deserializing events: the file is larger than " +
                              std::to_string(OstrelQueueFile::MaxFileBytes) +
                              " bytes; it is replaced at the next write");
                break;
            case Platform::AtomicFile::ReadStatus::Unreadable:
                logger_.Error("Error deserializing events: " + read.error +
                              "; the file is replaced at the next write");
                break;
            case Platform::AtomicFile::ReadStatus::Read: {
                // The current keys are passed in because the file does not hold the HMAC key.
                OstrelQueueFile::ParseResult parsed =
                    OstrelQueueFile::Parse(read.text, apiKey, hmacKey, logger_);
                if (!parsed.readable) {
                    logger_.Error(
                        "Error deserializing events: the file is not a JSON array; it is replaced at the "
                        "next "
                        "write");
                    break;
                }
                if (parsed.leftOut > 0) {
                    logger_.Warning("Error deserializing events: " + std::to_string(parsed.leftOut) +
                                    " events past the first " + std::to_string(OstrelQueueFile::MaxEvents) +
                                    " were not read");
                }
                // Lives only to the end of this case; the same mutex is locked again below for the
                // count.
                std::lock_guard lock(eventsMutex_);
                AppendLocked(std::move(parsed.events));
                break;
            }
        }
    }
    std::size_t count = 0;
    {
        std::lock_guard lock(eventsMutex_);
        count = events_.size();
        // The file no longer mirrors the queue (the read appended to it, or
        // the file was refused): the next timer step rewrites it.
        queueChanged_ = true;
    }
    // Set after a refused file too, which is what permits WriteQueueFile to replace it.
    fileRead_ = true;
    logger_.Info(std::to_string(count) + " events deserialized");
}

// Writes everything not yet settled: packages in flight first, then the queue. A periodic write
// copies the events and leaves them in memory, while a write at Stop moves the queue out, so that
// the next Start gets it from the file.
void OstrelClient::WriteQueueFile(bool atStop) {
    std::string path;
    {
        std::lock_guard lock(stateMutex_);
        path = savePath_;
    }
    std::lock_guard fileLock(fileMutex_);
    // An unread file may hold events that are not in memory, so it must not be overwritten.
    if (!fileRead_ || path.empty()) return;
    std::vector<Event> snapshot;
    std::vector<Event> taken;
    std::vector<std::uint64_t> marked;
    {
        std::lock_guard lock(eventsMutex_);
        for (InFlight& entry : inFlight_) {
            // Its events were saved by an earlier Stop and come back through the read at Start;
            // writing them from here as well would double them.
            if (entry.persistedAtStop) continue;
            snapshot.insert(snapshot.end(), entry.events.begin(), entry.events.end());
            if (atStop) {
                entry.persistedAtStop = true;
                marked.push_back(entry.id);
            }
        }
        if (atStop) {
            taken.assign(std::make_move_iterator(events_.begin()), std::make_move_iterator(events_.end()));
            events_.clear();
            snapshot.insert(snapshot.end(), taken.begin(), taken.end());
        } else {
            snapshot.insert(snapshot.end(), events_.begin(), events_.end());
        }
        // Cleared together with the snapshot under one lock. An event queued while the file is
        // being written sets the flag again and so reaches the next write.
        queueChanged_ = false;
    }
    if (atStop) logger_.Info("Serializing events to " + path);
    std::size_t leftOut = 0;
    const std::string text = OstrelQueueFile::Serialize(snapshot, &leftOut);
    if (leftOut > 0) {
        logger_.Warning("The queue file keeps the newest events within " +
                        std::to_string(OstrelQueueFile::MaxFileBytes) + " bytes: " + std::to_string(leftOut) +
                        " oldest events were left out of it");
    }
    // The disk write runs without eventsMutex_, so Queue is not held up by it.
    const std::optional<std::string> failure = Platform::AtomicFile::Write(path, text);
    std::lock_guard lock(eventsMutex_);
    if (failure) {
        logger_.Error("Wasn't able to serialize the events: " + *failure);
        queueChanged_ = true;
        // Undoes the marks of this call only, so that these packages can return to the queue if
        // their send fails.
        for (InFlight& entry : inFlight_) {
            if (std::find(marked.begin(), marked.end(), entry.id) != marked.end())
                entry.persistedAtStop = false;
        }
        // The queue was emptied for the write, so its events are returned. fileRead_ stays true,
        // and the next Start therefore does not read the old file on top of them.
        if (atStop) AppendLocked(std::move(taken));
        return;
    }
    if (atStop) {
        // The events now live in the file alone; this makes the next Start read it and blocks any
        // write before that.
        fileRead_ = false;
        logger_.Info(std::to_string(snapshot.size()) + " events serialized");
    }
}

// Does nothing unless the queue has changed and the client is started. The two locks are taken one
// after the other, never nested, and WriteQueueFile takes its own.
void OstrelClient::PersistIfChanged() {
    {
        std::lock_guard lock(eventsMutex_);
        if (!queueChanged_) return;
    }
    {
        std::lock_guard lock(stateMutex_);
        if (!started_) return;
    }
    WriteQueueFile(false);
}

// ---- sending ----------------------------------------------------------------

void OstrelClient::WaitForTransmissions() {
    std::unique_lock lock(sendsMutex_);
    // Counts sends from the timer and the background alike; the predicate covers both an early
    // wake-up and the case where nothing is running.
    sendsDone_.wait(lock, [this] { return activeSends_ == 0; });
}

void OstrelClient::OnSendFailed() {
    std::int32_t delayMs = TransmissionIntervalMs;
    std::uint32_t failures = 0;
    {
        std::lock_guard lock(retryMutex_);
        failures = ++failedSendsInARow_;
        // Measured in intervals, the delay is 1 after the first failure, 2 after the second and 4
        // after the third, up to MaxRetryDelayMs. The steps to skip are one fewer: 0, 1 and 3.
        for (std::uint32_t doubled = 1; doubled < failures && delayMs < MaxRetryDelayMs; ++doubled)
            delayMs *= 2;
        delayMs = std::min(delayMs, MaxRetryDelayMs);
        // The step after the failed one is the first that may send again.
        stepsToSkip_ = delayMs / TransmissionIntervalMs - 1;
    }
    logger_.Warning("Sending failed " + std::to_string(failures) + (failures == 1 ? " time" : " times") +
                    " in a row, the next attempt is in " + std::to_string(delayMs / 1000) + " s");
}

// Also called for rejected requests: the server did answer, so there is no reason to hold back the
// next package.
void OstrelClient::OnSendSettled() {
    std::lock_guard lock(retryMutex_);
    failedSendsInARow_ = 0;
    stepsToSkip_ = 0;
}

// Uses up one skipped step per call, so it may be asked only once per timer step. Background sends
// do not consult it, though their failures lengthen the delay.
bool OstrelClient::SkipStepForRetryDelay() {
    std::lock_guard lock(retryMutex_);
    if (stepsToSkip_ == 0) return false;
    --stepsToSkip_;
    return true;
}

void OstrelClient::TimerStep() {
    logger_.Info("Timer expired, transmitting", true);
    try {
        {
            std::lock_guard lock(stateMutex_);
            if (isPendingUserId_) {
                logger_.Info("Cannot transmit yet because final userId hasn't been set.");
                return;
            }
        }
        // Checked before TakePackage, so the events stay in the queue during the delay, and
        // changes are still saved to the file.
        if (SkipStepForRetryDelay()) {
            logger_.Info("Waiting to retry the transmission", true);
            PersistIfChanged();
            return;
        }
        std::vector<Event> package;
        const std::optional<std::uint64_t> id = TakePackage(package);
        if (!id) {
            logger_.Info("There are no events to transmit", true);
            PersistIfChanged();
            return;
        }
        // The file holds the package while it is in flight, so a crash
        // during the send loses nothing.
        PersistIfChanged();
        {
            // Raised before the send starts, so that WaitForTransmissions cannot see zero while
            // the package is on its way.
            std::lock_guard lock(sendsMutex_);
            ++activeSends_;
        }
        try {
            SendPackage(*id, package, nullptr);
        } catch (...) {
            // The package stays the client's: back to the front of the queue.
            FinishInFlight(*id, true);
            OnSendFailed();
            {
                std::lock_guard lock(sendsMutex_);
                --activeSends_;
            }
            sendsDone_.notify_all();
            // The entry, the delay and the counter are settled by now; the outer handler only logs
            // the error.
            throw;
        }
        {
            std::lock_guard lock(sendsMutex_);
            --activeSends_;
        }
        sendsDone_.notify_all();
        PersistIfChanged();
    } catch (const std::exception& error) {
        logger_.Error(std::string("Error transmitting: ") + error.what());
    }
}

// Returns at once; the outcome is known only to the callback. The package is registered before the
// task starts, so a Stop in between still finds the events in inFlight_.
void OstrelClient::SendInBackground(std::vector<Event> package, TransmitResponseCallback callback) {
    const std::uint64_t id = RegisterInFlight(package);
    {
        std::lock_guard lock(sendsMutex_);
        ++activeSends_;
    }
    // The lambda owns its copies of the package and callback but refers to the client through
    // this, which the destructor's wait keeps valid.
    auto work = [this, id, package = std::move(package), callback = std::move(callback)] {
        try {
            SendPackage(id, package, callback);
        } catch (const std::exception& error) {
            logger_.Error(std::string("Error transmitting: ") + error.what());
            FinishInFlight(id, true);
            OnSendFailed();
        }
        // Notifies with the lock held: the destructor cannot leave its wait, and destroy the
        // condition variable, until this block has released the mutex.
        std::lock_guard lock(sendsMutex_);
        --activeSends_;
        sendsDone_.notify_all();
    };
    Platform::Task<void> task = Platform::Tasks::Run(std::move(work));
    // The task handle is not needed, as completion is tracked through activeSends_.
    static_cast<void>(task);
}

// On the main thread, or without a dispatcher, the callback may run inside this call, so no mutex
// of the client may be held here.
void OstrelClient::Answer(const TransmitResponseCallback& callback, TransmitResponse response) {
    if (!callback) return;
    OnMainThread([callback, response = std::move(response)] { callback(response); });
}

// Blocks its thread until the answer is in, so it belongs on a timer or worker thread. Each normal
// return has settled the in-flight entry through FinishInFlight; when an exception leaves it, the
// caller does that.
void OstrelClient::SendPackage(std::uint64_t id, const std::vector<Event>& package,
                               const TransmitResponseCallback& callback) {
    logger_.Info("Transmitting events", true);
    if (package.empty()) {
        logger_.Error("Failed to transmit events, event package is empty.");
        FinishInFlight(id, false);
        return;
    }
    std::string currentUserId;
    bool pending = false;
    std::string environmentApiKey;
    std::string environmentHmacKey;
    {
        // The values are copied out so that the lock is not held during the request.
        std::lock_guard lock(stateMutex_);
        currentUserId = globalParameters_.UserId().value_or(std::string());
        pending = isPendingUserId_;
        if (environmentProperties_) {
            environmentApiKey = environmentProperties_->ApiKey();
            environmentHmacKey = environmentProperties_->HmacKey();
        }
    }
    // The first event speaks for the whole package, because TakePackage groups only events with
    // equal global parameters.
    std::string userId = PackageUserId(package.front().globalParametersJson).value_or(currentUserId);
    std::optional<std::string> replacement;
    // These events were created before the real id was known. If it is still unknown they go back
    // to the queue; otherwise the current id replaces the tag in the body and in the response.
    if (userId == PendingUserIdTag) {
        if (pending) {
            logger_.Info("Requeueing events instead of transmitting, because userId is pending: " +
                         DescribeText(package.size(), TextBytes(package)));
            FinishInFlight(id, true);
            return;
        }
        userId = currentUserId;
        replacement = currentUserId;
    }
    // An empty user id is only counted; the package is sent all the same.
    if (userId.empty()) SendMissingKey("user_id");

    // An event that carries no key of its own is sent with the environment's present one.
    const std::string& apiKey = package.front().apiKey.empty() ? environmentApiKey : package.front().apiKey;
    const std::string& hmacKey =
        package.front().hmacKey.empty() ? environmentHmacKey : package.front().hmacKey;
    const std::string body = BuildBody(package, replacement, UtcNowTicks(), &logger_);
    // Computed over exactly the text that is sent, so the body must not be changed after this
    // point.
    const std::string checksum = Checksum(body, hmacKey);
    const std::string describedBody = DescribeText(package.size(), body.size());
    logger_.Info("Event package is " + describedBody);

    HttpRequest request;
    request.method = "POST";
    request.url = IntakeUri(apiKey);
    request.headers.emplace_back("Accept", "application/json");
    request.headers.emplace_back("apikey", apiKey);
    request.headers.emplace_back("checksum", checksum);
    request.headers.emplace_back("Content-Type", "text/plain; charset=utf-8");
    request.body = body;
    // A redirect is an answer of its own (an unexpected status), never followed.
    request.followRedirects = false;

    logger_.Info("Making HTTP request");
    Platform::Task<HttpResponse> sending = SendHttpRequest(*httpClient_, std::move(request));
    sending.Wait();
    const HttpResponse response = sending.GetResult();

    // No HTTP answer arrived, so the events return to the queue and the delay grows. The callback
    // is told of the failure even though the events will be tried again.
    if (response.error != HttpError::None) {
        if (response.error == HttpError::Unreachable) {
            logger_.Info("Unable to reach Ostrel server, going to requeue events from request body: " +
                         describedBody);
        } else {
            logger_.Error(
                "Exception caught during event transmission, going to requeue events from request body: " +
                describedBody + ". For more information check exception: " + response.Describe());
        }
        Answer(callback, TransmitResponse{TransmitResponseError::FailedToTransmit, nullptr});
        FinishInFlight(id, true);
        OnSendFailed();
        return;
    }

    SendCounter("evt_http_req_status", OstrelDatadog::SampleRate::OnePercent,
                {OstrelDatadog::Tag("status_code", std::to_string(response.status))});
    const std::string code = std::to_string(response.status);
    // The first digit of the status decides: 204 / 100 is 2 and settles the events, 404 gives 4
    // and discards them, 503 gives 5 and requeues them, and 302 gives 3 and takes the default
    // branch.
    switch (response.status / 100) {
        case 2: {
            logger_.Info("Server response received with success: " + DescribeText(0, response.body.size()));
            std::shared_ptr<const ServerResponse> processed =
                ProcessServerResponse(response.body, EventTypes(package), userId, logger_);
            // Settled even when the text could not be parsed: the status already says that the
            // package was accepted, and sending it again would repeat its events.
            FinishInFlight(id, false);
            OnSendSettled();
            // The action may run after the client is gone: it holds copies only.
            OnMainThread([logger = logger_, callback, processed = std::move(processed)] {
                // Without a parsed response only the callback hears of it and nothing is
                // published. Otherwise the callback comes first, then the subscribers on the
                // dispatcher.
                if (!processed) {
                    if (callback)
                        callback(TransmitResponse{TransmitResponseError::FailedToParseResponseFromServer,
                                                  nullptr});
                    return;
                }
                if (callback) callback(TransmitResponse{TransmitResponseError::None, processed});
                Core::EventDispatcher<>::GlobalInstance().Publish(
                    std::string(ServerResponse::EventDispatcherEventName),
                    Core::ObjectArray{std::any(processed)});
                logger.Info("Dispatched ostrel response for " +
                            std::to_string(processed->originClientEvents.size()) + " client events with " +
                            std::to_string(processed->contents.size()) + " server contents");
            });
            break;
        }
        case 4:
            logger_.Error(
                "Http request was rejected by the server, resulting in the error status code:" + code +
                ", going to skip response processing, and discard the events. Request body: with body " +
                describedBody);
            if (!response.body.empty()) {
                logger_.Error(
                    "Request rejection response from server: " + DescribeText(0, response.body.size()) + ".");
            }
            // The same package would meet the same rejection, so it is dropped rather than allowed
            // to block the queue.
            FinishInFlight(id, false);
            OnSendSettled();
            Answer(callback, TransmitResponse{TransmitResponseError::InvalidRequest, nullptr});
            break;
        case 5:
            logger_.Warning("Unable to reach Ostrel server, going to requeue events from request body: " +
                            describedBody);
            Answer(callback, TransmitResponse{TransmitResponseError::FailedToTransmit, nullptr});
            FinishInFlight(id, true);
            OnSendFailed();
            break;
        default:
            // Covers redirects among others. The events are dropped although the callback gets
            // FailedToTransmit, so here, unlike in the 5xx case, no later attempt follows.
            logger_.Error("Http request response with unexpected status code:" + code +
                          ", going to skip response processing for server contents.");
            FinishInFlight(id, false);
            OnSendSettled();
            Answer(callback, TransmitResponse{TransmitResponseError::FailedToTransmit, nullptr});
            break;
    }
}

namespace {

// The same id goes out with the start and the end notice, so that a listener can pair them. The
// client is held by reference across the co_await and has to outlive the task.
Platform::Task<HttpResponse> AnnouncedSend(Platform::Http::IHttpClient& client, HttpRequest request) {
    const std::string id = OstrelAtomicCounter::GetAtomicId();
    HttpRequestResponse info;
    // Copied now, because the request is moved into the send before the end notice is built.
    info.url = request.url;
    info.method = request.method;
    auto& dispatcher = Core::EventDispatcher<>::GlobalInstance();
    dispatcher.Publish("NetworkRequestStart", Core::ObjectArray{std::any(id)});
    Platform::Task<HttpResponse> sending = client.SendAsync(std::move(request));
    HttpResponse response = co_await sending;
    if (response.error == HttpError::None) {
        info.responseMessage = response;
    } else {
        // Failures arrive as an error value in the response; the notice carries them as an
        // exception, so exactly one of the two fields is set.
        info.exception = std::make_exception_ptr(std::runtime_error(response.Describe()));
    }
    dispatcher.Publish("NetworkRequestEnd", Core::ObjectArray{std::any(info), std::any(id)});
    co_return response;
}

}  // namespace

Platform::Task<HttpResponse> SendMaybeAnnounced(bool publish, Platform::Http::IHttpClient& client,
                                                HttpRequest request) {
    if (!publish) return client.SendAsync(std::move(request));
    // The scope ends when this function returns, while the returned task may still be running.
    auto scope = Core::NoSynchronizationContextScope::Enter();
    return AnnouncedSend(client, std::move(request));
}

Platform::Task<HttpResponse> OstrelClient::SendHttpRequest(Platform::Http::IHttpClient& client,
                                                           HttpRequest request) {
    // The flag is read once per request, so switching it during a send does not produce an end
    // notice without its start.
    return SendMaybeAnnounced(ShouldPublishHttpRequestInfo(), client, std::move(request));
}

// ---- the body -----------------------------------------------------------------

std::string OstrelClient::BuildBody(const std::vector<Event>& package,
                                    const std::optional<std::string>& replacementUserId,
                                    std::int64_t nowTicks, OstrelLogger* logger) {
    // The code below relies on at least one event: it reads the front and closes an array that
    // only an event opens.
    if (package.empty()) {
        if (logger != nullptr) logger->Warning("Package was empty, empty body was returned.");
        return "{}";
    }
    std::string globalParameters = package.front().globalParametersJson;
    // Only the first event's text is patched, as it is the only one written to the body. Text that
    // does not parse is left as it was.
    if (replacementUserId) {
        try {
            Json::Value parsed = Json::Deserialize(globalParameters);
            if (auto* map = parsed.TryGet<Json::Map>()) {
                map->Set("user_id", *replacementUserId);
                globalParameters = Json::Serialize(parsed);
            }
        } catch (const Json::FormatException&) {
        }
    }
    std::vector<const Event*> ordered;
    ordered.reserve(package.size());
    for (const Event& event : package) ordered.push_back(&event);
    // By type; events of one type keep their package order (the pointers
    // are in package order).
    std::sort(ordered.begin(), ordered.end(),
              [](const Event* a, const Event* b) { return a->type != b->type ? a->type < b->type : a < b; });

    // An estimate with 128 spare bytes for the frame, for each type and for each event; if it
    // falls short the string simply grows.
    std::size_t capacity = globalParameters.size() + 128;
    const std::string* previousType = nullptr;
    for (const Event* event : ordered) {
        if (previousType == nullptr || *previousType != event->type) capacity += 128;
        capacity += event->json.size() + 128;
        previousType = &event->type;
    }
    std::string body;
    body.reserve(capacity);

    // Two events of type "a", {"x":1} and {}, give
    // "events":{"a":[{"timestamp":..,"event_age":..,"x":1},{"timestamp":..,"event_age":..}]}. The
    // members are spliced in as text, without parsing the events again.
    body += R"({"global_parameters":{"timestamp":)";
    body += std::to_string(Millis(nowTicks));
    // The global parameters' members follow the timestamp; an object
    // without members adds none (and no separating comma).
    const std::size_t globalBrace = globalParameters.find('{');
    if (globalBrace != std::string::npos && !HasNoMembers(globalParameters, globalBrace)) {
        body += ',';
        // The copied tail includes the object's own closing brace, which is why only the other
        // branch adds one.
        body.append(globalParameters, globalBrace + 1);
    } else {
        body += '}';
    }
    body += R"(,"events":{)";
    previousType = nullptr;
    for (const Event* event : ordered) {
        // The events are sorted by type, so a change of type means that the previous array is
        // complete, and each type appears as a key just once.
        if (previousType == nullptr || *previousType != event->type) {
            if (previousType != nullptr) body += "],";
            body += '"';
            body += event->type;
            body += "\":[";
        } else {
            body += ',';
        }
        previousType = &event->type;
        body += R"({"timestamp":)";
        body += std::to_string(Millis(event->timeCreated));
        body += R"(,"event_age":)";
        // Measured against the same nowTicks as the package's timestamp: created at tick 20000 and
        // sent at 50000, an event gets timestamp 2 and age 3 in a package stamped 5. The age is
        // negative if the clock was set back.
        body += std::to_string(Millis(nowTicks - event->timeCreated));
        const std::size_t brace = event->json.find('{');
        if (brace == std::string::npos || HasNoMembers(event->json, brace)) {
            body += '}';
        } else {
            body += ',';
            body.append(event->json, brace + 1);
        }
    }
    // Closes the last type's array, the events object and the body.
    body += "]}}";
    return body;
}

// The 20-byte SHA-1 digest becomes 28 Base64 characters.
std::string OstrelClient::Checksum(const std::string& body, const std::string& hmacKey) {
    return Platform::Crypto::ToBase64(Platform::Crypto::HmacSha1(hmacKey, body));
}

// Converts the clock to 100-nanosecond units before adding the offset: one second past the clock's
// epoch adds 10000000 ticks. This is wall-clock time, so it can jump when the device's clock is
// changed.
std::int64_t OstrelClient::UtcNowTicks() {
    const auto sinceEpoch = Platform::WallClock::UtcNow().time_since_epoch();
    return UnixEpochTicks +
           std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(
               sinceEpoch)
               .count();
}

}  // namespace Orvex::Ostrel
