#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "net/transport/IChannel.h"

namespace CorvaTest {

// One end of an in-memory connection: a real channel, with a read thread
// per open connection, that carries objects as they are (no bytes). What one
// end sends while open, the other end receives on its read thread while open
// (sent to an end that is not open, it is lost, as on a network).
//
// Closes follow the TCP channel: Close() on an end raises Closing, Closed
// and ChannelClosed(NoError) on the closing thread, and the peer end, when
// open, then closes from its own read thread with "Server Disconnect
// Socket" (unexpected). Only the connections open at that moment end: an
// end that opens again before the peer's answering close finishes keeps its
// new connection. A closed end can be opened again (a new read thread); a
// read thread of an earlier connection raises nothing.
//
// Scripting: the next open can fail, the Nth send can fail (the callback
// gets false, then the end closes, NoError); Deliver pushes an object as if
// the peer had sent it. WaitUntilReceived waits, on a condition and never by
// sleeping, until the read thread has finished raising MessageReceived for
// that many objects, so a test knows the dispatch on the read thread is done.
//
// All members are safe from any thread. Destroying an end closes it and
// waits for its read threads. The owner may let go of an end inside one of
// its events, also on its read thread (as a connection's last reference
// does): the end is then destroyed there, and that thread touches it no
// further.
class MemoryChannel final : public Orvex::Net::AbstractChannel {
public:
    // Two connected ends, both closed.
    [[nodiscard]] static std::pair<std::shared_ptr<MemoryChannel>, std::shared_ptr<MemoryChannel>>
    CreatePair();

    MemoryChannel();
    ~MemoryChannel() override;

    [[nodiscard]] bool IsOpen() const override;
    // Opens at once on the caller's thread: Opening, the read thread starts,
    // the callback gets true, Open. Refused silently while open.
    void Open(Orvex::Net::OpenResultCallback callback) override;
    // Completes at once; false while open or when the open fails.
    [[nodiscard]] Platform::Task<bool> OpenAsync() override;
    void Close() override;
    void Send(const Orvex::Net::Object& message, Orvex::Net::SendResultCallback callback) override;

    // ---- script -----------------------------------------------------------
    // The next open fails with Opening, Closing, Closed and ChannelClosed
    // ("Failed to Open Channel " + errorText), then the result false.
    void FailNextOpen(std::string errorText);
    // Send number `sendNumber` (1-based, counting every Send call) fails.
    void FailSend(int sendNumber);
    // Received on this end's read thread as if the peer had sent it; lost
    // when this end is not open.
    void Deliver(Orvex::Net::Object message);

    // ---- observation ------------------------------------------------------
    // Every object this end wrote, in order.
    [[nodiscard]] std::vector<Orvex::Net::Object> Sent() const;
    // The number of objects whose MessageReceived has been raised and returned.
    [[nodiscard]] std::size_t ReceivedCount() const;
    [[nodiscard]] bool WaitUntilReceived(std::size_t count,
                                         std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Waits until the end is closed (for closes raised on the read thread).
    [[nodiscard]] bool WaitUntilClosed(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // The read thread of the current connection (default id while closed).
    [[nodiscard]] std::thread::id ReadThreadId() const;

private:
    struct Connection;

    [[nodiscard]] bool OpenNow(bool raiseFailureClose);
    struct Lifetime;

    void ReadLoop(const std::shared_ptr<Connection>& connection, Lifetime& lifetime);
    // Does nothing when another thread is closing, or when the current
    // connection is not `expected` (any connection when null).
    // `tellPeer` false for the close that answers the peer's own.
    void CloseInternal(const std::shared_ptr<Connection>& expected,
                       const std::shared_ptr<const Orvex::Net::ChannelCloseReason>& reason, bool tellPeer);
    [[nodiscard]] std::shared_ptr<Connection> CurrentConnection() const;
    // The peer closed while `connection` was current: ends it after what
    // was sent before.
    void PeerClosed(Connection& connection);
    // Queues `message` for the current connection; false when not open.
    bool Enqueue(Orvex::Net::Object message);
    void JoinFinishedThreads();

    std::weak_ptr<MemoryChannel> peer_;
    // Shared with the read threads: outlives an end destroyed inside its own
    // event.
    std::shared_ptr<Lifetime> lifetime_;

    mutable std::mutex mutex_;  // guards everything below
    mutable std::condition_variable changed_;
    std::shared_ptr<Connection> connection_;
    std::vector<std::thread> threads_;
    std::optional<std::string> openFailure_;
    int failSendNumber_ = 0;
    int sendCount_ = 0;
    std::vector<Orvex::Net::Object> sent_;
    std::size_t receivedCount_ = 0;
};

}  // namespace CorvaTest
