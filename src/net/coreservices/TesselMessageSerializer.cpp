/*
 * Moves parcels over the stream inside packets whose content is an encoded bag, plain or
 * zlib-compressed. Writing builds bag, encoding and packet as locals, so it shares no changing
 * state with reading. Reading fills parcelQueue_ from one frame and drains it, one parcel per
 * call, before it asks the stream for the next. The base class does the framing through
 * SendMessageBytes and GetMessageBytes.
 */
#include "net/coreservices/TesselMessageSerializer.h"

#include <limits>
#include <utility>

#include "net/backend/Compression.h"
#include "net/backend/VorlinkMessageSerializer.h"
#include "net/comm/CommErrors.h"

namespace Orvex::Tessel {

// The two limits are independent: maxBodyBytes goes to the base class for the frame body, while
// maxUncompressedBytes bounds what a compressed body may declare, as a short zlib stream can stand
// for far more bytes.
TesselMessageSerializer::TesselMessageSerializer(std::int32_t maxBodyBytes,
                                                 std::uint32_t maxUncompressedBytes)
    : CommonMessageSerializer(Net::PacketHeaderType::FourBytesBigEndian, maxBodyBytes),
      maxUncompressedBytes_(maxUncompressedBytes) {}

namespace {

std::optional<ZLibCompressedPayload> CompressEncoded(std::string_view encoded) {
    // Has to precede the cast below: uncompressed_size has 32 bits, so an encoding of 4294967296
    // bytes would be declared as 0. An empty result makes the writer fall back to the plain form.
    if (encoded.size() > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    ZLibCompressedPayload payload;
    try {
        Net::Compression::ZLibCompress(encoded, *payload.mutable_compressed_data());
    } catch (const Net::ZLibException&) {
        return std::nullopt;
    }
    payload.set_uncompressed_size(static_cast<std::uint32_t>(encoded.size()));
    return payload;
}

}  // namespace

std::optional<ZLibCompressedPayload> TesselMessageSerializer::GetCompressedPayload(const Bag& bag) {
    return CompressEncoded(bag.SerializeAsString());
}

void TesselMessageSerializer::DecompressPayload(const ZLibCompressedPayload& payload,
                                                std::string& output) const {
    // The declared size comes from the sender. The limit itself is allowed: with a cap of 1000,
    // 1000 passes and 1001 throws.
    if (payload.uncompressed_size() > maxUncompressedBytes_) {
        throw InvalidPacketException("Invalid packet: the declared uncompressed size " +
                                     std::to_string(payload.uncompressed_size()) + " exceeds the limit of " +
                                     std::to_string(maxUncompressedBytes_) + " bytes.");
    }
    Net::Compression::ZLibDecompress(payload.compressed_data(), payload.uncompressed_size(), output);
}

void TesselMessageSerializer::WriteObjectInternal(const Net::Object& messageWrap,
                                                  Platform::Net::IStream& stream) {
    const Parcel* parcel = messageWrap.Get<Parcel>();
    if (parcel == nullptr) throw Net::InvalidCastException(messageWrap.Type(), typeid(Parcel));
    Bag bag;
    *bag.add_parcels() = *parcel;
    std::string encoded = bag.SerializeAsString();
    Packet packet;
    std::optional<ZLibCompressedPayload> compressed = CompressEncoded(encoded);
    // Compares the zlib stream alone, without the size field sent beside it. For an encoding of
    // 120 bytes, a stream of 120 is sent compressed and one of 121 gives way to the plain form.
    // Both strings must still be intact here, so the moves come after the test.
    if (compressed && compressed->compressed_data().size() <= encoded.size()) {
        *packet.mutable_zlib_compressed() = std::move(*compressed);
    } else {
        packet.set_uncompressed(std::move(encoded));
    }
    SendMessageBytes(stream, packet);
}

// The queue must not be empty, as front() on an empty deque is undefined; both calls in
// ReadObjectInternal ensure this.
Net::Object TesselMessageSerializer::TakeQueuedParcel() {
    std::shared_ptr<Parcel> parcel = std::move(parcelQueue_.front());
    parcelQueue_.pop_front();
    return Net::Object(std::move(parcel));
}

Net::Object TesselMessageSerializer::ReadObjectInternal(Platform::Net::IStream& stream) {
    if (!parcelQueue_.empty()) return TakeQueuedParcel();

    std::int32_t messageSize = 0;
    std::optional<std::vector<std::uint8_t>> body = GetMessageBytes(stream, messageSize);
    if (!body || messageSize == 0) return {};
    Packet packet;
    if (!packet.ParseFromArray(body->data(), static_cast<int>(body->size()))) {
        throw InvalidPacketException("Invalid packet: the frame does not decode as a packet.");
    }
    Bag bag;
    bool decoded = false;
    switch (packet.content_case()) {
        // With no member set, uncompressed() gives the empty default, which parses as a bag
        // without parcels and ends in the empty return below.
        case Packet::kUncompressed:
        case Packet::CONTENT_NOT_SET:
            decoded = bag.ParseFromString(packet.uncompressed());
            break;
        case Packet::kZlibCompressed: {
            // The bag is parsed inside this block, while the lease on the buffer is still held.
            Net::Internal::InflateBufferLease inflated;
            DecompressPayload(packet.zlib_compressed(), inflated.Bytes());
            decoded = bag.ParseFromString(inflated.Bytes());
            break;
        }
        default:
            throw Platform::ArgumentException("Unable to unpack incoming message, unknown content type: \"" +
                                              std::to_string(static_cast<int>(packet.content_case())) + "\"");
    }
    if (!decoded) throw InvalidPacketException("Invalid packet: the bag does not decode.");
    if (bag.parcels_size() == 0) return {};
    // The queue is empty at this point, or the first line would have returned, so the order is
    // that of the bag. With three parcels, the first is returned now and the next two calls return
    // the others without reading.
    for (Parcel& parcel : *bag.mutable_parcels())
        parcelQueue_.push_back(std::make_shared<Parcel>(std::move(parcel)));
    return TakeQueuedParcel();
}

}  // namespace Orvex::Tessel
