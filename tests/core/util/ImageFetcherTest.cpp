/*
 * Tests the image decoder on pictures built in memory, then ImageFetcher against a local HTTP
 * server. The encoders produce valid PNG and JPEG data, and the chunk helpers assemble a PNG by
 * hand so that its header can claim any size. A fetch tries the address with .jpg and then with
 * .png. ImageFetcher keeps the last address, texture and sprite in static state, so the outcome of
 * one fetch affects the next, which several tests rely on.
 */
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/runtime/RoutineRunner.h"
#include "core/util/ImageFetcher.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/http/HttpClient.h"
#include "support/CoreFixture.h"
#include "support/FramePump.h"
#include "support/LoopbackHttpServer.h"

using Orvex::Utility::ImageFetcher;
using namespace Platform::Graphics;

namespace {

// A w × h picture whose pixel (x, y) is (x * 40, y * 40, 200, 255 - x).
std::vector<std::uint8_t> Gradient(int width, int height) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Different channels and a varying alpha reveal swapped axes or a dropped alpha. The
            // products wrap from 7 on (280 becomes 24), beyond the sizes used here.
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 40),
                                     200, static_cast<std::uint8_t>(255 - x)});
        }
    }
    return rgba;
}

std::string EncodePng(int width, int height) {
    std::vector<std::uint8_t> rgba = Gradient(width, height);
    png_image image;
    // libpng's simplified API expects the structure zeroed before the version is set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer, this call just computes the size; the second one writes the data.
    EXPECT_NE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr), 0);
    std::string out(size, '\0');
    EXPECT_NE(png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr), 0);
    out.resize(size);
    return out;
}

// A picture of one colour.
std::string EncodeJpeg(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // errors through it. The standard one ends the process on a fatal error.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // A null buffer with size 0 makes libjpeg allocate the memory itself, and the caller then has
    // to release it with free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. The quality comes
    // after, since the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row;
    // All rows are alike, so one row serves for every scanline.
    for (int x = 0; x < width; ++x) row.insert(row.end(), {red, green, blue});
    while (info.next_scanline < info.image_height) {
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    // Buffer and size are final only after jpeg_finish_compress has flushed the output.
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    jpeg_destroy_compress(&info);
    return out;
}

// The checksum PNG uses for its chunks, computed bit by bit.
std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

void PutBigEndian(std::string& out, std::uint32_t value) {
    // Highest byte first, as PNG requires: 100000 is written as 00 01 86 A0.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void PutChunk(std::string& out, const std::string& typeAndData) {
    // The length field leaves out the four letters of the type, so "IDATjunk" counts 4 and "IEND"
    // counts 0. The input must therefore hold at least four characters. The checksum, in contrast,
    // covers type and data.
    PutBigEndian(out, static_cast<std::uint32_t>(typeAndData.size() - 4));
    out += typeAndData;
    PutBigEndian(out, Crc32(typeAndData));
}

// A PNG whose header claims width × height and whose pixel data is junk.
std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    std::string header = "IHDR";
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    // The explicit length is needed because the literal contains zero bytes, which would otherwise
    // end the string early.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    std::string out("\x89PNG\r\n\x1a\n", 8);
    PutChunk(out, header);
    // The checksum matches the junk, so what is wrong is the pixel data itself and not a damaged
    // chunk.
    PutChunk(out, "IDATjunk");
    PutChunk(out, "IEND");
    return out;
}

// The span views the string's bytes without a copy, so the string has to live until the call
// returns, as a temporary argument does.
DecodeResult Decode(const std::string& bytes, std::size_t maxPixels = DefaultMaxImagePixels) {
    return DecodeImage(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        maxPixels);
}

