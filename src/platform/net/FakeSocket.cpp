/*
 * Plays a network socket in memory, with its behaviour scripted by one thread while another uses
 * it. Deliveries join a queue that Read empties in order, and Write appends to a buffer that
 * Written copies out. One mutex guards each socket's state, and one condition variable carries its
 * changes both ways: it wakes a blocked Connect or Read, and it tells the WaitUntil methods that
 * such a block has begun. The factory hands out queued sockets and keeps those it created for
 * inspection.
 */
#include "platform/net/FakeSocket.h"

#include <algorithm>

namespace Platform::Net {

namespace {
// Returns the exception instead of throwing it, so that the callers' own throw statements show
// where control leaves.
SocketException Interrupted() {
    return SocketException(SocketError::Interrupted,
                           "A blocking operation was interrupted because the socket was closed.");
}
}  // namespace

void FakeSocket::FailConnect(SocketError error, std::string message) {
    std::lock_guard lock(mutex_);
    // The failure stays set after it is thrown, so later Connect calls fail the same way.
    connectFailure_ = Failure{error, std::move(message)};
}

void FakeSocket::HoldConnect() {
    std::lock_guard lock(mutex_);
    holdConnect_ = true;
}

void FakeSocket::ReleaseConnect() {
    {
        std::lock_guard lock(mutex_);
        holdConnect_ = false;
    }
    // Notifying after the lock is released lets the woken Connect take the mutex straight away.
    changed_.notify_all();
}

void FakeSocket::FailAuthentication(SocketError error, std::string message) {
    std::lock_guard lock(mutex_);
    authenticationFailure_ = Failure{error, std::move(message)};
}

void FakeSocket::Deliver(std::vector<std::uint8_t> bytes) {
    {
        std::lock_guard lock(mutex_);
        Incoming item;
        item.bytes = std::move(bytes);
        // Each delivery stays a separate item, so one Read never joins bytes from two deliveries.
        incoming_.push_back(std::move(item));
    }
    changed_.notify_all();
}

void FakeSocket::DeliverEndOfStream() {
    {
        std::lock_guard lock(mutex_);
        Incoming item;
        item.kind = Incoming::Kind::EndOfStream;
        incoming_.push_back(std::move(item));
    }
    changed_.notify_all();
}

void FakeSocket::DeliverReadError(SocketError error, std::string message) {
    {
        std::lock_guard lock(mutex_);
        Incoming item;
        item.kind = Incoming::Kind::Error;
        item.error = error;
        item.message = std::move(message);
        incoming_.push_back(std::move(item));
    }
    changed_.notify_all();
}

void FakeSocket::SetMaxReadChunk(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    // Zero means no limit. With 10 bytes delivered, a limit of 4 and a buffer of 8, successive
    // reads return 4, 4 and 2.
    maxReadChunk_ = bytes;
}

void FakeSocket::FailWrite(int writeNumber, SocketError error, std::string message) {
    std::lock_guard lock(mutex_);
    // Write numbers start at 1 and count from the socket's creation, so a number already passed
    // never fires.
    writeFailure_ = std::make_pair(writeNumber, Failure{error, std::move(message)});
}

std::vector<std::uint8_t> FakeSocket::Written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

int FakeSocket::WriteCount() const {
    std::lock_guard lock(mutex_);
    return writeCount_;
}

std::optional<std::string> FakeSocket::ConnectedHost() const {
    std::lock_guard lock(mutex_);
    return connectedHost_;
}

int FakeSocket::ConnectedPort() const {
    std::lock_guard lock(mutex_);
    return connectedPort_;
}

std::optional<std::string> FakeSocket::AuthenticatedHost() const {
    std::lock_guard lock(mutex_);
    return authenticatedHost_;
}

int FakeSocket::ReadTimeout() const {
    std::lock_guard lock(mutex_);
    return readTimeout_;
}

bool FakeSocket::IsClosed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

bool FakeSocket::WaitUntilReadBlocked(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Returns at once when a read is already blocked, and false when the timeout passes first.
    return changed_.wait_for(lock, timeout, [this] { return readBlocked_; });
}

bool FakeSocket::WaitUntilConnectHeld(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return connectWaiting_; });
}

void FakeSocket::Connect(const std::string& host, int port) {
    std::unique_lock lock(mutex_);
    if (closed_) throw Interrupted();
    if (holdConnect_) {
        connectWaiting_ = true;
        changed_.notify_all();
        // Close also ends the wait, so a held connect cannot hang after closing even if it is
        // never released.
        changed_.wait(lock, [this] { return !holdConnect_ || closed_; });
        connectWaiting_ = false;
        if (closed_) throw Interrupted();
    }
    // Checked after the hold, so a failure scripted while the connect was waiting still takes
    // effect.
    if (connectFailure_) throw SocketException(connectFailure_->error, connectFailure_->message);
    connectedHost_ = host;
    connectedPort_ = port;
    connected_ = true;
}

