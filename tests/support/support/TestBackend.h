#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "brelmont_network_protocol_extensions/src/brelmont_duvessa_user.pb.h"
#include "brelmont_network_protocol_extensions/src/brelmont_vorlink_user.pb.h"
#include "duvessa_user.pb.h"
#include "support/TestPki.h"
#include "vorlink_user.pb.h"

typedef struct ssl_ctx_st SSL_CTX;

namespace Platform::Net {
class FakeReachability;
class ISocketFactory;
}  // namespace Platform::Net

namespace CorvaTest {

class BackendConnection;
class TestBackend;
struct BackendConnectionThread;

// How a loopback backend behaves. Durations are wall-clock time: the backend
// is the far side of a real socket and knows nothing of the engine's clocks.
struct TestBackendOptions {
    // TLS with a certificate for localhost / 127.0.0.1 issued by the
    // backend's own authority (made at start, see TestBackend::Pki).
    bool UseTls = true;
    // 0: any free port.
    std::uint16_t Port = 0;
    // Once a connection has a session, the server pings it at this interval
    // (0: never). Keep it well below the client's read time-out.
    std::chrono::milliseconds PingInterval{5000};
    // A ping not answered within this time ends the session with
    // PING_TIMEOUT, as the real service does (0: never).
    std::chrono::milliseconds PingTimeout{15000};
    // After pushing a connection error the server waits this long for the
    // client to close, then closes itself.
    std::chrono::milliseconds CloseAfterConnectionError{5000};
    // An encoded server union whose plain envelope would be longer than this
    // goes out zlib-compressed when that is not longer.
    std::size_t CompressAbove = 90;
    // The authority and certificates to serve with (null: new ones, made at
    // start). Backends that share one can stand for several hosts of one
    // service.
    std::shared_ptr<const TestPki> Pki;
    // The device's network as the client sees it (may be null): LoseReachability
    // sets it to NotReachable, RestoreReachability back.
    std::shared_ptr<Platform::Net::FakeReachability> Reachability;
};

// One frame the backend wrote.
struct BackendSentFrame {
    vorlink::user_proto::FromServer::ContentCase content;
    std::string clientContextId;
    bool compressed = false;
    std::size_t unionBytes = 0;  // the encoded server union
    std::size_t bodyBytes = 0;   // the envelope on the wire (after the 4-byte length)
};

// One request being answered, as a handler sees it. Valid during the
// handler's call only; it runs on the connection's thread.
class BackendExchange {
public:
    BackendExchange(BackendConnection& connection, const vorlink::user_proto::FromClient& clientMessage,
                    const google::protobuf::Message& request)
        : connection_(connection), clientMessage_(clientMessage), request_(request) {}

    // The whole client union, with its context id.
    [[nodiscard]] const vorlink::user_proto::FromClient& ClientMessage() const noexcept {
        return clientMessage_;
    }
    // The request itself: the union member, or the member of the game's
    // extension union or of the relayed lobby union it carried.
    [[nodiscard]] const google::protobuf::Message& Request() const noexcept { return request_; }
    [[nodiscard]] const std::string& ContextId() const noexcept { return clientMessage_.context_id(); }
    [[nodiscard]] BackendConnection& Connection() const noexcept { return connection_; }

