#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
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
};

enum class HttpError {
    None,        // a response arrived (whatever its status)
    Timeout,     // the time-out passed first
    Connection,  // no connection (refused, unreachable, name not resolved, TLS failure)
    TooLarge,    // the body passed maxResponseBytes
    InvalidUrl,  // not an http or https address
    Other,
};

struct HttpResponse {
    HttpError error = HttpError::None;
    std::string errorText;  // the transport's description when error is not None
    long status = 0;        // the HTTP status when a response arrived
    std::string body;

    // A response with a 2xx status.
    [[nodiscard]] bool IsSuccess() const noexcept { return error == HttpError::None && status >= 200 && status < 300; }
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

// IHttpClient over libcurl: one background thread drives every transfer of
// the client. Destroying the client ends the transfers still running; their
// tasks complete with HttpError::Other ("The HTTP client was stopped.").
class CurlHttpClient final : public IHttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    Task<HttpResponse> SendAsync(HttpRequest request) override;

    // The process-wide client, started on first use.
    [[nodiscard]] static CurlHttpClient& Shared();

private:
    struct Transfer;
    void Loop();

    std::mutex mutex_;
    std::deque<std::unique_ptr<Transfer>> pending_;
    bool stopping_ = false;
    void* multi_ = nullptr;  // CURLM*
    std::thread thread_;
};

}  // namespace Platform::Http