void FakeSocket::AuthenticateAsClient(const std::string& host) {
    std::lock_guard lock(mutex_);
    if (closed_) throw Interrupted();
    // The host is recorded only once these checks pass, so a failed attempt leaves
    // AuthenticatedHost unchanged.
    if (!connected_) throw SocketException(SocketError::NotConnected, "The socket is not connected.");
    if (authenticationFailure_)
        throw SocketException(authenticationFailure_->error, authenticationFailure_->message);
    authenticatedHost_ = host;
}

void FakeSocket::SetReadTimeout(int milliseconds) {
    std::lock_guard lock(mutex_);
    // The value is only kept for ReadTimeout to report; Read waits without a time limit.
    readTimeout_ = milliseconds;
}

bool FakeSocket::Connected() const {
    std::lock_guard lock(mutex_);
    return connected_ && !closed_;
}

bool FakeSocket::PollDisconnected() {
    std::lock_guard lock(mutex_);
    if (closed_) return true;
    // Only the front item counts: with bytes still queued ahead of the end of stream, the peer
    // does not yet appear disconnected.
    return !incoming_.empty() && incoming_.front().kind == Incoming::Kind::EndOfStream;
}

std::size_t FakeSocket::Read(std::span<std::uint8_t> buffer) {
    std::unique_lock lock(mutex_);
    // An empty buffer gives 0 even on a closed socket, and consumes nothing.
    if (buffer.empty()) return 0;
    if (!closed_ && incoming_.empty()) {
        // The flag is set and announced under the lock, which the wait then releases, so a thread
        // in WaitUntilReadBlocked sees it only once this read is truly waiting.
        readBlocked_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return closed_ || !incoming_.empty(); });
        readBlocked_ = false;
    }
    // Closing wins over queued data: bytes not yet read are no longer handed out.
    if (closed_) throw Interrupted();
    Incoming& front = incoming_.front();
    switch (front.kind) {
        case Incoming::Kind::EndOfStream:
            // The item stays queued, so every later read also returns 0 until the socket is
            // closed, and items delivered behind it are not reached.
            return 0;
        case Incoming::Kind::Error: {
            // The exception is built before the pop, because front refers into the item being
            // removed.
            SocketException error(front.error, front.message);
            incoming_.pop_front();
            connected_ = false;
            throw error;
        }
        case Incoming::Kind::Bytes:
            break;
    }
    std::size_t count = std::min(buffer.size(), front.bytes.size() - front.offset);
    if (maxReadChunk_ > 0) count = std::min(count, maxReadChunk_);
    std::copy_n(front.bytes.begin() + static_cast<std::ptrdiff_t>(front.offset), count, buffer.begin());
    front.offset += count;
    // A partly read item keeps its place with its offset moved on; it leaves the queue once its
    // last byte is taken.
    if (front.offset == front.bytes.size()) incoming_.pop_front();
    return count;
}

void FakeSocket::Write(std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    if (closed_) throw Interrupted();
    // Counted before the connection check, so a write on an unconnected socket uses up a number,
    // while one on a closed socket does not.
    ++writeCount_;
    if (!connected_) throw SocketException(SocketError::NotConnected, "The socket is not connected.");
    // The failing write stores none of its bytes and drops the connection, so later writes report
    // NotConnected.
    if (writeFailure_ && writeFailure_->first == writeCount_) {
        connected_ = false;
        throw SocketException(writeFailure_->second.error, writeFailure_->second.message);
    }
    written_.insert(written_.end(), bytes.begin(), bytes.end());
}

void FakeSocket::Close() noexcept {
    {
        std::lock_guard lock(mutex_);
        // Nothing resets this flag, so a closed socket cannot be connected again; closing twice is
        // harmless.
        closed_ = true;
        connected_ = false;
    }
    changed_.notify_all();
}

void FakeSocketFactory::Enqueue(std::shared_ptr<FakeSocket> socket) {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(socket));
}

void FakeSocketFactory::FailNextCreate(std::string message) {
    std::lock_guard lock(mutex_);
    createFailure_ = std::move(message);
}

std::vector<std::shared_ptr<FakeSocket>> FakeSocketFactory::Created() const {
    std::lock_guard lock(mutex_);
    return created_;
}

std::shared_ptr<ISocket> FakeSocketFactory::CreateSocket() {
    std::lock_guard lock(mutex_);
    // A scripted failure is used up by one call and leaves the queued sockets for the next ones.
    if (createFailure_) {
        std::string message = std::move(*createFailure_);
        createFailure_.reset();
        throw SocketException(SocketError::Other, message);
    }
    std::shared_ptr<FakeSocket> socket;
    if (!queued_.empty()) {
        socket = std::move(queued_.front());
        queued_.pop_front();
    } else {
        socket = std::make_shared<FakeSocket>();
    }
    // The shared pointer kept here lets a socket be inspected after its user has let go of it.
    created_.push_back(socket);
    return socket;
}

}  // namespace Platform::Net
