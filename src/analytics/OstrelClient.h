#pragma once

#include <any>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "analytics/GlobalParameters.h"
#include "analytics/IOstrel.h"
#include "analytics/OstrelLogger.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/Timer.h"
#include "platform/util/EventSource.h"

namespace Platform::Http {
class IHttpClient;
struct HttpRequest;
struct HttpResponse;
}  // namespace Platform::Http

namespace Orvex::Ostrel {

class ServerContentPersistence;

// The in-house analytics client. Events (a type and the event's own JSON
// object text) are stamped with the global parameters and their creation
// time, kept in a queue and sent to the intake in signed packages of at most
// EventsPerPackage events, every TransmissionIntervalMs while the client is
// started and the final user id is known. VIP events and TransmitWithResponse
// go at once in a package of their own.
//
// The queue is mirrored in "Ostrel.data" (OstrelQueueFile): Start reads it
// (appending its events), and it is rewritten atomically at every timer step
// that changed the queue or the packages in flight, and at Stop. A crash
// therefore loses at most one period of events and re-sends at most the
// packages that were in flight. The queue holds at most MaxQueuedEvents
// events; beyond that the oldest are dropped with a warning that counts them.
//
// Retries: a send that finds the intake unreachable or failing (a transport
// error, a 5xx answer, a failure while sending) puts its package back at the
// front of the queue, and the timer steps then send nothing until the
// retry delay has passed: TransmissionIntervalMs after the first such send in
// a row, doubled after each further one, at most MaxRetryDelayMs. The delay
// is counted in timer steps (one per TransmissionIntervalMs); each failed
// send logs the next delay once. Any answer that settles its package (2xx,
// 4xx, another status) ends the back-off. VIP events and
// TransmitWithResponse are sent at once all the same.
//
// Threads: Setup, Start and Stop on the main thread; Queue,
// TransmitWithResponse and ShouldQueue on any thread. The timer step runs on
// the timer's thread and waits for its send; immediate sends run on worker
// tasks. Every change of the queue holds its lock; the HTTP send and the body
// building run outside it. Callbacks, "ostrel_server_response" and server
// contents reach the main thread through MainThreadDispatcher.
//
// Logs never carry a key, a user id, an event's text, a body or a response
// text: lines that would give them give the type, the event count and the
// byte size instead, and the intake address is logged with its key label
// masked.
class OstrelClient final : public IOstrel {
public:
    static constexpr std::size_t EventsPerPackage = 20;
    static constexpr std::int32_t TransmissionIntervalMs = 5000;
    static constexpr std::size_t MaxQueuedEvents = 10000;
    static constexpr std::int32_t MaxRetryDelayMs = 300000;
    static constexpr const char* PendingUserIdTag = "PendingOstrelUserId";
    static constexpr const char* FirstRunPreference = "ZQOstrelFR";
    static constexpr const char* AnalyticsEventName = "analytics_event";

    // What the client runs on. Every member has a default for programs.
    struct Services {
        // Borrowed; outlives the client. Null: the process-wide HTTP client.
        Platform::Http::IHttpClient* HttpClient = nullptr;
        // Makes the periodic timer of the transmission step (created
        // disarmed). Null: the platform's thread-pool timer.
        Platform::TimerFactory MakeTimer;
        // The folder of "Ostrel.data" and "SCP.data". Empty: the engine's
        // persistent data folder when the client is first set up.
        std::string PersistentDataPath;
        // The intake's host name after the API key label, with its leading
        // "." (and a ":port" where the build's settings give one).
        std::string IntakeDomainSuffix;
        // The intake's whole address ("https://host[:port]/path"), used in
        // place of the one made from the API key and IntakeDomainSuffix; it
        // carries no key, so it is logged as it is. Empty: made.
        std::string IntakeEndpoint;
    };

    explicit OstrelClient(Services services);
    // Disarms the timer and waits for the sends in flight; uninstalls the
    // client when it is IOstrel::Instance(). The queue is not written: Stop
    // does that (the last timer step's file stays as it was).
    ~OstrelClient() override;
    OstrelClient(const OstrelClient&) = delete;
    OstrelClient& operator=(const OstrelClient&) = delete;

    [[nodiscard]] bool Started() const override;
    [[nodiscard]] OstrelLogger& Logger() override { return logger_; }
    [[nodiscard]] std::string UserId() const override;
    [[nodiscard]] bool ShouldPublishHttpRequestInfo() const override;
    void Setup(EnvironmentProperties environmentProperties, std::string userId,
               std::string sessionId) override;
    void Start() override;
    void Stop() override;
    void TransmitWithResponse(std::string eventType, std::string json,
                              TransmitResponseCallback transmitResponseDelegate) override;
    bool Queue(std::string eventType, std::string json) override;
    bool ShouldQueue(std::uint32_t queuePercentage) override;

    void SetUserId(std::string userId);
    void SetSessionId(std::string sessionId);
    void SetShouldPublishHttpRequestInfo(bool value);

    // The intake address set up last ("https://" + API key + suffix + "/",
    // or the services' IntakeEndpoint), empty before Setup.
    [[nodiscard]] std::string Uri() const;
    [[nodiscard]] std::size_t QueuedCount() const;
    // Blocks until every send started so far has finished (tests, teardown).
    // Not on the main thread while sends wait for it.
    void WaitForTransmissions();
    // One expiry of the timer, as the timer runs it.
    void TimerStep();

