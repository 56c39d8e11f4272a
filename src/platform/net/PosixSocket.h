#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/net/ISocket.h"

namespace Platform::Net {

// Which certificate authorities a TLS client trusts. The system's trust store
// is always used; `extraTrustAnchorsPem` adds certificates (PEM text, one or
// more per entry) on top of it, so tests can trust an authority they made.
// There is deliberately no way to accept a certificate that fails
// verification.
struct TlsTrust {
    std::vector<std::string> extraTrustAnchorsPem;
};

class TlsClientContext;

// Initialises OpenSSL without its clean-up at process exit. Channel read
// threads are detached and may still be ending (and releasing their
// per-thread OpenSSL state) while the process exits; OpenSSL's exit-time
// clean-up would free that state under them. Takes effect only as the
// process's first use of OpenSSL: the socket factory calls it, and so must any
// other code that uses OpenSSL before a factory exists. Any thread; once.
void InitializeTlsLibrary();

// Sockets over POSIX TCP and OpenSSL.
//
// - Each socket is one IPv6 stream socket in dual mode, so IPv4 destinations
//   are reached through IPv4-mapped addresses; where the system has no IPv6,
//   an IPv4 socket is used instead.
// - TLS: protocol 1.2 or newer, the server name sent for SNI, the
//   certificate verified against the trust store and the host name (or
//   address); any verification error refuses the connection. A TCP close
//   without a TLS close_notify reads as the end of the stream.
// - Blocking calls wait with poll() on the socket and on a wake-up event that
//   Close() signals, so Close() ends them promptly from any thread. One lock
//   guards every call into the TLS object, reads and writes alike, and is
//   never held while waiting.
// - Creating the first factory sets the process to ignore SIGPIPE, so a write
//   to a connection the peer has closed fails instead of killing the process.
class PosixSocketFactory final : public ISocketFactory {
public:
    // Trusts the system's store only.
    PosixSocketFactory();
    // Trusts the system's store and `trust`'s extra anchors; a malformed PEM
    // text is an ArgumentException "Invalid trust anchor certificate.".
    explicit PosixSocketFactory(const TlsTrust& trust);
    ~PosixSocketFactory() override;
    PosixSocketFactory(const PosixSocketFactory&) = delete;
    PosixSocketFactory& operator=(const PosixSocketFactory&) = delete;

    // The process-wide factory with the system's trust store.
    [[nodiscard]] static std::shared_ptr<ISocketFactory> Default();

    [[nodiscard]] std::shared_ptr<ISocket> CreateSocket() override;

private:
    std::shared_ptr<TlsClientContext> tls_;
};

}  // namespace Platform::Net
