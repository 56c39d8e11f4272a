// Cost of writing and reading one user-service envelope of about 100 B, 400 B
// and 2 KB (the encoded client or server union), each beside a baseline made
// of the bare library steps it cannot avoid:
// - encode: serialising the union, deflating it on a reused zlib stream and
//   copying it into a frame behind a 4-byte big-endian length (the program's
//   own work should add at most 20%);
// - open: reading the frame body, decoding the envelope, inflating on a
//   reused stream and decoding the union into a reused message (at most 20%).
// The program's serializer writes to and reads from the same kind of
// in-memory stream as its baseline.
//
// Also: one reused deflate stream against a fresh compress2 per message, for
// the same bytes.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "net/backend/Compression.h"
#include "net/backend/VorlinkMessageSerializer.h"
#include "platform/net/ISocket.h"

namespace {

using Orvex::Net::Object;
using Orvex::Net::UserServiceMessageSerializer;
using UserEnvelope = ::Vorlink::UserProto::Envelope;
namespace user = vorlink::user_proto;

// A write target that keeps only the last write's size, and a read source
// over fixed bytes that starts again on Rewind: neither copies more than the
// stream contract asks.
class BenchStream final : public Platform::Net::IStream {
public:
    // The span is a view and not a copy, so the bytes must outlive the stream. Without an argument
    // there is nothing to read and the stream serves as a write target.
    explicit BenchStream(std::span<const std::uint8_t> readable = {}) : readable_(readable) {}

