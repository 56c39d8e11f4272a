#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "platform/net/PosixSocket.h"
#include "support/TestPki.h"

namespace CorvaTest {

namespace {

constexpr std::size_t MaxRequestHeadBytes = 16 * 1024;
constexpr std::size_t MaxRequestBodyBytes = 16 * 1024 * 1024;

std::string StripQuery(const std::string& target) {
    auto q = target.find('?');
    return q == std::string::npos ? target : target.substr(0, q);
}

std::string ReasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// One accepted connection, plain or TLS. Reads wait at most 100 ms at a
// time so that Stop is noticed.
class LoopbackHttpServer::Connection {
public:
    Connection(int socket, SSL_CTX* tls) : socket_(socket) {
        if (tls == nullptr) return;
        // A client that never finishes its handshake must not hold Stop up.
        timeval limit{2, 0};
        ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ssl_ = SSL_new(tls);
        SSL_set_fd(ssl_, socket_);
        if (SSL_accept(ssl_) != 1) failed_ = true;
        ERR_clear_error();
    }
    ~Connection() {
        if (ssl_ != nullptr) {
            if (!failed_) SSL_shutdown(ssl_);
            SSL_free(ssl_);
            ERR_clear_error();
        }
        ::close(socket_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    [[nodiscard]] bool Failed() const noexcept { return failed_; }

    // Appends what arrives; 0 when nothing came in 100 ms, -1 at the end or on failure.
    int Receive(std::string& into, const std::atomic<bool>& stopping) {
        if (failed_ || stopping.load()) return -1;
        if (ssl_ == nullptr || SSL_pending(ssl_) == 0) {
            pollfd entry{socket_, POLLIN, 0};
            if (::poll(&entry, 1, 100) <= 0) return 0;
        }
        char chunk[4096];
        const int n = ssl_ != nullptr ? SSL_read(ssl_, chunk, sizeof chunk)
                                      : static_cast<int>(::recv(socket_, chunk, sizeof chunk, 0));
        if (n <= 0) {
            if (ssl_ != nullptr) ERR_clear_error();
            return -1;
        }
        into.append(chunk, static_cast<std::size_t>(n));
        return n;
    }

    void SendAll(const std::string& data) {
        if (failed_) return;
        std::size_t sent = 0;
        while (sent < data.size()) {
            const int n =
                ssl_ != nullptr
                    ? SSL_write(ssl_, data.data() + sent, static_cast<int>(data.size() - sent))
                    : static_cast<int>(::send(socket_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL));
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }

private:
    int socket_;
    SSL* ssl_ = nullptr;
    bool failed_ = false;
};

std::string LoopbackHttpServer::Request::Header(const std::string& name) const {
    const std::string wanted = Lower(name);
    for (const auto& [key, value] : headers) {
        if (Lower(key) == wanted) return value;
    }
    return {};
}

LoopbackHttpServer::LoopbackHttpServer() { Listen(); }

LoopbackHttpServer::LoopbackHttpServer(const TlsIdentity& identity) {
    Platform::Net::InitializeTlsLibrary();
    // OpenSSL writes with plain write(): a client that hung up must not end the test process.
    static std::once_flag ignoreSigpipe;
    std::call_once(ignoreSigpipe, [] { std::signal(SIGPIPE, SIG_IGN); });
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (context == nullptr || !UseServerIdentity(context, identity)) {
        SSL_CTX_free(context);
        throw std::runtime_error("LoopbackHttpServer: the TLS identity does not load");
    }
    tls_ = context;
    try {
        Listen();
    } catch (...) {
        SSL_CTX_free(context);
        throw;
    }
}

void LoopbackHttpServer::Listen() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) throw std::runtime_error("LoopbackHttpServer: socket failed");
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 64) != 0) {
        ::close(listener_);
        throw std::runtime_error("LoopbackHttpServer: bind or listen failed");
    }
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    Stop();
    SSL_CTX_free(static_cast<SSL_CTX*>(tls_));
}

std::string LoopbackHttpServer::BaseUrl() const {
    return std::string(tls_ != nullptr ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}
std::string LoopbackHttpServer::Url(const std::string& path) const { return BaseUrl() + path; }
std::string LoopbackHttpServer::UrlFor(const std::string& host, const std::string& path) const {
    return std::string(tls_ != nullptr ? "https" : "http") + "://" + host + ":" + std::to_string(port_) +
           path;
}

void LoopbackHttpServer::Script(const std::string& path, std::vector<Answer> answers) {
    std::lock_guard lock(mutex_);
    auto& queue = scripts_[path];
    for (auto& answer : answers) queue.push_back(std::move(answer));
}

void LoopbackHttpServer::SetFile(const std::string& path, std::string body, int status,
                                 std::string contentType) {
    std::lock_guard lock(mutex_);
    files_[path] = File{std::move(body), status, std::move(contentType), {}};
}

void LoopbackHttpServer::RemoveFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    files_.erase(path);
}

void LoopbackHttpServer::ServeFolder(std::filesystem::path root) {
    std::lock_guard lock(mutex_);
    folder_ = std::filesystem::weakly_canonical(root);
}

void LoopbackHttpServer::Fail(const std::string& path, int status) {
    std::lock_guard lock(mutex_);
    failures_[path] = status;
}

void LoopbackHttpServer::Drop(const std::string& path) {
    std::lock_guard lock(mutex_);
    drops_.insert(path);
}

void LoopbackHttpServer::Hold(const std::string& path) {
    std::lock_guard lock(mutex_);
    holds_.insert(path);
}

void LoopbackHttpServer::Release(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        holds_.erase(path);
    }
    released_.notify_all();
}

void LoopbackHttpServer::Delay(const std::string& path, int milliseconds) {
    std::lock_guard lock(mutex_);
    delays_[path] = milliseconds;
}

