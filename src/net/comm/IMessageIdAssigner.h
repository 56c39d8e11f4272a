#pragma once

#include "net/comm/CommTypes.h"
#include "net/transport/Object.h"

namespace Orvex::Net {

// Gives outgoing messages ids and reads the ids of received ones, for a
// connection whose messages can carry one.
//
// Threads: AssignIdToMessage runs on every sending thread (the main thread,
// and the read thread where it answers pings); GetMessageId on the read
// thread. An implementation serialises its own counter.
class IMessageIdAssigner {
public:
    virtual ~IMessageIdAssigner() = default;

    // Gives the outgoing message the next id and returns it; 0 when the message
    // cannot carry one. Objects are shared and read-only, so an implementation
    // that stores the id in the message replaces `message` with the
    // id-carrying version, which is what is then written.
    virtual MessageId AssignIdToMessage(Object& message) = 0;
    // The id a message carries (0 for none).
    [[nodiscard]] virtual MessageId GetMessageId(const Object& message) = 0;
    // The next id AssignIdToMessage hands out.
    virtual void SetNextMessageId(MessageId id) = 0;
    [[nodiscard]] virtual MessageId GetNextMessageId() = 0;
};

}  // namespace Orvex::Net
