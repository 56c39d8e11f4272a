#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "net/backend/Compression.h"
#include "net/backend/IProtoMessageHandler.h"
#include "net/backend/VorlinkMessageSerializer.h"
#include "net/transport/MessageFraming.h"
#include "platform/net/MemoryStream.h"
#include "platform/util/Exceptions.h"

namespace CorvaFuzz {

// What a backend connection does with each received envelope (its
// BroadCastMessage): the inner message is unwrapped, then the envelope's id
// read. The documented failures, which close the connection, return null.
template <class TEnvelope>
Orvex::Net::Object UnwrapEnvelope(Orvex::Net::IProtoMessageHandler<TEnvelope>& handler,
                                  const TEnvelope* envelope) {
    try {
        Orvex::Net::Object inner = handler.Unwrap(envelope);
        (void)handler.GetMessageId(envelope);
        return inner;
    } catch (const Platform::ArgumentOutOfRangeException&) {
        // A union case this side does not expect.
    } catch (const std::runtime_error&) {
        // An empty union, or game or relayed bytes that do not decode.
    }
    return {};
}

// A backend connection's read thread over `bytes`: envelopes read one frame
// at a time until the stream ends or a frame breaks the format, each handed
// to `onEnvelope`.
template <class TEnvelope, class F>
void ReadEnvelopes(Orvex::Net::VorlinkMessageSerializer<TEnvelope>& serializer,
                   std::span<const std::uint8_t> bytes, F&& onEnvelope) {
    Platform::Net::MemoryStream stream(bytes);
    while (stream.RemainingCount() > 0) {
        Orvex::Net::Object received;
        try {
            received = serializer.ReadObject(stream);
        } catch (const Orvex::Net::InvalidFrameException&) {
            return;
        } catch (const Orvex::Net::InvalidEnvelopeException&) {
            return;
        } catch (const Orvex::Net::ZLibException&) {
            return;
        }
        if (received) {
            const TEnvelope* envelope = received.Get<TEnvelope>();
            if (envelope == nullptr) __builtin_trap();
            onEnvelope(*envelope);
        }
    }
}

}  // namespace CorvaFuzz
