// The envelope connection over a real TCP channel and read thread: the bytes
// the server sees and the closes that bad frames cause.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BackendTestSupport.h"
#include "core/runtime/NoSynchronizationContextScope.h"
#include "net/backend/Compression.h"
#include "net/backend/VorlinkMessageSerializer.h"
#include "net/transport/TcpChannel.h"
#include "support/LoopbackServer.h"

namespace {

using namespace BackendTest;
using CorvaTest::LoopbackServer;
using CorvaTest::Mailbox;
using CorvaTest::ServerConnection;
using Orvex::Net::CommCloseReason;

using Bytes = std::vector<std::uint8_t>;

// Joins a client connection to a server on 127.0.0.1. SetUp opens the channel, takes the server's
// end as peer and starts the session, so a test begins ready to exchange frames. Tests use comm
// for the client side, read and write raw frames through peer, and wait on closes for the reason
// of a close.
class EnvelopeOverTcpTest : public CorvaTest::CoreTest {
protected:
    void SetUp() override {
        channel = std::make_shared<Orvex::Net::TcpChannel>(
            "127.0.0.1", server.Port(), std::make_shared<Orvex::Net::UserServiceMessageSerializer>(), false,
            TestServiceComm::DefaultReadTimeoutForChannel);
        comm = Orvex::Net::NetworkComm::Create<TestServiceComm>(
            channel, std::make_shared<Orvex::Net::VorlinkMessageHandler>(
                         std::make_shared<PelloranVorlinkExtension>()));
        // The callback writes into closes through this. closes is declared after comm and would be
        // destroyed first, so TearDown drops comm while the mailbox is still there.
        comm->RegisterOnCommClosedCallback([this](const CommCloseReason& reason) { closes.Push(reason); });
        auto opened = Open();
        ASSERT_EQ(opened, std::optional<bool>(true));
        peer = server.Accept();
        ASSERT_NE(peer, nullptr);
        comm->StartSession();
    }

    void TearDown() override {
        // Client side first: comm goes before the channel it was created on, and the server's end
        // last.
        comm.reset();
        channel.reset();
        peer.reset();
        CoreTest::TearDown();
    }

    // Opens off the main thread's context, so the open completes on its worker.
    std::optional<bool> Open() {
        auto scope = Orvex::Core::NoSynchronizationContextScope::Enter();
        auto task = comm->OpenChannelAsync();
        // Shared with the continuation, so the mailbox outlives this call if the task completes
        // only after Pop has given up.
        auto done = std::make_shared<Mailbox<int>>();
        auto watcher = task.ContinueWith([done](const Platform::Task<bool>&) { done->Push(1); });
        // An open that Pop gets no word of gives nullopt, and one that reports failure gives
        // false; SetUp accepts neither.
        if (!done->Pop()) return std::nullopt;
        return task.GetResult();
    }

    // One frame from the client, its body decoded as an envelope.
    std::optional<user::Envelope> ReceiveEnvelope() {
        auto header = peer->Receive(4);
        if (!header) return std::nullopt;
        // The length is big-endian: 00 00 01 2C gives 1 * 256 + 44 = 300 bytes of body. Each byte
        // is widened first, because a byte of 0x80 or more shifted by 24 as an int would reach the
        // sign bit.
        const std::size_t length = (std::size_t{(*header)[0]} << 24) | (std::size_t{(*header)[1]} << 16) |
                                   (std::size_t{(*header)[2]} << 8) | std::size_t{(*header)[3]};
        auto body = peer->Receive(length);
        if (!body) return std::nullopt;
        user::Envelope envelope;
        if (!envelope.ParseFromArray(body->data(), static_cast<int>(body->size()))) return std::nullopt;
        return envelope;
    }

    // Takes the client's message from either form of the envelope. Handing the declared size to
    // ZLibDecompress also checks it, since that call throws when the stream inflates to another
    // length.
    static user::FromClient ClientUnion(const user::Envelope& envelope) {
        std::string bytes = envelope.uncompressed();
        if (envelope.has_zlib_compressed()) {
            bytes = Orvex::Net::Compression::ZLibDecompress(envelope.zlib_compressed().compressed_data(),
                                                            envelope.zlib_compressed().uncompressed_size());
        }
        user::FromClient fromClient;
        EXPECT_TRUE(fromClient.ParseFromString(bytes));
        return fromClient;
    }

    // The counterpart of ReceiveEnvelope: the same four-byte big-endian length, then the body.
    // Each cast keeps the low 8 bits, so a size of 300 becomes 0, 0, 1 and 44.
    void SendFrame(const user::Envelope& envelope) {
        const std::string body = envelope.SerializeAsString();
        Bytes frame = {static_cast<std::uint8_t>(body.size() >> 24),
                       static_cast<std::uint8_t>(body.size() >> 16),
                       static_cast<std::uint8_t>(body.size() >> 8), static_cast<std::uint8_t>(body.size())};
        frame.insert(frame.end(), body.begin(), body.end());
        peer->Send(frame);
    }

