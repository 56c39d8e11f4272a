#pragma once

#include <memory>
#include <string>

#include "net/backend/AbstractCommonMessageHandler.h"
#include "protocol/lobby/Envelope.h"

namespace Orvex::Net {

// The envelope handler of the lobby service (::Duvessa::UserProto::Envelope),
// for relay mode and the direct lobby connection. Lobby messages carry no
// ids: AssignIdToEnvelope and GetMessageId give 0, and the counter operations
// are NotImplementedException.
//
// Unwrap: none without an envelope or a server union; by the server union's
// case: none set is "Empty Message From Server"; connection_error (1) to
// server_chat_announcement (9) give the member; game_specific (100) gives
// what the game hook decodes; anything else (also game_specific without a
// hook) is ArgumentOutOfRangeException.
//
// The game's own lobby messages have no place in the lobby's client union:
// their game-specific bytes are dropped and the client union stays empty.
class DuvessaMessageHandler final
    : public AbstractCommonMessageHandler<::Duvessa::UserProto::Envelope, duvessa::user_proto::FromClient> {
public:
    explicit DuvessaMessageHandler(std::shared_ptr<const IGameSpecificMessageExtensionDeserializer> gameHook);

    [[nodiscard]] Object Unwrap(const ::Duvessa::UserProto::Envelope* envelope) override;
    void SetNextMessageId(MessageId id) override;
    [[nodiscard]] MessageId GetNextMessageId() override;

    [[nodiscard]] const UnionMembers<duvessa::user_proto::FromClient>& EnvelopeFromClientOneOf()
        const override;
    // The table itself, for those who check it against the schema.
    [[nodiscard]] static const UnionMembers<duvessa::user_proto::FromClient>& FromClientMembers();

protected:
    [[nodiscard]] std::shared_ptr<::Duvessa::UserProto::Envelope> CreateEnvelopeWithClientMessage()
        const override;
    void SetGameSpecificMessageBytes(duvessa::user_proto::FromClient& fromClient,
                                     std::string bytes) const override;
};

// The error texts of the envelope handlers.
inline constexpr const char* EmptyMessageFromServerMessage = "Empty Message From Server";

namespace Internal {
// "Unexpected {what} case {number} in a server message." as
// ArgumentOutOfRangeException.
[[noreturn]] void ThrowUnexpectedServerCase(const char* what, int number);
}  // namespace Internal

}  // namespace Orvex::Net
