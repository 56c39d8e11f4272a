// The loopback backend's own handling of clients that break the protocol,
// and the faults an injector makes it meet, played with raw TCP sockets (the
// backend without TLS), so that the bytes on the wire are exactly the test's;
// and a TLS client that hangs up abruptly.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/TestBackend.h"

namespace {

namespace user = vorlink::user_proto;
using CorvaTest::TestBackend;
using Clock = std::chrono::steady_clock;

constexpr auto WallLimit = std::chrono::seconds(10);

// Waits on another thread's progress, yielding; the limit only bounds a
// failing test.
bool WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = Clock::now() + WallLimit;
    while (!condition()) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

std::string BackendFrame(const std::string& body) {
    const auto length = static_cast<std::uint32_t>(body.size());
    std::string frame{static_cast<char>(length >> 24), static_cast<char>(length >> 16),
                      static_cast<char>(length >> 8), static_cast<char>(length)};
    return frame + body;
}

// Connects `fd` to 127.0.0.1:`port`; false when that fails.
bool ConnectToLoopback(int fd, int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

// One plain client connection to the backend.
class RawClient {
public:
    explicit RawClient(int port)
        : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)), connected_(ConnectToLoopback(fd_, port)) {}
    ~RawClient() { ::close(fd_); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    [[nodiscard]] bool Connected() const noexcept { return connected_; }

    // False when the backend stopped taking bytes before all were written.
    bool Send(const std::string& bytes) {
        std::size_t offset = 0;
        while (offset < bytes.size()) {
            const ssize_t written = ::send(fd_, bytes.data() + offset, bytes.size() - offset, MSG_NOSIGNAL);
            if (written <= 0) return false;
            offset += static_cast<std::size_t>(written);
        }
        return true;
    }

    // Everything the backend writes (past the frames read) until it closes
    // its side; nothing when it has not closed within the limit.
    std::optional<std::string> ReadUntilClosed() {
        std::string bytes = std::exchange(inbox_, {});
        const auto deadline = Clock::now() + WallLimit;
        while (Clock::now() < deadline) {
            pollfd entry{fd_, POLLIN, 0};
            if (::poll(&entry, 1, 50) <= 0) continue;
            char buffer[4096];
            const ssize_t count = ::recv(fd_, buffer, sizeof buffer, 0);
            if (count <= 0) return bytes;
            bytes.append(buffer, static_cast<std::size_t>(count));
        }
        return std::nullopt;
    }

    // The body of the next whole frame the backend writes.
    std::optional<std::string> ReadBackendFrame() {
        const auto deadline = Clock::now() + WallLimit;
        while (Clock::now() < deadline) {
            if (auto frame = TakeBackendFrame(inbox_)) return frame;
            pollfd entry{fd_, POLLIN, 0};
            if (::poll(&entry, 1, 50) <= 0) continue;
            char buffer[4096];
            const ssize_t count = ::recv(fd_, buffer, sizeof buffer, 0);
            if (count <= 0) return std::nullopt;
            inbox_.append(buffer, static_cast<std::size_t>(count));
        }
        return std::nullopt;
    }

    // Takes the first whole frame's body off `bytes`.
    static std::optional<std::string> TakeBackendFrame(std::string& bytes) {
        if (bytes.size() < 4) return std::nullopt;
        const auto* header = reinterpret_cast<const unsigned char*>(bytes.data());
        const std::size_t length = (std::size_t{header[0]} << 24) | (std::size_t{header[1]} << 16) |
                                   (std::size_t{header[2]} << 8) | header[3];
        if (bytes.size() < 4 + length) return std::nullopt;
        std::string body = bytes.substr(4, length);
        bytes.erase(0, 4 + length);
        return body;
    }

private:
    int fd_;
    bool connected_ = false;
    std::string inbox_;
};

std::optional<user::FromServer> ServerUnion(const std::string& body) {
    user::Envelope envelope;
    user::FromServer server;
    if (!envelope.ParseFromString(body) || !envelope.has_uncompressed() ||
        !server.ParseFromString(envelope.uncompressed())) {
        return std::nullopt;
    }
    return server;
}

class TestBackendTest : public ::testing::Test {
protected:
    TestBackendTest() {
        CorvaTest::TestBackendOptions options;
        options.UseTls = false;
        options.CompressAbove = std::numeric_limits<std::size_t>::max();
        backend = std::make_unique<TestBackend>(options);
        backend->SetEventLog([this](const std::string& line) {
            std::lock_guard lock(mutex);
            events.push_back(line);
        });
    }

