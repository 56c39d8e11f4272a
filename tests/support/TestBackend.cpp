#include "support/TestBackend.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "platform/net/IReachability.h"
#include "platform/net/PosixSocket.h"

namespace CorvaTest {

namespace {

namespace user = vorlink::user_proto;
using Clock = std::chrono::steady_clock;

// Frames and inflated unions above this are refused, as the client refuses them.
constexpr std::size_t MaxFrameBytes = 16 * 1024 * 1024;
constexpr auto HandshakeTimeout = std::chrono::seconds(10);
constexpr auto WriteTimeout = std::chrono::seconds(10);
// How long a clean close waits for the client's own close after this side's.
constexpr auto CloseLinger = std::chrono::seconds(2);

void Fail(const std::string& what) { throw std::runtime_error("test backend: " + what); }

int MillisecondsUntil(Clock::time_point deadline) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

void Wake(int fd) {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t ignored = ::write(fd, &one, sizeof one);
}

void Drain(int fd) {
    std::uint64_t value = 0;
    [[maybe_unused]] ssize_t ignored = ::read(fd, &value, sizeof value);
}

// The member of `target`'s union "content" whose message class is
// `message`'s: set to a copy of it. False when there is none.
bool SetMember(google::protobuf::Message& target, const google::protobuf::Message& message) {
    const google::protobuf::OneofDescriptor* content = target.GetDescriptor()->FindOneofByName("content");
    if (content == nullptr) return false;
    for (int i = 0; i < content->field_count(); ++i) {
        const google::protobuf::FieldDescriptor* field = content->field(i);
        if (field->message_type() != message.GetDescriptor()) continue;
        target.GetReflection()->MutableMessage(&target, field)->CopyFrom(message);
        return true;
    }
    return false;
}

// The message member set in `source`'s union "content"; null when none is
// set or the member is not a message.
const google::protobuf::Message* SetMemberOf(const google::protobuf::Message& source) {
    const google::protobuf::OneofDescriptor* content = source.GetDescriptor()->FindOneofByName("content");
    if (content == nullptr) return nullptr;
    const google::protobuf::Reflection* reflection = source.GetReflection();
    const google::protobuf::FieldDescriptor* field = reflection->GetOneofFieldDescriptor(source, content);
    if (field == nullptr || field->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE)
        return nullptr;
    return &reflection->GetMessage(source, field);
}

std::string Deflate(const std::string& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
        Fail("zlib compression failed");
    }
    out.resize(size);
    return out;
}

std::optional<std::string> Inflate(const std::string& bytes, std::size_t declaredSize) {
    std::string out(declaredSize, '\0');
    uLongf size = static_cast<uLongf>(declaredSize);
    const int result =
        uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                   static_cast<uLong>(bytes.size()));
    if (result != Z_OK || size != declaredSize) return std::nullopt;
    return out;
}

std::size_t VarintSize(std::size_t value) {
    std::size_t size = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++size;
    }
    return size;
}

}  // namespace

const char* BackendFaultName(BackendFault::Kind kind) noexcept {
    switch (kind) {
        case BackendFault::Kind::None:
            return "none";
        case BackendFault::Kind::CloseBefore:
            return "close-before";
        case BackendFault::Kind::CloseAfter:
            return "close-after";
        case BackendFault::Kind::ErrorBefore:
            return "error-before";
        case BackendFault::Kind::ErrorAfter:
            return "error-after";
        case BackendFault::Kind::Delay:
            return "delay";
        case BackendFault::Kind::Twice:
            return "twice";
        case BackendFault::Kind::Unanswered:
            return "unanswered";
        case BackendFault::Kind::Restart:
            return "restart";
    }
    return "none";
}

// ---- BackendExchange ------------------------------------------------------------

void BackendExchange::Reply(const google::protobuf::Message& answer) {
    ReplyWithContextId(answer, ContextId());
}

void BackendExchange::ReplyWithContextId(const google::protobuf::Message& answer, std::string contextId) {
    connection_.Write(TestBackend::ServerMessage(answer, std::move(contextId)));
}

void BackendExchange::Push(const google::protobuf::Message& message) {
    connection_.Write(TestBackend::ServerMessage(message));
}

// ---- BackendConnection -----------------------------------------------------------

struct BackendConnection::State {
    int fd = -1;
    SSL* ssl = nullptr;
    int wakeFd = -1;

