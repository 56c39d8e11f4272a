/*
 * Decodes one MessagePack value from inside a buffer by handing the tail from the offset to the
 * persistence decoder.
 */
#include "accounts/CodecFormatter.h"

namespace Orvex::Social {

msgpack::object_handle UnpackAt(std::span<const std::uint8_t> bytes, std::size_t offset,
                                std::size_t& readSize) {
    // Checked before slicing: subspan past the end is undefined, and an offset equal to the size
    // leaves nothing to decode.
    if (offset >= bytes.size()) {
        throw Persistence::MessagePackSerializationException(
            "Failed to deserialize MessagePack data: no bytes at the offset");
    }
    return Persistence::UnpackStored(bytes.subspan(offset), &readSize);
}

}  // namespace Orvex::Social
