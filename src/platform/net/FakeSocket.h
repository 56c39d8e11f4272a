#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/ISocket.h"

namespace Platform::Net {

// A scriptable socket that plays the network's side in tests. The test
// scripts what the peer sends (bytes, the end of the stream, read failures),
// how connecting and the handshake go and which write fails, and reads back
// what was written. All members are safe from any thread.
//
// Reads block until something scripted is there or the socket is closed
// (then Interrupted, as the real socket). Nothing here waits on time: a read
// time-out is scripted as a read failure.
class FakeSocket final : public ISocket {
public:
    FakeSocket() = default;
    FakeSocket(const FakeSocket&) = delete;
    FakeSocket& operator=(const FakeSocket&) = delete;

    // ---- script -----------------------------------------------------------
    // Connect throws SocketException(error, message).
    void FailConnect(SocketError error, std::string message);
    // Connect blocks until ReleaseConnect() or Close().
    void HoldConnect();
    void ReleaseConnect();
    // AuthenticateAsClient throws SocketException(error, message).
    void FailAuthentication(SocketError error, std::string message);
    // Bytes the peer sends, read in order.
    void Deliver(std::vector<std::uint8_t> bytes);
    // The peer closes: once the bytes before it are read, reads return 0 and
    // PollDisconnected reports true.
    void DeliverEndOfStream();
    // A read, once the bytes before it are read, throws SocketException(error,
    // message) and the socket stops reporting itself connected.
    void DeliverReadError(SocketError error, std::string message);
    // Each read returns at most `bytes` bytes (default: as many as asked).
    void SetMaxReadChunk(std::size_t bytes);
    // Write number `writeNumber` (1-based, counting every Write call) throws
    // SocketException(error, message).
    void FailWrite(int writeNumber, SocketError error, std::string message);

    // ---- observation ------------------------------------------------------
    [[nodiscard]] std::vector<std::uint8_t> Written() const;
    [[nodiscard]] int WriteCount() const;
    [[nodiscard]] std::optional<std::string> ConnectedHost() const;
    [[nodiscard]] int ConnectedPort() const;
    [[nodiscard]] std::optional<std::string> AuthenticatedHost() const;
    [[nodiscard]] int ReadTimeout() const;
    [[nodiscard]] bool IsClosed() const;
    // Waits (on a condition, not a timer) until a read is blocked with nothing
    // left to deliver; false when `timeout` passed first.
    [[nodiscard]] bool WaitUntilReadBlocked(std::chrono::milliseconds timeout) const;
    // Waits until Connect has been called and is held.
    [[nodiscard]] bool WaitUntilConnectHeld(std::chrono::milliseconds timeout) const;

    // ---- ISocket ----------------------------------------------------------
    void Connect(const std::string& host, int port) override;
    void AuthenticateAsClient(const std::string& host) override;
    void SetReadTimeout(int milliseconds) override;
    [[nodiscard]] bool Connected() const override;
    [[nodiscard]] bool PollDisconnected() override;
    [[nodiscard]] std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(std::span<const std::uint8_t> bytes) override;
    void Flush() override {}
    void Close() noexcept override;

private:
    struct Incoming {
        enum class Kind { Bytes, EndOfStream, Error } kind = Kind::Bytes;
        std::vector<std::uint8_t> bytes;
        std::size_t offset = 0;
        SocketError error = SocketError::Other;
        std::string message;
    };
    struct Failure {
        SocketError error;
        std::string message;
    };

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<Incoming> incoming_;
    std::optional<Failure> connectFailure_;
    std::optional<Failure> authenticationFailure_;
    bool holdConnect_ = false;
    bool connectWaiting_ = false;
    std::optional<std::pair<int, Failure>> writeFailure_;
    std::size_t maxReadChunk_ = 0;
    std::vector<std::uint8_t> written_;
    int writeCount_ = 0;
    std::optional<std::string> connectedHost_;
    int connectedPort_ = 0;
    std::optional<std::string> authenticatedHost_;
    int readTimeout_ = 0;
    bool connected_ = false;
    bool closed_ = false;
    bool readBlocked_ = false;
};

// Hands out fake sockets: the ones queued with Enqueue, in order, then fresh
// default ones (which connect, authenticate and then wait for scripted
// bytes). Safe from any thread.
class FakeSocketFactory final : public ISocketFactory {
public:
    void Enqueue(std::shared_ptr<FakeSocket> socket);
    // The next CreateSocket throws SocketException(Other, message).
    void FailNextCreate(std::string message);
    // Every socket handed out, in order.
    [[nodiscard]] std::vector<std::shared_ptr<FakeSocket>> Created() const;

    [[nodiscard]] std::shared_ptr<ISocket> CreateSocket() override;

private:
    mutable std::mutex mutex_;
    std::deque<std::shared_ptr<FakeSocket>> queued_;
    std::vector<std::shared_ptr<FakeSocket>> created_;
    std::optional<std::string> createFailure_;
};

}  // namespace Platform::Net