    mutable std::mutex mutex;  // guards the fields up to the marker
    std::deque<std::function<void()>> actions;
    bool accepting = true;  // actions are still taken
    bool stopping = false;
    bool closed = false;
    bool closedByClient = false;
    bool hasSession = false;
    std::vector<user::FromClient> received;
    std::vector<BackendSentFrame> sent;
    int pingsSent = 0;
    int pongsMatched = 0;
    int unexpectedPongs = 0;
    int compressedFramesReceived = 0;
    std::vector<std::string> unhandled;
    // ---- the connection thread's own below ----
    bool stalled = false;
    bool pingTimedOut = false;
    std::string inbox;
    std::deque<std::pair<std::uint32_t, Clock::time_point>> outstandingPings;
    std::uint32_t nextPingId = 0;
    std::optional<Clock::time_point> nextPing;
    std::optional<Clock::time_point> closeDeadline;
    bool closingCleanly = false;  // our FIN is out; waiting for the client's
    // A scripted drop still to come (TestBackend::DropAfter with a delay).
    std::optional<Clock::time_point> dropAt;
    std::optional<user::ConnectionError::Reason> dropReason;
    // Set while a request is handled: what the handler writes is kept here
    // instead of being sent, for the request's fault to decide its fate.
    std::vector<user::FromServer>* capture = nullptr;
    // Answers held back by a Delay fault, by the time they go out.
    std::multimap<Clock::time_point, user::FromServer> delayed;
};

BackendConnection::BackendConnection(ConstructionKey, TestBackend& backend, int index, int fd, SSL_CTX* tls)
    : backend_(backend), index_(index), state_(std::make_unique<State>()) {
    state_->fd = fd;
    state_->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (state_->wakeFd < 0) Fail("no event descriptor");
    // Ping ids of different connections never look alike.
    state_->nextPingId = 0x5EED0001u + 0x10000u * static_cast<std::uint32_t>(index);
    if (tls != nullptr) {
        state_->ssl = SSL_new(tls);
        if (state_->ssl == nullptr) Fail("no TLS session");
        SSL_set_fd(state_->ssl, fd);
    }
}

BackendConnection::~BackendConnection() {
    Stop();
    if (state_->ssl) SSL_free(state_->ssl);
    if (state_->fd >= 0) ::close(state_->fd);
    ::close(state_->wakeFd);
}

void BackendConnection::Start() {
    thread_ = std::thread([this] { Run(); });
}

void BackendConnection::Stop() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        state_->accepting = false;
    }
    Wake(state_->wakeFd);
    if (thread_.joinable()) thread_.join();
}

void BackendConnection::Post(std::function<void()> action) {
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->accepting) return;
        state_->actions.push_back(std::move(action));
    }
    Wake(state_->wakeFd);
}

bool BackendConnection::HasSession() const {
    std::lock_guard lock(state_->mutex);
    return state_->hasSession;
}
bool BackendConnection::IsClosed() const {
    std::lock_guard lock(state_->mutex);
    return state_->closed;
}
bool BackendConnection::ClosedByClient() const {
    std::lock_guard lock(state_->mutex);
    return state_->closedByClient;
}
std::vector<user::FromClient> BackendConnection::Received() const {
    std::lock_guard lock(state_->mutex);
    return state_->received;
}
std::vector<BackendSentFrame> BackendConnection::Sent() const {
    std::lock_guard lock(state_->mutex);
    return state_->sent;
}
int BackendConnection::PingsSent() const {
    std::lock_guard lock(state_->mutex);
    return state_->pingsSent;
}
int BackendConnection::PongsMatched() const {
    std::lock_guard lock(state_->mutex);
    return state_->pongsMatched;
}
int BackendConnection::UnexpectedPongs() const {
    std::lock_guard lock(state_->mutex);
    return state_->unexpectedPongs;
}
int BackendConnection::CompressedFramesReceived() const {
    std::lock_guard lock(state_->mutex);
    return state_->compressedFramesReceived;
}
std::vector<std::string> BackendConnection::UnhandledRequests() const {
    std::lock_guard lock(state_->mutex);
    return state_->unhandled;
}

void BackendConnection::Send(user::FromServer message) {
    Post([this, message = std::move(message)] { Write(message); });
}

void BackendConnection::Push(const google::protobuf::Message& message) {
    Send(TestBackend::ServerMessage(message));
}

// ---- the connection thread -------------------------------------------------------------

namespace {

enum class ReadResult { Open, Ended };

}  // namespace

// Everything the connection thread does, kept out of the header.
struct BackendConnectionThread {
    BackendConnection& connection;
    BackendConnection::State& state;
    TestBackend& backend;
    const TestBackendOptions& options;

    [[nodiscard]] std::string Name() const { return "connection " + std::to_string(connection.Index()); }

