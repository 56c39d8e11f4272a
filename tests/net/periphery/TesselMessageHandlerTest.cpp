#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "PeripheryTestSupport.h"
#include "net/backend/VorlinkMessageHandler.h"
#include "net/coreservices/TesselMessageHandler.h"
#include "net/coreservices/TesselNaming.h"
#include "net/coreservices/TesselProtoMessageHandler.h"
#include "net/game/PelloranVorlinkExtension.h"
#include "support/LogCapture.h"
#include "tessel_configuration.pb.h"
#include "tessel_rtt.pb.h"
#include "tessel_user_auth.pb.h"
#include "tessel_user_kv.pb.h"

namespace {

using namespace PeripheryTest;
using Orvex::Tessel::KeyNotFoundException;
using Orvex::Tessel::Parcel;
using Orvex::Tessel::TesselMessageHandler;
using Orvex::Tessel::TesselNaming;
using Orvex::Tessel::TesselProtoMessageHandler;
using Orvex::Tessel::UnknownMessageTypeException;
using ParcelHandler = TesselMessageHandler::ParcelHandler;
using EnvelopeHandler = TesselMessageHandler::EnvelopeHandler;
namespace rtt = ::tessel::rtt_proto;
namespace kv = ::tessel::user::kv_proto;
namespace user = ::vorlink::user_proto;

std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

TEST(TesselMessageHandler, ReadsTheRequestIdAsUnsignedDecimalText) {
    struct Case {
        const char* text;
        MessageId id;
    };
    const Case cases[] = {
        {"42", 42},
        {"1", 1},
        {"18446744073709551615", std::numeric_limits<MessageId>::max()},
        {"", 0},
        {"abc", 0},
        {"4x", 0},
        {"18446744073709551616", 0},
        {"-1", 0},
        {"+5", 0},
        {" 7", 0},
    };
    TesselMessageHandler handler;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Parcel parcel;
        parcel.set_client_request_id(c.text);
        EXPECT_EQ(handler.GetMessageId(&parcel), c.id);
    }
    EXPECT_EQ(handler.GetMessageId(nullptr), 0u);
}

TEST(TesselMessageHandler, NumbersRequestsFromOneAndFromTheIdItIsGiven) {
    TesselMessageHandler handler;
    Parcel first;
    Parcel second;
    EXPECT_EQ(handler.AssignIdToEnvelope(first), 1u);
    EXPECT_EQ(handler.AssignIdToEnvelope(second), 2u);
    EXPECT_EQ(first.client_request_id(), "1");
    EXPECT_EQ(second.client_request_id(), "2");
    handler.SetNextMessageId(100);
    Parcel third;
    EXPECT_EQ(handler.AssignIdToEnvelope(third), 100u);
    EXPECT_EQ(third.client_request_id(), "100");
    EXPECT_EQ(handler.GetNextMessageId(), 101u);
}

// An inner handler that only tells which one it is.
class NamedParcelHandler final : public ParcelHandler {
public:
    explicit NamedParcelHandler(std::string name) : name_(std::move(name)) {}
    std::shared_ptr<Parcel> Wrap(const Object&) override {
        auto parcel = std::make_shared<Parcel>();
        parcel->set_msg_type(name_);
        return parcel;
    }
    Object Unwrap(const Parcel*) override { return Make(vorlink::common_proto::Ping()); }
    MessageId AssignIdToEnvelope(Parcel&) override { return 0; }
    MessageId GetMessageId(const Parcel*) override { return 0; }
    void SetNextMessageId(MessageId) override {}
    MessageId GetNextMessageId() override { return 0; }

private:
    std::string name_;
};

TEST(TesselMessageHandler, TheFirstRegisteredKeyFoundInTheNameDecides) {
    auto general = std::make_shared<NamedParcelHandler>("general");
    auto specific = std::make_shared<NamedParcelHandler>("specific");
    auto envelopeHandler = std::make_shared<Orvex::Net::VorlinkMessageHandler>(nullptr);

    TesselMessageHandler ordered;
    ordered.RegisterMessageHandler<Parcel>("tessel.user", general);
    ordered.RegisterMessageHandler<Parcel>("tessel.user.kv_proto", specific);
    EXPECT_EQ(ordered.FindMessageHandler<ParcelHandler>("tessel.user.kv_proto"), general);
    EXPECT_EQ(ordered.FindMessageHandler<ParcelHandler>("tessel.user.kv_proto.GetUserDataRequest"), general);
    EXPECT_EQ(ordered.FindMessageHandler<ParcelHandler>("tessel.rtt_proto"), nullptr);

    TesselMessageHandler envelopeFirst;
    envelopeFirst.RegisterMessageHandler<::Vorlink::UserProto::Envelope>("tessel", envelopeHandler);
    envelopeFirst.RegisterMessageHandler<Parcel>("tessel.rtt_proto", specific);
    EXPECT_EQ(envelopeFirst.FindMessageHandler<ParcelHandler>("tessel.rtt_proto"), nullptr)
        << "the first matching key holds another kind; later keys are not tried";
    EXPECT_EQ(envelopeFirst.FindMessageHandler<EnvelopeHandler>("tessel.rtt_proto"), envelopeHandler);

    TesselMessageHandler empty;
    EXPECT_EQ(empty.FindMessageHandler<ParcelHandler>("tessel.rtt_proto"), nullptr);
    EXPECT_EQ(empty.FindMessageHandler<EnvelopeHandler>("tessel.rtt_proto"), nullptr);

    TesselMessageHandler upperCase;
    upperCase.RegisterMessageHandler<Parcel>("Tessel", general);
    EXPECT_EQ(upperCase.FindMessageHandler<ParcelHandler>("tessel.rtt_proto.Ping"), nullptr);
}

