#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "net/transport/CommonMessageSerializer.h"
#include "tessel_protobuf_comm.pb.h"
#include "tessel_protobuf_packer.pb.h"

namespace Orvex::Tessel {

using Parcel = ::tessel::comm_proto::Parcel;
using Bag = ::tessel::comm_proto::Bag;
using Packet = ::tessel::packer_proto::Packet;
using ZLibCompressedPayload = ::tessel::packer_proto::ZLibCompressedPayload;

// A received frame that breaks the packing format. The channel closes with
// its text.
class InvalidPacketException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The stream serializer of the core-services connection.
//
// Frame (fixed by the backend, nothing to bump): a 4-byte big-endian length,
// then one encoded Packet: oneof content { bytes uncompressed = 1 (an encoded
// Bag); ZLibCompressedPayload zlib_compressed = 2 (compressed_data: the zlib
// stream of the encoded Bag; uncompressed_size: its length) }. A Bag holds
// parcels (1, repeated Parcel) and client_context (2, bytes), which is never
// written and ignored on reading.
//
// Writing: the object must be a Parcel (anything else fails the send with
// InvalidCastException). It goes alone into a Bag; every bag is offered to
// zlib, and the compressed form is sent whenever it is not longer than the
// encoded bag (at equal length too), else the plain one.
//
// Reading: a parcel left from the last bag is returned first, without
// touching the stream. Otherwise one frame is read: a zero-length frame, a
// packet with neither member, and a bag without parcels yield nothing (the
// channel reads on). The parcels of a bag are queued and returned one per
// read, in order. Bad input throws before anything is delivered: a frame or
// bag that does not decode (InvalidPacketException), a declared uncompressed
// size above the cap (checked before anything is allocated) and a stream that
// does not inflate to exactly the declared size (Net::ZLibException).
//
// Threads: any thread may write while the read thread reads; the parcel queue
// is touched by the reads only, so one serializer serves one channel.
class TesselMessageSerializer final : public Net::CommonMessageSerializer {
public:
    static constexpr std::uint32_t DefaultMaxUncompressedBytes = Net::BackendMaxFrameBytes;

    explicit TesselMessageSerializer(std::int32_t maxBodyBytes = Net::BackendMaxFrameBytes,
                                     std::uint32_t maxUncompressedBytes = DefaultMaxUncompressedBytes);

    using CommonMessageSerializer::ReadObject;
    using CommonMessageSerializer::WriteObject;

    [[nodiscard]] std::uint32_t MaxUncompressedBytes() const noexcept { return maxUncompressedBytes_; }
    // Parcels received and not yet returned.
    [[nodiscard]] std::size_t QueuedParcelCount() const noexcept { return parcelQueue_.size(); }

    // The zlib form of the encoded bag with its length; none when the bag
    // cannot be compressed (too large for zlib).
    [[nodiscard]] static std::optional<ZLibCompressedPayload> GetCompressedPayload(const Bag& bag);
    // The payload inflated to exactly its declared size, into `output`.
    void DecompressPayload(const ZLibCompressedPayload& payload, std::string& output) const;

protected:
    void WriteObjectInternal(const Net::Object& messageWrap, Platform::Net::IStream& stream) override;
    [[nodiscard]] Net::Object ReadObjectInternal(Platform::Net::IStream& stream) override;

private:
    [[nodiscard]] Net::Object TakeQueuedParcel();

    std::uint32_t maxUncompressedBytes_;
    std::deque<std::shared_ptr<Parcel>> parcelQueue_;
};

}  // namespace Orvex::Tessel
