#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "net/transport/IChannel.h"
#include "net/transport/IStreamSerializer.h"

namespace Platform::Net {
class ISocketFactory;
}

namespace Orvex::Net {

// The read time-out the backend user-service connection uses: a server that
// sends nothing (not even a ping) for this long has gone.
inline constexpr int BackendReadStreamTimeoutInMilliseconds = 20000;

// A channel over one TCP connection, optionally wrapped in TLS, with one
// background read thread per open connection and an optional read time-out.
//
// Lifecycle: created closed; Open/OpenAsync make a new socket and a new read
// thread each time, so a closed channel can be opened again. A read thread
// left from an earlier connection ends as soon as it sees that the channel's
// socket is no longer its own, raising nothing; an object it read then is
// dropped.
//
// Threads: Open, OpenAsync, Close and Send may be called from any thread
// (normally the main thread; Send also from the read thread, to answer
// pings). Concurrent Sends never interleave their bytes. Open's connect and
// set-up run on a pool worker; OpenAsync's connect runs on a worker and its
// set-up (the TLS handshake, which blocks) where the awaiting caller resumes.
// The read thread raises MessageReceived for every object and the close
// events of a close it detects. One re-entrant lock guards the admission to
// opening (taken with waiting) and every close (taken without waiting: a
// close that finds another thread holding it is dropped, that thread's close
// or open wins); the close events run while the closing thread holds it.
//
// Close reasons: Close(), a failed Send, a read loop that ended by itself and
// a failed connect or set-up in Open give the shared NoError; any opening
// failure in OpenAsync, and a failure of Open before its connect starts, give
// "Failed to Open Channel " + the error's message; a read error gives its own
// message ("Connection was closed requested by client." when this side was
// closing); a read that yielded nothing on a socket found disconnected gives
// "Server Disconnect Socket".
//
// Destruction closes the channel and waits for its read thread and open
// worker to finish (they end promptly once the socket is closed). The owner
// may let go of the channel inside one of its events, also on the read thread
// or the open worker: the destructor then runs there, and that thread touches
// the channel no further. Destroy the channel on the thread that awaits its
// OpenAsync.
class TcpChannel final : public AbstractChannel {
public:
    // `socketFactory` null: the process-wide POSIX factory (system trust store).
    TcpChannel(std::string hostname, int port, std::shared_ptr<IStreamSerializer> serializer, bool useSsl,
               int readStreamTimeoutInMilli,
               std::shared_ptr<Platform::Net::ISocketFactory> socketFactory = nullptr);
    // Without a serializer: SetSerializer before opening.
    TcpChannel(std::string hostname, int port, bool useSsl, int readStreamTimeoutInMilli,
               std::shared_ptr<Platform::Net::ISocketFactory> socketFactory = nullptr);
    ~TcpChannel() override;
    TcpChannel(const TcpChannel&) = delete;
    TcpChannel& operator=(const TcpChannel&) = delete;

    // Properties, safe from any thread. An open takes them as they are when it
    // starts; changing them affects the next open only.
    // Host name or address; also the name the server certificate must match.
    [[nodiscard]] std::string Hostname() const;
    void SetHostname(std::string hostname);
    [[nodiscard]] int Port() const;
    void SetPort(int port);
    [[nodiscard]] bool UseSsl() const;
    void SetUseSsl(bool useSsl);
    // Read time-out of each single read; 0 or less: none.
    [[nodiscard]] int ReadStreamTimeoutInMilliseconds() const;
    void SetReadStreamTimeoutInMilliseconds(int milliseconds);
    [[nodiscard]] std::shared_ptr<IStreamSerializer> Serializer() const;
    void SetSerializer(std::shared_ptr<IStreamSerializer> serializer);

    // True while the channel has a socket that reports itself connected.
    [[nodiscard]] bool IsOpen() const override;
    // Refused silently (no callback, no event) while open or opening. An
    // empty callback is an ArgumentNullException naming "callback".
    void Open(OpenResultCallback callback) override;
    // Completes with false at once while open or opening.
    [[nodiscard]] Platform::Task<bool> OpenAsync() override;
    void Close() override;
    // On a channel that is not open, or when the write fails (logged), the
    // callback gets false and the channel is closed (NoError). Nothing is
    // queued or retried.
    void Send(const Object& message, SendResultCallback callback) override;

private:
    struct Settings;
    struct Connection;
    struct Lifetime;

    [[nodiscard]] bool Admit();
    [[nodiscard]] Settings SnapshotSettings() const;
    [[nodiscard]] std::shared_ptr<Connection> CurrentConnection() const;
    // Makes the socket for a new attempt and keeps it as the channel's.
    [[nodiscard]] std::shared_ptr<Connection> CreateConnection();
    [[nodiscard]] Platform::Task<void> ConnectOnWorker(const std::shared_ptr<Connection>& connection);
    // TLS, read time-out, read thread; returns IsOpen() afterwards. The
    // caller reports it (open callback, then the Open state).
    [[nodiscard]] bool SetUpStream(const std::shared_ptr<Connection>& connection);
    void StartReadThread(const std::shared_ptr<Connection>& connection);
    void ReadLoop(const std::shared_ptr<Connection>& connection, Lifetime& lifetime);
    void OnReadError(const std::shared_ptr<Connection>& connection, const std::exception& error);
    // Takes the lock without waiting and cleans up; does nothing when another
    // thread holds it.
    void CloseInternal(const std::shared_ptr<Connection>& expected,
                       const std::shared_ptr<const ChannelCloseReason>& reason);
    // The caller holds the lock. Cleans up the channel's connection when it is
    // `expected` (any connection when null): Closing, socket closed and
    // forgotten, Closed, ChannelClosed(reason).
    void CleanUp(const std::shared_ptr<Connection>& expected,
                 const std::shared_ptr<const ChannelCloseReason>& reason);
    void RaiseWhileClosing(const std::function<void()>& raise);

    mutable std::mutex settingsMutex_;
    std::string hostname_;
    int port_ = 0;
    bool useSsl_ = false;
    int readStreamTimeoutInMilliseconds_ = 0;
    std::shared_ptr<IStreamSerializer> serializer_;
    std::shared_ptr<Platform::Net::ISocketFactory> socketFactory_;

    std::atomic<bool> tryingToOpen_{false};
    std::atomic<bool> tryingToClose_{false};

    mutable std::mutex connectionMutex_;
    std::shared_ptr<Connection> connection_;  // the "TCP client": null while closed

    // Shared with the read thread and the open worker, so they can tell the
    // channel is gone and the destructor can wait for them; holds the close
    // lock.
    std::shared_ptr<Lifetime> lifetime_;
};

}  // namespace Orvex::Net
