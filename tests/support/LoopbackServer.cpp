#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/net/PosixSocket.h"

namespace CorvaTest {

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

void Fail(const std::string& what) { throw std::runtime_error("loopback server: " + what); }

}  // namespace

ServerConnection::ServerConnection(int fd, SSL* ssl) : fd_(fd), ssl_(ssl) {}

ServerConnection::~ServerConnection() { CloseAbruptly(); }

void ServerConnection::Send(std::span<const std::uint8_t> bytes) {
    if (fd_ < 0) Fail("send on a closed connection");
    while (!bytes.empty()) {
        if (ssl_) {
            std::size_t written = 0;
            if (SSL_write_ex(ssl_, bytes.data(), bytes.size(), &written) != 1) Fail("TLS write failed");
            bytes = bytes.subspan(written);
        } else {
            ssize_t written = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (written < 0) Fail("write failed");
            bytes = bytes.subspan(static_cast<std::size_t>(written));
        }
    }
}

void ServerConnection::SendInPieces(std::span<const std::uint8_t> bytes, std::size_t pieceBytes) {
    while (!bytes.empty()) {
        std::size_t count = std::min(pieceBytes, bytes.size());
        Send(bytes.first(count));
        bytes = bytes.subspan(count);
    }
}

std::optional<std::size_t> ServerConnection::ReadSome(std::span<std::uint8_t> buffer,
                                                      Clock::time_point deadline) {
    for (;;) {
        if (!ssl_ || SSL_pending(ssl_) == 0) {
            pollfd entry{fd_, POLLIN, 0};
            int ready = ::poll(&entry, 1, MillisecondsLeft(deadline));
            if (ready == 0) return std::nullopt;
            if (ready < 0) Fail("poll failed");
        }
        if (ssl_) {
            std::size_t count = 0;
            int result = SSL_read_ex(ssl_, buffer.data(), buffer.size(), &count);
            if (result == 1) return count;
            int error = SSL_get_error(ssl_, result);
            ERR_clear_error();
            if (error == SSL_ERROR_WANT_READ) continue;
            return 0;  // close_notify, TCP close or a failure: the client is gone
        }
        ssize_t count = ::recv(fd_, buffer.data(), buffer.size(), 0);
        if (count < 0) return 0;
        return static_cast<std::size_t>(count);
    }
}

std::optional<std::size_t> ServerConnection::ReceiveSome(std::span<std::uint8_t> buffer,
                                                         std::chrono::milliseconds timeout) {
    return ReadSome(buffer, Clock::now() + timeout);
}

std::optional<std::string> ServerConnection::ReceiveFrame() {
    auto header = Receive(4);
    if (!header) return std::nullopt;
    const std::size_t length = (std::size_t{(*header)[0]} << 24) | (std::size_t{(*header)[1]} << 16) |
                               (std::size_t{(*header)[2]} << 8) | std::size_t{(*header)[3]};
    auto body = Receive(length);
    if (!body) return std::nullopt;
    return std::string(body->begin(), body->end());
}

std::optional<std::vector<std::uint8_t>> ServerConnection::Receive(std::size_t count,
                                                                   std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    std::vector<std::uint8_t> bytes(count);
    std::size_t filled = 0;
    while (filled < count) {
        auto read = ReadSome(std::span<std::uint8_t>(bytes).subspan(filled), deadline);
        if (!read || *read == 0) return std::nullopt;
        filled += *read;
    }
    return bytes;
}

bool ServerConnection::WaitForClientClose(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    std::uint8_t buffer[4096];
    for (;;) {
        auto read = ReadSome(buffer, deadline);
        if (!read) return false;
        if (*read == 0) return true;
    }
}

void ServerConnection::CloseCleanly() {
    if (fd_ < 0) return;
    if (ssl_) SSL_shutdown(ssl_);
    CloseAbruptly();
}

void ServerConnection::CloseAbruptly() {
    if (fd_ < 0) return;
    if (ssl_) SSL_free(ssl_);
    ssl_ = nullptr;
    ::close(fd_);
    fd_ = -1;
}

LoopbackServer::LoopbackServer() { Start(); }

LoopbackServer::LoopbackServer(const TlsIdentity& identity) {
    Platform::Net::InitializeTlsLibrary();
    context_ = SSL_CTX_new(TLS_server_method());
    if (!context_) Fail("no TLS context");
    if (!UseServerIdentity(context_, identity)) {
        SSL_CTX_free(context_);
        Fail("bad identity");
    }
    Start();
}

void LoopbackServer::Start() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (listenFd_ < 0 || wakeFd_ < 0) Fail("no socket");
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) Fail("bind failed");
    if (::listen(listenFd_, 16) != 0) Fail("listen failed");
    socklen_t length = sizeof address;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { AcceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t ignored = ::write(wakeFd_, &one, sizeof one);
    int handshaking = handshakingFd_.load();
    if (handshaking >= 0) ::shutdown(handshaking, SHUT_RDWR);
    thread_.join();
    accepted_.clear();
    ::close(listenFd_);
    ::close(wakeFd_);
    if (context_) SSL_CTX_free(context_);
}

void LoopbackServer::AcceptLoop() {
    for (;;) {
        pollfd entries[2] = {{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(entries, 2, -1) < 0) continue;
        if (entries[1].revents != 0) return;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        SSL* ssl = nullptr;
        if (context_) {
            // A handshake never waits forever, even for a client that stalls.
            timeval limit{10, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            ssl = SSL_new(context_);
            SSL_set_fd(ssl, fd);
            handshakingFd_ = fd;
            int result = SSL_accept(ssl);
            handshakingFd_ = -1;
            ERR_clear_error();
            timeval none{0, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &none, sizeof none);
            if (result != 1) {
                SSL_free(ssl);
                ::close(fd);
                {
                    std::lock_guard lock(mutex_);
                    ++failedHandshakes_;
                }
                changed_.notify_all();
                continue;
            }
        }
        {
            std::lock_guard lock(mutex_);
            accepted_.push_back(std::make_unique<ServerConnection>(fd, ssl));
        }
        changed_.notify_all();
    }
}

std::unique_ptr<ServerConnection> LoopbackServer::Accept(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, timeout, [this] { return !accepted_.empty(); })) return nullptr;
    auto connection = std::move(accepted_.front());
    accepted_.pop_front();
    return connection;
}

bool LoopbackServer::WaitForFailedHandshake(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return failedHandshakes_ > 0; });
}

}  // namespace CorvaTest
