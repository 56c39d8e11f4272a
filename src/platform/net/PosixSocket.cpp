/*
 * Gives callers blocking TCP and TLS streams on top of non-blocking descriptors. An operation
 * tries its system or OpenSSL call first and, when that would block, sleeps in WaitFor, which
 * polls the socket together with an eventfd that Close signals. A socket moves from Connect to an
 * optional AuthenticateAsClient, which publishes the TLS object; from then on Read and Write go
 * through OpenSSL instead of recv and send. Failure paths check the closed flag before reporting,
 * so an error brought about by Close surfaces as Interrupted. The factory builds one TLS context
 * and shares it with the sockets it creates.
 */
#include "platform/net/PosixSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <mutex>
#include <optional>

#include "platform/util/Exceptions.h"

namespace Platform::Net {

namespace {

using Clock = std::chrono::steady_clock;

std::string ErrnoText(int error) {
    char buffer[256];
    // The GNU form: returns a pointer to the text, which may or may not be the buffer.
    return std::string(::strerror_r(error, buffer, sizeof buffer));
}

// The reason of the oldest queued OpenSSL error; clears the queue.
std::string TakeOpenSslError() {
    // Takes the oldest entry because later ones usually only add context to the first cause.
    // Clearing the rest keeps them from being blamed on the next TLS call of this thread.
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return "unknown TLS error";
    if (const char* reason = ERR_reason_error_string(code)) return reason;
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    return buffer;
}

std::string ReadFailure(const std::string& detail) {
    return "Unable to read data from the transport connection: " + detail + ".";
}

std::string WriteFailure(const std::string& detail) {
    return "Unable to write data to the transport connection: " + detail + ".";
}

SocketException Interrupted() {
    return SocketException(SocketError::Interrupted,
                           "A blocking operation was interrupted because the socket was closed.");
}

bool IsAddressLiteral(const std::string& host) {
    in6_addr address6{};
    in_addr address4{};
    return ::inet_pton(AF_INET, host.c_str(), &address4) == 1 ||
           ::inet_pton(AF_INET6, host.c_str(), &address6) == 1;
}

// Returns -1 with errno set on failure, which callers read. The descriptor is non-blocking because
// a blocking connect, recv or send would not notice the wake descriptor.
int MakeStreamSocket(int family) {
    int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd >= 0 && family == AF_INET6) {
        int off = 0;
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
    }
    return fd;
}

// OpenSSL writes to the socket without MSG_NOSIGNAL, so a write to a closed peer would otherwise
// end the process. The setting is process-wide.
void IgnoreSigpipeOnce() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

}  // namespace

// Must run before other OpenSSL use, since implicit initialisation would register the exit
// handler. Without that handler, TLS objects still in use during process exit, such as those of
// the static default factory, do not meet library state that is already freed.
void InitializeTlsLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr); });
}

// One OpenSSL client context per factory, shared by its sockets (creating
// TLS objects from one context on several threads is safe).
class TlsClientContext {
public:
    // Trust is the system's default store plus the extra anchors. Throws SocketException when no
    // context can be made and ArgumentException when an extra entry holds no readable certificate.
    explicit TlsClientContext(const TlsTrust& trust) {
        InitializeTlsLibrary();
        context_ = SSL_CTX_new(TLS_client_method());
        if (!context_)
            throw SocketException(SocketError::TlsFailure,
                                  "Could not create a TLS context: " + TakeOpenSslError());
        SSL_CTX_set_min_proto_version(context_, TLS1_2_VERSION);
        // With peer verification on, a client handshake fails as soon as the chain or name check
        // fails; there is no callback that could overrule it.
        SSL_CTX_set_verify(context_, SSL_VERIFY_PEER, nullptr);
        // A peer that closes TCP without close_notify ends the stream cleanly;
        // the framing above notices a frame cut short.
        SSL_CTX_set_options(context_, SSL_OP_IGNORE_UNEXPECTED_EOF);
        SSL_CTX_set_default_verify_paths(context_);
        // Default paths that cannot be loaded may leave queued errors; they are dropped here so
        // that they do not colour a later failure.
        ERR_clear_error();
        X509_STORE* store = SSL_CTX_get_cert_store(context_);
        for (const auto& pem : trust.extraTrustAnchorsPem) {
            // The BIO reads the PEM bytes in place, so the entry has to outlive it; it is freed
            // within the same iteration.
            BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
            int count = 0;
            // One entry may hold several certificates. Reading goes on until no further one
            // parses, so a bundle of two ends with count 2, and the error queued by the last
            // attempt is cleared below.
            while (X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
                // The store takes its own reference, so the local one is released right after.
                X509_STORE_add_cert(store, certificate);
                X509_free(certificate);
                ++count;
            }
            BIO_free(bio);
            ERR_clear_error();
            if (count == 0) {
                // The destructor does not run when a constructor throws, so the context is freed
                // by hand.
                SSL_CTX_free(context_);
                throw ArgumentException("Invalid trust anchor certificate.");
            }
        }
    }
    ~TlsClientContext() { SSL_CTX_free(context_); }
    TlsClientContext(const TlsClientContext&) = delete;
    TlsClientContext& operator=(const TlsClientContext&) = delete;

