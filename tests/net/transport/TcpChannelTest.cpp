/*
 * Runs the channel against a loopback server with real TLS sockets, then against fake sockets that
 * can hold a connect, fail a write or end a stream on demand. A recorder subscribes to the
 * channel's events and puts them into mailboxes, since they may be raised on the channel's read
 * thread, and the tests compare their exact order. The main rule under test is that a kept
 * connection closes once, with Closing, Closed and ChannelClosed in that order, whoever ends it.
 * Opens are mostly started without a synchronization context, because the main thread then blocks
 * while it waits for the result.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AllocationProbe.h"
#include "TestSerializers.h"
#include "core/runtime/NoSynchronizationContextScope.h"
#include "net/transport/MessageFraming.h"
#include "net/transport/TcpChannel.h"
#include "platform/net/FakeSocket.h"
#include "platform/net/MemoryStream.h"
#include "platform/net/PosixSocket.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"
#include "support/Mailbox.h"
#include "support/TestPki.h"

namespace {

using namespace std::chrono_literals;
using CorvaTest::BytesMessage;
using CorvaTest::BytesOf;
using CorvaTest::BytesValueSerializer;
using CorvaTest::LoopbackServer;
using CorvaTest::Mailbox;
using CorvaTest::ServerCertificate;
using CorvaTest::ServerConnection;
using Orvex::Net::ChannelCloseReason;
using Orvex::Net::ChannelState;
using Orvex::Net::IChannel;
using Orvex::Net::Object;
using Orvex::Net::PacketHeaderType;
using Orvex::Net::TcpChannel;
using Platform::LogLevel;
using Platform::Net::FakeSocket;
using Platform::Net::FakeSocketFactory;
using Platform::Net::SocketError;

using Bytes = std::vector<std::uint8_t>;

// Created at the first call and shared from then on. The server certificates and the authority
// trusted by the client come from this one instance, so they belong together.
const CorvaTest::TestPki& Pki() {
    static const CorvaTest::TestPki pki;
    return pki;
}

std::shared_ptr<Platform::Net::ISocketFactory> TrustingFactory() {
    return std::make_shared<Platform::Net::PosixSocketFactory>(
        Platform::Net::TlsTrust{{Pki().TrustedCaPem()}});
}

std::shared_ptr<BytesValueSerializer> BackendSerializer() {
    return std::make_shared<BytesValueSerializer>(PacketHeaderType::FourBytesBigEndian);
}

// Builds the expected wire bytes with the same header type as BackendSerializer. If one of the two
// changes, the other has to follow, or peers and channel no longer understand each other.
Bytes Frame(const std::string& value) {
    return BytesValueSerializer(PacketHeaderType::FourBytesBigEndian).WriteObject(BytesMessage(value));
}

std::string Describe(ChannelState state) {
    switch (state) {
        case ChannelState::Closed:
            return "Closed";
        case ChannelState::Opening:
            return "Opening";
        case ChannelState::Open:
            return "Open";
        case ChannelState::Closing:
            return "Closing";
    }
    // Reached only for a value outside the four enumerators. There is no default label in the
    // switch, so a compiler can still warn when a new state is not handled.
    return "?";
}

// Records every event of a channel, from whichever thread raises it. Declare
// it before the channel so it outlives it.
class ChannelRecorder {
public:
    // The handlers capture this recorder by address, so it must stay in place while the channel
    // can still raise events.
    void Attach(IChannel& channel) {
        subscriptions_.push_back(channel.SubscribeChannelStateChanged(
            [this](IChannel&, ChannelState state) { events.Push(Describe(state)); }));
        subscriptions_.push_back(channel.SubscribeChannelClosed(
            [this](IChannel&, const std::shared_ptr<const ChannelCloseReason>& reason) {
                if (reason == ChannelCloseReason::NoError()) {
                    events.Push("ChannelClosed(NoError)");
                } else {
                    // For example, a server disconnect becomes "ChannelClosed(Server Disconnect
                    // Socket, unexpected)", while an expected close with a text ends in a plain
                    // parenthesis.
                    events.Push("ChannelClosed(" + reason->ErrorMessage().value_or("<none>") +
                                (reason->Unexpected() ? ", unexpected)" : ")"));
                }
                // Pushed after the event text, so a test that has just seen ChannelClosed may be
                // slightly ahead of it and must wait with Pop.
                closeThreads.Push(std::this_thread::get_id());
            }));
        subscriptions_.push_back(channel.SubscribeMessageReceived(
            [this](IChannel&, const Object& message) { received.Push(message); }));
    }

    // The next `count` events, or as many as came within the time-out.
    std::vector<std::string> Next(std::size_t count) {
        // Takes the events out of the mailbox, so successive calls walk through the sequence.
        // After a time-out the shorter list is returned, and the caller's comparison shows which
        // events did arrive.
        std::vector<std::string> out;
        for (std::size_t i = 0; i < count; ++i) {
            auto event = events.Pop();
            if (!event) break;
            out.push_back(*event);
        }
        return out;
    }

    Mailbox<std::string> events;
    Mailbox<Object> received;
    Mailbox<std::thread::id> closeThreads;

private:
    // Declared last and therefore destroyed first, before the mailboxes into which the handlers
    // push.
    std::vector<Platform::Subscription> subscriptions_;
};

const std::vector<std::string> ExpectedClose = {"Closing", "Closed", "ChannelClosed(NoError)"};

std::vector<std::string> UnexpectedClose(const std::string& text) {
    return {"Closing", "Closed", "ChannelClosed(" + text + ", unexpected)"};
}

// The outcome of a task that completes on another thread (awaits begun
// without a synchronization context resume there), waiting on a condition.
template <class T>
std::optional<T> TaskOutcome(const Platform::Task<T>& task, std::chrono::milliseconds timeout = 10s) {
    // The mailbox is shared with the continuation: if the wait times out and the task completes
    // later, the continuation still has a live mailbox to push into.
    auto done = std::make_shared<Mailbox<int>>();
    auto watcher = task.ContinueWith([done](const Platform::Task<T>&) { done->Push(1); });
    // An empty result means that the task did not finish in time, which stays distinct from a task
    // that finished with false.
    if (!done->Pop(timeout)) return std::nullopt;
    return task.GetResult();
}

Platform::Task<bool> OpenAsyncOffMainThread(IChannel& channel) {
    // The scope only needs to cover the call that starts the task. With the main thread's context
    // in place, the rest of the open would be posted to that thread, which is blocked in
    // TaskOutcome and could not run it.
    auto scope = Orvex::Core::NoSynchronizationContextScope::Enter();
    return channel.OpenAsync();
}

// A port on 127.0.0.1 that refuses connections while this lives: its socket
// stays bound without listening, so no server of a test running meanwhile can
// take the port.
class ClosedPort {
public:
    ClosedPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        // The port stays zero from the initialization, so the system picks a free one at bind and
        // getsockname then tells which.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~ClosedPort() { ::close(fd_); }
    // The object owns the descriptor. A copy would close it a second time, perhaps after the
    // number was given to another socket.
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    [[nodiscard]] int Port() const noexcept { return port_; }

private:
    int fd_;
    int port_ = 0;
};

class TcpChannelTest : public CorvaTest::EngineTest {
protected:
    // A readTimeoutMs of 0 sets no limit on a silent server, so only tests that pass another value
    // see a read time out.
    std::unique_ptr<TcpChannel> TlsChannel(int port, std::string host = "localhost", int readTimeoutMs = 0) {
        return std::make_unique<TcpChannel>(std::move(host), port, BackendSerializer(), true, readTimeoutMs,
                                            TrustingFactory());
    }

    // Opens a TLS channel to `server` and returns the server's side.
    std::unique_ptr<ServerConnection> OpenTo(LoopbackServer& server, TcpChannel& channel,
                                             ChannelRecorder& recorder) {
        // Also takes "Opening" and "Open" out of the recorder, so the caller's next call to Next
        // starts with whatever follows the open. Each call needs its own connection to accept,
        // which is why a reopened channel comes through here again.
        auto opened = TaskOutcome(OpenAsyncOffMainThread(channel));
        EXPECT_EQ(opened, std::optional<bool>(true));
        EXPECT_EQ(recorder.Next(2), (std::vector<std::string>{"Opening", "Open"}));
        return server.Accept();
    }
};

// ---- TLS and the real socket -----------------------------------------------

TEST_F(TcpChannelTest, OpensOverVerifiedTlsAndCarriesFramesBothWays) {
    // The same certificate has to match a DNS name and an IP address, two separate checks in TLS
    // host verification.
    for (const char* host : {"localhost", "127.0.0.1"}) {
        SCOPED_TRACE(host);
        LoopbackServer server(Pki().Server(ServerCertificate::Valid));
        ChannelRecorder recorder;
        auto channel = TlsChannel(server.Port(), host);
        recorder.Attach(*channel);
        auto peer = OpenTo(server, *channel, recorder);
        ASSERT_NE(peer, nullptr);
        EXPECT_TRUE(channel->IsOpen());

        bool sent = false;
        // The callback writes to a local variable that is checked right after the call, so it has
        // to run before Send returns.
        channel->Send(BytesMessage("ping"), [&](IChannel&, const Object&, bool success) { sent = success; });
        EXPECT_TRUE(sent);
        EXPECT_EQ(peer->Receive(Frame("ping").size()), std::optional<Bytes>(Frame("ping")));

        peer->Send(Frame("pong"));
        auto received = recorder.received.Pop();
        ASSERT_TRUE(received.has_value());
        EXPECT_EQ(BytesOf(*received), "pong");

        channel->Close();
        EXPECT_EQ(recorder.Next(3), ExpectedClose);
        EXPECT_FALSE(channel->IsOpen());
        // The peer sees the end of the connection too, so Close did more than change the channel's
        // state.
        EXPECT_TRUE(peer->WaitForClientClose());
    }
}

TEST_F(TcpChannelTest, RefusesEveryCertificateWithAVerificationError) {
    struct Case {
        ServerCertificate certificate;
        std::string problem;
    };
    const Case cases[] = {
        {ServerCertificate::WrongHostName, "hostname mismatch"},
        {ServerCertificate::Expired, "certificate has expired"},
        {ServerCertificate::Untrusted, "unable to get local issuer certificate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        LoopbackServer server(Pki().Server(c.certificate));
        ChannelRecorder recorder;
        auto channel = TlsChannel(server.Port());
        recorder.Attach(*channel);

        // A refused certificate completes the task with false and does not throw out of it. The
        // reason comes through the ChannelClosed event.
        EXPECT_EQ(TaskOutcome(OpenAsyncOffMainThread(*channel)), std::optional<bool>(false));
        std::vector<std::string> expected = {"Opening"};
        // The text has three parts: the prefix for a failed open, the statement that the
        // certificate was rejected, and the problem of this case. The failure runs through Opening
        // and the three close events, so "Open" must not appear.
        for (auto& event :
             UnexpectedClose("Failed to Open Channel The remote certificate was rejected: " + c.problem)) {
            expected.push_back(event);
        }
        EXPECT_EQ(recorder.Next(4), expected);
        EXPECT_FALSE(channel->IsOpen());
        // The client ended the handshake itself, so no application data could follow over this
        // connection.
        EXPECT_TRUE(server.WaitForFailedHandshake());
    }
}

TEST_F(TcpChannelTest, OpenWithCallbackReportsARefusedCertificateAsAnExpectedCloseAndLogsIt) {
    ExpectLoggedExceptions();
    LoopbackServer server(Pki().Server(ServerCertificate::Expired));
    ChannelRecorder recorder;
    auto channel = TlsChannel(server.Port());
    recorder.Attach(*channel);
    Mailbox<bool> result;

    // The failure that OpenAsync puts into the close reason is reported differently here: the
    // callback gets false, ChannelClosed carries NoError, and the text is found in the exception
    // log.
    channel->Open([&](IChannel&, bool isOpen) { result.Push(isOpen); });

    EXPECT_EQ(result.Pop(), std::optional<bool>(false));
    std::vector<std::string> expected = {"Opening", "Closing", "Closed", "ChannelClosed(NoError)"};
    EXPECT_EQ(recorder.Next(4), expected);
    EXPECT_EQ(log.Texts(LogLevel::Exception),
              std::vector<std::string>{"The remote certificate was rejected: certificate has expired"});
}

TEST_F(TcpChannelTest, SystemTrustStoreAloneDoesNotTrustTheTestAuthority) {
    LoopbackServer server(Pki().Server(ServerCertificate::Valid));
    ChannelRecorder recorder;
    // No socket factory is passed, so the channel uses its default one, which was not given the
    // test authority. The certificate is the valid one, so only the missing issuer can cause the
    // refusal.
    TcpChannel channel("localhost", server.Port(), BackendSerializer(), true, 0);
    recorder.Attach(channel);

    EXPECT_EQ(TaskOutcome(OpenAsyncOffMainThread(channel)), std::optional<bool>(false));
    auto events = recorder.Next(4);
    // Asserted before events[3] is read, since Next returns fewer entries when it times out.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[3],
              "ChannelClosed(Failed to Open Channel The remote certificate was rejected: unable to get local "
              "issuer "
              "certificate, unexpected)");
}

TEST_F(TcpChannelTest, RefusedConnectReportsByOpenFormAndClosesOnce) {
    ExpectLoggedExceptions();
    const ClosedPort closed;
    const int port = closed.Port();
    // The same text is expected in two places: behind a prefix in the close reason for OpenAsync,
    // and bare in the exception log for Open.
    const std::string failure =
        "Could not connect to 127.0.0.1:" + std::to_string(port) + ": Connection refused";
    {
        SCOPED_TRACE("OpenAsync");
        ChannelRecorder recorder;
        TcpChannel channel("127.0.0.1", port, BackendSerializer(), false, 0);
        recorder.Attach(channel);
        EXPECT_EQ(TaskOutcome(OpenAsyncOffMainThread(channel)), std::optional<bool>(false));
        std::vector<std::string> expected = {"Opening"};
        for (auto& event : UnexpectedClose("Failed to Open Channel " + failure)) expected.push_back(event);
        EXPECT_EQ(recorder.Next(4), expected);
    }
    {
        SCOPED_TRACE("Open");
        ChannelRecorder recorder;
        // A second channel on the same port, so that the events of the two open forms are recorded
        // apart.
        TcpChannel channel("127.0.0.1", port, BackendSerializer(), false, 0);
        recorder.Attach(channel);
        Mailbox<bool> result;
        channel.Open([&](IChannel&, bool isOpen) { result.Push(isOpen); });
        EXPECT_EQ(result.Pop(), std::optional<bool>(false));
        std::vector<std::string> expected = {"Opening", "Closing", "Closed", "ChannelClosed(NoError)"};
        EXPECT_EQ(recorder.Next(4), expected);
        // Both blocks share one log, and it holds a single entry. It belongs to Open, so the
        // OpenAsync attempt above logged nothing.
        EXPECT_EQ(log.Texts(LogLevel::Exception), std::vector<std::string>{failure});
    }
}

TEST_F(TcpChannelTest, ServerCloseIsReportedAsServerDisconnectSocket) {
    struct Case {
        const char* name;
        bool tls;
        bool cleanly;
    };
    // With and without a close_notify, and without TLS, the channel reports the same reason.
    // Callers cannot tell from it how politely the server left.
    const Case cases[] = {
        {"TLS with close_notify", true, true},
        {"TLS without close_notify", true, false},
        {"plain TCP", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto server = c.tls ? std::make_unique<LoopbackServer>(Pki().Server(ServerCertificate::Valid))
                            : std::make_unique<LoopbackServer>();
        ChannelRecorder recorder;
        TcpChannel channel("localhost", server->Port(), BackendSerializer(), c.tls, 0, TrustingFactory());
        recorder.Attach(channel);
        ASSERT_EQ(TaskOutcome(OpenAsyncOffMainThread(channel)), std::optional<bool>(true));
        auto peer = server->Accept();
        ASSERT_NE(peer, nullptr);
        EXPECT_EQ(recorder.Next(2), (std::vector<std::string>{"Opening", "Open"}));

        // A frame cut short by the close is dropped, not delivered.
        Bytes partial = Frame("cut short");
        // The frame has 4 + 2 + 9 = 15 bytes. After the cut the header still announces 11 body
        // bytes, but only 9 arrive before the end of the stream.
        partial.resize(partial.size() - 2);
        peer->Send(partial);
        if (c.cleanly) {
            peer->CloseCleanly();
        } else {
            peer->CloseAbruptly();
        }

        EXPECT_EQ(recorder.Next(3), UnexpectedClose("Server Disconnect Socket"));
        EXPECT_NE(recorder.closeThreads.Pop(), std::optional<std::thread::id>(std::this_thread::get_id()))
            << "the read thread found the close";
        // Checked after the close events, when the read thread has already met the end of the
        // stream, so the cut frame had its chance to be delivered.
        EXPECT_EQ(recorder.received.PushedCount(), 0u);
        EXPECT_FALSE(channel.IsOpen());
    }
}

TEST_F(TcpChannelTest, SilentServerEndsTheConnectionAfterTheReadTimeout) {
    ExpectLoggedExceptions();
    LoopbackServer server(Pki().Server(ServerCertificate::Valid));
    ChannelRecorder recorder;
    // 100 ms is far below the ten seconds that TaskOutcome allows, and the server sends nothing
    // after the handshake, so the time-out is what ends the read.
    auto channel = TlsChannel(server.Port(), "localhost", 100);
    recorder.Attach(*channel);
    auto peer = OpenTo(server, *channel, recorder);
    ASSERT_NE(peer, nullptr);

    const std::string timedOut =
        "Unable to read data from the transport connection: the read timed out after 100 ms.";
    EXPECT_EQ(recorder.Next(3), UnexpectedClose(timedOut));
    // A read time-out is logged as an exception as well as reported in the close reason.
    EXPECT_EQ(log.Texts(LogLevel::Exception), std::vector<std::string>{timedOut});
    EXPECT_TRUE(peer->WaitForClientClose());
}

TEST_F(TcpChannelTest, CloseDuringABlockedReadRaisesTheCloseEventsOnceOnTheClosingThread) {
    LoopbackServer server(Pki().Server(ServerCertificate::Valid));
    ChannelRecorder recorder;
    auto channel = TlsChannel(server.Port());
    recorder.Attach(*channel);
    auto peer = OpenTo(server, *channel, recorder);
    ASSERT_NE(peer, nullptr);

    channel->Close();
    // Pending does not wait, so the three events must have been raised inside Close. OpenTo has
    // already taken the first two.
    EXPECT_EQ(recorder.events.Pending(), ExpectedClose) << "raised before Close returned";
    EXPECT_EQ(recorder.closeThreads.Pop(), std::optional<std::thread::id>(std::this_thread::get_id()));
    EXPECT_TRUE(peer->WaitForClientClose());

    // Destroying the channel waits for its read thread, which must have ended
    // without raising anything more.
    channel.reset();
    // PushedCount includes events that were taken out earlier: Opening and Open, then the three of
    // the close. A sixth would mean that the woken read thread reported the close again.
    EXPECT_EQ(recorder.events.PushedCount(), 5u);
}

TEST_F(TcpChannelTest, LargeFrameArrivingInPiecesIsReadAsOneMessage) {
    LoopbackServer server(Pki().Server(ServerCertificate::Valid));
    ChannelRecorder recorder;
    auto channel = TlsChannel(server.Port());
    recorder.Attach(*channel);
    auto peer = OpenTo(server, *channel, recorder);
    ASSERT_NE(peer, nullptr);

    std::string body(70000, '\0');
    // Since 31 is odd, the low byte runs through all 256 values before it repeats, so a lost or
    // doubled byte shifts the pattern and is noticed.
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 31);
    const Bytes frame = Frame(body);
    peer->SendInPieces(std::span<const std::uint8_t>(frame).first(3), 1);  // the header split, too
    // The encoded message is 70004 bytes and the frame 70008. The 70005 bytes left after the first
    // three go out as four pieces of 16384 and one of 4469.
    peer->SendInPieces(std::span<const std::uint8_t>(frame).subspan(3), 16384);

    auto received = recorder.received.Pop();
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(BytesOf(*received), body);
    EXPECT_TRUE(channel->IsOpen());
}

TEST_F(TcpChannelTest, OversizedLengthClosesTheChannelWithoutAllocatingIt) {
    ExpectLoggedExceptions();
    LoopbackServer server(Pki().Server(ServerCertificate::Valid));
    ChannelRecorder recorder;
    auto channel = TlsChannel(server.Port());
    recorder.Attach(*channel);
    auto peer = OpenTo(server, *channel, recorder);
    ASSERT_NE(peer, nullptr);

    CorvaTest::LargestAllocationProbe probe;
    // The header 0x7FFFFFF0 is 2147483632 as a signed value: still positive, so it is the upper
    // limit that refuses it. The two bytes behind it only begin a body.
    peer->Send(Bytes{0x7F, 0xFF, 0xFF, 0xF0, 0x0A, 0x01});

    const std::string refused =
        "Invalid frame: the announced body length 2147483632 exceeds the limit of 16777216 bytes.";
    EXPECT_EQ(recorder.Next(3), UnexpectedClose(refused));
    // The bound is 1 MiB, below the frame limit of 16 MiB and far below the announced length.
    EXPECT_LT(probe.LargestBytes(), std::size_t{1} << 20);
    EXPECT_EQ(log.Texts(LogLevel::Exception), std::vector<std::string>{refused});
}

TEST_F(TcpChannelTest, ClosedChannelOpensAgainOnANewConnection) {
    LoopbackServer server(Pki().Server(ServerCertificate::Valid));
    ChannelRecorder recorder;
    auto channel = TlsChannel(server.Port());
    recorder.Attach(*channel);
    auto first = OpenTo(server, *channel, recorder);
    ASSERT_NE(first, nullptr);
    // The close events are taken from the recorder before the second open, because OpenTo expects
    // "Opening" to be the next event.
    channel->Close();
    EXPECT_EQ(recorder.Next(3), ExpectedClose);

    auto second = OpenTo(server, *channel, recorder);
    ASSERT_NE(second, nullptr);
    second->Send(Frame("again"));
    auto received = recorder.received.Pop();
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(BytesOf(*received), "again");
    // The first connection ended for its peer, and the message above came over the second, so the
    // reopened channel did not reuse the old socket.
    EXPECT_TRUE(first->WaitForClientClose());
}

// ---- the channel's own logic, over fake sockets ------------------------------

class TcpChannelFakeTest : public TcpChannelTest {
protected:
    // The channels made here share the fixture's factory, so the index given to Socket counts
    // across all channels of a test in the order their sockets were created.
    std::unique_ptr<TcpChannel> FakeChannel(bool useSsl = true, int readTimeoutMs = 0) {
        return std::make_unique<TcpChannel>("backend.test", 4433, BackendSerializer(), useSsl, readTimeoutMs,
                                            sockets);
    }

    std::shared_ptr<FakeSocket> Socket(std::size_t index) {
        auto created = sockets->Created();
        // An index past the end gives null instead of reading outside the list.
        return index < created.size() ? created[index] : nullptr;
    }

    std::shared_ptr<FakeSocketFactory> sockets = std::make_shared<FakeSocketFactory>();
};

TEST_F(TcpChannelFakeTest, SetUpUsesTheHostForTlsAndAppliesTheReadTimeout) {
    ChannelRecorder recorder;
    auto channel = FakeChannel(true, Orvex::Net::BackendReadStreamTimeoutInMilliseconds);
    recorder.Attach(*channel);
    ASSERT_EQ(TaskOutcome(OpenAsyncOffMainThread(*channel)), std::optional<bool>(true));

    auto socket = Socket(0);
    EXPECT_EQ(socket->ConnectedHost(), std::optional<std::string>("backend.test"));
    EXPECT_EQ(socket->ConnectedPort(), 4433);
    EXPECT_EQ(socket->AuthenticatedHost(), std::optional<std::string>("backend.test"));
    // The number is written out on purpose next to the named constant above: a change of the
    // constant then fails here and has to be made knowingly.
    EXPECT_EQ(socket->ReadTimeout(), 20000);

    auto plain = FakeChannel(false, 0);
    ASSERT_EQ(TaskOutcome(OpenAsyncOffMainThread(*plain)), std::optional<bool>(true));
    // Without TLS the host is used for connecting only. An authenticated host here would mean that
    // a plain channel had started a handshake.
    EXPECT_EQ(Socket(1)->AuthenticatedHost(), std::nullopt);
    EXPECT_EQ(Socket(1)->ReadTimeout(), 0);
}

TEST_F(TcpChannelFakeTest, OpeningIsRefusedWhileOpeningOrOpen) {
    auto held = std::make_shared<FakeSocket>();
    // The held connect keeps the channel in Opening for as long as the test needs, so the second
    // attempt does not depend on timing.
    held->HoldConnect();
    sockets->Enqueue(held);
    ChannelRecorder recorder;
    auto channel = FakeChannel();
    recorder.Attach(*channel);

    Platform::Task<bool> first = OpenAsyncOffMainThread(*channel);
    // Without this wait the calls below could run before the first attempt has reached its
    // connect.
    ASSERT_TRUE(held->WaitUntilConnectHeld(10s));
    bool called = false;
    // A refused Open does nothing at all: its callback is not called, not even with false. Code
    // that waits for that callback would wait for good.
    channel->Open([&](IChannel&, bool) { called = true; });
    Platform::Task<bool> second = OpenAsyncOffMainThread(*channel);
    // The refusal is known when OpenAsync returns, so the result can be read without waiting.
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_FALSE(second.GetResult());

    held->ReleaseConnect();
    EXPECT_EQ(TaskOutcome(first), std::optional<bool>(true));
    Platform::Task<bool> third = OpenAsyncOffMainThread(*channel);
    ASSERT_TRUE(third.IsCompleted());
    EXPECT_FALSE(third.GetResult());

    EXPECT_FALSE(called);
    EXPECT_EQ(recorder.events.Pending(), (std::vector<std::string>{"Opening", "Open"}));
    // One socket for four calls shows that the refused attempts ended before they asked the
    // factory for a connection.
    EXPECT_EQ(sockets->Created().size(), 1u);
}

TEST_F(TcpChannelFakeTest, OpenWithoutCallbackThrowsBeforeAnythingHappens) {
    ChannelRecorder recorder;
    auto channel = FakeChannel();
    recorder.Attach(*channel);
    try {
        channel->Open(nullptr);
        ADD_FAILURE() << "no error";
    } catch (const Platform::ArgumentNullException& error) {
        EXPECT_EQ(std::string(error.what()), "Value cannot be null. (Parameter 'callback')");
    }
    // The argument is checked before the state changes. Otherwise "Opening" would have been raised
    // and the channel would be left in that state by the exception.
    EXPECT_EQ(recorder.events.PushedCount(), 0u);
    EXPECT_TRUE(sockets->Created().empty());
}

TEST_F(TcpChannelFakeTest, OpenFailingBeforeASocketIsKeptReportsFalseWithoutCloseEvents) {
    ChannelRecorder recorder;
    // Uses the constructor that takes no serializer, so the open fails for a cause that has
    // nothing to do with the network.
    TcpChannel noSerializer("backend.test", 4433, true, 0, sockets);
    recorder.Attach(noSerializer);
    Mailbox<bool> result;
    noSerializer.Open([&](IChannel&, bool isOpen) { result.Push(isOpen); });
    EXPECT_EQ(result.Pop(), std::optional<bool>(false));
    // No socket was kept, so there is no connection to report closed.
    EXPECT_EQ(recorder.events.Pending(), std::vector<std::string>{"Opening"});

    ChannelRecorder recorder2;
    auto channel = FakeChannel();
    recorder2.Attach(*channel);
    // Only the next creation fails, so the same channel can get a socket from the same factory in
    // the second attempt below.
    sockets->FailNextCreate("Too many open files");
    EXPECT_EQ(TaskOutcome(OpenAsyncOffMainThread(*channel)), std::optional<bool>(false));
    EXPECT_EQ(recorder2.events.Pending(), std::vector<std::string>{"Opening"});

    // Opening again after a failure works.
    EXPECT_EQ(TaskOutcome(OpenAsyncOffMainThread(*channel)), std::optional<bool>(true));
}

TEST_F(TcpChannelFakeTest, CloseDuringAHeldConnectEndsTheAttemptQuietly) {
    auto held = std::make_shared<FakeSocket>();
    held->HoldConnect();
    sockets->Enqueue(held);
    ChannelRecorder recorder;
    auto channel = FakeChannel();
    recorder.Attach(*channel);
    Mailbox<bool> result;

    // No ExpectLoggedExceptions is called in this test: an attempt that the caller ended is not
    // treated as an error worth logging.
    channel->Open([&](IChannel&, bool isOpen) { result.Push(isOpen); });
    ASSERT_TRUE(held->WaitUntilConnectHeld(10s));
    // The connect is not released by the test, so Close itself has to end it for the callback to
    // come.
    channel->Close();

    // Waiting for the callback first makes sure that the attempt is over, so Pending then shows
    // any event it might have added.
    EXPECT_EQ(result.Pop(), std::optional<bool>(false));
    EXPECT_EQ(recorder.events.Pending(),
              (std::vector<std::string>{"Opening", "Closing", "Closed", "ChannelClosed(NoError)"}));
}

TEST_F(TcpChannelFakeTest, CloseWhileTheReadThreadWaitsEndsItWithoutFurtherEvents) {
    ChannelRecorder recorder;
    auto channel = FakeChannel();
    recorder.Attach(*channel);
    ASSERT_EQ(TaskOutcome(OpenAsyncOffMainThread(*channel)), std::optional<bool>(true));
    // Makes sure that Close meets a read that is really blocked and not a thread that has yet to
    // start reading.
    ASSERT_TRUE(Socket(0)->WaitUntilReadBlocked(10s));

    channel->Close();
    // The second call finds the channel closed and must raise nothing, which the exact event list
    // below verifies.
    channel->Close();
    channel.reset();

    EXPECT_EQ(recorder.events.Pending(),
              (std::vector<std::string>{"Opening", "Open", "Closing", "Closed", "ChannelClosed(NoError)"}));
    EXPECT_TRUE(Socket(0)->IsClosed());
}

TEST_F(TcpChannelFakeTest, EmptyFrameKeepsTheChannelOpenAndReading) {
    ChannelRecorder recorder;
    auto channel = FakeChannel();
    recorder.Attach(*channel);
    ASSERT_EQ(TaskOutcome(OpenAsyncOffMainThread(*channel)), std::optional<bool>(true));

    // The serializer returns an empty Object for this frame, as it does at the end of a stream.
    // The channel has to tell the two apart and must not take it for a disconnect.
    Socket(0)->Deliver(Bytes{0, 0, 0, 0});
    Socket(0)->Deliver(Frame("after the empty frame"));

    auto received = recorder.received.Pop();
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(BytesOf(*received), "after the empty frame");
    EXPECT_TRUE(channel->IsOpen());
    // Only Opening and Open. A close event for the empty frame would make it more.
    EXPECT_EQ(recorder.events.PushedCount(), 2u);
}

TEST_F(TcpChannelFakeTest, ReadErrorClosesWithItsOwnMessageAndLogsIt) {
    ExpectLoggedExceptions();
    const std::string reset = "Unable to read data from the transport connection: Connection reset by peer.";
    ChannelRecorder recorder;
    auto channel = FakeChannel();
    recorder.Attach(*channel);
    ASSERT_EQ(TaskOutcome(OpenAsyncOffMainThread(*channel)), std::optional<bool>(true));
    EXPECT_EQ(recorder.Next(2), (std::vector<std::string>{"Opening", "Open"}));

    // Queued ahead of the error on the same socket, so the message has to come out first even
    // though the connection breaks right behind it.
    Socket(0)->Deliver(Frame("delivered first"));
    Socket(0)->DeliverReadError(SocketError::ConnectionReset, reset);

    // The socket's own text is the reason here, where an end of the stream would give "Server
    // Disconnect Socket".
    EXPECT_EQ(recorder.Next(3), UnexpectedClose(reset));
    EXPECT_EQ(BytesOf(recorder.received.Pop().value_or(Object())), "delivered first");
    EXPECT_EQ(log.Texts(LogLevel::Exception), std::vector<std::string>{reset});
}

TEST_F(TcpChannelFakeTest, SendOnAClosedChannelFailsWithoutEvents) {
    ChannelRecorder recorder;
    auto channel = FakeChannel();
    recorder.Attach(*channel);
    // Optional, so that a callback that did not run stays distinct from one that reported false.
    // It is read right after Send, so the callback has to run inside the call.
    std::optional<bool> outcome;
    channel->Send(BytesMessage("nobody listens"),
                  [&](IChannel&, const Object&, bool success) { outcome = success; });
    EXPECT_EQ(outcome, std::optional<bool>(false));
    EXPECT_EQ(recorder.events.PushedCount(), 0u);
}

TEST_F(TcpChannelFakeTest, FailedWriteReportsFailureThenClosesAsExpected) {
    ExpectLoggedExceptions();
    auto socket = std::make_shared<FakeSocket>();
    // Counts writes on the socket. A frame leaves in a single write, so the second write is the
    // second message.
    socket->FailWrite(2, SocketError::ConnectionReset,
                      "Unable to write data to the transport connection: Broken pipe.");
    sockets->Enqueue(socket);
    ChannelRecorder recorder;
    Mailbox<std::string> sentEvents;
    auto channel = FakeChannel();
    recorder.Attach(*channel);
    auto sentSubscription = channel->SubscribeMessageSent(
        [&](IChannel&, const Object& message) { sentEvents.Push(BytesOf(message)); });
    ASSERT_EQ(TaskOutcome(OpenAsyncOffMainThread(*channel)), std::optional<bool>(true));
    EXPECT_EQ(recorder.Next(2), (std::vector<std::string>{"Opening", "Open"}));
    // Once the read thread waits, only the failed send can close the channel.
    ASSERT_TRUE(socket->WaitUntilReadBlocked(10s));

    std::vector<std::string> outcomes;
    auto record = [&](IChannel& ch, const Object& message, bool success) {
        // Records whether the channel is open at the moment of the callback: "one sent (open)" but
        // "two failed", so the channel no longer counts as open when the failure is reported.
        outcomes.push_back(BytesOf(message) + (success ? " sent" : " failed") +
                           (ch.IsOpen() ? " (open)" : ""));
    };
    channel->Send(BytesMessage("one"), record);
    channel->Send(BytesMessage("two"), record);

    EXPECT_EQ(outcomes, (std::vector<std::string>{"one sent (open)", "two failed"}));
    // MessageSent is raised for the message that went out and not for the failed one.
    EXPECT_EQ(sentEvents.Pending(), std::vector<std::string>{"one"});
    // A failed write closes the channel with NoError, unlike a failed read, whose text becomes the
    // reason. The cause of the failed write is in the callback's false and in the log.
    EXPECT_EQ(recorder.events.Pending(), ExpectedClose);
    EXPECT_EQ(recorder.closeThreads.Pop(), std::optional<std::thread::id>(std::this_thread::get_id()));
    EXPECT_EQ(socket->Written(), Frame("one"));
    EXPECT_EQ(log.Texts(LogLevel::Exception),
              std::vector<std::string>{"Unable to write data to the transport connection: Broken pipe."});
}

// Writes each frame in two parts, header then body, as a serializer may.
class SplitWriteSerializer final : public Orvex::Net::IStreamSerializer {
public:
    void WriteObject(const Object& obj, Platform::Net::IStream& stream) override {
        const Bytes frame = framing_.WriteObject(obj);
        // The header is four bytes for this framing, so the split falls between header and body.
        // Between the two writes another thread could slip in its own bytes unless the channel
        // guards the whole WriteObject call.
        stream.Write(std::span<const std::uint8_t>(frame).first(4));
        stream.Write(std::span<const std::uint8_t>(frame).subspan(4));
    }
    Object ReadObject(Platform::Net::IStream& stream) override { return framing_.ReadObject(stream); }

private:
    BytesValueSerializer framing_{PacketHeaderType::FourBytesBigEndian};
};

TEST_F(TcpChannelFakeTest, ConcurrentSendsNeverInterleaveTheirBytes) {
    TcpChannel channel("backend.test", 4433, std::make_shared<SplitWriteSerializer>(), false, 0, sockets);
    ASSERT_EQ(TaskOutcome(OpenAsyncOffMainThread(channel)), std::optional<bool>(true));
    constexpr int PerThread = 300;
    auto sendMany = [&](char tag) {
        // Send accepts a null callback, whereas Open refuses one.
        for (int i = 0; i < PerThread; ++i) channel.Send(BytesMessage(std::string(50, tag)), nullptr);
    };
    std::thread other(sendMany, 'a');
    // This thread sends at the same time as the other, which makes 600 messages and 1200 separate
    // writes that could mix.
    sendMany('b');
    other.join();

    Platform::Net::MemoryStream written(Socket(0)->Written());
    BytesValueSerializer reader(PacketHeaderType::FourBytesBigEndian);
    int count = 0;
    // The loop stops at the first empty Object, which stands for the end of the data or a cut
    // frame. Mixed bytes would show as a wrong length, a wrong value or a count below 600.
    while (Object message = reader.ReadObject(written)) {
        std::string value = BytesOf(message);
        EXPECT_TRUE(value == std::string(50, 'a') || value == std::string(50, 'b'));
        ++count;
    }
    EXPECT_EQ(count, 2 * PerThread);
    EXPECT_EQ(written.RemainingCount(), 0u);
}

// Reads one byte, then waits at a gate before returning a message, so a test
// can close and reopen the channel while a read is in flight.
class GatedSerializer final : public Orvex::Net::IStreamSerializer {
public:
    void WriteObject(const Object&, Platform::Net::IStream&) override {}
    Object ReadObject(Platform::Net::IStream& stream) override {
        std::uint8_t byte = 0;
        // The wait for data happens here, before the gate. At the end of the stream it returns an
        // empty Object and does not touch the gate.
        if (stream.Read(std::span<std::uint8_t>(&byte, 1)) == 0) return {};
        atGate.Push(1);
        std::unique_lock lock(mutex_);
        // The predicate covers a gate that was opened before the wait began, and wake-ups without
        // cause.
        opened_.wait(lock, [this] { return open_; });
        return BytesMessage("read before the reopen");
    }
    void OpenGate() {
        {
            std::lock_guard lock(mutex_);
            // The gate stays open once opened, so later reads pass through without stopping.
            open_ = true;
        }
        opened_.notify_all();
    }
    Mailbox<int> atGate;

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// The owner lets go of the channel inside one of its events on the read
// thread (a connection whose last reference was held by that event): the
// channel is destroyed there and the read thread touches it no further.
TEST_F(TcpChannelFakeTest, TheOwnerMayLetGoInsideAnEventOnTheReadThread) {
    struct Case {
        const char* name;
        bool inMessageReceived;  // else in ChannelClosed, with the close lock held
    };
    for (const Case& c : {Case{"MessageReceived", true}, Case{"ChannelClosed", false}}) {
        SCOPED_TRACE(c.name);
        // A shared slot that holds the only owning pointer. The handlers keep the slot and not the
        // channel itself, so a reset in one of them drops the last reference and destroys the
        // channel at that point.
        auto owner = std::make_shared<std::shared_ptr<TcpChannel>>(
            std::make_shared<TcpChannel>("backend.test", 4433, BackendSerializer(), false, 0, sockets));
        // Used only for subscribing and opening. After a handler has emptied the slot the
        // reference dangles, so the checks below go through the socket and the mailboxes.
        TcpChannel& channel = **owner;
        auto closes = std::make_shared<Mailbox<std::string>>();
        auto destroyed = std::make_shared<Mailbox<std::thread::id>>();
        std::vector<Platform::Subscription> subscriptions;
        subscriptions.push_back(channel.SubscribeChannelClosed(
            [owner, closes, destroyed, c](IChannel&,
                                          const std::shared_ptr<const ChannelCloseReason>& reason) {
                closes->Push(reason->ErrorMessage().value_or("<none>"));
                if (!c.inMessageReceived && *owner) {
                    // The thread is recorded before the reset, and nothing in the handler is used
                    // after it, since the channel that is calling the handler is then gone.
                    destroyed->Push(std::this_thread::get_id());
                    owner->reset();
                }
            }));
        subscriptions.push_back(
            channel.SubscribeMessageReceived([owner, destroyed, c](IChannel&, const Object&) {
                if (c.inMessageReceived && *owner) {
                    destroyed->Push(std::this_thread::get_id());
                    owner->reset();
                }
            }));
        ASSERT_EQ(TaskOutcome(OpenAsyncOffMainThread(channel)), std::optional<bool>(true));
        // The factory is shared by both cases, so the newest socket belongs to the channel of this
        // one.
        auto socket = sockets->Created().back();
        if (c.inMessageReceived) {
            socket->Deliver(Frame("last words"));
        } else {
            socket->DeliverEndOfStream();
        }
        auto thread = destroyed->Pop();
        ASSERT_TRUE(thread);
        EXPECT_NE(*thread, std::this_thread::get_id()) << "destroyed on the read thread";
        auto reason = closes->Pop();
        ASSERT_TRUE(reason) << "closed once, by the destructor or by the read thread";
        // When the message handler lets go, the destructor closes the channel and the reason has
        // no text. In the other case the read thread had already found the end of the stream, so
        // its reason is kept.
        EXPECT_EQ(*reason, c.inMessageReceived ? "<none>" : "Server Disconnect Socket");
        EXPECT_TRUE(socket->IsClosed());
        EXPECT_EQ(closes->Pending().size(), 0u);
    }
}

TEST_F(TcpChannelFakeTest, MessageReadAcrossACloseAndReopenIsDropped) {
    auto serializer = std::make_shared<GatedSerializer>();
    ChannelRecorder recorder;
    auto channel = std::make_unique<TcpChannel>("backend.test", 4433, serializer, false, 0, sockets);
    recorder.Attach(*channel);
    ASSERT_EQ(TaskOutcome(OpenAsyncOffMainThread(*channel)), std::optional<bool>(true));
    // One byte is enough to carry the first read thread past its stream and up to the gate.
    Socket(0)->Deliver(Bytes{1});
    ASSERT_TRUE(serializer->atGate.Pop().has_value());

    // Returns although the first read thread still stands at the gate, so Close does not wait for
    // that thread.
    channel->Close();
    ASSERT_EQ(TaskOutcome(OpenAsyncOffMainThread(*channel)), std::optional<bool>(true));
    // The second connection is reading before the gate opens, so the old message arrives while the
    // channel is open again and could be mistaken for a new one.
    ASSERT_TRUE(Socket(1)->WaitUntilReadBlocked(10s));
    serializer->OpenGate();
    // Destruction waits for both read threads: the old one has returned its
    // object by then.
    channel.reset();

    // A check for an open channel alone would let the message through. It has to be dropped
    // because its read began on the earlier connection.
    EXPECT_EQ(recorder.received.PushedCount(), 0u);
    EXPECT_EQ(recorder.events.Pending(),
              (std::vector<std::string>{"Opening", "Open", "Closing", "Closed", "ChannelClosed(NoError)",
                                        "Opening", "Open", "Closing", "Closed", "ChannelClosed(NoError)"}));
}

TEST_F(TcpChannelFakeTest, OpenAsyncOnTheMainThreadFinishesSetUpThereInALaterFrame) {
    ChannelRecorder recorder;
    // Atomic, because the handler might run on another thread if the set-up did not return to the
    // main one. Its initial value stands for no thread, so the comparison below also fails if Open
    // was not raised.
    std::atomic<std::thread::id> openRaisedOn;
    auto channel = FakeChannel();
    recorder.Attach(*channel);
    auto subscription = channel->SubscribeChannelStateChanged([&](IChannel&, ChannelState state) {
        if (state == ChannelState::Open) openRaisedOn = std::this_thread::get_id();
    });

    // Called directly, without the scope that the other tests use, so the main thread's
    // synchronization context is in place and the await returns to it.
    Platform::Task<bool> opened = channel->OpenAsync();
    // The connect finishes on a worker, which posts the rest to the main
    // thread; wait for that post, then let a frame run it.
    // (A bounded spin: the platform offers no signal for a posted item.)
    auto& context = *GetEngine().MainContext();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The spin only watches the count and runs no posted work. Its deadline ends the test with a
    // failure instead of a hang.
    while (context.PendingCount() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    // The posted remainder runs only while frames run, so waiting with TaskOutcome here would
    // block the thread that has to finish the open.
    ASSERT_TRUE(FramesUntil([&] { return opened.IsCompleted(); }));
    EXPECT_TRUE(opened.GetResult());
    EXPECT_EQ(openRaisedOn.load(), std::this_thread::get_id());
    EXPECT_EQ(Socket(0)->AuthenticatedHost(), std::optional<std::string>("backend.test"));
}

}  // namespace
