// The lobby's server messages on both of their ways in, chosen by the first
// byte's lowest bit:
// - 0: the direct lobby connection: the rest are frames read by the lobby's
//   envelope serializer, each envelope unwrapped by the lobby handler with
//   the game's lobby hook;
// - 1: relay mode: the rest is a lobby server union as the user service
//   relays it (field 102 of its server union), unwrapped by the user-service
//   handler, which hands it to its lobby handler.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "net/backend/DuvessaMessageHandler.h"
#include "net/backend/VorlinkMessageHandler.h"
#include "net/game/PelloranDuvessaExtension.h"
#include "net/game/PelloranVorlinkExtension.h"
#include "support/EnvelopeStream.h"
#include "support/FuzzSupport.h"

namespace {

using namespace Orvex::Net;

std::unique_ptr<LobbyMessageSerializer> lobbySerializer;
std::unique_ptr<DuvessaMessageHandler> lobbyHandler;
std::unique_ptr<VorlinkMessageHandler> relayHandler;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CorvaFuzz::SilenceLog();
    lobbySerializer = std::make_unique<LobbyMessageSerializer>();
    lobbyHandler = std::make_unique<DuvessaMessageHandler>(std::make_shared<PelloranDuvessaExtension>());
    relayHandler = std::make_unique<VorlinkMessageHandler>(std::make_shared<PelloranVorlinkExtension>(),
                                                           std::make_shared<PelloranDuvessaExtension>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const auto rest = CorvaFuzz::Bytes(data + 1, size - 1);
    if ((data[0] & 1) == 0) {
        CorvaFuzz::ReadEnvelopes(*lobbySerializer, rest, [](const ::Duvessa::UserProto::Envelope& envelope) {
            (void)CorvaFuzz::UnwrapEnvelope(*lobbyHandler, &envelope);
        });
        return 0;
    }
    auto server = std::make_shared<vorlink::user_proto::FromServer>();
    server->set_duvessa_msg(std::string(CorvaFuzz::Text(rest.data(), rest.size())));
    ::Vorlink::UserProto::Envelope envelope;
    envelope.SetFromServerMsg(std::move(server));
    (void)CorvaFuzz::UnwrapEnvelope(*relayHandler, &envelope);
    return 0;
}