void LoopbackHttpServer::Clear(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        failures_.erase(path);
        drops_.erase(path);
        holds_.erase(path);
        delays_.erase(path);
        scripts_.erase(path);
    }
    released_.notify_all();
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::RecordedRequests() const {
    std::lock_guard lock(mutex_);
    return recorded_;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::RecordedRequests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    std::vector<Request> matching;
    for (const auto& request : recorded_) {
        if (request.path == path) matching.push_back(request);
    }
    return matching;
}

std::vector<std::string> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t LoopbackHttpServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (const auto& r : requests_) {
        if (StripQuery(r) == path) ++count;
    }
    return count;
}

std::size_t LoopbackHttpServer::HeldCount() const {
    std::lock_guard lock(mutex_);
    return heldCount_;
}

void LoopbackHttpServer::Stop() {
    if (stopping_.exchange(true)) return;
    released_.notify_all();
    ::shutdown(listener_, SHUT_RDWR);
    if (acceptThread_.joinable()) acceptThread_.join();
    ::close(listener_);
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        threads.swap(connectionThreads_);
    }
    released_.notify_all();
    for (auto& t : threads) t.join();
}

void LoopbackHttpServer::AcceptLoop() {
    while (!stopping_.load()) {
        pollfd entry{listener_, POLLIN, 0};
        int ready = ::poll(&entry, 1, 100);
        if (ready <= 0) continue;
        int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        std::lock_guard lock(mutex_);
        if (stopping_.load()) {
            ::close(connection);
            return;
        }
        connectionThreads_.emplace_back([this, connection] {
            Connection open(connection, static_cast<SSL_CTX*>(tls_));
            if (!open.Failed()) Serve(open);
        });
    }
}

std::optional<LoopbackHttpServer::File> LoopbackHttpServer::FromFolder(const std::string& path) const {
    if (!folder_) return std::nullopt;
    auto candidate =
        std::filesystem::weakly_canonical(*folder_ / std::filesystem::path(path).relative_path());
    auto [rootEnd, unused] =
        std::mismatch(folder_->begin(), folder_->end(), candidate.begin(), candidate.end());
    (void)unused;
    if (rootEnd != folder_->end() || !std::filesystem::is_regular_file(candidate)) return std::nullopt;
    std::ifstream in(candidate, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return File{buffer.str(), 200, "application/octet-stream", {}};
}

void LoopbackHttpServer::Serve(Connection& connection) {
    std::string received;
    std::size_t headEnd;
    while ((headEnd = received.find("\r\n\r\n")) == std::string::npos) {
        if (received.size() > MaxRequestHeadBytes) return;
        if (connection.Receive(received, stopping_) < 0) return;
    }
    std::istringstream lines(received.substr(0, headEnd));
    std::string requestLine;
    std::getline(lines, requestLine);
    if (!requestLine.empty() && requestLine.back() == '\r') requestLine.pop_back();
    Request request;
    {
        std::istringstream words(requestLine);
        words >> request.method >> request.target;
    }
    request.path = StripQuery(request.target);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        request.headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
    }
    // The body, by its Content-Length (no chunked bodies here).
    std::size_t bodyLength = 0;
    if (const std::string length = request.Header("Content-Length"); !length.empty()) {
        try {
            bodyLength = std::stoul(length);
        } catch (const std::exception&) {
            return;
        }
        if (bodyLength > MaxRequestBodyBytes) return;
    }
    if (Lower(request.Header("Expect")) == "100-continue")
        connection.SendAll("HTTP/1.1 100 Continue\r\n\r\n");
    request.body = received.substr(headEnd + 4);
    while (request.body.size() < bodyLength) {
        if (connection.Receive(request.body, stopping_) < 0) return;
    }
    request.body.resize(bodyLength);
    const std::string method = request.method;
    const std::string path = request.path;

    File answer{"", 404, "text/plain", {}};
    {
        std::unique_lock lock(mutex_);
        requests_.push_back(request.target);
        recorded_.push_back(std::move(request));
        if (drops_.count(path) != 0) return;
        if (holds_.count(path) != 0) {
            ++heldCount_;
            released_.wait(lock, [&] { return stopping_.load() || holds_.count(path) == 0; });
            --heldCount_;
            if (stopping_.load()) return;
        }
        if (auto delay = delays_.find(path); delay != delays_.end()) {
            auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay->second);
            released_.wait_until(lock, until, [&] { return stopping_.load(); });
            if (stopping_.load()) return;
        }
        if (auto failure = failures_.find(path); failure != failures_.end()) {
            answer = File{"", failure->second, "text/plain", {}};
        } else if (auto script = scripts_.find(path); script != scripts_.end() && !script->second.empty()) {
            Answer next = std::move(script->second.front());
            script->second.pop_front();
            answer =
                File{std::move(next.body), next.status, std::move(next.contentType), std::move(next.headers)};
        } else if (auto file = files_.find(path); file != files_.end()) {
            answer = file->second;
        } else if (auto fromFolder = FromFolder(path)) {
            answer = *fromFolder;
        }
    }
    const bool served = method == "GET" || method == "HEAD" || method == "POST" || method == "PUT";
    if (!served) answer = File{"", 405, "text/plain", {}};
    std::string response = "HTTP/1.1 " + std::to_string(answer.status) + " " + ReasonOf(answer.status) +
                           "\r\nContent-Type: " + answer.contentType +
                           "\r\nContent-Length: " + std::to_string(answer.body.size());
    for (const auto& [name, value] : answer.headers) response += "\r\n" + name + ": " + value;
    response += "\r\nConnection: close\r\n\r\n";
    if (method != "HEAD") response += answer.body;
    connection.SendAll(response);
}

}  // namespace CorvaTest