    std::size_t EventsContaining(const std::string& text) {
        std::lock_guard lock(mutex);
        std::size_t count = 0;
        for (const std::string& line : events) count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    // Declared before the backend, whose threads log until it is gone.
    std::mutex mutex;  // guards events
    std::vector<std::string> events;
    std::unique_ptr<TestBackend> backend;
};

TEST_F(TestBackendTest, ARefusedFrameLengthIsAnsweredOnceThenTheConnectionClosesAndTheNextIsServed) {
    {
        RawClient client(backend->Port());
        ASSERT_TRUE(client.Connected());
        ASSERT_TRUE(client.Send("\xFF\xFF\xFF\xFF"));  // a negative length
        std::optional<std::string> first = client.ReadBackendFrame();
        ASSERT_TRUE(first);
        auto answer = ServerUnion(*first);
        ASSERT_TRUE(answer);
        ASSERT_TRUE(answer->has_connection_error());
        EXPECT_EQ(answer->connection_error().reason(), user::ConnectionError::PROTOCOL_ERROR);

        // 2 MB of the same after the answer: every chunk of it would read as
        // another refused length.
        ASSERT_TRUE(client.Send(std::string(2 * 1024 * 1024, '\xFF')));
        std::optional<std::string> later = client.ReadUntilClosed();
        ASSERT_TRUE(later) << "the backend did not close the connection";
        EXPECT_EQ(later->size(), 0u) << "nothing written after the one answer";
    }
    ASSERT_TRUE(WaitUntil([&] { return backend->Connection(0)->IsClosed(); }));
    EXPECT_EQ(backend->Problems(), std::vector<std::string>{"connection 0: a frame length of -1"});
    EXPECT_EQ(EventsContaining("connection error PROTOCOL_ERROR"), 1u);
    EXPECT_EQ(backend->Connection(0)->Sent().size(), 1u);

    RawClient next(backend->Port());
    ASSERT_TRUE(next.Connected());
    user::FromClient request;
    request.set_context_id(std::string("\x01", 1));
    request.mutable_create_session_request()->set_client_version("1.4.0");
    user::Envelope envelope;
    envelope.set_uncompressed(request.SerializeAsString());
    ASSERT_TRUE(next.Send(BackendFrame(envelope.SerializeAsString())));
    std::optional<std::string> body = next.ReadBackendFrame();
    ASSERT_TRUE(body);
    auto answer = ServerUnion(*body);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->has_create_session_response());
    EXPECT_EQ(answer->client_context_id(), request.context_id());
    EXPECT_EQ(backend->ConnectionCount(), 2);
    EXPECT_EQ(backend->Problems().size(), 1u);
}

// A session request with a one-byte context id, framed.
std::string SessionRequest(char contextId) {
    user::FromClient request;
    request.set_context_id(std::string(1, contextId));
    request.mutable_create_session_request()->set_client_version("1.4.0");
    user::Envelope envelope;
    envelope.set_uncompressed(request.SerializeAsString());
    return BackendFrame(envelope.SerializeAsString());
}

// The faults of a script: by request ordinal, and the opens refused. Records
// what it was asked.
class ScriptedFaults final : public CorvaTest::IBackendFaultInjector {
public:
    std::map<int, CorvaTest::BackendFault> requests;
    std::set<int> refusedOpens;

    bool RefusesOpen(int openOrdinal) override {
        std::lock_guard lock(mutex);
        opensAsked.push_back(openOrdinal);
        return refusedOpens.count(openOrdinal) > 0;
    }
    CorvaTest::BackendFault ForRequest(int requestOrdinal, const std::string& requestFullName,
                                       int connectionIndex) override {
        std::lock_guard lock(mutex);
        asked.push_back({requestOrdinal, requestFullName, connectionIndex});
        const auto found = requests.find(requestOrdinal);
        return found == requests.end() ? CorvaTest::BackendFault{} : found->second;
    }

