/*
 * Turns byte strings into zlib streams and back, in one zlib call where possible, on streams that
 * each thread keeps between calls. The overloads that return a string make an empty one and hand
 * over to those that fill a caller's string. These check the sizes, reset the thread's stream,
 * point it at input and output, and read the outcome from the result code together with the room
 * left. Compression sizes its output by an upper bound and trims it, while decompression trusts no
 * length but the declared one and throws on a mismatch.
 */
#include "net/backend/Compression.h"

#include <zlib.h>

#include <limits>
#include <new>

namespace Orvex::Net {

namespace {

// One stream per thread, made on first use and ended with the thread.
class Deflater {
public:
    Deflater() {
        if (deflateInit(&stream_, Z_DEFAULT_COMPRESSION) != Z_OK) throw std::bad_alloc();
    }
    ~Deflater() { deflateEnd(&stream_); }
    // Not copyable, because zlib's internal state points back at its own z_stream and a copy would
    // end the same state twice.
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    z_stream& Reset() {
        // Clears the counters and any state left by a call that failed midway, but keeps the
        // allocated memory and the level.
        deflateReset(&stream_);
        return stream_;
    }

private:
    z_stream stream_{};
};

class Inflater {
public:
    Inflater() {
        if (inflateInit(&stream_) != Z_OK) throw std::bad_alloc();
    }
    ~Inflater() { inflateEnd(&stream_); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    z_stream& Reset() {
        inflateReset(&stream_);
        return stream_;
    }

private:
    z_stream stream_{};
};

Deflater& ThreadDeflater() {
    thread_local Deflater deflater;
    return deflater;
}

Inflater& ThreadInflater() {
    thread_local Inflater inflater;
    return inflater;
}

// zlib counts in 32-bit units; the envelopes stay far below.
void CheckSize(std::size_t size) {
    if (size > std::numeric_limits<uInt>::max()) throw ZLibException("zlib: the data is too large.");
}

[[noreturn]] void ThrowStreamError(const z_stream& stream, int result) {
    // Running out of memory says nothing about the data, so it is kept apart from the stream
    // errors.
    if (result == Z_MEM_ERROR) throw std::bad_alloc();
    std::string text = "zlib: the compressed stream is corrupt";
    if (stream.msg != nullptr) text += std::string(" (") + stream.msg + ")";
    throw ZLibException(text + ".");
}

}  // namespace

std::string Compression::ZLibCompress(std::string_view input) {
    std::string output;
    ZLibCompress(input, output);
    return output;
}

void Compression::ZLibCompress(std::string_view input, std::string& output) {
    CheckSize(input.size());
    z_stream& stream = ThreadDeflater().Reset();
    // The bound leaves room for the whole stream, so a single Z_FINISH call can complete it.
    // `input` must not view `output`, whose bytes may move or change here.
    output.resize(deflateBound(&stream, static_cast<uLong>(input.size())));
    // The cast only satisfies zlib's non-const pointer; deflate does not write to its input.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = static_cast<uInt>(output.size());
    const int result = deflate(&stream, Z_FINISH);
    if (result != Z_STREAM_END) {
        output.clear();
        throw ZLibException("zlib: compression failed.");
    }
    output.resize(stream.total_out);
}

std::string Compression::ZLibDecompress(std::string_view input, std::size_t uncompressedSize) {
    std::string output;
    ZLibDecompress(input, uncompressedSize, output);
    return output;
}

void Compression::ZLibDecompress(std::string_view input, std::size_t uncompressedSize, std::string& output) {
    CheckSize(input.size());
    CheckSize(uncompressedSize);
    output.resize(uncompressedSize);
    z_stream& stream = ThreadInflater().Reset();
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    // With a declared size of 0 the stream still gets one byte of room, so that any data it holds
    // shows by filling it.
    Bytef probe = 0;
    stream.next_out = uncompressedSize > 0 ? reinterpret_cast<Bytef*>(output.data()) : &probe;
    stream.avail_out = uncompressedSize > 0 ? static_cast<uInt>(uncompressedSize) : 1;

    int result = inflate(&stream, Z_FINISH);
    // Declared 5, actual 6: the first call fills all five bytes and gives Z_BUF_ERROR, then the
    // second puts the sixth into the probe and avail_out drops to 0.
    if (result == Z_BUF_ERROR && uncompressedSize > 0 && stream.avail_out == 0) {
        // The declared bytes are all there; the stream must end now, without
        // one byte more.
        stream.next_out = &probe;
        stream.avail_out = 1;
        result = inflate(&stream, Z_FINISH);
        if (stream.avail_out == 0) {
            throw ZLibException("zlib: the stream inflates to more than the declared " +
                                std::to_string(uncompressedSize) + " bytes.");
        }
    }
    if (result == Z_STREAM_END) {
        // Catches short streams: declared 10, actual 7 ends normally with total_out at 7. A
        // one-byte stream declared as 0 can also end here, with total_out at 1.
        if (stream.total_out != uncompressedSize) {
            throw ZLibException("zlib: the stream inflates to " + std::to_string(stream.total_out) +
                                " bytes, not the declared " + std::to_string(uncompressedSize) + ".");
        }
        return;
    }
    // The stream has not ended. Either the probe of a declared 0 is full, or the input ran out
    // first.
    if (result == Z_BUF_ERROR || result == Z_OK) {
        if (uncompressedSize == 0 && stream.avail_out == 0) {
            throw ZLibException("zlib: the stream inflates to more than the declared 0 bytes.");
        }
        throw ZLibException("zlib: the compressed stream is truncated.");
    }
    ThrowStreamError(stream, result);
}

}  // namespace Orvex::Net
