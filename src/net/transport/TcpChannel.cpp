#include "net/transport/TcpChannel.h"

#include <algorithm>
#include <condition_variable>
#include <thread>
#include <vector>

#include "platform/log/Log.h"
#include "platform/net/ISocket.h"
#include "platform/net/PosixSocket.h"
#include "platform/tasks/ThreadPool.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Net {

using Platform::Net::SocketError;
using Platform::Net::SocketException;

struct TcpChannel::Settings {
    std::string hostname;
    int port = 0;
    bool useSsl = false;
    int readTimeoutMs = 0;
    std::shared_ptr<IStreamSerializer> serializer;
};

// One connection attempt and, once set up, one open connection: its socket,
// the settings it was opened with, and the lock that keeps concurrent sends
// from interleaving.
struct TcpChannel::Connection {
    std::shared_ptr<Platform::Net::ISocket> socket;
    Settings settings;
    // Set once the stream (TLS where asked) is ready; sends before it fail
    // rather than write plain bytes under a connection meant for TLS.
    std::atomic<bool> streamReady{false};
    std::mutex sendMutex;
};

// Which threads are inside the channel on behalf of its read thread or open
// worker. The destructor marks the channel gone (nobody enters any more) and
// waits until no other thread is inside.
//
// The channel's owner may let go of it inside one of its events, so the
// destructor may run on the read thread or the open worker in the middle of
// their work. They hold this shared record, check IsGone after raising an
// event and touch the channel no further once it is set (the destructor sets
// it last, after its own close); the close lock lives here for the same
// reason, so a close whose events destroyed the channel can still unlock.
struct TcpChannel::Lifetime {
    std::mutex mutex;
    std::condition_variable changed;
    bool destroyed = false;
    std::vector<std::thread::id> holders;

    // One re-entrant lock for the admission to opening and every close.
    std::recursive_mutex channelLock;
    bool cleaningUp = false;  // under channelLock: a close raised from inside a close does nothing

    bool gone = false;  // the destructor has finished its work

    void MarkGone() {
        std::lock_guard lock(mutex);
        gone = true;
    }
    [[nodiscard]] bool IsGone() {
        std::lock_guard lock(mutex);
        return gone;
    }

    bool TryEnter() {
        std::lock_guard lock(mutex);
        if (destroyed) return false;
        holders.push_back(std::this_thread::get_id());
        return true;
    }
    void Leave() {
        std::lock_guard lock(mutex);
        auto it = std::find(holders.begin(), holders.end(), std::this_thread::get_id());
        if (it != holders.end()) holders.erase(it);
        changed.notify_all();
    }
    void MarkDestroyed() {
        std::lock_guard lock(mutex);
        destroyed = true;
    }
    void WaitUntilOnlyCaller() {
        std::unique_lock lock(mutex);
        const auto self = std::this_thread::get_id();
        changed.wait(lock, [&] {
            return std::all_of(holders.begin(), holders.end(),
                               [&](std::thread::id id) { return id == self; });
        });
    }
};