    [[nodiscard]] SSL_CTX* Get() const noexcept { return context_; }

private:
    SSL_CTX* context_ = nullptr;
};

namespace {

// Locks nest in one order: writeMutex_, then tlsMutex_. fdMutex_ is taken with neither of them
// held. No wait happens under tlsMutex_, so a reader waiting for data does not stop a writer, and
// Close gets the lock quickly.
class PosixSocket final : public ISocket {
public:
    // Creates both descriptors up front, so Close and WaitFor have something to work on even
    // before Connect.
    explicit PosixSocket(std::shared_ptr<TlsClientContext> tls) : tls_(std::move(tls)) {
        wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wakeFd_ < 0)
            throw SocketException(SocketError::Other, "Could not create a socket: " + ErrnoText(errno));
        fd_ = MakeStreamSocket(family_);
        // A machine without IPv6 falls back to plain IPv4. family_ remembers the choice, because
        // Connect must look up addresses of the same family.
        if (fd_ < 0 && (errno == EAFNOSUPPORT || errno == EPROTONOSUPPORT)) {
            family_ = AF_INET;
            fd_ = MakeStreamSocket(family_);
        }
        if (fd_ < 0) {
            // errno is saved first, because close may overwrite it. The destructor will not run
            // here, so the wake descriptor is closed by hand.
            int error = errno;
            ::close(wakeFd_);
            throw SocketException(SocketError::Other, "Could not create a socket: " + ErrnoText(error));
        }
    }

    // Close comes first so that close_notify can still go out. The TLS object is freed before its
    // descriptor is closed, as it refers to the descriptor without owning it.
    ~PosixSocket() override {
        Close();
        if (SSL* ssl = ssl_.load()) SSL_free(ssl);
        ::close(fd_);
        ::close(wakeFd_);
    }

    PosixSocket(const PosixSocket&) = delete;
    PosixSocket& operator=(const PosixSocket&) = delete;

