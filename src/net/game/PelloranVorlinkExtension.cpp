/*
 * Translates between the game's messages and the two extension unions of the user service.
 * Incoming bytes are decoded and reduced to the member that is set; an outgoing message is matched
 * by type against a fixed member table and placed in a new union. The package test tells which
 * messages belong to the extension, and its name is read once, at construction.
 */
#include "net/game/PelloranVorlinkExtension.h"

#include <google/protobuf/descriptor.h>

#include <stdexcept>

#include "platform/util/Exceptions.h"

namespace {

using brelmont::vorlink::user_proto::FromClientExtension;
using brelmont::vorlink::user_proto::FromServerExtension;

}  // namespace

PelloranVorlinkExtension::PelloranVorlinkExtension()
    : vorlinkCorvaExtensionNamespace_(FromServerExtension::descriptor()->file()->package()) {}

// The table is built on the first call and shared by all instances. A class has to be listed here
// before WrapIntoFromClient accepts it.
const Orvex::Net::UnionMembers<FromClientExtension>& PelloranVorlinkExtension::FromClientExtensionMembers() {
    static const Orvex::Net::UnionMembers<FromClientExtension> members{
        Orvex::Net::UnionMember<&FromClientExtension::mutable_collect_bot_match_reward_request>(1),
    };
    return members;
}

Orvex::Net::Object PelloranVorlinkExtension::DeserializeMessageFromServer(
    std::string_view extensionBytes) const {
    auto server = std::make_shared<FromServerExtension>();
    if (!server->ParseFromArray(extensionBytes.data(), static_cast<int>(extensionBytes.size()))) {
        throw std::runtime_error("The game's user-service bytes do not decode as a FromServerExtension.");
    }
    std::shared_ptr<const FromServerExtension> shared = std::move(server);
    switch (shared->content_case()) {
        case FromServerExtension::kCollectBotMatchRewardResponse:
            return Orvex::Net::MemberObject(shared, shared->collect_bot_match_reward_response());
        case FromServerExtension::CONTENT_NOT_SET:
            break;
    }
    throw Platform::ArgumentOutOfRangeException("Unexpected game extension case " +
                                                std::to_string(static_cast<int>(shared->content_case())) +
                                                " in a user-service server message.");
}

bool PelloranVorlinkExtension::IsMessageBeingSentGameSpecificMessage(
    const google::protobuf::Message& message) const {
    // This test is wider than membership in the client union: a FromServerExtension passes it, yet
    // WrapIntoFromClient would throw for it.
    return message.GetDescriptor()->file()->package() == vorlinkCorvaExtensionNamespace_;
}

std::shared_ptr<const google::protobuf::Message> PelloranVorlinkExtension::WrapIntoFromClient(
    const Orvex::Net::Object& message) const {
    const google::protobuf::Message* protocolMessage = message.AsMessage();
    // A value that is no protocol message skips the lookup and leaves member null, so it ends in
    // the same exception as an unlisted class. Past that check, protocolMessage is known not to be
    // null.
    const auto* member = protocolMessage ? FromClientExtensionMembers().Find(message.Type()) : nullptr;
    if (member == nullptr) throw Platform::InvalidOperationException(NoExtensionMemberMessage);
    auto wrapped = std::make_shared<FromClientExtension>();
    member->set(*wrapped, *protocolMessage);
    return wrapped;
}
