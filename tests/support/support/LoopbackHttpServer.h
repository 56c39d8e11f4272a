#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace CorvaTest {

// The server identities of TestPki.h, whose OpenSSL names (a global `UI`
// among them) stay out of the tests that only fetch content.
struct TlsIdentity;

// A small HTTP/1.1 server on 127.0.0.1 and an ephemeral port, for tests that
// fetch or post over the network, in plain HTTP or over TLS. It starts in the
// constructor and stops in the destructor (or Stop()), inside the test. Each
// connection carries one request and is closed after the answer.
//
// Paths are matched without their query string. A path is answered, in order
// of precedence: by its fault (Fail, Drop), after its hold (Hold) or delay
// (Delay) is over, with the next scripted answer (Script), with the file set
// for it (SetFile), else from the served folder (ServeFolder), else 404. GET,
// HEAD, POST and PUT are served alike (a request body is read by its
// Content-Length and recorded); other methods get 405. All members are
// thread-safe.
class LoopbackHttpServer {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    // One answer of a script.
    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        Headers headers;  // extra headers, such as "Location"
    };

    // One request as it arrived.
    struct Request {
        std::string method;
        std::string target;  // path and query string
        std::string path;    // without the query string
        Headers headers;     // in arrival order, names as sent
        std::string body;

        // The first header of that name (case-insensitive); empty when none.
        [[nodiscard]] std::string Header(const std::string& name) const;
    };

    // Plain HTTP.
    LoopbackHttpServer();
    // HTTPS with `identity` (TestPki::IssueServer for the names the test
    // uses, or TestPki::Server(...)).
    explicit LoopbackHttpServer(const TlsIdentity& identity);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    [[nodiscard]] std::uint16_t Port() const noexcept { return port_; }
    // "http://127.0.0.1:<port>" ("https://..." over TLS).
    [[nodiscard]] std::string BaseUrl() const;
    // BaseUrl() + path ("/a/b.json").
    [[nodiscard]] std::string Url(const std::string& path) const;
    // The address of `path` under another host name, for a client that
    // overrides the host's address to 127.0.0.1: "https://<host>:<port><path>".
    [[nodiscard]] std::string UrlFor(const std::string& host, const std::string& path) const;

    void SetFile(const std::string& path, std::string body, int status = 200,
                 std::string contentType = "application/octet-stream");
    void RemoveFile(const std::string& path);
    // Serves the files below `root` (a path never leaves it).
    void ServeFolder(std::filesystem::path root);

    // Answers `path` with `status` and an empty body.
    void Fail(const std::string& path, int status = 500);
    // Closes the connection of `path` without answering.
    void Drop(const std::string& path);
    // Keeps requests for `path` waiting until Release(path) or Stop().
    void Hold(const std::string& path);
    void Release(const std::string& path);
    // Answers `path` only after `milliseconds` of wall time.
    void Delay(const std::string& path, int milliseconds);
    // Answers the next requests of `path` with `answers`, one each, in
    // order (appended to what is left of an earlier script); once used up,
    // the path is answered as without a script.
    void Script(const std::string& path, std::vector<Answer> answers);
    // Removes every fault, hold, delay and script of `path`.
    void Clear(const std::string& path);

    // The paths requested so far, in arrival order (with their query strings).
    [[nodiscard]] std::vector<std::string> Requests() const;
    // How many requests named `path` (query string ignored).
    [[nodiscard]] std::size_t RequestCount(const std::string& path) const;
    // How many requests are waiting in a hold right now.
    [[nodiscard]] std::size_t HeldCount() const;
    // Every request with its method, headers and body, in arrival order.
    [[nodiscard]] std::vector<Request> RecordedRequests() const;
    // Those of `path` (query string ignored).
    [[nodiscard]] std::vector<Request> RecordedRequests(const std::string& path) const;

    // Stops accepting, releases held requests and joins every thread. Idempotent.
    void Stop();

private:
    struct File {
        std::string body;
        int status = 200;
        std::string contentType;
        Headers headers;
    };
    class Connection;

    void Listen();
    void AcceptLoop();
    void Serve(Connection& connection);
    [[nodiscard]] std::optional<File> FromFolder(const std::string& path) const;

    void* tls_ = nullptr;  // SSL_CTX*, null for plain HTTP
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;

    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::map<std::string, File> files_;
    std::optional<std::filesystem::path> folder_;
    std::map<std::string, int> failures_;
    std::set<std::string> drops_;
    std::set<std::string> holds_;
    std::map<std::string, int> delays_;
    std::vector<std::string> requests_;
    std::vector<Request> recorded_;
    std::map<std::string, std::deque<Answer>> scripts_;
    std::size_t heldCount_ = 0;
    std::vector<std::thread> connectionThreads_;
};

}  // namespace CorvaTest
