#pragma once

#include "protocol/user/ICommonEnvelope.h"

namespace Duvessa::UserProto {

// Operations on any service envelope, through its common view.
struct CommonEnvelopeExtensions {
    // Whether the envelope holds the zlib-compressed form of its union (also
    // an empty payload). An envelope holding the uncompressed bytes (also
    // empty ones), or neither form, gives false. The envelope serializer asks
    // this of every envelope it reads, to pick the bytes it decodes.
    [[nodiscard]] static bool HasCompressedPayload(const Orvex::Vorlink::ICommonEnvelope& envelope);
};

}  // namespace Duvessa::UserProto