namespace {

template <class F>
struct ScopeExit {
    explicit ScopeExit(F f) : action(std::move(f)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { action(); }
    F action;
};
template <class F>
ScopeExit(F) -> ScopeExit<F>;

std::shared_ptr<const ChannelCloseReason> ReasonWithText(std::string text) {
    return std::make_shared<const ChannelCloseReason>(std::move(text));
}

// The socket failure behind `error`: the error itself, or the one it nests.
const SocketException* FindSocketError(const std::exception& error, std::exception_ptr& keepAlive) {
    if (auto socket = dynamic_cast<const SocketException*>(&error)) return socket;
    if (auto nested = dynamic_cast<const std::nested_exception*>(&error); nested && nested->nested_ptr()) {
        keepAlive = nested->nested_ptr();
        try {
            std::rethrow_exception(keepAlive);
        } catch (const SocketException& inner) {
            return &inner;
        } catch (...) {
        }
    }
    return nullptr;
}

bool IsInterruption(const std::exception& error) {
    std::exception_ptr keepAlive;
    const SocketException* socket = FindSocketError(error, keepAlive);
    return socket && socket->Error() == SocketError::Interrupted;
}

std::string DescribeCurrentException() { return Platform::Log::DescribeException(std::current_exception()); }

}  // namespace

TcpChannel::TcpChannel(std::string hostname, int port, std::shared_ptr<IStreamSerializer> serializer,
                       bool useSsl, int readStreamTimeoutInMilli,
                       std::shared_ptr<Platform::Net::ISocketFactory> socketFactory)
    : hostname_(std::move(hostname)),
      port_(port),
      useSsl_(useSsl),
      readStreamTimeoutInMilliseconds_(readStreamTimeoutInMilli),
      serializer_(std::move(serializer)),
      socketFactory_(socketFactory ? std::move(socketFactory) : Platform::Net::PosixSocketFactory::Default()),
      lifetime_(std::make_shared<Lifetime>()) {}

TcpChannel::TcpChannel(std::string hostname, int port, bool useSsl, int readStreamTimeoutInMilli,
                       std::shared_ptr<Platform::Net::ISocketFactory> socketFactory)
    : TcpChannel(std::move(hostname), port, nullptr, useSsl, readStreamTimeoutInMilli,
                 std::move(socketFactory)) {}

TcpChannel::~TcpChannel() {
    tryingToClose_ = true;
    lifetime_->MarkDestroyed();
    {
        // Waiting here, unlike Close(): a destroyed channel must not keep a
        // connection whose read thread would outlive it.
        std::lock_guard lock(lifetime_->channelLock);
        CleanUp(nullptr, ChannelCloseReason::NoError());
    }
    lifetime_->WaitUntilOnlyCaller();
    lifetime_->MarkGone();
}

std::string TcpChannel::Hostname() const {
    std::lock_guard lock(settingsMutex_);
    return hostname_;
}
void TcpChannel::SetHostname(std::string hostname) {
    std::lock_guard lock(settingsMutex_);
    hostname_ = std::move(hostname);
}
int TcpChannel::Port() const {
    std::lock_guard lock(settingsMutex_);
    return port_;
}
void TcpChannel::SetPort(int port) {
    std::lock_guard lock(settingsMutex_);
    port_ = port;
}
bool TcpChannel::UseSsl() const {
    std::lock_guard lock(settingsMutex_);
    return useSsl_;
}
void TcpChannel::SetUseSsl(bool useSsl) {
    std::lock_guard lock(settingsMutex_);
    useSsl_ = useSsl;
}
int TcpChannel::ReadStreamTimeoutInMilliseconds() const {
    std::lock_guard lock(settingsMutex_);
    return readStreamTimeoutInMilliseconds_;
}
void TcpChannel::SetReadStreamTimeoutInMilliseconds(int milliseconds) {
    std::lock_guard lock(settingsMutex_);
    readStreamTimeoutInMilliseconds_ = milliseconds;
}
std::shared_ptr<IStreamSerializer> TcpChannel::Serializer() const {
    std::lock_guard lock(settingsMutex_);
    return serializer_;
}
void TcpChannel::SetSerializer(std::shared_ptr<IStreamSerializer> serializer) {
    std::lock_guard lock(settingsMutex_);
    serializer_ = std::move(serializer);
}

TcpChannel::Settings TcpChannel::SnapshotSettings() const {
    std::lock_guard lock(settingsMutex_);
    return Settings{hostname_, port_, useSsl_, readStreamTimeoutInMilliseconds_, serializer_};
}

std::shared_ptr<TcpChannel::Connection> TcpChannel::CurrentConnection() const {
    std::lock_guard lock(connectionMutex_);
    return connection_;
}

bool TcpChannel::IsOpen() const {
    auto connection = CurrentConnection();
    return connection && connection->socket->Connected();
}

bool TcpChannel::Admit() {
    if (IsOpen()) return false;
    std::lock_guard lock(lifetime_->channelLock);
    if (tryingToOpen_) return false;
    tryingToOpen_ = true;
    return true;
}

std::shared_ptr<TcpChannel::Connection> TcpChannel::CreateConnection() {
    Settings settings = SnapshotSettings();
    if (!settings.serializer) throw Platform::InvalidOperationException("The channel has no serializer.");
    if (settings.hostname.empty()) throw Platform::ArgumentNullException("hostname");
    if (settings.port < 0 || settings.port > 65535) {
        throw Platform::ArgumentOutOfRangeException(
            "Specified argument was out of the range of valid values. (Parameter 'port')");
    }
    auto connection = std::make_shared<Connection>();
    connection->settings = std::move(settings);
    connection->socket = socketFactory_->CreateSocket();
    std::lock_guard lock(connectionMutex_);
    connection_ = connection;
    return connection;
}

void TcpChannel::Open(OpenResultCallback callback) {
    if (!callback) throw Platform::ArgumentNullException("callback");
    if (!Admit()) return;
    tryingToClose_ = false;
    std::shared_ptr<Connection> connection;
    try {
        InvokeChannelStateChangedEvent(ChannelState::Opening);
        connection = CreateConnection();
        auto lifetime = lifetime_;
        Platform::ThreadPool::Shared().Post([this, lifetime, connection, callback]() {
            if (!lifetime->TryEnter()) return;
            ScopeExit leave{[&lifetime] { lifetime->Leave(); }};
            // The attempt has ended whatever the callback and subscribers do.
            ScopeExit attemptEnded{[this, &lifetime] {
                if (!lifetime->IsGone()) tryingToOpen_ = false;
            }};
            bool isOpen = false;
            bool failed = false;
            try {
                connection->socket->Connect(connection->settings.hostname, connection->settings.port);
                isOpen = SetUpStream(connection);
            } catch (const std::exception& error) {
                failed = true;
                if (!(tryingToClose_ && IsInterruption(error))) Platform::Log::Exception(error);
            } catch (...) {
                failed = true;
                Platform::Log::Exception(std::current_exception());
            }
            if (failed) {
                std::lock_guard lock(lifetime->channelLock);
                CleanUp(connection, ChannelCloseReason::NoError());
            }
            if (lifetime->IsGone()) return;
            InvokeCallback(callback, isOpen);
            if (isOpen && !lifetime->IsGone()) InvokeChannelStateChangedEvent(ChannelState::Open);
        });
    } catch (...) {
        std::string message = DescribeCurrentException();
        if (connection) {
            std::lock_guard lock(lifetime_->channelLock);
            CleanUp(connection, ReasonWithText(FailedToOpenChannelPrefix + message));
        }
        ScopeExit attemptEnded{[this] { tryingToOpen_ = false; }};
        InvokeCallback(callback, false);
    }
}

Platform::Task<void> TcpChannel::ConnectOnWorker(const std::shared_ptr<Connection>& connection) {
    Platform::TaskCompletionSource<void> done;
    Platform::Task<void> task = done.GetTask();
    auto lifetime = lifetime_;
    // Touches only the connection, never the channel: the awaiting coroutine
    // checks the channel is still there when it resumes. Completing inside
    // the entered region makes a destructor on another thread wait for a
    // continuation that resumes inline here.
    Platform::ThreadPool::Shared().Post([lifetime, connection, done]() {
        const bool entered = lifetime->TryEnter();
        try {
            connection->socket->Connect(connection->settings.hostname, connection->settings.port);
            done.TrySetResult();
        } catch (...) {
            done.TrySetException(std::current_exception());
        }
        if (entered) lifetime->Leave();
    });
    return task;
}

Platform::Task<bool> TcpChannel::OpenAsync() {
    if (!Admit()) co_return false;
    std::shared_ptr<Lifetime> lifetime = lifetime_;
    tryingToClose_ = false;
    std::shared_ptr<Connection> connection;
    bool failed = false;
    std::string failure;
    try {
        InvokeChannelStateChangedEvent(ChannelState::Opening);
        connection = CreateConnection();
        Platform::Task<void> connect = ConnectOnWorker(connection);
        co_await connect;
    } catch (...) {
        failed = true;
        failure = DescribeCurrentException();
    }
    // The channel may have been destroyed while the connect ran.
    if (!lifetime->TryEnter()) co_return false;
    ScopeExit leave{[&lifetime] { lifetime->Leave(); }};
    ScopeExit attemptEnded{[this, &lifetime] {
        if (!lifetime->IsGone()) tryingToOpen_ = false;
    }};
    bool isOpen = false;
    if (!failed) {
        try {
            isOpen = SetUpStream(connection);
        } catch (...) {
            failed = true;
            failure = DescribeCurrentException();
        }
    }
    if (failed && connection) {
        std::lock_guard lock(lifetime->channelLock);
        CleanUp(connection, ReasonWithText(FailedToOpenChannelPrefix + failure));
    }
    if (isOpen && !lifetime->IsGone()) InvokeChannelStateChangedEvent(ChannelState::Open);
    co_return isOpen;
}

bool TcpChannel::SetUpStream(const std::shared_ptr<Connection>& connection) {
    const Settings& settings = connection->settings;
    if (settings.useSsl) connection->socket->AuthenticateAsClient(settings.hostname);
    connection->streamReady = true;
    if (settings.readTimeoutMs > 0) connection->socket->SetReadTimeout(settings.readTimeoutMs);
    StartReadThread(connection);
    return IsOpen();
}

void TcpChannel::StartReadThread(const std::shared_ptr<Connection>& connection) {
    auto lifetime = lifetime_;
    std::thread([this, lifetime, connection]() {
        if (!lifetime->TryEnter()) return;
        ReadLoop(connection, *lifetime);
        lifetime->Leave();
    }).detach();
}

void TcpChannel::ReadLoop(const std::shared_ptr<Connection>& connection, Lifetime& lifetime) {
    Platform::Net::ISocket& socket = *connection->socket;
    IStreamSerializer& serializer = *connection->settings.serializer;
    while (socket.Connected()) {
        if (tryingToClose_) return;
        Object received;
        try {
            received = serializer.ReadObject(socket);
        } catch (const std::exception& error) {
            if (!IsInterruption(error)) OnReadError(connection, error);
            break;
        } catch (...) {
            OnReadError(connection, std::runtime_error(DescribeCurrentException()));
            break;
        }
        if (CurrentConnection() != connection) return;
        if (received) {
            try {
                InvokeMessageReceivedEvent(received);
            } catch (...) {
                // Subscribers are meant to catch their own failures. One that
                // escapes would otherwise end the process from this thread;
                // it is logged and ends the connection instead.
                Platform::Log::Exception(std::current_exception());
                if (lifetime.IsGone()) return;
                CloseInternal(connection, ReasonWithText(DescribeCurrentException()));
                return;
            }
            if (lifetime.IsGone()) return;
            continue;
        }
        if (socket.PollDisconnected())
            CloseInternal(connection, ReasonWithText(ServerDisconnectSocketMessage));
        if (lifetime.IsGone()) return;
    }
    if (lifetime.IsGone()) return;
    if (CurrentConnection() == connection) CloseInternal(connection, ChannelCloseReason::NoError());
}

void TcpChannel::OnReadError(const std::shared_ptr<Connection>& connection, const std::exception& error) {
    std::string text;
    if (tryingToClose_) {
        text = ClosedRequestedByClientMessage;
    } else {
        text = error.what();
        Platform::Log::Exception(error);
    }
    CloseInternal(connection, ReasonWithText(std::move(text)));
}

void TcpChannel::Close() {
    tryingToClose_ = true;
    CloseInternal(nullptr, ChannelCloseReason::NoError());
}

void TcpChannel::CloseInternal(const std::shared_ptr<Connection>& expected,
                               const std::shared_ptr<const ChannelCloseReason>& reason) {
    // Kept by this frame: the close's events may destroy the channel.
    const std::shared_ptr<Lifetime> lifetime = lifetime_;
    std::unique_lock lock(lifetime->channelLock, std::try_to_lock);
    if (!lock.owns_lock()) return;
    CleanUp(expected, reason);
}

void TcpChannel::RaiseWhileClosing(const std::function<void()>& raise) {
    // A failing subscriber must not leave the socket open or the later close
    // events unraised.
    try {
        raise();
    } catch (...) {
        Platform::Log::Exception(std::current_exception());
    }
}

void TcpChannel::CleanUp(const std::shared_ptr<Connection>& expected,
                         const std::shared_ptr<const ChannelCloseReason>& reason) {
    // After each event the channel may be gone (its owner let go of it in a
    // handler); from then on only these locals are touched.
    const std::shared_ptr<Lifetime> lifetime = lifetime_;
    if (lifetime->cleaningUp) return;
    std::shared_ptr<Connection> connection = CurrentConnection();
    if (!connection || (expected && connection != expected)) return;
    lifetime->cleaningUp = true;
    RaiseWhileClosing([this] { InvokeChannelStateChangedEvent(ChannelState::Closing); });
    // Closing the socket also ends a blocked read of the read thread, which
    // then finds the connection gone and ends without raising anything.
    connection->socket->Close();
    if (lifetime->IsGone()) {
        lifetime->cleaningUp = false;
        return;
    }
    {
        std::lock_guard lock(connectionMutex_);
        if (connection_ == connection) connection_.reset();
    }
    RaiseWhileClosing([this] { InvokeChannelStateChangedEvent(ChannelState::Closed); });
    if (!lifetime->IsGone()) {
        RaiseWhileClosing(
            [this, &reason] { InvokeChannelCloseEvent(reason ? reason : ChannelCloseReason::NoError()); });
    }
    lifetime->cleaningUp = false;
}

void TcpChannel::Send(const Object& message, SendResultCallback callback) {
    std::shared_ptr<Connection> connection = CurrentConnection();
    bool sent = false;
    if (connection && connection->socket->Connected()) {
        try {
            if (!connection->streamReady) {
                throw Platform::InvalidOperationException("The channel's stream is not set up yet.");
            }
            std::lock_guard lock(connection->sendMutex);
            connection->settings.serializer->WriteObject(message, *connection->socket);
            connection->socket->Flush();
            sent = true;
        } catch (...) {
            Platform::Log::Exception(std::current_exception());
        }
    }
    if (sent) {
        InvokeMessageSentEvent(message);
        InvokeCallback(callback, message, true);
        return;
    }
    InvokeCallback(callback, message, false);
    Close();
}

}  // namespace Orvex::Net