    struct Asked {
        int ordinal;
        std::string name;
        int connection;
        bool operator==(const Asked&) const = default;
    };
    std::mutex mutex;  // guards the two below
    std::vector<Asked> asked;
    std::vector<int> opensAsked;
};

class BackendFaultTest : public TestBackendTest {
protected:
    BackendFaultTest() { backend->SetFaultInjector(faults); }

    // A new backend and script, for the next case of a table.
    void Restart() {
        const CorvaTest::TestBackendOptions options = backend->Options();
        backend.reset();
        {
            std::lock_guard lock(mutex);
            events.clear();
        }
        backend = std::make_unique<TestBackend>(options);
        backend->SetEventLog([this](const std::string& line) {
            std::lock_guard lock(mutex);
            events.push_back(line);
        });
        faults = std::make_shared<ScriptedFaults>();
        backend->SetFaultInjector(faults);
    }

    std::shared_ptr<ScriptedFaults> faults = std::make_shared<ScriptedFaults>();
};

// One client sends two session requests ('a', then 'b'); the first meets the
// fault. What comes back, frame by frame, and whether the backend closed.
TEST_F(BackendFaultTest, EachKindActsOnItsRequestAsARealServerOrNetworkWould) {
    using Kind = CorvaTest::BackendFault::Kind;
    struct Case {
        Kind kind;
        std::size_t frames;                // frames read (for a close, the last read sees it)
        std::vector<std::string> answers;  // context ids, in arrival order
        std::vector<user::ConnectionError::Reason> errors;
        bool closes;
    };
    const Case cases[] = {
        // Not handled, a clean close instead: nothing is answered, not even the next.
        {Kind::CloseBefore, 1, {}, {}, true},
        {Kind::CloseAfter, 2, {"a"}, {}, true},
        {Kind::ErrorBefore, 1, {}, {user::ConnectionError::PING_TIMEOUT}, false},
        {Kind::ErrorAfter, 2, {"a"}, {user::ConnectionError::PING_TIMEOUT}, false},
        // Held back while the next request is answered.
        {Kind::Delay, 2, {"b", "a"}, {}, false},
        {Kind::Twice, 3, {"a", "a", "b"}, {}, false},
        {Kind::Unanswered, 1, {"b"}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CorvaTest::BackendFaultName(c.kind));
        Restart();
        CorvaTest::BackendFault fault;
        fault.kind = c.kind;
        fault.reason = user::ConnectionError::PING_TIMEOUT;
        fault.delay = std::chrono::milliseconds(200);
        faults->requests[0] = fault;
        RawClient client(backend->Port());
        ASSERT_TRUE(client.Connected());
        ASSERT_TRUE(client.Send(SessionRequest('a') + SessionRequest('b')));
        std::vector<std::string> answers;
        std::vector<user::ConnectionError::Reason> errors;
        for (std::size_t i = 0; i < c.frames; ++i) {
            const std::optional<std::string> body = client.ReadBackendFrame();
            if (!body) break;
            const auto answer = ServerUnion(*body);
            ASSERT_TRUE(answer);
            if (answer->has_connection_error()) errors.push_back(answer->connection_error().reason());
            if (answer->has_create_session_response()) answers.push_back(answer->client_context_id());
        }
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(errors, c.errors);
        // A clean close is logged before its FIN goes out, which the last read saw.
        EXPECT_EQ(EventsContaining("connection 0: closing"), c.closes ? 1u : 0u);
        EXPECT_EQ(EventsContaining("connection 0: fault " + std::string(CorvaTest::BackendFaultName(c.kind))),
                  1u);
    }
}

// Opens and requests are counted over the backend's life, refused opens and
// every connection included; a restart resets every open connection and
// refuses the opens it asks for, and the next open is served again.
TEST_F(BackendFaultTest, OrdinalsCountOverTheBackendsLifeAndARestartResetsEveryConnection) {
    faults->refusedOpens = {1};
    CorvaTest::BackendFault restart;
    restart.kind = CorvaTest::BackendFault::Kind::Restart;
    restart.refuseOpens = 1;
    faults->requests[1] = restart;

    RawClient first(backend->Port());
    ASSERT_TRUE(first.Send(SessionRequest('a')));
    ASSERT_TRUE(first.ReadBackendFrame());
    RawClient refused(backend->Port());
    const std::optional<std::string> nothing = refused.ReadUntilClosed();
    ASSERT_TRUE(nothing);
    EXPECT_TRUE(nothing->empty());

    RawClient restarting(backend->Port());
    ASSERT_TRUE(restarting.Send(SessionRequest('c')));
    EXPECT_FALSE(restarting.ReadBackendFrame()) << "the request that met the restart was answered";
    EXPECT_TRUE(first.ReadUntilClosed()) << "the other connection stayed open";
    RawClient duringRestart(backend->Port());
    const std::optional<std::string> refusedToo = duringRestart.ReadUntilClosed();
    ASSERT_TRUE(refusedToo);
    EXPECT_TRUE(refusedToo->empty());

    RawClient after(backend->Port());
    ASSERT_TRUE(after.Send(SessionRequest('e')));
    const std::optional<std::string> answer = after.ReadBackendFrame();
    ASSERT_TRUE(answer);
    EXPECT_TRUE(ServerUnion(*answer)->has_create_session_response());

    std::lock_guard lock(faults->mutex);
    const std::string session = user::CreateSessionRequest::descriptor()->full_name();
    EXPECT_EQ(faults->asked,
              (std::vector<ScriptedFaults::Asked>{{0, session, 0}, {1, session, 1}, {2, session, 2}}));
    EXPECT_EQ(faults->opensAsked, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(EventsContaining("connection refused"), 2u);
    EXPECT_EQ(EventsContaining("restart"), 2u) << "the fault's line and the backend's";
}

}  // namespace

namespace {

// One TLS client connection to the backend (the certificate is not checked:
// only the backend's side is under test).
class TlsClient {
public:
    explicit TlsClient(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        timeval limit{static_cast<time_t>(WallLimit.count()), 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        context_ = SSL_CTX_new(TLS_client_method());
        ssl_ = SSL_new(context_);
        SSL_set_fd(ssl_, fd_);
        connected_ = ConnectToLoopback(fd_, port) && SSL_connect(ssl_) == 1;
    }
    ~TlsClient() {
        SSL_free(ssl_);
        SSL_CTX_free(context_);
        if (fd_ >= 0) ::close(fd_);
    }
    TlsClient(const TlsClient&) = delete;
    TlsClient& operator=(const TlsClient&) = delete;

    [[nodiscard]] bool Connected() const noexcept { return connected_; }
    bool Send(const std::string& bytes) {
        std::size_t written = 0;
        return SSL_write_ex(ssl_, bytes.data(), bytes.size(), &written) == 1 && written == bytes.size();
    }
    std::optional<std::string> ReadBackendFrame() {
        for (;;) {
            if (auto frame = RawClient::TakeBackendFrame(inbox_)) return frame;
            char buffer[4096];
            std::size_t count = 0;
            if (SSL_read_ex(ssl_, buffer, sizeof buffer, &count) != 1) return std::nullopt;
            inbox_.append(buffer, count);
        }
    }

private:
    int fd_;
    SSL_CTX* context_ = nullptr;
    SSL* ssl_ = nullptr;
    bool connected_ = false;
    std::string inbox_;
};

TEST(TestBackendOverTls, ClientsThatHangUpBeforeTheirAnswerLeaveTheBackendServing) {
    TestBackend backend{CorvaTest::TestBackendOptions{}};
    // Each sends a refused frame length and hangs up at once: the backend's
    // answer and its close_notify meet a socket the client has left, and a
    // write to it fails with EPIPE, which must not end the process.
    constexpr int HangUps = 20;
    for (int i = 0; i < HangUps; ++i) {
        TlsClient client(backend.Port());
        ASSERT_TRUE(client.Connected());
        ASSERT_TRUE(client.Send("\xFF\xFF\xFF\xFF"));
    }
    ASSERT_TRUE(WaitUntil(
        [&] { return backend.ConnectionCount() == HangUps && backend.Connection(HangUps - 1)->IsClosed(); }));

    TlsClient next(backend.Port());
    ASSERT_TRUE(next.Connected());
    ASSERT_TRUE(next.Send(SessionRequest('\x02')));
    std::optional<std::string> body = next.ReadBackendFrame();
    ASSERT_TRUE(body);
    auto answer = ServerUnion(*body);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->has_create_session_response());
}

}  // namespace
