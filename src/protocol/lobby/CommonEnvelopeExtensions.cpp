/*
 * Tells the compressed form by a non-null pointer, so an empty payload counts too.
 */
#include "protocol/lobby/CommonEnvelopeExtensions.h"

namespace Duvessa::UserProto {

bool CommonEnvelopeExtensions::HasCompressedPayload(const Orvex::Vorlink::ICommonEnvelope& envelope) {
    return envelope.ZlibCompressed() != nullptr;
}

}  // namespace Duvessa::UserProto