TEST(TesselMessageHandler, AKeyIsRegisteredOnce) {
    auto first = std::make_shared<NamedParcelHandler>("first");
    TesselMessageHandler handler;
    handler.RegisterMessageHandler<Parcel>("tessel", first);
    EXPECT_EQ(ErrorOf([&] {
                  handler.RegisterMessageHandler<Parcel>("tessel",
                                                         std::make_shared<NamedParcelHandler>("second"));
              }),
              "An item with the same key has already been added. Key: tessel");
    EXPECT_EQ(handler.FindMessageHandler<ParcelHandler>("tessel.rtt_proto"), first);
}

TEST(TesselMessageHandler, WrapsAndUnwrapsThroughTheComponentHandler) {
    TesselMessageHandler handler;
    handler.RegisterMessageHandler<Parcel>("tessel", std::make_shared<TesselProtoMessageHandler>());
    rtt::Ping ping;
    ping.set_id(1);
    const auto parcel = handler.Wrap(Make(ping));
    ASSERT_NE(parcel, nullptr);
    EXPECT_EQ(parcel->msg_type(), "tessel.rtt_proto.Ping");
    EXPECT_EQ(ToHex(parcel->encoded_msg()), "0D 01 00 00 00");
    EXPECT_TRUE(parcel->client_request_id().empty()) << "ids are written by the connection, on request";

    kv::GetUserDataResponse response;
    response.set_failure(kv::GetUserDataResponse::USER_NOT_FOUND);
    const Parcel received = ParcelOf("tessel.user.kv_proto.GetUserDataResponse", response, "9");
    const Object unwrapped = handler.Unwrap(&received);
    ASSERT_NE(unwrapped.Get<kv::GetUserDataResponse>(), nullptr);
    EXPECT_EQ(unwrapped.Get<kv::GetUserDataResponse>()->failure(), kv::GetUserDataResponse::USER_NOT_FOUND);
    EXPECT_EQ(handler.GetMessageId(&received), 9u);
}

TEST(TesselMessageHandler, AMessageWithoutAHandlerForItsNamespaceIsRefused) {
    TesselMessageHandler handler;
    handler.RegisterMessageHandler<Parcel>("tessel.rtt_proto", std::make_shared<TesselProtoMessageHandler>());
    EXPECT_EQ(ErrorOf([&] { (void)handler.Wrap(Make(::tessel::user::auth_proto::PrimaryLoginRequest())); }),
              "No 'MessageHandler' was found for 'tessel.user.auth_proto' namespace.");
    const Parcel received = ParcelOf("other.proto.Thing", rtt::Ping());
    EXPECT_THROW((void)handler.Unwrap(&received), KeyNotFoundException);
    EXPECT_EQ(ErrorOf([&] { (void)handler.Unwrap(&received); }),
              "No 'MessageHandler' was found for 'other.proto.Thing' namespace.");
    EXPECT_THROW((void)handler.Wrap(Object::Make(true)), Platform::ArgumentException);
}

TEST(TesselMessageHandler, CarriesUserServiceMessagesThroughAnEnvelopeHandler) {
    TesselMessageHandler handler;
    auto vorlink =
        std::make_shared<Orvex::Net::VorlinkMessageHandler>(std::make_shared<PelloranVorlinkExtension>());
    handler.RegisterMessageHandler<::Vorlink::UserProto::Envelope>("vorlink", vorlink);
    // A parcel handler under a later matching key changes nothing.
    handler.RegisterMessageHandler<Parcel>("vorlink.user_proto",
                                           std::make_shared<TesselProtoMessageHandler>());

    user::GetUserProfileRequest request;
    const auto parcel = handler.Wrap(Make(request));
    ASSERT_NE(parcel, nullptr);
    EXPECT_EQ(parcel->msg_type(), "vorlink.user_proto.GetUserProfileRequest");
    user::FromClient fromClient;
    ASSERT_TRUE(fromClient.ParseFromString(parcel->encoded_msg()));
    EXPECT_TRUE(fromClient.has_get_user_profile_request()) << "the client union's encoding";
    EXPECT_TRUE(fromClient.context_id().empty()) << "parcels carry their own ids";
    EXPECT_EQ(vorlink->GetNextMessageId(), 1u);

    user::FromServer fromServer;
    fromServer.mutable_ping()->set_id(77);
    Parcel received;
    received.set_msg_type("vorlink.user_proto.Ping");
    received.set_encoded_msg(fromServer.SerializeAsString());
    const Object unwrapped = handler.Unwrap(&received);
    ASSERT_NE(unwrapped.Get<vorlink::common_proto::Ping>(), nullptr);
    EXPECT_EQ(unwrapped.Get<vorlink::common_proto::Ping>()->id(), 77u);
}