TEST(ImageDecoder, DecodesPngAndJpegAndRefusesTheRest) {
    DecodeResult png = Decode(EncodePng(3, 2));
    ASSERT_NE(png.texture, nullptr) << png.error;
    EXPECT_EQ(png.texture->Width(), 3);
    EXPECT_EQ(png.texture->Height(), 2);
    // PNG is lossless, so the pixels must match exactly, row order and alpha included.
    EXPECT_EQ(png.texture->Pixels(), Gradient(3, 2));

    DecodeResult jpeg = Decode(EncodeJpeg(8, 4, 200, 40, 10));
    ASSERT_NE(jpeg.texture, nullptr) << jpeg.error;
    EXPECT_EQ(jpeg.texture->Width(), 8);
    // The last pixel of the 8 x 4 picture. JPEG is lossy, hence the tolerance of 4, and it has no
    // alpha, so the decoder must fill in 255.
    std::array<std::uint8_t, 4> pixel = jpeg.texture->Pixel(7, 3);
    EXPECT_NEAR(pixel[0], 200, 4);
    EXPECT_NEAR(pixel[1], 40, 4);
    EXPECT_NEAR(pixel[2], 10, 4);
    EXPECT_EQ(pixel[3], 255);

    struct Case {
        const char* name;
        std::string bytes;
        std::size_t maxPixels;
        // Left empty where the exact wording is not fixed; the loop then just asks for some
        // message.
        std::string error;
    };
    // The limit counts pixels: 8 x 4 is 32, one more than 31. For the huge header, the size is
    // what gets reported although the pixel data is junk, so the check comes before the pixels are
    // decoded.
    const Case refused[] = {
        {"huge header", PngHeaderOnly(100000, 100000), DefaultMaxImagePixels,
         "the picture is 100000 x 100000 pixels, more than the 16777216 accepted"},
        {"jpeg over a small cap", EncodeJpeg(8, 4, 0, 0, 0), 31,
         "the picture is 8 x 4 pixels, more than the 31 accepted"},
        {"text", "hello", DefaultMaxImagePixels, "not a PNG or JPEG picture"},
        {"empty", "", DefaultMaxImagePixels, "not a PNG or JPEG picture"},
        {"header without pixels", PngHeaderOnly(4, 4), DefaultMaxImagePixels, ""},
        {"cut jpeg", EncodeJpeg(8, 8, 1, 2, 3).substr(0, 20), DefaultMaxImagePixels, ""},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        DecodeResult result = Decode(c.bytes, c.maxPixels);
        EXPECT_EQ(result.texture, nullptr);
        if (c.error.empty()) {
            EXPECT_FALSE(result.error.empty());
        } else {
            EXPECT_EQ(result.error, c.error);
        }
    }
}

class Fetcher : public CorvaTest::CoreTest {
protected:
    // The client is a member of the fixture and new for each test, so ImageFetcher has to be
    // pointed at it every time.
    void SetUp() override { ImageFetcher::SetHttpClient(&client); }

    // Runs a fetch to its end on the real network clock.
    void Fetch(const std::string& path) {
        auto routine = Orvex::Framework::Routines::RoutineRunner::StartRoutine(
            ImageFetcher::FetchImageRoutine(server.Url(path)));
        // A failed ASSERT leaves just this helper, not the calling test, and requires the helper
        // to return void.
        ASSERT_NE(routine, nullptr);
        ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return !routine->IsRunning(); }));
    }

    CorvaTest::LoopbackHttpServer server;
    Platform::Http::CurlHttpClient client;
};

TEST_F(Fetcher, FallsBackFromJpgToPngAndRemembersTheAddress) {
    server.SetFile("/bots/ana.png", EncodePng(3, 2), 200, "image/png");
    Fetch("/bots/ana");
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"/bots/ana.jpg", "/bots/ana.png"}));
    SpritePtr sprite = ImageFetcher::Sprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Rect(), (SpriteRect{0, 0, 3, 2}));
    EXPECT_EQ(sprite->Pivot(), (SpritePivot{0, 0}));
    EXPECT_EQ(sprite->PixelsPerUnit(), 100);
    EXPECT_EQ(sprite->GetTexture()->Pixels(), Gradient(3, 2));
    // The remembered address has no extension, so a repeat is recognised whichever format was
    // found.
    EXPECT_EQ(ImageFetcher::LastImageURL(), server.Url("/bots/ana"));

    // The same address again ends at once with the same sprite.
    Fetch("/bots/ana");
    // The count stays at two because the repeat was answered without a request.
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(ImageFetcher::Sprite(), sprite);
}

