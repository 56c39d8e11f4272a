#include "support/MemoryChannel.h"

#include <atomic>

#include "platform/tasks/Task.h"

namespace CorvaTest {

using Orvex::Net::ChannelCloseReason;
using Orvex::Net::ChannelState;
using Orvex::Net::Object;

// One open connection of an end: the objects waiting for its read thread.
struct MemoryChannel::Connection {
    std::deque<Object> inbox;
    bool stop = false;        // this end closed: end without raising anything
    bool peerClosed = false;  // the peer closed: close once the inbox is read
    std::thread::id readThread;
};

// What outlives an end that was destroyed inside one of its events: the lock
// of opens and closes (a close finding it held elsewhere is dropped) and the
// mark that the destructor has finished.
struct MemoryChannel::Lifetime {
    std::recursive_mutex channelLock;
    std::atomic<bool> gone{false};
};

std::pair<std::shared_ptr<MemoryChannel>, std::shared_ptr<MemoryChannel>> MemoryChannel::CreatePair() {
    auto first = std::make_shared<MemoryChannel>();
    auto second = std::make_shared<MemoryChannel>();
    first->peer_ = second;
    second->peer_ = first;
    return {first, second};
}

MemoryChannel::MemoryChannel() : lifetime_(std::make_shared<Lifetime>()) {}

MemoryChannel::~MemoryChannel() {
    {
        std::lock_guard lock(mutex_);
        if (connection_) connection_->stop = true;
        connection_.reset();
        changed_.notify_all();
    }
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        threads.swap(threads_);
    }
    for (auto& thread : threads) {
        if (thread.get_id() == std::this_thread::get_id()) {
            thread.detach();
        } else if (thread.joinable()) {
            thread.join();
        }
    }
    lifetime_->gone = true;
}

bool MemoryChannel::IsOpen() const {
    std::lock_guard lock(mutex_);
    return connection_ != nullptr;
}

void MemoryChannel::Open(Orvex::Net::OpenResultCallback callback) {
    if (!callback) throw Platform::ArgumentNullException("callback");
    if (IsOpen()) return;
    const bool opened = OpenNow(true);
    InvokeCallback(callback, opened);
    if (opened) InvokeChannelStateChangedEvent(ChannelState::Open);
}

Platform::Task<bool> MemoryChannel::OpenAsync() {
    if (IsOpen()) return Platform::Task<bool>::FromResult(false);
    const bool opened = OpenNow(true);
    if (opened) InvokeChannelStateChangedEvent(ChannelState::Open);
    return Platform::Task<bool>::FromResult(opened);
}

bool MemoryChannel::OpenNow(bool raiseFailureClose) {
    JoinFinishedThreads();
    const std::shared_ptr<Lifetime> lifetime = lifetime_;
    std::lock_guard admission(lifetime->channelLock);
    std::optional<std::string> failure;
    {
        std::lock_guard lock(mutex_);
        if (connection_) return false;
        failure = std::exchange(openFailure_, std::nullopt);
    }
    InvokeChannelStateChangedEvent(ChannelState::Opening);
    if (failure) {
        if (raiseFailureClose) {
            InvokeChannelStateChangedEvent(ChannelState::Closing);
            InvokeChannelStateChangedEvent(ChannelState::Closed);
            InvokeChannelCloseEvent(
                std::make_shared<const ChannelCloseReason>(Orvex::Net::FailedToOpenChannelPrefix + *failure));
        }
        return false;
    }
    auto connection = std::make_shared<Connection>();
    std::lock_guard lock(mutex_);
    connection_ = connection;
    threads_.emplace_back([this, connection, lifetime] { ReadLoop(connection, *lifetime); });
    connection->readThread = threads_.back().get_id();
    return true;
}

void MemoryChannel::ReadLoop(const std::shared_ptr<Connection>& connection, Lifetime& lifetime) {
    for (;;) {
        Object message;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] {
                return connection->stop || connection->peerClosed || !connection->inbox.empty();
            });
            if (connection->stop || connection_ != connection) return;
            if (connection->inbox.empty()) break;  // the peer closed and everything sent before was read
            message = std::move(connection->inbox.front());
            connection->inbox.pop_front();
        }
        InvokeMessageReceivedEvent(message);
        if (lifetime.gone) return;
        std::lock_guard lock(mutex_);
        ++receivedCount_;
        changed_.notify_all();
    }
    // The answer to the peer's close: the peer's side has ended already, and
    // telling it would end a connection it may have opened since.
    CloseInternal(connection,
                  std::make_shared<const ChannelCloseReason>(Orvex::Net::ServerDisconnectSocketMessage),
                  false);
}

