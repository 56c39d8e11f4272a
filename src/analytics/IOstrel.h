#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/http/HttpClient.h"

namespace Orvex::Ostrel {

class OstrelLogger;
class ServerContent;

// The analytics environment of a build: its API key (the first label of the
// intake's host name, sent in the "apikey" header) and its HMAC key (signs
// package bodies; kept in memory only, never logged or written to a file).
class EnvironmentProperties {
public:
    EnvironmentProperties(std::string apiKey, std::string hmacKey)
        : apiKey_(std::move(apiKey)), hmacKey_(std::move(hmacKey)) {}

    [[nodiscard]] const std::string& ApiKey() const noexcept { return apiKey_; }
    [[nodiscard]] const std::string& HmacKey() const noexcept { return hmacKey_; }

private:
    std::string apiKey_;
    std::string hmacKey_;
};

// One analytics event as the client keeps it.
struct Event {
    // The global parameters' JSON text when the event was created.
    std::string globalParametersJson;
    std::string type;
    // The event's own JSON object text.
    std::string json;
    std::string apiKey;
    // In memory only: the queue file never holds it.
    std::string hmacKey;
    // Index of the first '{' in json.
    std::int32_t brace = -1;
    // 100-nanosecond ticks since 0001-01-01 00:00:00 UTC.
    std::int64_t timeCreated = 0;
};

enum class TransmitResponseError : std::int32_t {
    None = 0,
    FailedToParseResponseFromServer = 1,
    FailedToTransmit = 2,
    InvalidRequest = 3,
    FailedToTransmitPendingUserId = 4,
    FailedToCreateEventBeforeTransmitting = 5,
};

// A processed answer of the intake to one package.
struct ServerResponse {
    // The key under which responses are published on the global dispatcher,
    // on the main thread, with one argument: std::shared_ptr<const ServerResponse>.
    static constexpr std::string_view EventDispatcherEventName = "ostrel_server_response";

    // The user id the package was sent for.
    std::string userId;
    // The answer's contents in array order.
    std::vector<std::shared_ptr<ServerContent>> contents;
    // The event types that were in the package.
    std::set<std::string> originClientEvents;
};

struct TransmitResponse {
    TransmitResponseError error = TransmitResponseError::None;
    // Present only with error None.
    std::shared_ptr<const ServerResponse> response;
};

// Called once per TransmitWithResponse, on the main thread.
using TransmitResponseCallback = std::function<void(const TransmitResponse& response)>;

struct PostRequestData {
    std::string URL;
    // In insertion order.
    std::vector<std::pair<std::string, std::string>> Headers;
    // UTF-8.
    std::string Body;
};

// The argument of "NetworkRequestEnd".
struct HttpRequestResponse {
    std::string url;
    std::string method = "POST";
    // The answer, when one arrived.
    std::optional<Platform::Http::HttpResponse> responseMessage;
    // The failure, when the send failed.
    std::exception_ptr exception;
};

// The in-house analytics client (OstrelClient is its one implementation).
//
// Calling order: Setup first (it may be called again to replace the
// environment and ids), then Start; Queue, TransmitWithResponse and
// ShouldQueue at any time after Setup, from any thread; Stop when the
// application pauses or quits, Start again when it resumes. Setup, Start and
// Stop run on the main thread.
class IOstrel {
public:
    virtual ~IOstrel() = default;

    // True between a successful Start and the next Stop.
    [[nodiscard]] virtual bool Started() const = 0;
    [[nodiscard]] virtual OstrelLogger& Logger() = 0;
    // The user id of the global parameters ("PendingOstrelUserId" until the
    // real one is known).
    [[nodiscard]] virtual std::string UserId() const = 0;
    [[nodiscard]] virtual bool ShouldPublishHttpRequestInfo() const = 0;
    virtual void Setup(EnvironmentProperties environmentProperties, std::string userId,
                       std::string sessionId) = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    // Sends the event at once in a package of its own (queues it while the
    // user id is pending); the callback, when given, gets the outcome.
    virtual void TransmitWithResponse(std::string eventType, std::string json,
                                      TransmitResponseCallback transmitResponseDelegate) = 0;
    // Queues the event for the next package; false when it was refused.
    virtual bool Queue(std::string eventType, std::string json) = 0;
    // True for 100, never for 0, otherwise with the given chance in percent
    // (any value above 100 is always true).
    [[nodiscard]] virtual bool ShouldQueue(std::uint32_t queuePercentage) = 0;

    // The client the event records and the game's reporters reach. Null until
    // one is installed (the game's installer installs the real client; tests
    // a recording one). The caller keeps the installed client alive until it
    // is replaced. Any thread.
    [[nodiscard]] static IOstrel* Instance() noexcept;
    static void SetInstance(IOstrel* instance) noexcept;
    // The installed client's logger, else the library's own (default
    // switches). For the library's pieces that log without a client at hand.
    [[nodiscard]] static OstrelLogger& CurrentLogger();
};

}  // namespace Orvex::Ostrel
