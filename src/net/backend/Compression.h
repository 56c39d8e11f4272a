#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Orvex::Net {

// A zlib stream that cannot be inflated as asked: corrupt, truncated, or of
// another length than declared.
class ZLibException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The two zlib operations of the envelopes.
//
// Each thread keeps one deflate and one inflate stream and resets it per
// call, which gives the same bytes as a fresh stream (compress2) at a fraction
// of the set-up cost. Safe from any number of threads at once.
class Compression {
public:
    // A complete zlib stream (RFC 1950: header 78 9C, deflate data, Adler-32)
    // of all of `input` at the default level (6).
    [[nodiscard]] static std::string ZLibCompress(std::string_view input);
    // The same into `output` (replaced), reusing its storage.
    static void ZLibCompress(std::string_view input, std::string& output);

    // Exactly `uncompressedSize` bytes inflated from the zlib stream `input`.
    // Throws ZLibException when the stream is corrupt or truncated, or
    // inflates to fewer or more bytes than that: nothing is padded or cut.
    // Allocates `uncompressedSize` bytes: the caller bounds it first.
    [[nodiscard]] static std::string ZLibDecompress(std::string_view input, std::size_t uncompressedSize);
    // The same into `output` (resized to exactly `uncompressedSize`).
    static void ZLibDecompress(std::string_view input, std::size_t uncompressedSize, std::string& output);
};

}  // namespace Orvex::Net