    // Sends `answer` in its place in the server union (see
    // TestBackend::ServerMessage), echoing the request's context id.
    void Reply(const google::protobuf::Message& answer);
    // As Reply with another context id (empty: none).
    void ReplyWithContextId(const google::protobuf::Message& answer, std::string contextId);
    // Sends `message` without a context id.
    void Push(const google::protobuf::Message& message);

private:
    BackendConnection& connection_;
    const vorlink::user_proto::FromClient& clientMessage_;
    const google::protobuf::Message& request_;
};

using BackendHandler =
    std::function<void(const google::protobuf::Message& request, BackendExchange& exchange)>;

// How one request misbehaves, as a fault injector (TestBackend::SetFaultInjector)
// decides it when the request arrives. The misbehaviours are those of a real
// server and network, acting on that request's connection only, except a
// restart.
struct BackendFault {
    enum class Kind {
        None,
        // The request is not handled: a clean close (close_notify and FIN) instead.
        CloseBefore,
        // The request is handled and answered, then a clean close.
        CloseAfter,
        // The request is not handled: a pushed ConnectionError of `reason` instead.
        ErrorBefore,
        // The request is handled and answered, then a pushed ConnectionError of `reason`.
        ErrorAfter,
        // The request is handled; what its handler writes goes out `delay`
        // later (wall clock), while later requests are served as usual.
        Delay,
        // The request is handled; what its handler writes goes out twice.
        Twice,
        // The request is handled; what its handler writes is never sent, and
        // the connection stays open.
        Unanswered,
        // The request is not handled: every connection is reset, as when the
        // server restarts, and the next `refuseOpens` opens are refused
        // while it comes back. What the services keep (accounts, wallets,
        // the prize road, the claim ledger) stays.
        Restart,
    };
    Kind kind = Kind::None;
    vorlink::user_proto::ConnectionError::Reason reason =
        vorlink::user_proto::ConnectionError::INTERNAL_ERROR;
    std::chrono::milliseconds delay{0};
    int refuseOpens = 0;
};

// The kind's name in logs and fault lines: "close-before", "close-after",
// "error-before", "error-after", "delay", "twice", "unanswered", "restart"
// ("none" for None).
[[nodiscard]] const char* BackendFaultName(BackendFault::Kind kind) noexcept;

// Decides the faults a backend meets. Called by the backend's threads (the
// accept thread for opens, a connection's thread for its requests), one call
// at a time; the injector is shared by the backend and its owner, and may be
// called until the backend is gone.
class IBackendFaultInjector {
public:
    virtual ~IBackendFaultInjector() = default;
    // For every accepted connection, refused ones included, with its ordinal
    // (0 for the backend's first open, then 1, 2, ...); true: it is closed
    // before the TLS handshake.
    [[nodiscard]] virtual bool RefusesOpen(int openOrdinal) = 0;
    // For every request, before its handler runs, with its ordinal (0 for
    // the backend's first request over all connections, then 1, 2, ...; pings
    // and pongs are not requests), the full name of its message and its
    // connection's index.
    [[nodiscard]] virtual BackendFault ForRequest(int requestOrdinal, const std::string& requestFullName,
                                                  int connectionIndex) = 0;
};

// One accepted client connection, served by a thread of its own: TLS
// handshake, frames in and out, pings, and the scripted answers.
//
// Queries are safe from any thread. Actions are queued to the connection's
// thread and carried out in order, after any handler running now, and before
// any request the client sent after the action was queued; they do nothing
// once the connection has closed (or its backend is gone).
class BackendConnection : public std::enable_shared_from_this<BackendConnection> {
public:
    // Only the backend makes connections.
    class ConstructionKey {
        friend class TestBackend;
        ConstructionKey() = default;
    };

    BackendConnection(ConstructionKey key, TestBackend& backend, int index, int fd, SSL_CTX* tls);
    ~BackendConnection();
    BackendConnection(const BackendConnection&) = delete;
    BackendConnection& operator=(const BackendConnection&) = delete;

    // 0 for the backend's first connection, then 1, 2, ...
    [[nodiscard]] int Index() const noexcept { return index_; }

    // ---- queries -------------------------------------------------------------
    // True once a CreateSessionResponse has been sent on it.
    [[nodiscard]] bool HasSession() const;
    [[nodiscard]] bool IsClosed() const;
    // True when the client closed it (as opposed to this side).
    [[nodiscard]] bool ClosedByClient() const;
    // Every client union received, decoded, in order.
    [[nodiscard]] std::vector<vorlink::user_proto::FromClient> Received() const;
    [[nodiscard]] std::vector<BackendSentFrame> Sent() const;
    [[nodiscard]] int PingsSent() const;
    // Pongs that answered the oldest unanswered ping with its id.
    [[nodiscard]] int PongsMatched() const;
    // Pongs with an id not sent, or answering out of order.
    [[nodiscard]] int UnexpectedPongs() const;
    // Client frames that came zlib-compressed.
    [[nodiscard]] int CompressedFramesReceived() const;
    // Requests no handler took, by the full name of their message.
    [[nodiscard]] std::vector<std::string> UnhandledRequests() const;

    // ---- actions ---------------------------------------------------------------
    // Sends a whole server union as it is.
    void Send(vorlink::user_proto::FromServer message);
    // Sends `message` in its place in the server union, without a context id.
    void Push(const google::protobuf::Message& message);
    // Pushes a ConnectionError with `reason` and ends the session: the
    // connection is closed once the client has closed it, or after
    // CloseAfterConnectionError.
    void PushConnectionError(vorlink::user_proto::ConnectionError::Reason reason);
    // TLS close_notify (when TLS), then the TCP close.
    void CloseCleanly();
    // The TCP connection reset (no close_notify, RST).
    void Reset();
    // Stops reading, writing and pinging: the connection stays open and
    // silent, as when the network drops every packet.
    void Stall();

private:
    friend class TestBackend;
    friend class BackendExchange;
    friend struct BackendConnectionThread;
    struct State;

