/*
 * Checks that ZLibCompress, called again and again, yields the very bytes of a one-shot zlib call,
 * and that inflating succeeds only at the declared size. Compress2 supplies the expected bytes and
 * RandomBytes the input that hardly shrinks. The same calls are also made on four threads at once
 * and after failing streams, so state left over from one call would show up in a later one.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "net/backend/Compression.h"

namespace {

using Orvex::Net::Compression;
using Orvex::Net::ZLibException;

// A fixed seed gives the same bytes in every run, so a failure can be repeated.
std::string RandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// What a fresh stream gives: one compress2 call at the default level.
std::string Compress2(const std::string& input) {
    // compressBound gives the worst-case length, so compress2 has room for any input. The call
    // then overwrites size with the length it used, and the resize below cuts the string to that.
    uLongf size = compressBound(static_cast<uLong>(input.size()));
    std::string output(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(output.data()), &size,
                        reinterpret_cast<const Bytef*>(input.data()), static_cast<uLong>(input.size()),
                        Z_DEFAULT_COMPRESSION),
              Z_OK);
    output.resize(size);
    return output;
}

TEST(Compression, TheReusedStreamGivesTheBytesOfAFreshOneAndRoundTrips) {
    const std::vector<std::string> inputs = {
        "",
        "a",
        std::string(1000, 'a'),
        RandomBytes(500, 1),
        "the shuttle crosses the net " + std::string(300, 'x'),
        RandomBytes(70000, 2),  // longer than the window
    };
    // In the second pass even the empty input follows another one, the 70000 random bytes, so
    // leftovers in a stream would change its output.
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::string& input : inputs) {
            SCOPED_TRACE(input.size());
            const std::string compressed = Compression::ZLibCompress(input);
            ASSERT_GE(compressed.size(), 2u);
            EXPECT_EQ(static_cast<unsigned char>(compressed[0]), 0x78);
            EXPECT_EQ(static_cast<unsigned char>(compressed[1]), 0x9C);
            EXPECT_EQ(compressed, Compress2(input));
            EXPECT_EQ(Compression::ZLibDecompress(compressed, input.size()), input);
        }
    }
}

TEST(Compression, EachThreadHasItsOwnStreams) {
    const std::string input = "rally " + std::string(2000, 'r') + RandomBytes(300, 3);
    const std::string expected = Compress2(input);
    std::vector<std::thread> threads;
    // Each thread counts its good rounds in its own element, so the threads share no counter and
    // need no lock.
    std::vector<int> good(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                const std::string compressed = Compression::ZLibCompress(input);
                if (compressed == expected &&
                    Compression::ZLibDecompress(compressed, input.size()) == input) {
                    ++good[static_cast<std::size_t>(t)];
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(good, std::vector<int>(4, 200));
}

// Nothing is padded or cut: any other length than the declared one fails.
TEST(Compression, InflatingToAnythingButTheDeclaredSizeFails) {
    const std::string input(200, 'z');
    const std::string stream = Compression::ZLibCompress(input);
    std::string corrupt = stream;
    // Index 2 is the first byte after the two-byte zlib header. In 0xFF the block type bits are
    // 11, which deflate reserves.
    corrupt[2] = static_cast<char>(0xFF);  // an invalid block type
    std::string badChecksum = stream;
    // The last byte belongs to the Adler-32 checksum, so all 200 bytes inflate before the mismatch
    // is found.
    badChecksum.back() = static_cast<char>(badChecksum.back() ^ 0x01);
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t declared;
        std::string error;
    };
    // The truncated case drops the 4 checksum bytes and the last byte of the deflate data.
    const Case cases[] = {
        {"declared larger", stream, 201, "zlib: the stream inflates to 200 bytes, not the declared 201."},
        {"declared smaller", stream, 199, "zlib: the stream inflates to more than the declared 199 bytes."},
        {"declared zero", stream, 0, "zlib: the stream inflates to more than the declared 0 bytes."},
        {"truncated", stream.substr(0, stream.size() - 5), 200, "zlib: the compressed stream is truncated."},
        {"empty", std::string(), 200, "zlib: the compressed stream is truncated."},
        {"corrupt", corrupt, 200, "zlib: the compressed stream is corrupt (invalid block type)."},
        {"bad checksum", badChecksum, 200, "zlib: the compressed stream is corrupt (incorrect data check)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)Compression::ZLibDecompress(c.bytes, c.declared);
            ADD_FAILURE() << "no error";
        } catch (const ZLibException& error) {
            EXPECT_EQ(error.what(), c.error);
        }
    }
    // The stream of nothing inflates to exactly nothing; the streams still work after failures.
    EXPECT_EQ(Compression::ZLibDecompress(Compression::ZLibCompress(""), 0), "");
    EXPECT_EQ(Compression::ZLibDecompress(stream, 200), input);
}

}  // namespace
