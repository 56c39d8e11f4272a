#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "support/TestPki.h"

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace CorvaTest {

// One accepted connection of a LoopbackServer, driven by the test thread.
// Every wait is bounded by a time-out and returns as soon as the condition
// holds.
class ServerConnection {
public:
    ServerConnection(int fd, SSL* ssl);
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // One write (over TLS: one record for up to 16 KiB).
    void Send(std::span<const std::uint8_t> bytes);
    // Several writes of at most `pieceBytes` each.
    void SendInPieces(std::span<const std::uint8_t> bytes, std::size_t pieceBytes);
    // Exactly `count` bytes, or nothing when the client closed or `timeout`
    // passed first.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> Receive(
        std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // The bytes that have come, up to buffer.size() (not empty): 0 when the client
    // closed, nothing when `timeout` passed first with no byte. For pumps
    // that must not lose a frame's first bytes to a time-out.
    [[nodiscard]] std::optional<std::size_t> ReceiveSome(std::span<std::uint8_t> buffer,
                                                         std::chrono::milliseconds timeout);
    // The body of one frame with a 4-byte big-endian length, or nothing as
    // for Receive.
    [[nodiscard]] std::optional<std::string> ReceiveFrame();
    // True once the client has closed its side (any bytes before are read and
    // dropped).
    [[nodiscard]] bool WaitForClientClose(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // TLS close_notify (when TLS), then the TCP close.
    void CloseCleanly();
    // The TCP close alone, without a TLS close_notify.
    void CloseAbruptly();

private:
    // Up to buffer.size() bytes; 0 when the client closed; nothing on time-out.
    std::optional<std::size_t> ReadSome(std::span<std::uint8_t> buffer,
                                        std::chrono::steady_clock::time_point deadline);

    int fd_;
    SSL* ssl_;
};

// A TCP server on 127.0.0.1 and a free port, plain or TLS with the given
// identity, that accepts (and runs the TLS handshake) on its own thread and
// hands each connection to the test. Starts in the constructor and stops in
// the destructor, inside one test.
class LoopbackServer {
public:
    LoopbackServer();
    explicit LoopbackServer(const TlsIdentity& identity);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    [[nodiscard]] int Port() const noexcept { return port_; }

    // The next connection whose handshake succeeded, or null after `timeout`.
    [[nodiscard]] std::unique_ptr<ServerConnection> Accept(
        std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // True once a TLS handshake has failed (the client refused the
    // certificate), within `timeout`.
    [[nodiscard]] bool WaitForFailedHandshake(std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    void Start();
    void AcceptLoop();

    SSL_CTX* context_ = nullptr;
    int listenFd_ = -1;
    int wakeFd_ = -1;
    int port_ = 0;
    std::atomic<int> handshakingFd_{-1};
    std::thread thread_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<ServerConnection>> accepted_;
    int failedHandshakes_ = 0;
};

}  // namespace CorvaTest
