/*
 * Builds the envelope serializer's error texts and lends each thread one reusable inflate buffer,
 * trimmed when the lease ends.
 */
#include "net/backend/VorlinkMessageSerializer.h"

namespace Orvex::Net::Internal {

namespace {
// A buffer that held more than this gives its storage back after use.
constexpr std::size_t KeptInflateBufferBytes = 256 * 1024;
}  // namespace

std::string NotAnEnvelopeText() { return "Invalid envelope: the frame does not decode as an envelope."; }

std::string UndecodableServerMessageText() { return "Invalid envelope: the server message does not decode."; }

std::string UncompressedSizeTooLargeText(std::uint64_t declared, std::uint32_t limit) {
    return "Invalid envelope: the declared uncompressed size " + std::to_string(declared) +
           " exceeds the limit of " + std::to_string(limit) + " bytes.";
}

namespace {
std::string& ThreadInflateBuffer() {
    thread_local std::string buffer;
    return buffer;
}
}  // namespace

// Leases on one thread refer to the same string, so two alive at once would overwrite each other's
// bytes.
InflateBufferLease::InflateBufferLease() : buffer_(ThreadInflateBuffer()) {}

InflateBufferLease::~InflateBufferLease() {
    // Swapping with a temporary releases the storage, which clear() would keep; a capacity of
    // exactly 262144 bytes stays.
    if (buffer_.capacity() > KeptInflateBufferBytes) std::string().swap(buffer_);
}

}  // namespace Orvex::Net::Internal