    // Tries the resolved addresses in order until one accepts. When none does, the exception
    // describes the last failure only: if the first address refuses and the second is unreachable,
    // the caller sees Other with the second one's text.
    void Connect(const std::string& host, int port) override {
        ThrowIfClosed();
        if (connected_) throw SocketException(SocketError::Other, "The socket is already connected.");
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_family = family_;
        // Asks for IPv6 addresses and IPv4 ones in mapped form, to match the dual-stack socket.
        // Without these flags a host with only IPv4 addresses would not resolve for this family.
        if (family_ == AF_INET6) hints.ai_flags = AI_V4MAPPED | AI_ALL;
        addrinfo* list = nullptr;
        const std::string service = std::to_string(port);
        int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
        if (rc != 0) {
            throw SocketException(SocketError::HostNotFound,
                                  "No such host is known: " + host + " (" + ::gai_strerror(rc) + ")");
        }
        std::unique_ptr<addrinfo, void (*)(addrinfo*)> addresses(list, ::freeaddrinfo);

        int lastError = ECONNREFUSED;
        bool firstAttempt = true;
        for (addrinfo* address = list; address != nullptr; address = address->ai_next) {
            // Catches a Close that arrived during the name lookup or the previous attempt.
            ThrowIfClosed();
            if (!firstAttempt) {
                // A socket whose connect failed is not reused: start afresh.
                int fresh = MakeStreamSocket(family_);
                // The old descriptor stays in fd_ here, so the destructor still has a valid one to
                // close.
                if (fresh < 0) {
                    lastError = errno;
                    break;
                }
                // Held to the end of this block, so Close cannot call shutdown on a number that
                // has just been closed and perhaps reused elsewhere.
                std::lock_guard lock(fdMutex_);
                ::close(fd_);
                fd_ = fresh;
            }
            firstAttempt = false;
            // A Close during the swap may have shut down only the old descriptor, so the flag must
            // be checked again before the new one connects.
            ThrowIfClosed();
            if (::connect(fd_, address->ai_addr, address->ai_addrlen) == 0) {
                OnConnected();
                return;
            }
            // EINPROGRESS is the normal answer of a non-blocking connect; other errors are final
            // for this address.
            if (errno != EINPROGRESS) {
                lastError = errno;
                continue;
            }
            WaitFor(POLLOUT, std::nullopt, 0);
            // Writability only says that the attempt has ended. SO_ERROR tells how: 0 means
            // connected, otherwise it is the errno value of the failure.
            int error = 0;
            socklen_t length = sizeof error;
            ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length);
            if (error == 0) {
                OnConnected();
                return;
            }
            lastError = error;
        }
        // Close shuts the socket down and can make an attempt fail, so this is reported as
        // Interrupted and not as a connection error.
        ThrowIfClosed();
        throw SocketException(lastError == ECONNREFUSED ? SocketError::ConnectionRefused : SocketError::Other,
                              "Could not connect to " + host + ":" + service + ": " + ErrnoText(lastError));
    }

    // The TLS object stays local until the handshake and the certificate checks succeed. If
    // anything throws, it is freed and ssl_ remains null.
    void AuthenticateAsClient(const std::string& host) override {
        ThrowIfClosed();
        if (!connected_) throw SocketException(SocketError::NotConnected, "The socket is not connected.");
        std::unique_ptr<SSL, void (*)(SSL*)> ssl(SSL_new(tls_->Get()), SSL_free);
        if (!ssl)
            throw SocketException(SocketError::TlsFailure, "The TLS handshake failed: " + TakeOpenSslError());
        SSL_set_fd(ssl.get(), fd_);
        // The server name extension carries DNS names only, so for an address none is sent and the
        // certificate's address entries are checked instead.
        if (IsAddressLiteral(host)) {
            X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl.get()), host.c_str());
        } else {
            SSL_set_tlsext_host_name(ssl.get(), host.c_str());
            // Refuses patterns that mix a wildcard with other characters in a label, such as
            // f*.example.com; *.example.com still matches.
            SSL_set_hostflags(ssl.get(), X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
            SSL_set1_host(ssl.get(), host.c_str());
        }
        for (;;) {
            int error;
            long verify;
            std::string detail;
            {
                std::lock_guard lock(tlsMutex_);
                // SSL_get_error looks at this thread's error queue as well as the result, so a
                // stale entry would turn a harmless "want read" into a failure. errno is zeroed so
                // that 0 after a system-call error can be told apart as a closed connection.
                ERR_clear_error();
                errno = 0;
                int result = SSL_connect(ssl.get());
                error = result == 1 ? SSL_ERROR_NONE : SSL_get_error(ssl.get(), result);
                int systemError = errno;
                // Read while the lock is held and used only on failure, to separate a rejected
                // certificate from other handshake errors.
                verify = SSL_get_verify_result(ssl.get());
                if (error == SSL_ERROR_SYSCALL) {
                    detail = systemError != 0 ? ErrnoText(systemError) : "the connection was closed";
                    ERR_clear_error();
                } else if (error != SSL_ERROR_NONE) {
                    detail = TakeOpenSslError();
                }
            }
            if (error == SSL_ERROR_NONE) break;
            // The handshake is repeated after the wait and resumes where it stopped. There is no
            // deadline; only socket activity, an error or Close ends the wait.
            if (error == SSL_ERROR_WANT_READ) {
                WaitFor(POLLIN, std::nullopt, 0);
                continue;
            }
            if (error == SSL_ERROR_WANT_WRITE) {
                WaitFor(POLLOUT, std::nullopt, 0);
                continue;
            }
            ThrowIfClosed();
            if (verify != X509_V_OK) {
                throw SocketException(SocketError::CertificateRejected,
                                      std::string("The remote certificate was rejected: ") +
                                          X509_verify_cert_error_string(verify));
            }
            throw SocketException(SocketError::TlsFailure, "The TLS handshake failed: " + detail);
        }
        // Belt and braces: the handshake cannot succeed otherwise with peer
        // verification on, but a connection is only ever accepted with a
        // verified certificate.
        long verify = SSL_get_verify_result(ssl.get());
        // Needed beside the result check, because OpenSSL reports X509_V_OK when the peer
        // presented no certificate at all.
        if (SSL_get0_peer_certificate(ssl.get()) == nullptr) {
            throw SocketException(SocketError::CertificateRejected,
                                  "The remote certificate was rejected: no certificate was presented");
        }
        if (verify != X509_V_OK) {
            throw SocketException(
                SocketError::CertificateRejected,
                std::string("The remote certificate was rejected: ") + X509_verify_cert_error_string(verify));
        }
        // From here on, Read, Write and Close see the object and use TLS; ownership passes to the
        // destructor.
        ssl_.store(ssl.release());
    }

    void SetReadTimeout(int milliseconds) override { readTimeoutMs_.store(milliseconds); }

    [[nodiscard]] bool Connected() const override { return connected_ && !closed_; }

    [[nodiscard]] bool PollDisconnected() override {
        // peerClosed_ covers a TLS end of stream that ReadTls has already consumed. The TCP
        // connection may still be open then, so poll alone might not show it.
        if (closed_ || peerClosed_) return true;
        pollfd entry{fd_, POLLIN, 0};
        int ready = ::poll(&entry, 1, 1);
        // An interrupted poll proves nothing about the peer, so it counts as still connected;
        // other poll failures count as disconnected.
        if (ready < 0) return errno != EINTR;
        if (ready == 0) return false;
        if ((entry.revents & (POLLERR | POLLNVAL)) != 0) return true;
        // Readable with 0 bytes waiting means the peer has ended its side. With 5 bytes waiting
        // the answer is false, as there is still data to read.
        int available = 0;
        if (::ioctl(fd_, FIONREAD, &available) < 0) return true;
        return available == 0;
    }

    [[nodiscard]] std::size_t Read(std::span<std::uint8_t> buffer) override {
        ThrowIfClosed();
        if (buffer.empty()) return 0;
        if (!connected_)
            throw SocketException(SocketError::NotConnected, ReadFailure("the socket is not connected"));
        const int timeoutMs = readTimeoutMs_.load();
        std::optional<Clock::time_point> deadline;
        // The deadline is fixed once per call, so retries share it. With a time-out of 500 ms, a
        // wake-up after 200 ms that yields no byte leaves 300 ms. A change through SetReadTimeout
        // applies from the next Read.
        if (timeoutMs > 0) deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        if (SSL* ssl = ssl_.load()) return ReadTls(ssl, buffer, deadline, timeoutMs);
        for (;;) {
            ssize_t count = ::recv(fd_, buffer.data(), buffer.size(), 0);
            if (count > 0) return static_cast<std::size_t>(count);
            if (count == 0) {
                // The shutdown in Close also makes recv return 0, so the flag decides between
                // Interrupted and a real end of stream.
                ThrowIfClosed();
                return 0;
            }
            int error = errno;
            if (error == EINTR) continue;
            if (error == EAGAIN || error == EWOULDBLOCK) {
                WaitFor(POLLIN, deadline, timeoutMs);
                continue;
            }
            ThrowIfClosed();
            connected_ = false;
            throw SocketException(error == ECONNRESET ? SocketError::ConnectionReset : SocketError::Other,
                                  ReadFailure(ErrnoText(error)));
        }
    }

    void Write(std::span<const std::uint8_t> bytes) override {
        // Held across the waits as well, so two buffers cannot interleave. It also meets OpenSSL's
        // rule that a write which could not finish is repeated with the same data before another
        // begins.
        std::lock_guard writeLock(writeMutex_);
        ThrowIfClosed();
        if (!connected_)
            throw SocketException(SocketError::NotConnected, WriteFailure("the socket is not connected"));
        SSL* ssl = ssl_.load();
        while (!bytes.empty()) {
            if (ssl) {
                std::size_t written = 0;
                int error;
                std::string detail;
                {
                    std::lock_guard lock(tlsMutex_);
                    ERR_clear_error();
                    errno = 0;
                    int result = SSL_write_ex(ssl, bytes.data(), bytes.size(), &written);
                    error = result == 1 ? SSL_ERROR_NONE : SSL_get_error(ssl, result);
                    int systemError = errno;
                    if (error == SSL_ERROR_SYSCALL) {
                        detail = systemError != 0 ? ErrnoText(systemError) : "the connection was closed";
                        ERR_clear_error();
                    } else if (error != SSL_ERROR_NONE) {
                        detail = TakeOpenSslError();
                    }
                }
                switch (error) {
                    case SSL_ERROR_NONE:
                        // On the two "want" results below, bytes is left unchanged, so the next
                        // pass repeats the identical write.
                        bytes = bytes.subspan(written);
                        continue;
                    case SSL_ERROR_WANT_WRITE:
                        WaitFor(POLLOUT, std::nullopt, 0);
                        continue;
                    // TLS may have to receive protocol data before it can send, so a write can end
                    // up waiting for input.
                    case SSL_ERROR_WANT_READ:
                        WaitFor(POLLIN, std::nullopt, 0);
                        continue;
                    default:
                        ThrowIfClosed();
                        connected_ = false;
                        throw SocketException(SocketError::Other, WriteFailure(detail));
                }
            }
            // The kernel may accept only part of the data: if 4 of 10 bytes go out, the loop
            // continues with the remaining 6. MSG_NOSIGNAL turns a broken pipe into EPIPE.
            ssize_t count = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (count >= 0) {
                bytes = bytes.subspan(static_cast<std::size_t>(count));
                continue;
            }
            int error = errno;
            if (error == EINTR) continue;
            if (error == EAGAIN || error == EWOULDBLOCK) {
                WaitFor(POLLOUT, std::nullopt, 0);
                continue;
            }
            ThrowIfClosed();
            connected_ = false;
            throw SocketException(
                error == ECONNRESET || error == EPIPE ? SocketError::ConnectionReset : SocketError::Other,
                WriteFailure(ErrnoText(error)));
        }
    }

    void Flush() override {}

    void Close() noexcept override {
        // The exchange lets only the first caller proceed. The flag is set before the wake-up
        // below, so later checks in woken threads see it.
        if (closed_.exchange(true)) return;
        connected_ = false;
        std::uint64_t one = 1;
        // The eventfd's counter is never read back, so it stays readable and wakes present waiters
        // as well as later ones.
        [[maybe_unused]] ssize_t ignored = ::write(wakeFd_, &one, sizeof one);
        // close_notify, unless a writer is in the middle of a record.
        SSL* ssl = ssl_.load();
        // try_lock keeps Close from waiting behind a writer that is itself blocked on the socket.
        // SSL_shutdown is called once, without waiting for the peer's reply.
        if (ssl && writeMutex_.try_lock()) {
            {
                std::lock_guard lock(tlsMutex_);
                ERR_clear_error();
                SSL_shutdown(ssl);
                ERR_clear_error();
            }
            writeMutex_.unlock();
        }
        // The descriptor is only shut down here and closed in the destructor, so a thread still
        // polling it cannot hit a reused number.
        std::lock_guard lock(fdMutex_);
        ::shutdown(fd_, SHUT_RDWR);
    }

