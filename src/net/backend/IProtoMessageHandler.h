#pragma once

#include <memory>

#include "net/comm/CommTypes.h"
#include "net/transport/Object.h"

namespace Orvex::Net {

// Puts a service's messages into its wire envelope (TEnvelope) and takes them
// out again, and writes and reads the message id the envelope carries.
//
// Contract: Wrap and AssignIdToEnvelope run on every sending thread (the main
// thread, and the channel's read thread for pongs); Unwrap and GetMessageId on
// the read thread. An implementation is safe for those concurrent calls and
// hands out each id once.
template <class TEnvelope>
class IProtoMessageHandler {
public:
    virtual ~IProtoMessageHandler() = default;

    // A new envelope carrying `message`, owned by the caller alone; null when
    // the message has no place in the envelope (and for an absent message).
    [[nodiscard]] virtual std::shared_ptr<TEnvelope> Wrap(const Object& message) = 0;
    // The application message inside a received envelope; absent when there
    // is nothing to unwrap (no envelope, no server message). Throws when the
    // envelope breaks the protocol (an empty server union, an unknown case).
    [[nodiscard]] virtual Object Unwrap(const TEnvelope* envelope) = 0;
    // Writes the next id into `envelope` (which the caller owns alone) and
    // returns it; 0 when the envelope carries no id (nothing written).
    virtual MessageId AssignIdToEnvelope(TEnvelope& envelope) = 0;
    // The id the envelope carries; 0 for none and for no envelope.
    [[nodiscard]] virtual MessageId GetMessageId(const TEnvelope* envelope) = 0;
    virtual void SetNextMessageId(MessageId id) = 0;
    [[nodiscard]] virtual MessageId GetNextMessageId() = 0;
};

}  // namespace Orvex::Net
