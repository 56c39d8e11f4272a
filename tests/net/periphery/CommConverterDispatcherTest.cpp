/*
 * Runs translators between two in-memory connections and checks what comes out on the target.
 * Messages arriving at the source are gathered by class; once the set is complete, its translation
 * is handed to the target's listeners under the id of the last message, and the registration is
 * used up. Messages the source sends are translated too, but are written to the target's channel
 * under the source's id, and that registration goes on working. The fixture owns the channels, the
 * handlers whose numbering some tests set, and the mailbox of delivered pongs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "PeripheryTestSupport.h"
#include "net/backend/ProtoNetworkComm.h"
#include "net/backend/VorlinkMessageHandler.h"
#include "net/coreservices/TesselMessageHandler.h"
#include "net/coreservices/TesselProtoMessageHandler.h"
#include "net/translate/CommConverterDispatcher.h"
#include "protocol/user/ContextId.h"
#include "support/CoreFixture.h"
#include "support/Mailbox.h"
#include "support/MemoryChannel.h"
#include "tessel_rtt.pb.h"

namespace {

using namespace PeripheryTest;
using CorvaTest::Mailbox;
using Orvex::Net::CommConverterDispatcher;
using Orvex::Net::MessagesByType;
using Orvex::Net::NetworkComm;
using Orvex::Tessel::Parcel;
using UserEnvelope = ::Vorlink::UserProto::Envelope;
namespace user = vorlink::user_proto;
namespace common = vorlink::common_proto;
namespace rtt = ::tessel::rtt_proto;

// A user-service style connection that reads ids from its envelopes, as the
// user-service client does.
class UserServiceComm final : public Orvex::Net::ProtoNetworkComm<UserEnvelope> {
public:
    using ProtoNetworkComm::ProtoNetworkComm;
    // The dispatcher needs an id from the source to relay a message. The id sits inside the
    // envelope, so the handler that knows the envelope reads it; the last test shows what happens
    // on a connection without this override.
    MessageId GetMessageId(const Object& message) override {
        return ProtoMessageHandler()->GetMessageId(message.Get<UserEnvelope>());
    }
};

// The context id belongs to the server union, not to the envelope around it, so it is set before
// the union is moved inside. It later arrives at the target's listener as the message id.
Object ServerEnvelope(user::FromServer server, MessageId contextId) {
    server.set_client_context_id(::Vorlink::UserProto::ContextIdToBytes(contextId));
    auto envelope = std::make_shared<UserEnvelope>();
    envelope->SetFromServerMsg(std::make_shared<user::FromServer>(std::move(server)));
    return Object(std::move(envelope));
}

Object ServerPing(std::uint32_t id, MessageId contextId) {
    user::FromServer server;
    server.mutable_ping()->set_id(id);
    return ServerEnvelope(std::move(server), contextId);
}

Object ServerPong(std::uint32_t id, MessageId contextId) {
    user::FromServer server;
    server.mutable_pong()->set_id(id);
    return ServerEnvelope(std::move(server), contextId);
}

// A source connection X speaking the user service's envelopes and a target
// connection Y speaking core-services parcels, each over an open in-memory
// pair. Round-trip pongs delivered on Y are collected with their ids.
class CommConverterDispatcherTest : public CorvaTest::CoreTest {
protected:
    void SetUp() override {
        std::tie(xClient, xServer) = CorvaTest::MemoryChannel::CreatePair();
        std::tie(yClient, yServer) = CorvaTest::MemoryChannel::CreatePair();
        // Both handlers are kept in the fixture as well as given to their connections, because the
        // sending test sets the next id on each and reads the target's back.
        xHandler = std::make_shared<Orvex::Net::VorlinkMessageHandler>(nullptr);
        x = NetworkComm::Create<UserServiceComm>(xClient, xHandler);
        yHandler = std::make_shared<Orvex::Tessel::TesselMessageHandler>();
        yHandler->RegisterMessageHandler<Parcel>(
            "tessel", std::make_shared<Orvex::Tessel::TesselProtoMessageHandler>());
        y = NetworkComm::Create<Orvex::Net::ProtoNetworkComm<Parcel>>(yClient, yHandler);
        // Both ends of each pair are opened before any test sends. An end that fails to open stops
        // the set-up here.
        for (auto* channel : {xServer.get(), xClient.get(), yServer.get(), yClient.get()}) {
            ASSERT_TRUE(channel->OpenAsync().GetResult());
        }
        // The listener stands in for the code that uses the target connection. It captures the
        // fixture, so the connection it is registered on is released in TearDown while the fixture
        // still exists.
        y->CreateMessageListener<rtt::Pong>(
             std::function<void(const rtt::Pong&, MessageId)>([this](const rtt::Pong& pong, MessageId id) {
                 delivered.Push({pong.id(), id});
             }))
            .Register();
    }

    // The connections go before the channels they were created over, and everything is released
    // before the base fixture tears down.
    void TearDown() override {
        x.reset();
        y.reset();
        xClient.reset();
        xServer.reset();
        yClient.reset();
        yServer.reset();
        CoreTest::TearDown();
    }

    // The count is read before sending, so a message that arrives at once still counts as new. The
    // frame that follows lets it be handled before the caller looks at the results.
    void XServerSends(const Object& message) {
        const std::size_t before = xClient->ReceivedCount();
        xServer->Send(message, {});
        ASSERT_TRUE(xClient->WaitUntilReceived(before + 1));
        Frames(1);
    }

    // Ping and pong ids joined into one round-trip pong: 100 * ping + pong.
    static Object Join(const MessagesByType& messages) {
        const auto* ping = messages.Find(typeid(common::Ping)).Get<common::Ping>();
        const auto* pong = messages.Find(typeid(common::Pong)).Get<common::Pong>();
        // An empty Object is how a translator says that it has no result. The dispatcher then logs
        // a warning and delivers nothing.
        if (ping == nullptr || pong == nullptr) return {};
        rtt::Pong joined;
        joined.set_id(ping->id() * 100 + pong->id());
        return Make(joined);
    }

    std::shared_ptr<CorvaTest::MemoryChannel> xClient, xServer, yClient, yServer;
    std::shared_ptr<Orvex::Net::VorlinkMessageHandler> xHandler;
    std::shared_ptr<Orvex::Tessel::TesselMessageHandler> yHandler;
    std::shared_ptr<UserServiceComm> x;
    std::shared_ptr<NetworkComm> y;
    // Each entry is the pong's own id followed by the message id it was delivered under, so {305,
    // 12} means pong 305 under id 12.
    Mailbox<std::pair<std::uint32_t, MessageId>> delivered;
};

TEST_F(CommConverterDispatcherTest, RefusesMissingArgumentsInOrder) {
    const Orvex::Net::TranslatorDelegate translator = [](const MessagesByType&) { return Object(); };
    const std::vector<std::type_index> one = {typeid(common::Ping)};
    // Each row names the parameter the error must mention. In the first row all four arguments are
    // missing and the error still names fromMessage, so the classes are checked before the rest.
    struct Case {
        const char* name;
        std::vector<std::type_index> fromMessage;
        std::shared_ptr<NetworkComm> from;
        std::shared_ptr<NetworkComm> to;
        Orvex::Net::TranslatorDelegate translator;
        std::string parameter;
    };
    const Case cases[] = {
        {"no classes, nothing else either", {}, nullptr, nullptr, nullptr, "fromMessage"},
        {"no classes", {}, x, y, translator, "fromMessage"},
        {"no source", one, nullptr, y, translator, "fromComm"},
        {"no target", one, x, nullptr, translator, "toComm"},
        {"no translator", one, x, y, nullptr, "translatorDelegate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            CommConverterDispatcher::RegisterTranslator(c.fromMessage, c.from, c.to, c.translator);
            ADD_FAILURE() << "no error";
        } catch (const Platform::ArgumentNullException& error) {
            EXPECT_EQ(std::string(error.what()), "Value cannot be null. (Parameter '" + c.parameter + "')");
        }
    }
    // The typed form wraps the function it is given, so a null one has to be noticed before it is
    // wrapped. The error reads the same as in the untyped form.
    try {
        CommConverterDispatcher::RegisterTranslator<common::Ping, rtt::Pong>(x, y, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const Platform::ArgumentNullException& error) {
        EXPECT_STREQ(error.what(), "Value cannot be null. (Parameter 'translatorDelegate')");
    }
}

TEST_F(CommConverterDispatcherTest, JoinsOneMessageOfEachClassOnceWithTheIdOfTheLast) {
    CommConverterDispatcher::RegisterTranslator({typeid(common::Ping), typeid(common::Pong)}, x, y, Join);
    XServerSends(ServerPing(3, 7));
    EXPECT_TRUE(delivered.Pending().empty()) << "waits for the pong";
    // A second ping before the pong does not replace the first. The join uses ping 3 and pong 5,
    // giving 3 * 100 + 5 = 305, and takes id 12 from the pong, which completed the set.
    XServerSends(ServerPing(4, 8));
    XServerSends(ServerPong(5, 12));
    EXPECT_EQ(delivered.Pending(), (std::vector<std::pair<std::uint32_t, MessageId>>{{305, 12}}))
        << "the first ping, the first pong, the pong's id";

    // These two would make a full set again, with 607 as the result. The count staying at one
    // shows that the translator is not run for a second set.
    XServerSends(ServerPing(6, 13));
    XServerSends(ServerPong(7, 14));
    EXPECT_EQ(delivered.PushedCount(), 1u) << "the join is spent";
    EXPECT_TRUE(yClient->Sent().empty()) << "delivered as received, not sent";
}

TEST_F(CommConverterDispatcherTest, TheTypedFormRelaysTheFirstMessageWithItsIdAndNotTheSecond) {
    CommConverterDispatcher::RegisterTranslator<common::Ping, rtt::Pong>(
        x, y, [](const common::Ping& ping) -> std::optional<rtt::Pong> {
            rtt::Pong pong;
            pong.set_id(ping.id() + 1);
            return pong;
        });
    // Ping 41 becomes pong 42 and keeps id 12. Ping 50 would give 51, but a set of one class is
    // complete with its first message, so the registration is already spent.
    XServerSends(ServerPing(41, 12));
    XServerSends(ServerPing(50, 13));
    EXPECT_EQ(delivered.Pending(), (std::vector<std::pair<std::uint32_t, MessageId>>{{42, 12}}));
}

TEST_F(CommConverterDispatcherTest, ASetThatCannotBeTranslatedIsWarnedAboutAndSpent) {
    int calls = 0;
    CommConverterDispatcher::RegisterTranslator({typeid(common::Ping), typeid(common::Pong)}, x, y,
                                                [&calls](const MessagesByType&) {
                                                    ++calls;
                                                    return Object();
                                                });
    XServerSends(ServerPing(1, 1));
    XServerSends(ServerPong(2, 2));
    // The warning lists the classes of the set one to a line, ping before pong. It is compared in
    // full, so a change to the wording or the type names shows up here.
    EXPECT_EQ(log.Texts(Platform::LogLevel::Warning),
              std::vector<std::string>{"[CommConverterDispatcher] Could not convert message(s):\n"
                                       "vorlink::common_proto::Ping\nvorlink::common_proto::Pong"});
    // A failed translation uses up the registration just as a successful one does, so this second
    // set neither calls the translator nor delivers anything.
    XServerSends(ServerPing(3, 3));
    XServerSends(ServerPong(4, 4));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(delivered.PushedCount(), 0u);
}

TEST_F(CommConverterDispatcherTest, SentMessagesGoOutOnTheTargetUnderTheSourceId) {
    // What X writes is the envelope; its client union's ping becomes a round-trip ping on Y.
    CommConverterDispatcher::RegisterTranslator(
        {typeid(UserEnvelope)}, x, y, [](const MessagesByType& messages) -> Object {
            // The key is the envelope class because translators for sent messages see what is
            // written to the channel, not the ping the caller passed in. The ping has to be taken
            // out of the client union.
            const auto* envelope = messages.Find(typeid(UserEnvelope)).Get<UserEnvelope>();
            if (envelope == nullptr || !envelope->FromClientUnion()->has_ping()) return {};
            rtt::Ping ping;
            ping.set_id(envelope->FromClientUnion()->ping().id());
            return Make(ping);
        });
    struct Case {
        MessageId sourceId;
        MessageId targetNext;
        std::string sentId;
        MessageId targetNextAfter;
    };
    // The relayed parcel borrows the source's id, and the target's counter must never fall back
    // because of it. With 10 next, id 5 leaves it at 10, while id 12 moves it to 13 so that 12 is
    // not given out again.
    const Case cases[] = {
        {5, 10, "5", 10},    // a lower id: the target's numbering is restored
        {12, 10, "12", 13},  // a higher one: numbering goes on after it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentId);
        // Both counters are set anew for each row, since the row before has moved them.
        xHandler->SetNextMessageId(c.sourceId);
        yHandler->SetNextMessageId(c.targetNext);
        common::Ping ping;
        // Ten times the source id, so 50 and 120, keeps the ping's own id distinct from the
        // request id in the parcel. A mix-up of the two would fail the checks below.
        ping.set_id(static_cast<std::uint32_t>(c.sourceId) * 10);
        (void)x->CreateSendOperation(Make(ping)).AssignIdToMessage().Send();
        ASSERT_FALSE(yClient->Sent().empty());
        const Parcel sent = AsParcel(yClient->Sent().back());
        EXPECT_EQ(sent.msg_type(), "tessel.rtt_proto.Ping");
        EXPECT_EQ(sent.client_request_id(), c.sentId);
        rtt::Ping decoded;
        ASSERT_TRUE(decoded.ParseFromString(sent.encoded_msg()));
        EXPECT_EQ(decoded.id(), c.sourceId * 10);
        EXPECT_EQ(yHandler->GetNextMessageId(), c.targetNextAfter);
    }
    // The list of sent parcels keeps growing, so the check compares its size before and after. A
    // profile request has no ping, so the translator returns an empty Object and a warning is
    // logged.
    const std::size_t relayed = yClient->Sent().size();
    (void)x->SendMessage(Make(user::GetUserProfileRequest()));
    EXPECT_EQ(yClient->Sent().size(), relayed) << "a translation to nothing sends nothing";
    // The warning names the envelope, as that is the class the translator was registered for. The
    // request inside it is not mentioned. It is also the single warning of the whole test, so the
    // two relays above logged none.
    EXPECT_EQ(log.Texts(Platform::LogLevel::Warning),
              std::vector<std::string>{"[CommConverterDispatcher] Could not convert message(s):\n"
                                       "Protocol::CachedUnionEnvelope<vorlink::user_proto::Envelope, "
                                       "vorlink::user_proto::FromClient, vorlink::user_proto::FromServer>"});
}

TEST_F(CommConverterDispatcherTest, ASourceThatCannotTellIdsLeavesItsOwnSendAlone) {
    ExpectLoggedExceptions();
    auto [plainClient, plainServer] = CorvaTest::MemoryChannel::CreatePair();
    // This connection is the plain template without the GetMessageId override, so asking it for an
    // id throws. The relay fails on that, the error is logged, and the message itself still goes
    // out on its own channel.
    auto plain = NetworkComm::Create<Orvex::Net::ProtoNetworkComm<UserEnvelope>>(
        plainClient, std::make_shared<Orvex::Net::VorlinkMessageHandler>(nullptr));
    ASSERT_TRUE(plainServer->OpenAsync().GetResult());
    ASSERT_TRUE(plainClient->OpenAsync().GetResult());
    CommConverterDispatcher::RegisterTranslator({typeid(UserEnvelope)}, plain, y,
                                                [](const MessagesByType&) { return Make(rtt::Ping()); });
    const auto handle = plain->SendMessage(Make(user::GetUserProfileRequest()));
    EXPECT_EQ(handle->SendStatus(), Orvex::Net::SendOperation::Status::Sent);
    EXPECT_TRUE(yClient->Sent().empty());
    EXPECT_EQ(log.Texts(Platform::LogLevel::Exception),
              std::vector<std::string>{"The method or operation is not implemented."});
}

}  // namespace
