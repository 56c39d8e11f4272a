#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "net/backend/AbstractCommonMessageHandler.h"
#include "net/backend/DuvessaMessageHandler.h"
#include "protocol/user/Envelope.h"

namespace Orvex::Net {

// The envelope handler of the user service (::Vorlink::UserProto::Envelope).
//
// Wrap: a message that is not a protocol message is ArgumentException
// "Message must be of type IMessage, it's {type}". In relay mode a message
// whose schema package starts with "duvessa" (the lobby's own protocols, not
// the game's brelmont.duvessa extension) is wrapped by the lobby handler and
// travels as the encoding of the lobby client union in duvessa_msg (field
// 102), without a context id. The game's messages go through the game hook
// into game_specific (field 100); any other message into the client-union
// member of its class (none: not wrapped).
//
// Ids: 1 at construction, then one more per assignment, never repeated (the
// counter is atomic); written as the client union's 8-byte little-endian
// context_id. Relayed lobby messages get none. Read back from the server
// union's client_context_id (a malformed one reads as 0), else the client
// union's context_id, else 0.
//
// Unwrap: none without an envelope or a server union; by the server union's
// case: none set is "Empty Message From Server"; 2 to 24 and the service
// carriers 101, 103, 104 and 105 give the member; 100 gives what the game
// hook decodes; 102 (relay mode) parses the bytes as a lobby server union and
// gives what the lobby handler unwraps from it. Anything else (also 100
// without a hook and 102 without relay mode) is ArgumentOutOfRangeException;
// relayed bytes that do not parse are std::runtime_error.
//
// Relay mode, once on, stays on; activating it again replaces the lobby
// handler and its game hook. Every member is safe from any thread.
class VorlinkMessageHandler final
    : public AbstractCommonMessageHandler<::Vorlink::UserProto::Envelope, vorlink::user_proto::FromClient> {
public:
    explicit VorlinkMessageHandler(std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> gameHook);
    VorlinkMessageHandler(std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> gameHook,
                          std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> lobbyGameHook);

    void ActivateDuvessaRelayMode(
        std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> lobbyGameHook);
    [[nodiscard]] bool RelayDuvessaMessages() const;

    [[nodiscard]] std::shared_ptr<::Vorlink::UserProto::Envelope> Wrap(const Object& message) override;
    [[nodiscard]] Object Unwrap(const ::Vorlink::UserProto::Envelope* envelope) override;
    MessageId AssignIdToEnvelope(::Vorlink::UserProto::Envelope& envelope) override;
    [[nodiscard]] MessageId GetMessageId(const ::Vorlink::UserProto::Envelope* envelope) override;
    void SetNextMessageId(MessageId id) override;
    [[nodiscard]] MessageId GetNextMessageId() override;

    [[nodiscard]] const UnionMembers<vorlink::user_proto::FromClient>& EnvelopeFromClientOneOf()
        const override;
    [[nodiscard]] static const UnionMembers<vorlink::user_proto::FromClient>& FromClientMembers();

    // Whether a message class travels as lobby bytes in relay mode: its
    // schema package begins with "duvessa".
    [[nodiscard]] static bool IsLobbyMessage(const google::protobuf::Message& message);

protected:
    [[nodiscard]] std::shared_ptr<::Vorlink::UserProto::Envelope> CreateEnvelopeWithClientMessage()
        const override;
    void SetGameSpecificMessageBytes(vorlink::user_proto::FromClient& fromClient,
                                     std::string bytes) const override;

private:
    [[nodiscard]] std::shared_ptr<DuvessaMessageHandler> LobbyHandler() const;

    std::atomic<MessageId> id_{1};
    mutable std::mutex relayMutex_;
    std::shared_ptr<DuvessaMessageHandler> duvessaMessageHandler_;
};

// The argument error of wrapping something that is not a protocol message.
inline constexpr const char* NotAProtocolMessagePrefix = "Message must be of type IMessage, it's ";

}  // namespace Orvex::Net
