// The user-service connection's received bytes: frames read by the envelope
// serializer (plain and zlib-compressed server unions), each envelope
// unwrapped by the user-service handler with the game's hook, in relay mode
// so that relayed lobby bytes (field 102) go through the lobby handler and
// the game's lobby hook; a connection error also becomes its close reason.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "net/backend/CommCloseReason.h"
#include "net/backend/VorlinkMessageHandler.h"
#include "net/game/PelloranDuvessaExtension.h"
#include "net/game/PelloranVorlinkExtension.h"
#include "support/EnvelopeStream.h"
#include "support/FuzzSupport.h"

namespace {

using namespace Orvex::Net;

std::unique_ptr<UserServiceMessageSerializer> serializer;
std::unique_ptr<VorlinkMessageHandler> handler;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CorvaFuzz::SilenceLog();
    serializer = std::make_unique<UserServiceMessageSerializer>();
    handler = std::make_unique<VorlinkMessageHandler>(std::make_shared<PelloranVorlinkExtension>(),
                                                      std::make_shared<PelloranDuvessaExtension>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CorvaFuzz::ReadEnvelopes(*serializer, CorvaFuzz::Bytes(data, size),
                             [](const ::Vorlink::UserProto::Envelope& envelope) {
                                 Object inner = CorvaFuzz::UnwrapEnvelope(*handler, &envelope);
                                 if (const auto* error = inner.Get<vorlink::user_proto::ConnectionError>()) {
                                     (void)CommCloseReason::ForServerError(error->reason());
                                 }
                             });
    return 0;
}