    // The request body of `package` at `nowTicks` (100 ns ticks since
    // 0001-01-01 UTC), with `replacementUserId` written over the global
    // parameters' "user_id" when given. Built by concatenation of fixed
    // fragments and the events' own texts.
    [[nodiscard]] static std::string BuildBody(const std::vector<Event>& package,
                                               const std::optional<std::string>& replacementUserId,
                                               std::int64_t nowTicks, OstrelLogger* logger = nullptr);
    // Base64 of the HMAC-SHA1 of `body` keyed with `hmacKey` (28 characters).
    [[nodiscard]] static std::string Checksum(const std::string& body, const std::string& hmacKey);
    // Now, in 100 ns ticks since 0001-01-01 00:00:00 UTC (the platform wall clock).
    [[nodiscard]] static std::int64_t UtcNowTicks();
    // Sends `request` on `client`; while ShouldPublishHttpRequestInfo is set,
    // announced with "NetworkRequestStart" [id] and "NetworkRequestEnd"
    // [HttpRequestResponse, id] on the global text-keyed dispatcher. The
    // task resumes on the HTTP client's thread (never needs the main
    // thread), so it may be waited for on any thread. The library's metrics
    // send through it too.
    [[nodiscard]] Platform::Task<Platform::Http::HttpResponse> SendHttpRequest(
        Platform::Http::IHttpClient& client, Platform::Http::HttpRequest request);

private:
    struct InFlight {
        std::uint64_t id = 0;
        std::vector<Event> events;
        // Written to the file by a Stop while in flight: a later requeue
        // would duplicate the file's copy, so the package is not requeued.
        bool persistedAtStop = false;
    };
    using InFlightList = std::list<InFlight>;

    [[nodiscard]] std::optional<Event> CreateEvent(const std::string& eventType, const std::string& json);
    void EvaluateTimer();
    void OnAnalyticsEvent(const std::any& argument);
    void ReadQueueFile();
    void WriteQueueFile(bool atStop);
    void PersistIfChanged();
    // Appends under the queue lock, dropping the oldest beyond the cap.
    void AppendLocked(std::vector<Event> events);
    void PutBackAtFrontLocked(std::vector<Event> events);
    void TrimLocked();
    [[nodiscard]] std::optional<std::uint64_t> TakePackage(std::vector<Event>& package);
    std::uint64_t RegisterInFlight(std::vector<Event> package);
    // The package's send is over: drops it from the packages in flight, and
    // puts it back at the front of the queue when `requeue` is set.
    void FinishInFlight(std::uint64_t id, bool requeue);
    // The intake failed a send: lengthens the back-off by one step.
    void OnSendFailed();
    // The intake settled a package: ends the back-off.
    void OnSendSettled();
    // Whether this timer step falls within the back-off (it is counted).
    [[nodiscard]] bool SkipStepForRetryDelay();
    void SendInBackground(std::vector<Event> package, TransmitResponseCallback callback);
    void SendPackage(std::uint64_t id, const std::vector<Event>& package,
                     const TransmitResponseCallback& callback);
    [[nodiscard]] std::string IntakeUri(const std::string& apiKey) const;
    void Answer(const TransmitResponseCallback& callback, TransmitResponse response);

    Services services_;
    OstrelLogger logger_;
    Platform::Http::IHttpClient* httpClient_ = nullptr;
    std::unique_ptr<Platform::ITimer> timer_;

    // Setup state: written on the main thread, read by workers.
    mutable std::mutex stateMutex_;
    std::optional<EnvironmentProperties> environmentProperties_;
    GlobalParameters globalParameters_;
    std::string uri_;
    bool isSetup_ = false;
    bool isPendingUserId_ = true;
    bool started_ = false;
    // Shared with the metrics' request sender, which may outlive the client.
    std::shared_ptr<std::atomic<bool>> publishHttpRequestInfo_ = std::make_shared<std::atomic<bool>>(false);
    bool firstRunOnCurrentDevice_ = false;
    std::string savePath_;
    std::set<std::string> vipEvents_;
    std::unique_ptr<ServerContentPersistence> serverContentPersistence_;
    Platform::Subscription analyticsEventSubscription_;

    // The queue and the packages in flight.
    mutable std::mutex eventsMutex_;
    std::deque<Event> events_;
    InFlightList inFlight_;
    std::uint64_t nextInFlightId_ = 1;
    std::uint64_t droppedEvents_ = 0;
    bool queueChanged_ = false;  // since the file was last written

    // One writer of the file at a time; taken before eventsMutex_.
    std::mutex fileMutex_;
    bool fileRead_ = false;  // Start has read the file since the last Stop

    std::mutex randomMutex_;
    std::mt19937 randomGenerator_;

    // The back-off after failed sends.
    std::mutex retryMutex_;
    std::uint32_t failedSendsInARow_ = 0;
    std::int32_t stepsToSkip_ = 0;  // timer steps left before the next send

    std::mutex sendsMutex_;
    std::condition_variable sendsDone_;
    std::size_t activeSends_ = 0;
};

}  // namespace Orvex::Ostrel
