#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/tasks/Task.h"

namespace Platform::Http {

// The largest response body a request accepts unless it asks for another cap.
inline constexpr std::size_t DefaultMaxResponseBytes = 64 * 1024 * 1024;

struct HttpRequest {
    std::string method = "GET";
    std::string url;  // http:// or https:// only
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // The whole transfer, connection included, must end within this time.
    double timeoutSeconds = 30;
    // A body longer than this ends the transfer with HttpError::TooLarge.
    std::size_t maxResponseBytes = DefaultMaxResponseBytes;
    // Whether a 3xx answer with a Location is followed (at most 5 hops, http
    // and https only). When false, the 3xx answer is the response.
    bool followRedirects = true;
};

enum class HttpError {
    None,         // a response arrived (whatever its status)
    Timeout,      // the time-out passed first
    Unreachable,  // the host name did not resolve, or no connection could be opened (refused, no route)
    Connection,   // a connection was opened but failed: TLS handshake or certificate, dropped, reset
    TooLarge,     // the body passed maxResponseBytes
    InvalidUrl,   // not an http or https address
    Other,
};

struct HttpResponse {
    HttpError error = HttpError::None;
    std::string errorText;  // the transport's description when error is not None
    long status = 0;        // the HTTP status when a response arrived
    std::string body;

    // A response with a 2xx status.
    [[nodiscard]] bool IsSuccess() const noexcept {
        return error == HttpError::None && status >= 200 && status < 300;
    }
    // "404" or the transport error, for log texts.
    [[nodiscard]] std::string Describe() const;
};

// Sends HTTP requests. SendAsync may be called from any thread; the task
// completes on the client's own thread (continuations started on the main
// thread resume there in the next frame). The task never faults for a
// transport problem or an error status: both come back in the response.
class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    virtual Task<HttpResponse> SendAsync(HttpRequest request) = 0;

    Task<HttpResponse> GetAsync(std::string url, double timeoutSeconds = 30,
                                std::size_t maxResponseBytes = DefaultMaxResponseBytes);
};

// Names a host's address for one client, in place of the name service:
// requests for `host` on `port` connect to `address` (IPv4 or IPv6 text),
// while TLS still checks the certificate against `host`.
struct HostAddressOverride {
    std::string host;
    std::uint16_t port = 0;
    std::string address;
};

// How one client connects. Certificates are always verified (peer and host
// name); extra trust anchors are added to the system's, never in place of it.
struct HttpClientOptions {
    // Certificate authorities, PEM text (one or more certificates each),
    // trusted beside the system's own.
    std::vector<std::string> extraTrustAnchorsPem;
    std::vector<HostAddressOverride> hostOverrides;
};

// IHttpClient over libcurl: one background thread drives every transfer of
// the client. Destroying the client ends the transfers still running; their
// tasks complete with HttpError::Other ("The HTTP client was stopped."), and
// a send that races the destruction completes the same way, so every task
// completes once. The client may be destroyed on any thread, also on its own
// (a continuation that drops the last owner of the client): there the
// background thread cannot be joined, so it is let go and ends by itself
// once that continuation returns, settling what is left.
class CurlHttpClient final : public IHttpClient {
public:
    CurlHttpClient();
    // Throws std::invalid_argument for a trust anchor that is not PEM
    // certificate text, or an override whose host or address is malformed.
    explicit CurlHttpClient(HttpClientOptions options);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    Task<HttpResponse> SendAsync(HttpRequest request) override;

    // The process-wide client, started on first use with the options given
    // to ConfigureShared (none: the system's trust only).
    [[nodiscard]] static CurlHttpClient& Shared();
    // Sets the options the process-wide client starts with (a program's
    // extra trust anchors, say), before its first use; the same failures as
    // the constructor's are raised at that first use. Throws
    // std::logic_error once the shared client has started. Any thread.
    static void ConfigureShared(HttpClientOptions options);

private:
    struct Transfer;
    struct TrustAnchors;
    struct Worker;

    // Shared by the client and its background thread, which keeps it alive
    // past the client when it was let go from inside its own continuation.
    std::shared_ptr<Worker> worker_;
    std::thread thread_;
};

}  // namespace Platform::Http
