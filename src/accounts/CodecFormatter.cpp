#include "accounts/CodecFormatter.h"

#include <string>

namespace Orvex::Social {

namespace {

// Strings and binaries point into the caller's bytes instead of being copied.
bool ReferenceBuffer(msgpack::type::object_type, std::size_t, void*) { return true; }

}  // namespace

msgpack::object_handle UnpackAt(std::span<const std::uint8_t> bytes, std::size_t offset,
                                std::size_t& readSize) {
    using Persistence::MessagePackLimits;
    if (offset >= bytes.size()) {
        throw Persistence::MessagePackSerializationException(
            "Failed to deserialize MessagePack data: no bytes at the offset");
    }
    const msgpack::unpack_limit limit(MessagePackLimits::MaxValueEntries, MessagePackLimits::MaxValueEntries,
                                      MessagePackLimits::MaxStringBytes, MessagePackLimits::MaxStringBytes,
                                      MessagePackLimits::MaxStringBytes, MessagePackLimits::MaxValueDepth);
    try {
        std::size_t end = offset;
        msgpack::object_handle handle = msgpack::unpack(reinterpret_cast<const char*>(bytes.data()),
                                                        bytes.size(), end, &ReferenceBuffer, nullptr, limit);
        readSize = end - offset;
        return handle;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        throw Persistence::MessagePackSerializationException(
            std::string("Failed to deserialize MessagePack data: ") + error.what());
    }
}

}  // namespace Orvex::Social