    void Start();
    void Stop();
    void Post(std::function<void()> action);
    void Run();
    // Writes `message` now (connection thread).
    void Write(const vorlink::user_proto::FromServer& message);

    TestBackend& backend_;
    const int index_;
    std::unique_ptr<State> state_;
    std::thread thread_;
};

// A loopback stand-in for the backend's user service on 127.0.0.1: real TLS
// with its own certificate authority, real 4-byte big-endian frames and
// envelopes (plain and zlib-compressed both ways), context ids echoed in
// answers, server pings with pong checks once a session exists, scripted
// answers by request type, and ways to end a connection with each close
// reason a client can see.
//
// Requests are dispatched by the full name of the request message, also for
// the game's extension messages (game_specific) and relayed lobby messages
// (duvessa_msg), which are decoded first. A handler is one registration:
//
//     backend.AnswerWith<vorlink::user_proto::GetUserProfileRequest>(profileResponse);
//     backend.On<vorlink::user_proto::UpgradeProductRequest>(
//         [](const auto& request, BackendExchange& exchange) { exchange.Reply(Upgrade(request)); });
//
// A later registration for a type replaces the earlier one. The session
// request is answered with DefaultSessionResponse() until a test registers
// its own handler for it; any other unhandled request is only recorded.
//
// A fault injector (SetFaultInjector) makes opens and requests misbehave as
// a real server and network do, one small layer in the connection's
// handling of each request: the request's fault is asked for before its
// handler runs, and decides whether the handler runs and what becomes of
// what it writes (see BackendFault).
//
// A client that breaks the protocol (a refused frame length, a frame or
// union that does not decode) is recorded as a problem, answered with a
// PROTOCOL_ERROR connection error once, and its connection closed: no
// further frame is taken from it. Other connections go on as before.
//
// Threads: one accept thread and one thread per connection; handlers run on
// the connection's thread (two connections may run one handler at once).
// Every public member is safe from any thread. Starts in the constructor and
// stops in the destructor (connections are closed and their threads joined);
// connection objects a test still holds then answer queries and ignore
// actions.
class TestBackend {
public:
    explicit TestBackend(TestBackendOptions options = {});
    ~TestBackend();
    TestBackend(const TestBackend&) = delete;
    TestBackend& operator=(const TestBackend&) = delete;

    [[nodiscard]] int Port() const noexcept { return port_; }
    // "tls://127.0.0.1:{port}" ("tcp://" without TLS).
    [[nodiscard]] std::string Endpoint() const;
    [[nodiscard]] const std::shared_ptr<const TestPki>& Pki() const noexcept { return pki_; }
    // The authority that issued the server certificate, as PEM text.
    [[nodiscard]] const std::string& CaCertificatePem() const noexcept { return pki_->TrustedCaPem(); }
    // Sockets that trust the system's store and this backend's authority.
    [[nodiscard]] std::shared_ptr<Platform::Net::ISocketFactory> TrustingSocketFactory() const;
    [[nodiscard]] const TestBackendOptions& Options() const noexcept { return options_; }

    // ---- scripting -----------------------------------------------------------------
    template <class TRequest>
    void On(std::function<void(const TRequest& request, BackendExchange& exchange)> handler) {
        Register(TRequest::descriptor()->full_name(),
                 [handler = std::move(handler)](const google::protobuf::Message& request,
                                                BackendExchange& exchange) {
                     handler(static_cast<const TRequest&>(request), exchange);
                 });
    }
    // Replies with a copy of `answer` to every TRequest.
    template <class TRequest>
    void AnswerWith(const google::protobuf::Message& answer) {
        std::shared_ptr<google::protobuf::Message> copy(answer.New());
        copy->CopyFrom(answer);
        Register(
            TRequest::descriptor()->full_name(),
            [copy](const google::protobuf::Message&, BackendExchange& exchange) { exchange.Reply(*copy); });
    }
    // Takes every TRequest and answers nothing.
    template <class TRequest>
    void Ignore() {
        Register(TRequest::descriptor()->full_name(),
                 [](const google::protobuf::Message&, BackendExchange&) {});
    }
    void Register(const std::string& requestFullName, BackendHandler handler);

    // A session response for "loopback-user-1" with credentials, the server
    // time and an analytics session id.
    [[nodiscard]] static vorlink::user_proto::CreateSessionResponse DefaultSessionResponse();