    LoopbackServer server;
    std::shared_ptr<Orvex::Net::TcpChannel> channel;
    std::shared_ptr<TestServiceComm> comm;
    std::unique_ptr<ServerConnection> peer;
    Mailbox<CommCloseReason> closes;
};

TEST_F(EnvelopeOverTcpTest, RequestsGoOutFramedNumberedAndCompressedWhenLarge) {
    user::UpdateUserSettingsRequest settings;
    auto* setting = settings.add_settings_updates();
    setting->set_key("character_id");
    // Two hundred equal characters take this request over the size at which the client compresses,
    // while the empty profile request stays under it.
    setting->set_string(std::string(200, 'c'));
    (void)comm->SendMessage(Make(user::GetUserProfileRequest()), std::string("small"));
    (void)comm->SendMessage(Make(settings), std::string("large"));

    auto small = ReceiveEnvelope();
    ASSERT_TRUE(small);
    EXPECT_EQ(small->msg_case(), user::Envelope::kUncompressed);
    // The ids follow the order of the sends, and so do the frames: 1 for the small request, 2 for
    // the large one.
    EXPECT_EQ(ClientUnion(*small).context_id(), IdBytes(1));
    auto large = ReceiveEnvelope();
    ASSERT_TRUE(large);
    ASSERT_TRUE(large->has_zlib_compressed());
    EXPECT_EQ(ClientUnion(*large).context_id(), IdBytes(2));
    EXPECT_EQ(ClientUnion(*large).update_user_settings_request().settings_updates(0).string(),
              std::string(200, 'c'));
}

TEST_F(EnvelopeOverTcpTest, APingFrameIsAnsweredWithAPongFrame) {
    user::FromServer ping;
    // An id with the top bit set shows that all 32 bits come back.
    ping.mutable_ping()->set_id(0xA1B2C3D4);
    user::Envelope compressed;
    const std::string encoded = ping.SerializeAsString();
    // The ping is tiny yet sent compressed: the client must go by the envelope's case, not by its
    // size.
    compressed.mutable_zlib_compressed()->set_compressed_data(Orvex::Net::Compression::ZLibCompress(encoded));
    compressed.mutable_zlib_compressed()->set_uncompressed_size(static_cast<std::uint32_t>(encoded.size()));
    SendFrame(compressed);

    auto pong = ReceiveEnvelope();
    ASSERT_TRUE(pong);
    EXPECT_EQ(pong->msg_case(), user::Envelope::kUncompressed) << "a pong is far below the threshold";
    const user::FromClient fromClient = ClientUnion(*pong);
    EXPECT_EQ(fromClient.pong().id(), 0xA1B2C3D4u);
    EXPECT_TRUE(fromClient.context_id().empty());
}

TEST_F(EnvelopeOverTcpTest, AnOversizedDeclaredSizeClosesTheConnectionWithItsReason) {
    ExpectLoggedExceptions();  // the channel logs the read error it closes with
    user::Envelope envelope;
    envelope.mutable_zlib_compressed()->set_compressed_data(Orvex::Net::Compression::ZLibCompress("x"));
    // The stream holds a single byte, but the error names the limit and not a length mismatch, so
    // the declared size is rejected before the two lengths are compared.
    envelope.mutable_zlib_compressed()->set_uncompressed_size(100'000'000);
    SendFrame(envelope);

    auto reason = closes.Pop();
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->Cause, CommCloseReason::CauseScope::SocketInternalError);
    EXPECT_EQ(
        reason->ErrorMsg,
        "Invalid envelope: the declared uncompressed size 100000000 exceeds the limit of 16777216 bytes.");
    EXPECT_FALSE(comm->IsAuthenticated());
    EXPECT_TRUE(peer->WaitForClientClose());
    EXPECT_EQ(log.Texts(Platform::LogLevel::Exception), std::vector<std::string>{reason->ErrorMsg});
}

TEST_F(EnvelopeOverTcpTest, AStreamShorterThanDeclaredClosesTheConnection) {
    ExpectLoggedExceptions();
    user::FromServer ping;
    ping.mutable_ping()->set_id(1);
    const std::string encoded = ping.SerializeAsString();
    user::Envelope envelope;
    envelope.mutable_zlib_compressed()->set_compressed_data(Orvex::Net::Compression::ZLibCompress(encoded));
    // The frame and the stream are both valid; only the declared size is 4 too large, so the
    // failure comes from inflating, and its text becomes the close reason.
    envelope.mutable_zlib_compressed()->set_uncompressed_size(static_cast<std::uint32_t>(encoded.size() + 4));
    SendFrame(envelope);

    auto reason = closes.Pop();
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->Cause, CommCloseReason::CauseScope::SocketInternalError);
    EXPECT_EQ(reason->ErrorMsg, "zlib: the stream inflates to " + std::to_string(encoded.size()) +
                                    " bytes, not the declared " + std::to_string(encoded.size() + 4) + ".");
}

}  // namespace