private:
    void ThrowIfClosed() const {
        if (closed_) throw Interrupted();
    }

    void OnConnected() {
        // Turns off Nagle's algorithm, so small writes go out without waiting for earlier data to
        // be acknowledged.
        int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        connected_ = true;
    }

    // Returns once the socket reports `events` (or an error or hang-up).
    // Throws Interrupted once Close() was called, TimedOut at `deadline`.
    void WaitFor(short events, std::optional<Clock::time_point> deadline, int timeoutMs) {
        for (;;) {
            ThrowIfClosed();
            int timeout = -1;
            if (deadline) {
                // Rounded up so that a remainder of 0.4 ms becomes 1. Rounding down would give 0
                // and report the time-out early.
                auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
                if (left <= 0) {
                    throw SocketException(
                        SocketError::TimedOut,
                        ReadFailure("the read timed out after " + std::to_string(timeoutMs) + " ms"));
                }
                timeout = static_cast<int>(left);
            }
            // Rebuilt on each pass, so poll gets the current fd_ and a fresh remaining time.
            pollfd entries[2] = {{fd_, events, 0}, {wakeFd_, POLLIN, 0}};
            int ready = ::poll(entries, 2, timeout);
            if (ready < 0) {
                if (errno == EINTR) continue;
                throw SocketException(SocketError::Other,
                                      "Waiting on the socket failed: " + ErrnoText(errno));
            }
            // Checked before the socket, so Close wins even when data arrived at the same moment.
            if (entries[1].revents != 0) throw Interrupted();
            // An error or hang-up also returns; the caller's next call or SO_ERROR then gives the
            // precise reason. When poll timed out, the loop goes round and the deadline check
            // throws.
            if (ready > 0 && entries[0].revents != 0) return;
        }
    }

    // Repeats SSL_read_ex until it yields data, the stream ends or an error is final. Both
    // directions may be waited for, since a TLS read can also need to send; the caller's deadline
    // covers either wait.
    std::size_t ReadTls(SSL* ssl, std::span<std::uint8_t> buffer, std::optional<Clock::time_point> deadline,
                        int timeoutMs) {
        for (;;) {
            std::size_t count = 0;
            int error;
            int systemError = 0;
            std::string detail;
            {
                std::lock_guard lock(tlsMutex_);
                ERR_clear_error();
                errno = 0;
                int result = SSL_read_ex(ssl, buffer.data(), buffer.size(), &count);
                error = result == 1 ? SSL_ERROR_NONE : SSL_get_error(ssl, result);
                systemError = errno;
                if (error == SSL_ERROR_SYSCALL) {
                    ERR_clear_error();
                } else if (error == SSL_ERROR_SSL) {
                    detail = TakeOpenSslError();
                }
            }
            switch (error) {
                case SSL_ERROR_NONE:
                    return count;
                case SSL_ERROR_ZERO_RETURN:
                    ThrowIfClosed();
                    // Remembered for PollDisconnected. connected_ stays true, because a clean end
                    // is not a failed read.
                    peerClosed_ = true;
                    return 0;
                case SSL_ERROR_WANT_READ:
                    WaitFor(POLLIN, deadline, timeoutMs);
                    continue;
                case SSL_ERROR_WANT_WRITE:
                    WaitFor(POLLOUT, deadline, timeoutMs);
                    continue;
                case SSL_ERROR_SYSCALL:
                    ThrowIfClosed();
                    // A system-call error with errno still 0 means the transport ended without an
                    // error code, which is treated as the end of the stream.
                    if (systemError == 0) {
                        peerClosed_ = true;
                        return 0;
                    }
                    connected_ = false;
                    throw SocketException(
                        systemError == ECONNRESET ? SocketError::ConnectionReset : SocketError::Other,
                        ReadFailure(ErrnoText(systemError)));
                default:
                    ThrowIfClosed();
                    connected_ = false;
                    throw SocketException(SocketError::TlsFailure, ReadFailure(detail));
            }
        }
    }

    // Shared ownership keeps the context alive for sockets that outlast their factory.
    std::shared_ptr<TlsClientContext> tls_;
    int family_ = AF_INET6;
    int fd_ = -1;
    int wakeFd_ = -1;
    std::mutex fdMutex_;     // guards replacing fd_ during Connect against Close's shutdown
    std::mutex writeMutex_;  // one Write at a time, for its whole buffer
    std::mutex tlsMutex_;    // every call into the TLS object
    // Null until the handshake has succeeded, which is how Read and Write choose between plain and
    // TLS transfer.
    std::atomic<SSL*> ssl_{nullptr};
    std::atomic<bool> closed_{false};
    std::atomic<bool> connected_{false};
    std::atomic<bool> peerClosed_{false};
    std::atomic<int> readTimeoutMs_{0};
};

}  // namespace

PosixSocketFactory::PosixSocketFactory() : PosixSocketFactory(TlsTrust{}) {}

PosixSocketFactory::PosixSocketFactory(const TlsTrust& trust)
    : tls_(std::make_shared<TlsClientContext>(trust)) {
    IgnoreSigpipeOnce();
}

PosixSocketFactory::~PosixSocketFactory() = default;

std::shared_ptr<ISocketFactory> PosixSocketFactory::Default() {
    // Built on first use, with thread-safe initialisation by the language, and shared by later
    // callers. It trusts the system's certificates only.
    static const std::shared_ptr<ISocketFactory> factory = std::make_shared<PosixSocketFactory>();
    return factory;
}

std::shared_ptr<ISocket> PosixSocketFactory::CreateSocket() { return std::make_shared<PosixSocket>(tls_); }

}  // namespace Platform::Net