    // A server union carrying `message` where it belongs: a member of the
    // user service's union (with `clientContextId`); a member of the game's
    // extension union, inside game_specific (with `clientContextId`); a
    // member of the lobby's server union, or of the game's lobby union
    // inside the lobby's game_specific, as bytes in duvessa_msg (relayed
    // lobby messages carry no context id). Anything else is
    // std::invalid_argument.
    [[nodiscard]] static vorlink::user_proto::FromServer ServerMessage(
        const google::protobuf::Message& message, std::string clientContextId = {});

    // ---- connections -----------------------------------------------------------------
    [[nodiscard]] int ConnectionCount() const;
    // The connection of that index, or null when there is none yet.
    [[nodiscard]] std::shared_ptr<BackendConnection> Connection(int index) const;
    [[nodiscard]] std::shared_ptr<BackendConnection> LatestConnection() const;

    // The device loses its network: the fake reachability (when given) reports
    // NotReachable, every open connection stalls and new ones are dropped
    // at once.
    void LoseReachability();
    void RestoreReachability();
    // The next `count` connections are closed as soon as they are accepted,
    // before the TLS handshake, so the client's open fails.
    void RefuseConnections(int count);

    // Once the `nth` (1-based, counted over the backend's life) request of
    // `requestFullName` has been handled, its connection is dropped, at once
    // or `delay` later (requests in between are served): with `reason`, a
    // pushed connection error that ends the session; without, a clean close.
    // Later requests of that name are served as usual. A new registration for
    // the same name replaces the old one. With `withholdAnswer`, what that
    // request's handler writes is never sent (the request is handled, say a
    // claim paid, but its answer is lost on the way), and the log says
    // "connection I: answer to <name> withheld".
    void DropAfter(const std::string& requestFullName, int nth,
                   std::optional<vorlink::user_proto::ConnectionError::Reason> reason = std::nullopt,
                   std::chrono::milliseconds delay = std::chrono::milliseconds(0),
                   bool withholdAnswer = false);
    // Every open and request from now on meets the faults `injector` decides
    // (null: none), besides the scripted misbehaviours above. Each fault is
    // carried out on the connection's thread and logged as "connection I:
    // fault <what>" ("connection refused" for an open).
    void SetFaultInjector(std::shared_ptr<IBackendFaultInjector> injector);
    // Resets every open connection (TCP RST, no close_notify), as a server
    // that restarts; the next `refuseOpens` opens are refused.
    void Restart(int refuseOpens = 0);

    // Problems seen while serving: frames or unions that did not decode,
    // handlers that threw, answers with no place in the server union.
    [[nodiscard]] std::vector<std::string> Problems() const;

    // Receives a line for every connection, session, request and close, on
    // the thread that saw it (for a program's console). Null: none.
    void SetEventLog(std::function<void(const std::string& line)> eventLog);
    // Hands `line` to the event log (nothing without one); scripts add their
    // own lines this way. Any thread.
    void LogEvent(const std::string& line) const;

private:
    friend class BackendConnection;
    friend class BackendExchange;
    friend struct BackendConnectionThread;

    void AcceptLoop();
    [[nodiscard]] BackendHandler FindHandler(const std::string& requestFullName) const;
    struct Drop {
        int nth = 1;
        std::optional<vorlink::user_proto::ConnectionError::Reason> reason;
        std::chrono::milliseconds delay{0};
        int seen = 0;
        bool withholdAnswer = false;
    };
    // Counts a handled request; the drop to carry out when it is the one.
    [[nodiscard]] std::optional<Drop> CountForDrop(const std::string& requestFullName);
    void ReportProblem(std::string problem);
    // The injector's fault for the next request (none without an injector).
    [[nodiscard]] BackendFault NextRequestFault(const std::string& requestFullName, int connectionIndex);

    TestBackendOptions options_;
    std::shared_ptr<const TestPki> pki_;
    SSL_CTX* tls_ = nullptr;
    int listenFd_ = -1;
    int wakeFd_ = -1;
    int port_ = 0;
    std::atomic<bool> unreachable_{false};
    std::atomic<int> connectionsToRefuse_{0};
    std::thread acceptThread_;

    mutable std::mutex mutex_;  // guards everything below
    std::map<std::string, BackendHandler> handlers_;
    std::map<std::string, Drop> drops_;
    std::vector<std::shared_ptr<BackendConnection>> connections_;
    std::vector<std::string> problems_;
    std::function<void(const std::string&)> eventLog_;

    // Guards the injector and its ordinals; the injector is called under it,
    // so its calls come one at a time.
    std::mutex faultsMutex_;
    std::shared_ptr<IBackendFaultInjector> faults_;
    int opens_ = 0;     // accepted connections, refused ones included
    int requests_ = 0;  // requests dispatched over all connections
};

}  // namespace CorvaTest