    std::size_t Read(std::span<std::uint8_t> buffer) override {
        // A read is cut to what is left and returns 0 at the end. For a 104-byte frame, a 4-byte
        // header read moves the position to 4 and a 100-byte body read takes the rest.
        const std::size_t count = std::min(buffer.size(), readable_.size() - position_);
        std::memcpy(buffer.data(), readable_.data() + position_, count);
        position_ += count;
        return count;
    }
    void Write(std::span<const std::uint8_t> bytes) override {
        // Overwritten and not added up: the frame size in the labels is the size of the last Write
        // call.
        written_ = bytes.size();
        // Makes the compiler assume the bytes are looked at, so building the frame cannot be
        // dropped as unused work.
        benchmark::DoNotOptimize(bytes.data());
    }
    void Flush() override {}
    void Rewind() { position_ = 0; }
    [[nodiscard]] std::size_t Written() const { return written_; }

private:
    std::span<const std::uint8_t> readable_;
    std::size_t position_ = 0;
    std::size_t written_ = 0;
};

// Settings updates, the largest requests the game sends: keys and values of
// text, as compressible as the real ones.
user::FromClient ClientUnion(std::size_t targetBytes) {
    user::FromClient fromClient;
    // The explicit length is needed because the literal contains zero bytes: without it the string
    // would end after the first byte.
    fromClient.set_context_id(std::string("\x2A\x00\x00\x00\x00\x00\x00\x00", 8));
    auto* request = fromClient.mutable_update_user_settings_request();
    // The size is checked before each addition, so the union stops at the first size that reaches
    // the target and usually ends a little above it. Nothing is random, so a given target yields
    // the same settings on every run.
    for (int i = 0; fromClient.ByteSizeLong() < targetBytes; ++i) {
        auto* setting = request->add_settings_updates();
        setting->set_ns("game");
        setting->set_key("last_unlocked_tier_" + std::to_string(i));
        // The remainders vary the text without random numbers: i = 3 gives 21 % 13 = 8 and 3 % 5 =
        // 3, so "tier_8_character_3".
        setting->set_string("tier_" + std::to_string(i * 7 % 13) + "_character_" + std::to_string(i % 5));
    }
    return fromClient;
}

// A server answer of about the same size: a profile with fields.
user::FromServer ServerUnion(std::size_t targetBytes) {
    user::FromServer server;
    server.set_client_context_id(std::string("\x2A\x00\x00\x00\x00\x00\x00\x00", 8));
    auto* profile = server.mutable_get_user_profile_response()->mutable_success();
    profile->set_id("4f0c2a9e-77d1-4c5b-9a43-2b8e61d0c7aa");
    profile->set_display_name("Player");
    // Stops by the same rule as ClientUnion, so the labels show the actual size and not the
    // target.
    for (int i = 0; server.ByteSizeLong() < targetBytes; ++i) {
        auto* field = profile->add_fields();
        field->set_ns("profile");
        field->set_key("stat_" + std::to_string(i));
        // For i = 2 this is 62 % 17 = 11, so "value_11".
        field->set_string("value_" + std::to_string(i * 31 % 17));
    }
    return server;
}

// Called before the timed loop, so building the message is not part of the encoding cost.
Object OutgoingEnvelope(std::size_t targetBytes) {
    auto envelope = std::make_shared<UserEnvelope>();
    envelope->SetFromClientMsg(std::make_shared<user::FromClient>(ClientUnion(targetBytes)));
    return Object(std::move(envelope));
}

// ---- encode -------------------------------------------------------------------------

class ReusedDeflate {
public:
    ReusedDeflate() { deflateInit(&stream_, Z_DEFAULT_COMPRESSION); }
    ~ReusedDeflate() { deflateEnd(&stream_); }
    std::size_t Compress(const std::string& input, std::vector<std::uint8_t>& output) {
        // Forgets the previous message but keeps the memory allocated by deflateInit, which is
        // what reusing the stream saves. It also sets total_out back to zero, and the return value
        // relies on that.
        deflateReset(&stream_);
        // The bound is the worst case for this input, so a single deflate call with Z_FINISH has
        // room to complete. The vector is therefore usually longer than the result; only the first
        // returned number of bytes belong to it.
        output.resize(deflateBound(&stream_, static_cast<uLong>(input.size())));
        // zlib declares next_in without const by default, hence the cast; deflate only reads the
        // input.
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        stream_.avail_in = static_cast<uInt>(input.size());
        stream_.next_out = output.data();
        stream_.avail_out = static_cast<uInt>(output.size());
        deflate(&stream_, Z_FINISH);
        return stream_.total_out;
    }

private:
    // Zeroed before the constructor body runs. deflateInit reads the allocator fields, and null
    // there selects zlib's own allocation functions.
    z_stream stream_{};
};

// The frame built here holds the length and the deflated union directly, with no envelope message
// around them. The stream and the compressed buffer live across iterations, while the encoded
// string and the frame are allocated anew in each.
void BM_EncodeBaseline(benchmark::State& state) {
    const user::FromClient fromClient = ClientUnion(static_cast<std::size_t>(state.range(0)));
    ReusedDeflate deflater;
    std::vector<std::uint8_t> compressed;
    BenchStream sink;
    for (auto _ : state) {
        const std::string encoded = fromClient.SerializeAsString();
        const std::size_t size = deflater.Compress(encoded, compressed);
        std::vector<std::uint8_t> frame(4 + size);
        // The length goes out highest byte first and does not count its own four bytes: a size of
        // 300 is written as 0, 0, 1, 44.
        frame[0] = static_cast<std::uint8_t>(size >> 24);
        frame[1] = static_cast<std::uint8_t>(size >> 16);
        frame[2] = static_cast<std::uint8_t>(size >> 8);
        frame[3] = static_cast<std::uint8_t>(size);
        std::memcpy(frame.data() + 4, compressed.data(), size);
        sink.Write(frame);
    }
    state.SetLabel(std::to_string(fromClient.ByteSizeLong()) + " B union, frame " +
                   std::to_string(sink.Written()));
}
// The arguments are the target sizes in bytes that range(0) passes to ClientUnion.
BENCHMARK(BM_EncodeBaseline)->Arg(100)->Arg(400)->Arg(2048);

void BM_EncodeEnvelope(benchmark::State& state) {
    const Object envelope = OutgoingEnvelope(static_cast<std::size_t>(state.range(0)));
    // Created once outside the loop, so whatever it keeps between messages is reused, as the
    // baseline reuses its stream.
    UserServiceMessageSerializer serializer;
    BenchStream sink;
    for (auto _ : state) serializer.WriteObject(envelope, sink);
    state.SetLabel(std::to_string(envelope.Get<UserEnvelope>()->FromClientUnion()->ByteSizeLong()) +
                   " B union, frame " + std::to_string(sink.Written()));
}
BENCHMARK(BM_EncodeEnvelope)->Arg(100)->Arg(400)->Arg(2048);

// ---- open ---------------------------------------------------------------------------

std::vector<std::uint8_t> ServerFrame(std::size_t targetBytes) {
    const std::string encoded = ServerUnion(targetBytes).SerializeAsString();
    user::Envelope envelope;
    envelope.mutable_zlib_compressed()->set_compressed_data(Orvex::Net::Compression::ZLibCompress(encoded));
    // BM_OpenBaseline sizes its output buffer from this field, so it must be the exact length
    // before compression.
    envelope.mutable_zlib_compressed()->set_uncompressed_size(static_cast<std::uint32_t>(encoded.size()));
    const std::string body = envelope.SerializeAsString();
    // A body of 260 bytes gets the header 0, 0, 1, 4, which BM_OpenBaseline puts back together by
    // shifting.
    std::vector<std::uint8_t> frame = {
        static_cast<std::uint8_t>(body.size() >> 24), static_cast<std::uint8_t>(body.size() >> 16),
        static_cast<std::uint8_t>(body.size() >> 8), static_cast<std::uint8_t>(body.size())};
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

class ReusedInflate {
public:
    ReusedInflate() { inflateInit(&stream_); }
    ~ReusedInflate() { inflateEnd(&stream_); }
    // The output must already have the full inflated length, because the method writes into the
    // existing characters and never resizes the string.
    void Inflate(const std::string& input, std::string& output) {
        inflateReset(&stream_);
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        stream_.avail_in = static_cast<uInt>(input.size());
        stream_.next_out = reinterpret_cast<Bytef*>(output.data());
        stream_.avail_out = static_cast<uInt>(output.size());
        // All the input and all the output room are present, so Z_FINISH can complete the stream
        // in one call.
        inflate(&stream_, Z_FINISH);
    }

private:
    // Zeroed because inflateInit reads the allocator fields and the input pointer before any
    // message is set.
    z_stream stream_{};
};

void BM_OpenBaseline(benchmark::State& state) {
    const std::vector<std::uint8_t> frame = ServerFrame(static_cast<std::size_t>(state.range(0)));
    // Views the frame declared just above, which therefore has to live as long as the source.
    BenchStream source(frame);
    ReusedInflate inflater;
    std::vector<std::uint8_t> body;
    user::Envelope envelope;
    std::string inflated;
    user::FromServer server;
    for (auto _ : state) {
        // Without this the second iteration would start at the end of the frame and read nothing.
        source.Rewind();
        std::uint8_t header[4];
        (void)source.Read(header);
        // Each byte is widened before its shift; as a plain int, a first byte of 128 or more would
        // be shifted into the sign bit. The header 0, 0, 1, 4 gives 256 + 4 = 260.
        const std::size_t length = (std::size_t{header[0]} << 24) | (std::size_t{header[1]} << 16) |
                                   (std::size_t{header[2]} << 8) | std::size_t{header[3]};
        body.resize(length);
        (void)source.Read(body);
        // Parsing clears the reused message first, so no fields of the previous iteration remain,
        // while memory it already holds can serve again.
        envelope.ParseFromArray(body.data(), static_cast<int>(body.size()));
        // Gives Inflate the exact room it needs.
        inflated.resize(envelope.zlib_compressed().uncompressed_size());
        inflater.Inflate(envelope.zlib_compressed().compressed_data(), inflated);
        server.ParseFromString(inflated);
        benchmark::DoNotOptimize(server.content_case());
    }
    // The union's size comes from the message decoded in the last iteration, so the label also
    // reflects what was actually parsed.
    state.SetLabel(std::to_string(server.ByteSizeLong()) + " B union, frame " + std::to_string(frame.size()));
}
BENCHMARK(BM_OpenBaseline)->Arg(100)->Arg(400)->Arg(2048);

void BM_OpenEnvelope(benchmark::State& state) {
    const std::vector<std::uint8_t> frame = ServerFrame(static_cast<std::size_t>(state.range(0)));
    BenchStream source(frame);
    UserServiceMessageSerializer serializer;
    for (auto _ : state) {
        source.Rewind();
        // The object lives for one iteration, so releasing the decoded envelope is part of the
        // measured time.
        Object read = serializer.ReadObject(source);
        // Reaches through the envelope to the decoded union and reads the same field as the
        // baseline's last step.
        benchmark::DoNotOptimize(read.Get<UserEnvelope>()->FromServerUnion()->content_case());
    }
    state.SetLabel("frame " + std::to_string(frame.size()));
}
BENCHMARK(BM_OpenEnvelope)->Arg(100)->Arg(400)->Arg(2048);

// ---- the zlib stream ------------------------------------------------------------------

void BM_CompressFreshStream(benchmark::State& state) {
    const std::string encoded = ClientUnion(static_cast<std::size_t>(state.range(0))).SerializeAsString();
    // Sized once for the worst case, so the loop measures compression and no buffer growth.
    std::string output(compressBound(static_cast<uLong>(encoded.size())), '\0');
    for (auto _ : state) {
        // compress2 takes the capacity in this variable and leaves the compressed length in it. It
        // must be set again in each iteration, or the next call would take the last result's
        // length for its capacity.
        uLongf size = static_cast<uLongf>(output.size());
        compress2(reinterpret_cast<Bytef*>(output.data()), &size,
                  reinterpret_cast<const Bytef*>(encoded.data()), static_cast<uLong>(encoded.size()),
                  Z_DEFAULT_COMPRESSION);
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(BM_CompressFreshStream)->Arg(400);

void BM_CompressReusedStream(benchmark::State& state) {
    // The same function and target size as in BM_CompressFreshStream, so both compress identical
    // bytes.
    const std::string encoded = ClientUnion(static_cast<std::size_t>(state.range(0))).SerializeAsString();
    std::string output;
    for (auto _ : state) {
        // This form writes into the caller's string, which is kept across iterations so that its
        // storage can be reused.
        Orvex::Net::Compression::ZLibCompress(encoded, output);
        benchmark::DoNotOptimize(output.data());
    }
}
BENCHMARK(BM_CompressReusedStream)->Arg(400);

}  // namespace

BENCHMARK_MAIN();
