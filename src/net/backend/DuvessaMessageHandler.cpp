/*
 * Fits the lobby service's envelope to the common message handler. Outgoing messages rely on a
 * table that pairs numbers with the client union's members, and on a fresh envelope that already
 * holds an empty client message. Incoming envelopes go through a switch on the server union's
 * case, which hands out the member that is set or lets the game hook decode the game's bytes.
 * Cases that nobody handles meet in one throw at the end.
 */
#include "net/backend/DuvessaMessageHandler.h"

#include <stdexcept>

#include "net/comm/CommErrors.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Net {

namespace Internal {

// Takes the kind of message as text, so that the error names the service, as in "Unexpected lobby
// case 100 in a server message."
void ThrowUnexpectedServerCase(const char* what, int number) {
    throw Platform::ArgumentOutOfRangeException("Unexpected " + std::string(what) + " case " +
                                                std::to_string(number) + " in a server message.");
}

}  // namespace Internal

namespace {

using duvessa::user_proto::FromClient;
using duvessa::user_proto::FromServer;

}  // namespace

DuvessaMessageHandler::DuvessaMessageHandler(
    std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> gameHook)
    : AbstractCommonMessageHandler(std::move(gameHook)) {}

const UnionMembers<FromClient>& DuvessaMessageHandler::FromClientMembers() {
    // Built once, on the first call, and shared read-only from then on. The numbers skip 9, so a
    // position does not give the number: leave_lobby is the ninth entry and has number 10.
    static const UnionMembers<FromClient> members{
        UnionMember<&FromClient::mutable_ping>(1),
        UnionMember<&FromClient::mutable_pong>(2),
        UnionMember<&FromClient::mutable_create_session_request>(3),
        UnionMember<&FromClient::mutable_enter_lobby_request>(4),
        UnionMember<&FromClient::mutable_send_chat_message>(5),
        UnionMember<&FromClient::mutable_start_countdown>(6),
        UnionMember<&FromClient::mutable_cancel_countdown>(7),
        UnionMember<&FromClient::mutable_kick_lobby_member>(8),
        UnionMember<&FromClient::mutable_leave_lobby>(10),
    };
    return members;
}

const UnionMembers<FromClient>& DuvessaMessageHandler::EnvelopeFromClientOneOf() const {
    return FromClientMembers();
}

std::shared_ptr<::Duvessa::UserProto::Envelope> DuvessaMessageHandler::CreateEnvelopeWithClientMessage()
    const {
    auto envelope = std::make_shared<::Duvessa::UserProto::Envelope>();
    // The client message must be there before a member can be set through the table's mutable
    // accessors.
    envelope->SetFromClientMsg(std::make_shared<FromClient>());
    return envelope;
}

// Does nothing and reports nothing, so the client message stays as it was passed in.
void DuvessaMessageHandler::SetGameSpecificMessageBytes(FromClient&, std::string) const {}

Object DuvessaMessageHandler::Unwrap(const ::Duvessa::UserProto::Envelope* envelope) {
    // A missing envelope and one without a server union both give an empty Object; a union that is
    // present but has no case set is an error instead.
    if (envelope == nullptr || !envelope->FromServerUnion()) return {};
    std::shared_ptr<const FromServer> server = envelope->FromServerUnion();
    switch (server->content_case()) {
        case FromServer::CONTENT_NOT_SET:
            throw std::runtime_error(EmptyMessageFromServerMessage);
        case FromServer::kConnectionError:
            // The member lives inside the server union, so the shared pointer that owns the union
            // goes along with it, here and in the cases below.
            return MemberObject(server, server->connection_error());
        case FromServer::kPing:
            return MemberObject(server, server->ping());
        case FromServer::kPong:
            return MemberObject(server, server->pong());
        case FromServer::kCreateSessionResponse:
            return MemberObject(server, server->create_session_response());
        case FromServer::kEnterLobbyResponse:
            return MemberObject(server, server->enter_lobby_response());
        case FromServer::kLobbyUpdate:
            return MemberObject(server, server->lobby_update());
        case FromServer::kLobbyChatMessage:
            return MemberObject(server, server->lobby_chat_message());
        case FromServer::kLobbyingFinished:
            return MemberObject(server, server->lobbying_finished());
        case FromServer::kServerChatAnnouncement:
            return MemberObject(server, server->server_chat_announcement());
        case FromServer::kGameSpecific:
            // Without a hook the break leads to the throw below, just like a case that has no
            // label here. A new server member therefore needs its own label before it can be
            // received.
            if (GameHook())
                return GameHook()->DeserializeMessageFromServer(server->game_specific().game_opaque_data());
            break;
    }
    Internal::ThrowUnexpectedServerCase("lobby", static_cast<int>(server->content_case()));
}

void DuvessaMessageHandler::SetNextMessageId(MessageId) { throw NotImplementedException(); }

MessageId DuvessaMessageHandler::GetNextMessageId() { throw NotImplementedException(); }

}  // namespace Orvex::Net
