// The loopback backend's own handling of clients that break the protocol,
// played with raw TCP sockets (the backend without TLS), so that the bytes on
// the wire are exactly the test's.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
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

std::string Frame(const std::string& body) {
    const auto length = static_cast<std::uint32_t>(body.size());
    std::string frame{static_cast<char>(length >> 24), static_cast<char>(length >> 16),
                      static_cast<char>(length >> 8), static_cast<char>(length)};
    return frame + body;
}

// One plain client connection to the backend.
class RawClient {
public:
    explicit RawClient(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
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
    std::optional<std::string> ReadFrame() {
        const auto deadline = Clock::now() + WallLimit;
        while (Clock::now() < deadline) {
            if (auto frame = TakeFrame(inbox_)) return frame;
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
    static std::optional<std::string> TakeFrame(std::string& bytes) {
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
        std::optional<std::string> first = client.ReadFrame();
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
    ASSERT_TRUE(next.Send(Frame(envelope.SerializeAsString())));
    std::optional<std::string> body = next.ReadFrame();
    ASSERT_TRUE(body);
    auto answer = ServerUnion(*body);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->has_create_session_response());
    EXPECT_EQ(answer->client_context_id(), request.context_id());
    EXPECT_EQ(backend->ConnectionCount(), 2);
    EXPECT_EQ(backend->Problems().size(), 1u);
}

}  // namespace
