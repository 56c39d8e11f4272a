#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace CorvaTest {

namespace {

constexpr std::size_t MaxRequestHeadBytes = 16 * 1024;

std::string StripQuery(const std::string& target) {
    auto q = target.find('?');
    return q == std::string::npos ? target : target.substr(0, q);
}

std::string ReasonOf(int status) {
    switch (status) {
        case 200: return "OK";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

void SendAll(int connection, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = ::send(connection, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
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

LoopbackHttpServer::~LoopbackHttpServer() { Stop(); }

std::string LoopbackHttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
std::string LoopbackHttpServer::Url(const std::string& path) const { return BaseUrl() + path; }

void LoopbackHttpServer::SetFile(const std::string& path, std::string body, int status, std::string contentType) {
    std::lock_guard lock(mutex_);
    files_[path] = File{std::move(body), status, std::move(contentType)};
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
    }
    released_.notify_all();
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
            Serve(connection);
            ::close(connection);
        });
    }
}

std::optional<LoopbackHttpServer::File> LoopbackHttpServer::FromFolder(const std::string& path) const {
    if (!folder_) return std::nullopt;
    auto candidate = std::filesystem::weakly_canonical(*folder_ / std::filesystem::path(path).relative_path());
    auto [rootEnd, unused] = std::mismatch(folder_->begin(), folder_->end(), candidate.begin(), candidate.end());
    (void)unused;
    if (rootEnd != folder_->end() || !std::filesystem::is_regular_file(candidate)) return std::nullopt;
    std::ifstream in(candidate, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return File{buffer.str(), 200, "application/octet-stream"};
}

void LoopbackHttpServer::Serve(int connection) {
    std::string head;
    char chunk[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (head.size() > MaxRequestHeadBytes || stopping_.load()) return;
        pollfd entry{connection, POLLIN, 0};
        if (::poll(&entry, 1, 100) <= 0) continue;
        ssize_t n = ::recv(connection, chunk, sizeof chunk, 0);
        if (n <= 0) return;
        head.append(chunk, static_cast<std::size_t>(n));
    }
    std::istringstream line(head.substr(0, head.find("\r\n")));
    std::string method, target;
    line >> method >> target;
    std::string path = StripQuery(target);

    File answer{"", 404, "text/plain"};
    {
        std::unique_lock lock(mutex_);
        requests_.push_back(target);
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
            answer = File{"", failure->second, "text/plain"};
        } else if (auto file = files_.find(path); file != files_.end()) {
            answer = file->second;
        } else if (auto fromFolder = FromFolder(path)) {
            answer = *fromFolder;
        }
    }
    if (method != "GET" && method != "HEAD") answer = File{"", 405, "text/plain"};
    std::string response = "HTTP/1.1 " + std::to_string(answer.status) + " " + ReasonOf(answer.status) +
                           "\r\nContent-Type: " + answer.contentType +
                           "\r\nContent-Length: " + std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
    if (method != "HEAD") response += answer.body;
    SendAll(connection, response);
}

}  // namespace CorvaTest