    // Waits for `events` on the socket until `deadline`, in short slices so
    // that a stopping backend is not held up. False on time-out or stop.
    bool WaitFor(short events, Clock::time_point deadline) {
        for (;;) {
            {
                std::lock_guard lock(state.mutex);
                if (state.stopping) return false;
            }
            const int slice = std::min(MillisecondsUntil(deadline), 50);
            pollfd entry{state.fd, events, 0};
            const int ready = ::poll(&entry, 1, slice);
            if (ready > 0) return true;
            if (ready < 0 && errno != EINTR) return false;
            if (ready == 0 && Clock::now() >= deadline) return false;
        }
    }

    bool Handshake() {
        const auto deadline = Clock::now() + HandshakeTimeout;
        for (;;) {
            const int result = SSL_accept(state.ssl);
            if (result == 1) return true;
            const int error = SSL_get_error(state.ssl, result);
            ERR_clear_error();
            short events = 0;
            if (error == SSL_ERROR_WANT_READ) events = POLLIN;
            if (error == SSL_ERROR_WANT_WRITE) events = POLLOUT;
            if (events == 0 || !WaitFor(events, deadline)) return false;
        }
    }

    bool WriteAll(const std::string& bytes) {
        const auto deadline = Clock::now() + WriteTimeout;
        std::size_t offset = 0;
        while (offset < bytes.size()) {
            if (state.ssl) {
                std::size_t written = 0;
                const int result =
                    SSL_write_ex(state.ssl, bytes.data() + offset, bytes.size() - offset, &written);
                if (result == 1) {
                    offset += written;
                    continue;
                }
                const int error = SSL_get_error(state.ssl, result);
                ERR_clear_error();
                short events = 0;
                if (error == SSL_ERROR_WANT_WRITE) events = POLLOUT;
                if (error == SSL_ERROR_WANT_READ) events = POLLIN;
                if (events == 0 || !WaitFor(events, deadline)) return false;
            } else {
                const ssize_t written =
                    ::send(state.fd, bytes.data() + offset, bytes.size() - offset, MSG_NOSIGNAL);
                if (written > 0) {
                    offset += static_cast<std::size_t>(written);
                    continue;
                }
                if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                    if (!WaitFor(POLLOUT, deadline)) return false;
                    continue;
                }
                return false;
            }
        }
        return true;
    }

    // Reads what is there into the inbox; Ended when the client has closed.
    ReadResult ReadAvailable(bool keep = true) {
        char buffer[16384];
        for (;;) {
            std::size_t count = 0;
            if (state.ssl) {
                const int result = SSL_read_ex(state.ssl, buffer, sizeof buffer, &count);
                if (result != 1) {
                    const int error = SSL_get_error(state.ssl, result);
                    ERR_clear_error();
                    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE)
                        return ReadResult::Open;
                    return ReadResult::Ended;
                }
            } else {
                const ssize_t received = ::recv(state.fd, buffer, sizeof buffer, 0);
                if (received == 0) return ReadResult::Ended;
                if (received < 0) {
                    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return ReadResult::Open;
                    return ReadResult::Ended;
                }
                count = static_cast<std::size_t>(received);
            }
            if (keep) state.inbox.append(buffer, count);
        }
    }

    void MarkClosed(bool byClient, const std::string& how) {
        if (state.ssl) {
            SSL_free(state.ssl);
            state.ssl = nullptr;
        }
        if (state.fd >= 0) {
            ::close(state.fd);
            state.fd = -1;
        }
        {
            std::lock_guard lock(state.mutex);
            state.closed = true;
            state.closedByClient = byClient;
            state.hasSession = false;
        }
        backend.LogEvent(Name() + ": " + how);
    }

    [[nodiscard]] bool Closed() const {
        std::lock_guard lock(state.mutex);
        return state.closed;
    }

    void Write(const user::FromServer& message) {
        if (state.capture != nullptr) {
            state.capture->push_back(message);
            return;
        }
        if (Closed() || state.stalled || state.closingCleanly) return;
        const std::string encoded = message.SerializeAsString();
        user::Envelope envelope;
        const std::size_t plainSize = 1 + VarintSize(encoded.size()) + encoded.size();
        bool compressed = false;
        if (plainSize > options.CompressAbove) {
            std::string deflated = Deflate(encoded);
            if (deflated.size() <= plainSize) {
                envelope.mutable_zlib_compressed()->set_compressed_data(std::move(deflated));
                envelope.mutable_zlib_compressed()->set_uncompressed_size(
                    static_cast<std::uint32_t>(encoded.size()));
                compressed = true;
            }
        }
        if (!compressed) envelope.set_uncompressed(encoded);
        const std::string body = envelope.SerializeAsString();
        std::string frame(4, '\0');
        const auto length = static_cast<std::uint32_t>(body.size());
        frame[0] = static_cast<char>(length >> 24);
        frame[1] = static_cast<char>(length >> 16);
        frame[2] = static_cast<char>(length >> 8);
        frame[3] = static_cast<char>(length);
        frame += body;
        {
            // Recorded before the bytes go out: a test that saw the client
            // handle the frame finds it here, however this thread was scheduled.
            std::lock_guard lock(state.mutex);
            state.sent.push_back(BackendSentFrame{message.content_case(), message.client_context_id(),
                                                  compressed, encoded.size(), body.size()});
            if (message.content_case() == user::FromServer::kCreateSessionResponse && !state.hasSession) {
                state.hasSession = true;
                if (options.PingInterval.count() > 0) state.nextPing = Clock::now() + options.PingInterval;
            }
        }
        if (!WriteAll(frame)) MarkClosed(true, "closed by the client (a write failed)");
    }

    void SendPing() {
        const std::uint32_t id = state.nextPingId++;
        user::FromServer ping;
        ping.mutable_ping()->set_id(id);
        Write(ping);
        if (Closed()) return;
        state.outstandingPings.emplace_back(id, Clock::now());
        std::lock_guard lock(state.mutex);
        ++state.pingsSent;
    }

    void OnPong(std::uint32_t id) {
        auto& pings = state.outstandingPings;
        auto it =
            std::find_if(pings.begin(), pings.end(), [id](const auto& ping) { return ping.first == id; });
        std::lock_guard lock(state.mutex);
        if (it == pings.begin() && it != pings.end()) {
            pings.pop_front();
            ++state.pongsMatched;
            return;
        }
        ++state.unexpectedPongs;
        if (it != pings.end()) pings.erase(it);
    }

    void PushConnectionError(user::ConnectionError::Reason reason) {
        user::FromServer error;
        error.mutable_connection_error()->set_reason(reason);
        Write(error);
        state.nextPing.reset();
        state.outstandingPings.clear();
        {
            std::lock_guard lock(state.mutex);
            state.hasSession = false;
        }
        if (!state.closeDeadline) state.closeDeadline = Clock::now() + options.CloseAfterConnectionError;
        backend.LogEvent(Name() + ": connection error " + user::ConnectionError::Reason_Name(reason));
    }

    // close_notify and FIN, then the client's close is awaited (at most
    // CloseLinger) before the socket goes, so that nothing the client still
    // sends turns the close into a reset.
    void CloseCleanly() {
        if (Closed() || state.closingCleanly) return;
        // Logged before the FIN goes out: whoever sees the close finds it logged.
        backend.LogEvent(Name() + ": closing");
        if (state.ssl) {
            SSL_shutdown(state.ssl);
            ERR_clear_error();
        }
        ::shutdown(state.fd, SHUT_WR);
        state.closingCleanly = true;
        state.stalled = false;
        state.nextPing.reset();
        state.outstandingPings.clear();
        state.closeDeadline = Clock::now() + CloseLinger;
    }

    void Reset() {
        if (Closed()) return;
        linger hard{1, 0};
        ::setsockopt(state.fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        if (state.ssl) {
            SSL_free(state.ssl);
            state.ssl = nullptr;
        }
        MarkClosed(false, "reset by the server");
    }

    // Answers PROTOCOL_ERROR once and closes: nothing after bytes that broke
    // the protocol can be trusted to be framed, so no more frames are taken
    // from the connection. Bytes still arriving are discarded unread until
    // the client closes (or CloseLinger), so the close does not turn into a
    // reset that could cost the client the answer.
    void ProtocolError(const std::string& problem) {
        if (Closed() || state.closingCleanly) return;
        backend.ReportProblem(Name() + ": " + problem);
        PushConnectionError(user::ConnectionError::PROTOCOL_ERROR);
        state.inbox.clear();
        CloseCleanly();
    }

    void HandleFrame(const std::string& body) {
        user::Envelope envelope;
        if (!envelope.ParseFromString(body)) return ProtocolError("a frame that is not an envelope");
        std::string plain;
        if (envelope.has_zlib_compressed()) {
            const auto& payload = envelope.zlib_compressed();
            if (payload.uncompressed_size() > MaxFrameBytes)
                return ProtocolError("an oversized compressed union");
            auto inflated = Inflate(payload.compressed_data(), payload.uncompressed_size());
            if (!inflated)
                return ProtocolError("a compressed union that does not inflate to its declared size");
            plain = std::move(*inflated);
        } else {
            plain = envelope.uncompressed();
        }
        user::FromClient fromClient;
        if (!fromClient.ParseFromString(plain)) return ProtocolError("a client union that does not decode");
        {
            std::lock_guard lock(state.mutex);
            state.received.push_back(fromClient);
            if (envelope.has_zlib_compressed()) ++state.compressedFramesReceived;
        }
        Dispatch(fromClient);
    }

    void Dispatch(const user::FromClient& fromClient) {
        brelmont::vorlink::user_proto::FromClientExtension extension;
        duvessa::user_proto::FromClient lobby;
        const google::protobuf::Message* request = nullptr;
        switch (fromClient.content_case()) {
            case user::FromClient::CONTENT_NOT_SET:
                return ProtocolError("an empty client union");
            case user::FromClient::kPong:
                return OnPong(fromClient.pong().id());
            case user::FromClient::kPing: {
                user::FromServer pong;
                pong.mutable_pong()->set_id(fromClient.ping().id());
                return Write(pong);
            }
            case user::FromClient::kGameSpecific:
                if (!extension.ParseFromString(fromClient.game_specific().game_opaque_data())) {
                    return ProtocolError("game-specific bytes that do not decode");
                }
                request = SetMemberOf(extension);
                break;
            case user::FromClient::kDuvessaMsg:
                if (!lobby.ParseFromString(fromClient.duvessa_msg())) {
                    return ProtocolError("relayed lobby bytes that do not decode");
                }
                request = SetMemberOf(lobby);
                break;
            default:
                request = SetMemberOf(fromClient);
                break;
        }
        if (request == nullptr) return ProtocolError("a request without a message");
        const std::string& name = request->GetDescriptor()->full_name();
        backend.LogEvent(Name() + ": " + name);
        const BackendFault fault = backend.NextRequestFault(name, connection.Index());
        if (fault.kind != BackendFault::Kind::None) {
            backend.LogEvent(Name() + ": fault " + BackendFaultName(fault.kind));
        }
        if (BeforeHandling(fault)) return;
        BackendHandler handler = backend.FindHandler(name);
        if (!handler) {
            backend.LogEvent(Name() + ": no handler for " + name);
            {
                std::lock_guard lock(state.mutex);
                state.unhandled.push_back(name);
            }
            AfterHandling(fault);
            return;
        }
        BackendExchange exchange(connection, fromClient, *request);
        const auto drop = backend.CountForDrop(name);
        std::vector<user::FromServer> written;
        state.capture = &written;
        try {
            handler(*request, exchange);
        } catch (const std::exception& error) {
            backend.ReportProblem(Name() + ": the handler of " + name + " failed: " + error.what());
        }
        state.capture = nullptr;
        if (drop && drop->withholdAnswer) {
            backend.LogEvent(Name() + ": answer to " + name + " withheld");
        } else {
            SendAnswers(fault, written);
        }
        AfterHandling(fault);
        if (drop) {
            state.dropReason = drop->reason;
            state.dropAt = Clock::now() + drop->delay;
            if (drop->delay.count() == 0) RunDrop();
        }
    }

    // A fault that takes the request's place: true when the request is not
    // to be handled.
    bool BeforeHandling(const BackendFault& fault) {
        using Kind = BackendFault::Kind;
        switch (fault.kind) {
            case Kind::CloseBefore:
                CloseCleanly();
                return true;
            case Kind::ErrorBefore:
                PushConnectionError(fault.reason);
                return true;
            case Kind::Restart:
                // This connection at once, so that no frame after the
                // request is taken; the others from their own threads.
                Reset();
                backend.Restart(fault.refuseOpens);
                return true;
            default:
                return false;
        }
    }

    // What the handler wrote, as the request's fault lets it go out.
    void SendAnswers(const BackendFault& fault, const std::vector<user::FromServer>& written) {
        using Kind = BackendFault::Kind;
        switch (fault.kind) {
            case Kind::Unanswered:
                return;
            case Kind::Delay:
                for (const user::FromServer& message : written) {
                    state.delayed.emplace(Clock::now() + fault.delay, message);
                }
                return;
            case Kind::Twice:
                for (const user::FromServer& message : written) {
                    Write(message);
                    Write(message);
                }
                return;
            default:
                for (const user::FromServer& message : written) Write(message);
                return;
        }
    }

    void AfterHandling(const BackendFault& fault) {
        if (fault.kind == BackendFault::Kind::CloseAfter) CloseCleanly();
        if (fault.kind == BackendFault::Kind::ErrorAfter) PushConnectionError(fault.reason);
    }

    void RunDrop() {
        state.dropAt.reset();
        if (Closed() || state.closingCleanly) return;
        if (state.dropReason) {
            PushConnectionError(*state.dropReason);
        } else {
            CloseCleanly();
        }
    }

    // Takes every whole frame out of the inbox.
    void ProcessInbox() {
        while (!Closed() && !state.closingCleanly && state.inbox.size() >= 4) {
            const auto* header = reinterpret_cast<const unsigned char*>(state.inbox.data());
            const std::int32_t length = static_cast<std::int32_t>(
                (std::uint32_t{header[0]} << 24) | (std::uint32_t{header[1]} << 16) |
                (std::uint32_t{header[2]} << 8) | header[3]);
            if (length < 0 || static_cast<std::size_t>(length) > MaxFrameBytes) {
                return ProtocolError("a frame length of " + std::to_string(length));
            }
            if (state.inbox.size() < 4 + static_cast<std::size_t>(length)) return;
            std::string body = state.inbox.substr(4, static_cast<std::size_t>(length));
            state.inbox.erase(0, 4 + static_cast<std::size_t>(length));
            if (length > 0) HandleFrame(body);
        }
    }

    void RunTimers() {
        const auto now = Clock::now();
        if (state.closeDeadline && now >= *state.closeDeadline) {
            MarkClosed(false,
                       state.closingCleanly ? "closed by the server" : "closed by the server after an error");
            return;
        }
        if (state.dropAt && now >= *state.dropAt) {
            RunDrop();
            return;
        }
        while (!state.delayed.empty() && now >= state.delayed.begin()->first) {
            const user::FromServer message = std::move(state.delayed.begin()->second);
            state.delayed.erase(state.delayed.begin());
            Write(message);
            if (Closed()) return;
        }
        if (state.stalled) return;
        if (state.nextPing && now >= *state.nextPing) {
            SendPing();
            state.nextPing = Clock::now() + options.PingInterval;
        }
        if (options.PingTimeout.count() > 0 && !state.pingTimedOut && !state.outstandingPings.empty() &&
            now - state.outstandingPings.front().second >= options.PingTimeout) {
            state.pingTimedOut = true;
            PushConnectionError(user::ConnectionError::PING_TIMEOUT);
        }
    }

    [[nodiscard]] int PollTimeout() const {
        std::optional<Clock::time_point> next = state.closeDeadline;
        auto earliest = [&next](Clock::time_point at) {
            if (!next || at < *next) next = at;
        };
        if (state.dropAt) earliest(*state.dropAt);
        if (!state.delayed.empty()) earliest(state.delayed.begin()->first);
        if (!state.stalled) {
            if (state.nextPing) earliest(*state.nextPing);
            if (options.PingTimeout.count() > 0 && !state.pingTimedOut && !state.outstandingPings.empty()) {
                earliest(state.outstandingPings.front().second + options.PingTimeout);
            }
        }
        return next ? MillisecondsUntil(*next) : -1;
    }

    void Run() {
        backend.LogEvent(Name() + ": opened");
        if (state.ssl && !Handshake()) {
            MarkClosed(false, "TLS handshake failed");
            return;
        }
        for (;;) {
            RunTimers();
            if (Closed()) break;
            pollfd entries[2] = {{state.fd, static_cast<short>(state.stalled ? 0 : POLLIN), 0},
                                 {state.wakeFd, POLLIN, 0}};
            if (::poll(entries, 2, PollTimeout()) < 0 && errno != EINTR) break;
            // The bytes are read before the queued actions are taken and
            // handled after them: an action queued before the client sent a
            // request then always runs before that request is handled.
            const bool readable = !state.stalled && (entries[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
            const ReadResult result = readable ? ReadAvailable(!state.closingCleanly) : ReadResult::Open;
            std::deque<std::function<void()>> actions;
            bool stopping = false;
            if (entries[1].revents != 0) Drain(state.wakeFd);
            {
                std::lock_guard lock(state.mutex);
                actions.swap(state.actions);
                stopping = state.stopping;
            }
            if (stopping) break;
            for (auto& action : actions) {
                if (Closed()) break;
                action();
            }
            if (Closed()) break;
            if (readable && !state.stalled) {
                if (!state.closingCleanly) ProcessInbox();
                if (result == ReadResult::Ended && !Closed()) {
                    MarkClosed(!state.closingCleanly,
                               state.closingCleanly ? "closed" : "closed by the client");
                }
            }
        }
        if (!Closed()) MarkClosed(false, "stopped");
        std::lock_guard lock(state.mutex);
        state.accepting = false;
        state.actions.clear();
    }
};

void BackendConnection::Write(const user::FromServer& message) {
    BackendConnectionThread{*this, *state_, backend_, backend_.options_}.Write(message);
}

void BackendConnection::Run() { BackendConnectionThread{*this, *state_, backend_, backend_.options_}.Run(); }

void BackendConnection::PushConnectionError(user::ConnectionError::Reason reason) {
    Post([this, reason] {
        BackendConnectionThread{*this, *state_, backend_, backend_.options_}.PushConnectionError(reason);
    });
}

void BackendConnection::CloseCleanly() {
    Post([this] { BackendConnectionThread{*this, *state_, backend_, backend_.options_}.CloseCleanly(); });
}

void BackendConnection::Reset() {
    Post([this] { BackendConnectionThread{*this, *state_, backend_, backend_.options_}.Reset(); });
}

void BackendConnection::Stall() {
    Post([this] {
        state_->stalled = true;
        backend_.LogEvent("connection " + std::to_string(index_) + ": stalled");
    });
}

// ---- TestBackend -------------------------------------------------------------------------------

TestBackend::TestBackend(TestBackendOptions options)
    : options_(std::move(options)), pki_(options_.Pki ? options_.Pki : std::make_shared<const TestPki>()) {
    if (options_.UseTls) {
        Platform::Net::InitializeTlsLibrary();
        // OpenSSL writes with plain write(): a client that hung up before its
        // answer or the close_notify must not end the process (the test's or
        // the corva-backend program's) with SIGPIPE.
        static std::once_flag ignoreSigpipe;
        std::call_once(ignoreSigpipe, [] { std::signal(SIGPIPE, SIG_IGN); });
        tls_ = SSL_CTX_new(TLS_server_method());
        if (!tls_) Fail("no TLS context");
        SSL_CTX_set_min_proto_version(tls_, TLS1_2_VERSION);
        const TlsIdentity& identity = pki_->Server(ServerCertificate::Valid);
        if (!UseServerIdentity(tls_, identity)) {
            SSL_CTX_free(tls_);
            Fail("bad server identity");
        }
    }

    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (listenFd_ < 0 || wakeFd_ < 0) Fail("no socket");
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(options_.Port);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        const std::string error = std::strerror(errno);
        ::close(listenFd_);
        ::close(wakeFd_);
        if (tls_) SSL_CTX_free(tls_);
        Fail("cannot listen on port " + std::to_string(options_.Port) + ": " + error);
    }
    ::listen(listenFd_, 16);
    socklen_t length = sizeof address;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);

    AnswerWith<user::CreateSessionRequest>(DefaultSessionResponse());
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

TestBackend::~TestBackend() {
    Wake(wakeFd_);
    acceptThread_.join();
    std::vector<std::shared_ptr<BackendConnection>> connections;
    {
        std::lock_guard lock(mutex_);
        connections = connections_;
    }
    for (const auto& connection : connections) connection->Stop();
    ::close(listenFd_);
    ::close(wakeFd_);
    if (tls_) SSL_CTX_free(tls_);
}

std::string TestBackend::Endpoint() const {
    return std::string(options_.UseTls ? "tls" : "tcp") + "://127.0.0.1:" + std::to_string(port_);
}

std::shared_ptr<Platform::Net::ISocketFactory> TestBackend::TrustingSocketFactory() const {
    return std::make_shared<Platform::Net::PosixSocketFactory>(
        Platform::Net::TlsTrust{{pki_->TrustedCaPem()}});
}

void TestBackend::Register(const std::string& requestFullName, BackendHandler handler) {
    std::lock_guard lock(mutex_);
    handlers_[requestFullName] = std::move(handler);
}

BackendHandler TestBackend::FindHandler(const std::string& requestFullName) const {
    std::lock_guard lock(mutex_);
    auto it = handlers_.find(requestFullName);
    return it == handlers_.end() ? BackendHandler() : it->second;
}

user::CreateSessionResponse TestBackend::DefaultSessionResponse() {
    user::CreateSessionResponse response;
    response.set_user_id("loopback-user-1");
    response.mutable_new_account_credentials()->mutable_user_store()->set_auth_token("loopback-token-1");
    response.set_unix_epoch(
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
    response.set_analytics_session_id("loopback-analytics-1");
    return response;
}

user::FromServer TestBackend::ServerMessage(const google::protobuf::Message& message,
                                            std::string clientContextId) {
    user::FromServer server;
    if (SetMember(server, message)) {
        server.set_client_context_id(std::move(clientContextId));
        return server;
    }
    brelmont::vorlink::user_proto::FromServerExtension extension;
    if (SetMember(extension, message)) {
        server.mutable_game_specific()->set_game_opaque_data(extension.SerializeAsString());
        server.set_client_context_id(std::move(clientContextId));
        return server;
    }
    duvessa::user_proto::FromServer lobby;
    if (!SetMember(lobby, message)) {
        brelmont::duvessa::user_proto::FromServer lobbyExtension;
        if (!SetMember(lobbyExtension, message)) {
            throw std::invalid_argument("test backend: no server union has a place for " +
                                        message.GetDescriptor()->full_name());
        }
        lobby.mutable_game_specific()->set_game_opaque_data(lobbyExtension.SerializeAsString());
    }
    server.set_duvessa_msg(lobby.SerializeAsString());
    return server;
}

int TestBackend::ConnectionCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(connections_.size());
}

std::shared_ptr<BackendConnection> TestBackend::Connection(int index) const {
    std::lock_guard lock(mutex_);
    if (index < 0 || index >= static_cast<int>(connections_.size())) return nullptr;
    return connections_[static_cast<std::size_t>(index)];
}

std::shared_ptr<BackendConnection> TestBackend::LatestConnection() const {
    std::lock_guard lock(mutex_);
    return connections_.empty() ? nullptr : connections_.back();
}

void TestBackend::RefuseConnections(int count) { connectionsToRefuse_.store(count); }

void TestBackend::DropAfter(const std::string& requestFullName, int nth,
                            std::optional<user::ConnectionError::Reason> reason,
                            std::chrono::milliseconds delay, bool withholdAnswer) {
    std::lock_guard lock(mutex_);
    drops_[requestFullName] = Drop{nth, reason, delay, 0, withholdAnswer};
}

void TestBackend::SetFaultInjector(std::shared_ptr<IBackendFaultInjector> injector) {
    std::lock_guard lock(faultsMutex_);
    faults_ = std::move(injector);
}

BackendFault TestBackend::NextRequestFault(const std::string& requestFullName, int connectionIndex) {
    std::lock_guard lock(faultsMutex_);
    const int ordinal = requests_++;
    return faults_ ? faults_->ForRequest(ordinal, requestFullName, connectionIndex) : BackendFault{};
}

void TestBackend::Restart(int refuseOpens) {
    if (refuseOpens > 0) connectionsToRefuse_ += refuseOpens;
    std::vector<std::shared_ptr<BackendConnection>> connections;
    {
        std::lock_guard lock(mutex_);
        connections = connections_;
    }
    LogEvent("restart");
    for (const auto& connection : connections) connection->Reset();
}

std::optional<TestBackend::Drop> TestBackend::CountForDrop(const std::string& requestFullName) {
    std::lock_guard lock(mutex_);
    const auto found = drops_.find(requestFullName);
    if (found == drops_.end() || ++found->second.seen != found->second.nth) return std::nullopt;
    return found->second;
}

void TestBackend::LoseReachability() {
    unreachable_ = true;
    if (options_.Reachability) options_.Reachability->Set(Platform::Net::NetworkReachability::NotReachable);
    std::vector<std::shared_ptr<BackendConnection>> connections;
    {
        std::lock_guard lock(mutex_);
        connections = connections_;
    }
    for (const auto& connection : connections) connection->Stall();
    LogEvent("network lost");
}

void TestBackend::RestoreReachability() {
    unreachable_ = false;
    if (options_.Reachability) {
        options_.Reachability->Set(Platform::Net::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    LogEvent("network back");
}

std::vector<std::string> TestBackend::Problems() const {
    std::lock_guard lock(mutex_);
    return problems_;
}

void TestBackend::ReportProblem(std::string problem) {
    LogEvent("problem: " + problem);
    std::lock_guard lock(mutex_);
    problems_.push_back(std::move(problem));
}

void TestBackend::SetEventLog(std::function<void(const std::string&)> eventLog) {
    std::lock_guard lock(mutex_);
    eventLog_ = std::move(eventLog);
}

void TestBackend::LogEvent(const std::string& line) const {
    std::function<void(const std::string&)> eventLog;
    {
        std::lock_guard lock(mutex_);
        eventLog = eventLog_;
    }
    if (eventLog) eventLog(line);
}

void TestBackend::AcceptLoop() {
    for (;;) {
        pollfd entries[2] = {{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(entries, 2, -1) < 0) continue;
        if (entries[1].revents != 0) return;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) continue;
        if (unreachable_) {
            ::close(fd);
            continue;
        }
        int refusals = connectionsToRefuse_.load();
        while (refusals > 0 && !connectionsToRefuse_.compare_exchange_weak(refusals, refusals - 1)) {
        }
        bool refusedByFault = false;
        {
            std::lock_guard lock(faultsMutex_);
            const int ordinal = opens_++;
            refusedByFault = faults_ && faults_->RefusesOpen(ordinal);
        }
        if (refusals > 0 || refusedByFault) {
            ::close(fd);
            LogEvent("connection refused");
            continue;
        }
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::shared_ptr<BackendConnection> connection;
        {
            std::lock_guard lock(mutex_);
            connection = std::make_shared<BackendConnection>(BackendConnection::ConstructionKey(), *this,
                                                             static_cast<int>(connections_.size()), fd, tls_);
            connections_.push_back(connection);
        }
        connection->Start();
    }
}

}  // namespace CorvaTest