void MemoryChannel::Close() { CloseInternal(nullptr, ChannelCloseReason::NoError(), true); }

void MemoryChannel::CloseInternal(const std::shared_ptr<Connection>& expected,
                                  const std::shared_ptr<const ChannelCloseReason>& reason, bool tellPeer) {
    // Kept by this frame: the close's events may destroy the end.
    const std::shared_ptr<Lifetime> lifetime = lifetime_;
    std::unique_lock admission(lifetime->channelLock, std::try_to_lock);
    if (!admission.owns_lock()) return;
    {
        std::lock_guard lock(mutex_);
        if (!connection_ || (expected && connection_ != expected)) return;
    }
    InvokeChannelStateChangedEvent(ChannelState::Closing);
    if (lifetime->gone) return;
    {
        std::lock_guard lock(mutex_);
        if (connection_) connection_->stop = true;
        connection_.reset();
        changed_.notify_all();
    }
    // The peer's connection at the moment of this close is the one that
    // ends with it; one the peer opens later is not.
    std::shared_ptr<Connection> peerConnection;
    if (auto peer = tellPeer ? peer_.lock() : nullptr) peerConnection = peer->CurrentConnection();
    InvokeChannelStateChangedEvent(ChannelState::Closed);
    if (lifetime->gone) return;
    InvokeChannelCloseEvent(reason);
    if (lifetime->gone) return;
    if (auto peer = peerConnection ? peer_.lock() : nullptr) peer->PeerClosed(*peerConnection);
}

std::shared_ptr<MemoryChannel::Connection> MemoryChannel::CurrentConnection() const {
    std::lock_guard lock(mutex_);
    return connection_;
}

void MemoryChannel::PeerClosed(Connection& connection) {
    // Marking a connection that has ended meanwhile is harmless: its read
    // thread stops without looking at it.
    std::lock_guard lock(mutex_);
    connection.peerClosed = true;
    changed_.notify_all();
}

bool MemoryChannel::Enqueue(Object message) {
    std::lock_guard lock(mutex_);
    if (!connection_ || connection_->peerClosed) return false;
    connection_->inbox.push_back(std::move(message));
    changed_.notify_all();
    return true;
}

void MemoryChannel::Send(const Object& message, Orvex::Net::SendResultCallback callback) {
    bool open;
    bool fail;
    {
        std::lock_guard lock(mutex_);
        open = connection_ != nullptr;
        fail = ++sendCount_ == failSendNumber_;
        if (open && !fail) sent_.push_back(message);
    }
    if (!open || fail) {
        InvokeCallback(callback, message, false);
        Close();
        return;
    }
    if (auto peer = peer_.lock()) (void)peer->Enqueue(message);
    InvokeMessageSentEvent(message);
    InvokeCallback(callback, message, true);
}

void MemoryChannel::FailNextOpen(std::string errorText) {
    std::lock_guard lock(mutex_);
    openFailure_ = std::move(errorText);
}

void MemoryChannel::FailSend(int sendNumber) {
    std::lock_guard lock(mutex_);
    failSendNumber_ = sendNumber;
}

void MemoryChannel::Deliver(Object message) { (void)Enqueue(std::move(message)); }

std::vector<Object> MemoryChannel::Sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

std::size_t MemoryChannel::ReceivedCount() const {
    std::lock_guard lock(mutex_);
    return receivedCount_;
}

bool MemoryChannel::WaitUntilReceived(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return receivedCount_ >= count; });
}

bool MemoryChannel::WaitUntilClosed(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return connection_ == nullptr; });
}

std::thread::id MemoryChannel::ReadThreadId() const {
    std::lock_guard lock(mutex_);
    return connection_ ? connection_->readThread : std::thread::id();
}

void MemoryChannel::JoinFinishedThreads() {
    // Threads of earlier connections end promptly once stopped; join them
    // unless called from one of them.
    std::vector<std::thread> finished;
    {
        std::lock_guard lock(mutex_);
        if (connection_) return;
        for (auto it = threads_.begin(); it != threads_.end();) {
            if (it->get_id() != std::this_thread::get_id()) {
                finished.push_back(std::move(*it));
                it = threads_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& thread : finished) {
        if (thread.joinable()) thread.join();
    }
}

}  // namespace CorvaTest