TEST_F(Fetcher, JpgIsTakenFirst) {
    server.SetFile("/bots/bo.jpg", EncodeJpeg(4, 4, 10, 200, 30), 200, "image/jpeg");
    // The two pictures differ in size, so the sprite's rectangle tells which one was used.
    server.SetFile("/bots/bo.png", EncodePng(3, 2), 200, "image/png");
    Fetch("/bots/bo");
    EXPECT_EQ(server.Requests(), std::vector<std::string>{"/bots/bo.jpg"});
    ASSERT_NE(ImageFetcher::Sprite(), nullptr);
    EXPECT_EQ(ImageFetcher::Sprite()->Rect(), (SpriteRect{0, 0, 4, 4}));
}

TEST_F(Fetcher, MissingPictureFailsCleanlyAndDropsThePreviousOne) {
    // A successful fetch first, so that a null sprite later proves it was dropped and not merely
    // never set.
    server.SetFile("/bots/ana.png", EncodePng(3, 2));
    Fetch("/bots/ana");
    ASSERT_NE(ImageFetcher::Sprite(), nullptr);

    Fetch("/bots/nobody");
    EXPECT_EQ(server.RequestCount("/bots/nobody.jpg"), 1u);
    EXPECT_EQ(server.RequestCount("/bots/nobody.png"), 1u);
    EXPECT_EQ(ImageFetcher::Sprite(), nullptr);
    EXPECT_EQ(ImageFetcher::Texture(), nullptr);
    // A picture that is simply not there is no reason for a warning, unlike the refused responses
    // in the next test.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0u);

    // A failed address is not asked again while it is the last one.
    Fetch("/bots/nobody");
    EXPECT_EQ(server.RequestCount("/bots/nobody.jpg"), 1u);
    EXPECT_EQ(ImageFetcher::Sprite(), nullptr);
}

TEST_F(Fetcher, OversizedAndUndecodableResponsesCountAsMissing) {
    // One byte over the limit of 8388608. The .png answer is then tried and fails on its content,
    // so each address leaves its own warning.
    server.SetFile("/big.jpg", std::string(ImageFetcher::MaxResponseBytes + 1, 'x'));
    server.SetFile("/big.png", "not a picture");
    Fetch("/big");
    EXPECT_EQ(ImageFetcher::Sprite(), nullptr);
    EXPECT_EQ(
        log.Texts(Platform::LogLevel::Warning),
        (std::vector<std::string>{
            "[ImageFetcher] " + server.Url("/big.jpg") + " is refused: larger than 8388608 bytes",
            "[ImageFetcher] " + server.Url("/big.png") + " is not a picture: not a PNG or JPEG picture"}));
}

TEST_F(Fetcher, StoppedFetchChangesNothingFurther) {
    server.SetFile("/held.jpg", EncodeJpeg(2, 2, 0, 0, 0));
    // Held before the fetch starts; otherwise the answer could arrive before the test stops the
    // routine.
    server.Hold("/held.jpg");
    // Other coroutines may already be running, so the end is recognised by a return to this count,
    // not to zero.
    std::size_t before = GetEngine().RunningCoroutineCount();
    auto routine = Orvex::Framework::Routines::RoutineRunner::StartRoutine(
        ImageFetcher::FetchImageRoutine(server.Url("/held")));
    // Waits until the request has reached the server, so the stop falls in the middle of the
    // download.
    ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return server.HeldCount() == 1; }));
    Orvex::Framework::Routines::RoutineRunner::StopAndClear(routine);
    // Released after the stop, so the answer arrives for a routine that must no longer act on it.
    server.Release("/held.jpg");
    ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(),
                                           [&] { return GetEngine().RunningCoroutineCount() == before; }));
    EXPECT_EQ(ImageFetcher::Texture(), nullptr);
    EXPECT_EQ(ImageFetcher::Sprite(), nullptr);
    // A stopped fetch must not go on to the .png address either.
    EXPECT_EQ(server.RequestCount("/held.png"), 0u);
}

}  // namespace
