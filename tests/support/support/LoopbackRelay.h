#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "platform/net/ISocket.h"
#include "support/LoopbackServer.h"
#include "support/Mailbox.h"

namespace CorvaTest {

// A stand-in of the peer relay server on 127.0.0.1, over two plain-TCP
// loopback servers: the multiplayer port and the single-device port.
//
// Multiplayer: the first client is told "left" (the bodiless frame of length
// 0), the second "right" (length 1); every frame a client sends passes
// unchanged to the other client (frames before the other has connected are
// lost). Single device: each client is told "left", and its frames come back
// to itself. The relay reads only the 4-byte little-endian lengths, never a
// body; a frame announcing more than MaxFrameBodyBytes ends that client.
//
// Scripting: with Options::sendSides false no side flag is sent (SendSide
// does it), with Options::forward false nothing is passed on (SendTo injects
// bytes). Every frame a client sent is recorded either way. Clients are
// numbered 0, 1, ... in the order they connected, on either port.
//
// Threads: one accept thread per port and one pump thread per client; every
// member is safe from the test thread, and every wait is bounded by a
// time-out. Destruction closes every client and joins the threads.
class LoopbackRelay {
public:
    static constexpr std::uint32_t MaxFrameBodyBytes = 1 << 20;

    struct Options {
        bool sendSides = true;
        bool forward = true;
    };

    LoopbackRelay() : LoopbackRelay(Options{}) {}
    explicit LoopbackRelay(Options options);
    ~LoopbackRelay();
    LoopbackRelay(const LoopbackRelay&) = delete;
    LoopbackRelay& operator=(const LoopbackRelay&) = delete;

    [[nodiscard]] int MultiplayerPort() const noexcept { return multiplayer_.Port(); }
    [[nodiscard]] int SingleDevicePort() const noexcept { return singleDevice_.Port(); }

    // True once `count` clients have connected, within `timeout`.
    [[nodiscard]] bool WaitForClients(std::size_t count,
                                      std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // The next whole frame (length and body) that client `index` sent, or
    // nothing within `timeout`.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> NextFrameFrom(
        std::size_t index, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // How many frames client `index` has sent so far.
    [[nodiscard]] std::size_t FrameCountFrom(std::size_t index);
    // Bytes to client `index` as one write; dropped once it has gone.
    void SendTo(std::size_t index, std::span<const std::uint8_t> bytes);
    void SendSide(std::size_t index, bool isLeft);
    // Closes the relay's end of client `index`.
    void Disconnect(std::size_t index);
    // True once client `index` has closed its end (or was disconnected),
    // within `timeout`.
    [[nodiscard]] bool WaitForClientGone(std::size_t index,
                                         std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    struct Client;

    void AcceptLoop(LoopbackServer& server, bool singleDevice);
    void Pump(Client& client);
    [[nodiscard]] Client& At(std::size_t index);
    // The client that receives `from`'s frames, or null.
    [[nodiscard]] Client* PeerOf(const Client& from);
    static void Write(Client& client, std::span<const std::uint8_t> bytes);

    Options options_;
    LoopbackServer multiplayer_;
    LoopbackServer singleDevice_;
    std::atomic<bool> stopping_{false};

    std::mutex mutex_;  // guards clients_ and the counts
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Client>> clients_;
    std::vector<Client*> multiplayerClients_;

    std::thread multiplayerAccept_;
    std::thread singleDeviceAccept_;
};

// Makes plain POSIX sockets whose connects to a mapped port go to another
// port instead, on the same host: a client built for the relay's fixed ports
// then reaches a loopback relay on free ports.
class PortMapSocketFactory final : public Platform::Net::ISocketFactory {
public:
    explicit PortMapSocketFactory(std::map<int, int> ports);
    [[nodiscard]] std::shared_ptr<Platform::Net::ISocket> CreateSocket() override;

private:
    std::map<int, int> ports_;
};

}  // namespace CorvaTest
