/*
 * Decodes the game's part of a lobby message into the union member that is set, and recognises the
 * game's own outgoing messages by schema package. The package name is read from the union's
 * descriptor at construction and only compared afterwards. Outgoing messages pass through without
 * a wrapper.
 */
#include "net/game/PelloranDuvessaExtension.h"

#include <google/protobuf/descriptor.h>

#include <stdexcept>

#include "brelmont_network_protocol_extensions/src/brelmont_duvessa_user.pb.h"
#include "net/backend/UnionMembers.h"
#include "platform/util/Exceptions.h"

namespace {

using brelmont::duvessa::user_proto::FromServer;

}  // namespace

PelloranDuvessaExtension::PelloranDuvessaExtension()
    : duvessaCorvaExtensionNamespace_(FromServer::descriptor()->file()->package()) {}

Orvex::Net::Object PelloranDuvessaExtension::DeserializeMessageFromServer(
    std::string_view extensionBytes) const {
    auto server = std::make_shared<FromServer>();
    if (!server->ParseFromArray(extensionBytes.data(), static_cast<int>(extensionBytes.size()))) {
        throw std::runtime_error("The game's lobby bytes do not decode as the game's lobby server message.");
    }
    // A member is part of its union and is destroyed with it, so MemberObject is given the owning
    // pointer together with the member.
    std::shared_ptr<const FromServer> shared = std::move(server);
    switch (shared->content_case()) {
        case FromServer::kInsufficientFundsError:
            return Orvex::Net::MemberObject(shared, shared->insufficient_funds_error());
        case FromServer::kPlayWithBot:
            return Orvex::Net::MemberObject(shared, shared->play_with_bot());
        // A member number unknown to this schema also reads as CONTENT_NOT_SET, so it reaches the
        // throw below and is reported as case 0.
        case FromServer::CONTENT_NOT_SET:
            break;
    }
    throw Platform::ArgumentOutOfRangeException("Unexpected game extension case " +
                                                std::to_string(static_cast<int>(shared->content_case())) +
                                                " in a lobby server message.");
}

bool PelloranDuvessaExtension::IsMessageBeingSentGameSpecificMessage(
    const google::protobuf::Message& message) const {
    return message.GetDescriptor()->file()->package() == duvessaCorvaExtensionNamespace_;
}

std::shared_ptr<const google::protobuf::Message> PelloranDuvessaExtension::WrapIntoFromClient(
    const Orvex::Net::Object& message) const {
    return message.Share<google::protobuf::Message>();
}
