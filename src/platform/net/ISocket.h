#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

namespace Platform::Net {

// What went wrong in a socket or stream call. The message of the exception
// carrying it is the platform's own text and becomes a channel's close reason.
enum class SocketError {
    // A blocking call was cut short because the socket was closed under it
    // (the "interrupted blocking call" of other socket layers). Expected
    // whenever this side closes; never a failure worth reporting.
    Interrupted,
    // A read waited longer than the stream's read time-out.
    TimedOut,
    HostNotFound,
    ConnectionRefused,
    ConnectionReset,
    // The call needs a connected socket (or a finished TLS handshake).
    NotConnected,
    // The TLS handshake or a TLS record failed for a reason other than the
    // server's certificate.
    TlsFailure,
    // The server's certificate did not pass verification (untrusted chain,
    // name mismatch, expired, missing).
    CertificateRejected,
    Other,
};

class SocketException : public std::runtime_error {
public:
    SocketException(SocketError error, const std::string& message)
        : std::runtime_error(message), error_(error) {}
    [[nodiscard]] SocketError Error() const noexcept { return error_; }

private:
    SocketError error_;
};

// A blocking byte stream.
//
// Threads: one reader and any number of writers may use a stream at the same
// time; writes are serialised (a Write's bytes are never interleaved with
// another Write's). Failures are SocketException unless stated otherwise.
class IStream {
public:
    virtual ~IStream() = default;

    // Blocks until at least one byte can be returned, then returns how many
    // were copied into `buffer` (at most its size). Returns 0 at the end of
    // the stream (and for an empty buffer). Throws TimedOut when a read
    // time-out is set and no byte came within it, Interrupted when the stream
    // is closed before or during the call.
    [[nodiscard]] virtual std::size_t Read(std::span<std::uint8_t> buffer) = 0;
    // Writes every byte of `bytes` before returning.
    virtual void Write(std::span<const std::uint8_t> bytes) = 0;
    // Pushes buffered bytes out; streams that do not buffer do nothing.
    virtual void Flush() = 0;
};

// One client TCP connection, optionally upgraded to TLS. A socket is made
// unconnected, connects once and is closed once; a new connection needs a new
// socket.
//
// Threads: Connect and AuthenticateAsClient run on one thread before reads and
// writes start; afterwards one reader, any writers and Close may run at once.
// Close may be called from any thread at any time, also during Connect.
class ISocket : public IStream {
public:
    // Resolves `host` (a name or an address literal) and connects to the first
    // of its addresses that accepts. Blocks; Close() ends it with Interrupted.
    // Throws HostNotFound, ConnectionRefused, Interrupted or Other.
    virtual void Connect(const std::string& host, int port) = 0;

    // Runs the TLS client handshake for `host` (sent as the server name and
    // checked against the server's certificate; an address literal is
    // checked against the certificate's addresses instead). Any
    // verification error refuses the connection with CertificateRejected.
    // Afterwards Read and Write carry TLS records. Blocks the calling thread;
    // Close() ends it with Interrupted.
    virtual void AuthenticateAsClient(const std::string& host) = 0;

    // Read time-out in milliseconds for each later Read; 0 or less: none.
    virtual void SetReadTimeout(int milliseconds) = 0;

    // True from a successful Connect until Close or a failed read or write.
    // A clean end of the stream leaves it true: the peer's close is found by
    // PollDisconnected.
    [[nodiscard]] virtual bool Connected() const = 0;

    // The readiness test after a read that yielded nothing: waits at most
    // 1 ms for the socket to become readable and reports it disconnected when
    // it is readable with no bytes to read (the peer closed), or when the
    // socket is closed already. Any thread.
    [[nodiscard]] virtual bool PollDisconnected() = 0;

    // Closes the connection (sending a TLS close_notify where it can without
    // waiting). A blocked Connect, handshake, Read or Write returns promptly
    // with Interrupted; later calls fail the same way. Never throws; a second
    // call does nothing.
    virtual void Close() noexcept = 0;
};

// Makes the sockets of channels. Threads: any.
class ISocketFactory {
public:
    virtual ~ISocketFactory() = default;
    // A new unconnected socket; throws SocketException when the system has
    // none to give.
    [[nodiscard]] virtual std::shared_ptr<ISocket> CreateSocket() = 0;
};

}  // namespace Platform::Net
