// A stream of length-prefixed frames, read frame by frame as a channel's read
// thread reads them through the framing serializer until the stream ends.
//
// Input: one byte choosing the header type (its value modulo 3: varint, four
// bytes big-endian, four bytes little-endian) and the cap (bit 7 set: the
// relay's, else the backend's), then the stream's bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "net/transport/CommonMessageSerializer.h"
#include "platform/net/MemoryStream.h"
#include "support/FuzzSupport.h"

namespace {

using namespace Orvex::Net;

// The framing serializer with the plainest wire object: a frame's body.
class BodySerializer final : public CommonMessageSerializer {
public:
    using CommonMessageSerializer::CommonMessageSerializer;
    using CommonMessageSerializer::ReadObject;

protected:
    void WriteObjectInternal(const Object&, Platform::Net::IStream&) override {}
    Object ReadObjectInternal(Platform::Net::IStream& stream) override {
        std::int32_t messageSize = 0;
        std::optional<std::vector<std::uint8_t>> body = GetMessageBytes(stream, messageSize);
        if (!body) return {};
        if (body->size() != static_cast<std::size_t>(messageSize)) __builtin_trap();
        return Object::Make(std::move(*body));
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CorvaFuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const auto header = static_cast<PacketHeaderType>((data[0] & 0x7F) % 3);
    const std::int32_t cap = (data[0] & 0x80) != 0 ? RelayMaxFrameBytes : BackendMaxFrameBytes;
    BodySerializer serializer(header, cap);
    Platform::Net::MemoryStream stream(CorvaFuzz::Bytes(data + 1, size - 1));
    try {
        while (stream.RemainingCount() > 0) {
            if (!serializer.ReadObject(stream)) break;
        }
    } catch (const InvalidFrameException&) {
        // The channel closes with its text.
    }
    return 0;
}
