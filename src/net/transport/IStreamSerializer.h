#pragma once

#include "net/transport/Object.h"

namespace Platform::Net {
class IStream;
}

namespace Orvex::Net {

// Turns objects into bytes on a channel's stream and back. A channel calls
// WriteObject on the sending thread and ReadObject on its read thread, at the
// same time and without a lock: an implementation keeps no state that both
// touch (state kept between reads is touched by ReadObject only).
class IStreamSerializer {
public:
    virtual ~IStreamSerializer() = default;

    // Writes one whole message for `obj` to `stream`; throws when it cannot.
    virtual void WriteObject(const Object& obj, Platform::Net::IStream& stream) = 0;

    // Blocks until one message has been read and returns it. Returns an empty
    // Object when there is nothing to deliver (the stream has ended, or the
    // frame carried nothing). Throws when the read fails, including a read
    // that exceeds the stream's read time-out and bytes that break the
    // format (a frame too long, a body that does not parse).
    [[nodiscard]] virtual Object ReadObject(Platform::Net::IStream& stream) = 0;
};

// Marks a serializer whose frames are byte strings (the length-prefixed
// framing); it has no operations.
class IBytesSerializer {
public:
    virtual ~IBytesSerializer() = default;
};

}  // namespace Orvex::Net