TEST(TesselProtoMessageHandler, NamesMessagesByTheirSnakeCaseNamespaceAndSimpleName) {
    struct Case {
        const google::protobuf::Descriptor* descriptor;
        std::string msgType;
        std::string qualified;
    };
    const Case cases[] = {
        {rtt::Ping::descriptor(), "tessel.rtt_proto.Ping", "Tessel.RttProto.Ping"},
        {::tessel::user::auth_proto::PrimaryLoginRequest::descriptor(),
         "tessel.user.auth_proto.PrimaryLoginRequest", "Tessel.User.AuthProto.PrimaryLoginRequest"},
        {user::CreateSessionRequest::descriptor(), "vorlink.user_proto.CreateSessionRequest",
         "Vorlink.UserProto.CreateSessionRequest"},
        {rtt::TesselComponentProtocol::FromServer::descriptor(), "tessel.rtt_proto.FromServer",
         "Tessel.RttProto.TesselComponentProtocol.Types.FromServer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msgType);
        EXPECT_EQ(TesselNaming::MsgType(*c.descriptor), c.msgType);
        EXPECT_EQ(TesselNaming::QualifiedClassName(*c.descriptor), c.qualified);
    }
}

TEST(TesselProtoMessageHandler, PicksTheParserOnlyAmongRegisteredTypes) {
    CorvaTest::LogCapture log;
    TesselProtoMessageHandler handler;
    struct Case {
        const char* msgType;
        std::string converted;  // the name it is looked up by
    };
    const Case unknown[] = {
        {"tessel.rtt_proto.FromServer", "Tessel.RttProto.FromServer"},
        {"tessel.packer_proto.Packet", "Tessel.PackerProto.Packet"},
        {"google.protobuf.Any", "Google.Protobuf.Any"},
        {"", ""},
        {"a..b", "a..b"},
    };
    for (const Case& c : unknown) {
        SCOPED_TRACE(c.msgType);
        log.Clear();
        rtt::TesselComponentProtocol::FromServer nested;
        nested.mutable_ping()->set_id(3);
        const Parcel parcel = ParcelOf(c.msgType, nested);
        EXPECT_EQ(ErrorOf([&] { (void)handler.Unwrap(&parcel); }),
                  "Invalid parcel: no message type is registered for '" + std::string(c.msgType) + "'.");
        EXPECT_EQ(log.Texts(Platform::LogLevel::Info),
                  std::vector<std::string>{"Reflection: Failed to find type " + c.converted});
    }

    log.Clear();
    rtt::Pong pong;
    pong.set_id(258);
    for (const char* name : {"tessel.rtt_proto.Pong", "Tessel.RttProto.Pong", "Pong"}) {
        SCOPED_TRACE(name);
        const Parcel parcel = ParcelOf(name, pong);
        const Object unwrapped = handler.Unwrap(&parcel);
        ASSERT_NE(unwrapped.Get<rtt::Pong>(), nullptr);
        EXPECT_EQ(unwrapped.Get<rtt::Pong>()->id(), 258u);
    }
    EXPECT_TRUE(log.Records().empty());

    const Parcel garbage = [] {
        Parcel parcel;
        parcel.set_msg_type("tessel.configuration_proto.ConfigInfo");
        parcel.set_encoded_msg(Hex("FF FF"));
        return parcel;
    }();
    EXPECT_EQ(ErrorOf([&] { (void)handler.Unwrap(&garbage); }),
              "Invalid parcel: the message of type 'tessel.configuration_proto.ConfigInfo' does not decode.");
}

TEST(TesselProtoMessageHandler, WrapsOneMessageAloneAndKeepsNoIds) {
    TesselProtoMessageHandler handler;
    rtt::TesselComponentProtocol::FromServer nested;
    nested.mutable_pong();
    const auto parcel = handler.Wrap(Make(nested));
    ASSERT_NE(parcel, nullptr);
    EXPECT_EQ(parcel->msg_type(), "tessel.rtt_proto.FromServer");
    EXPECT_EQ(ToHex(parcel->encoded_msg()), "12 00");
    EXPECT_EQ(handler.AssignIdToEnvelope(*parcel), 0u);
    EXPECT_TRUE(parcel->client_request_id().empty());
    EXPECT_THROW((void)handler.Wrap(Object::Make(7)), Orvex::Net::InvalidCastException);
    EXPECT_THROW(handler.SetNextMessageId(1), Orvex::Net::NotImplementedException);
    EXPECT_THROW((void)handler.GetNextMessageId(), Orvex::Net::NotImplementedException);
}

}  // namespace
