/*
 * Turns encoded PNG or JPEG bytes into an RGBA texture. DecodeImage picks the decoder by
 * signature; each decoder reads the header, checks the size against the cap, and then allocates
 * and fills the pixels. PNG failures come back as return values, while libjpeg's fatal errors jump
 * out through setjmp and longjmp and are turned into a result by DecodeJpeg.
 */
#include "platform/graphics/ImageDecoder.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Platform::Graphics {

namespace {

// libjpeg's working memory beyond which a decode fails instead of growing
// (progressive pictures keep all their coefficients in memory).
constexpr long MaxJpegWorkingBytes = 256L * 1024 * 1024;

constexpr std::uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool WithinCap(std::size_t width, std::size_t height, std::size_t maxPixels) {
    // Dividing the cap avoids the overflow that width * height could have, and the height test
    // must come first to rule out a division by zero. With a cap of 16777216 and a height of 4000
    // the widest picture is 4194, so 5000 x 4000 is refused.
    return width > 0 && height > 0 && width <= maxPixels / height;
}

std::string TooLarge(std::size_t width, std::size_t height, std::size_t maxPixels) {
    return "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, more than the " + std::to_string(maxPixels) + " accepted";
}

DecodeResult DecodePng(std::span<const std::uint8_t> bytes, std::size_t maxPixels) {
    png_image image;
    // libpng's simplified API expects a zeroed struct with the version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        return {nullptr, std::string("unreadable PNG: ") + image.message};
    }
    if (!WithinCap(image.width, image.height, maxPixels)) {
        png_image_free(&image);
        return {nullptr, TooLarge(image.width, image.height, maxPixels)};
    }
    // The format must be set before PNG_IMAGE_SIZE, which works out the buffer size from it: four
    // bytes per pixel here. libpng converts palette, grey and 16-bit pictures to this layout.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows; no background is needed because the output
    // keeps its alpha.
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        std::string message = image.message;
        png_image_free(&image);
        return {nullptr, "unreadable PNG: " + message};
    }
    auto width = static_cast<std::int32_t>(image.width);
    auto height = static_cast<std::int32_t>(image.height);
    png_image_free(&image);
    return {std::make_shared<const Texture>(width, height, std::move(pixels)), {}};
}

// libjpeg reports fatal errors through error_exit, which must not return:
// it jumps back to the decode, whose frame holds only plain values, so no
// destructor is skipped.
struct JpegErrors {
    // Must stay the first member: JpegErrorExit casts libjpeg's pointer to the manager back to the
    // whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Drops warnings that libjpeg would print to stderr. Damage it only warns about, such as data that
// ends early, does not fail the decode.
void JpegSilence(j_common_ptr) {}

enum class JpegStep { Header, TooLarge, Pixels, Done };

// Decodes into `pixels`, which the caller owns. Returns the last step
// reached; on a failure `errors.message` says why.
JpegStep DecodeJpegInto(std::span<const std::uint8_t> bytes, std::size_t maxPixels, JpegErrors& errors,
                        std::vector<std::uint8_t>& pixels, JDIMENSION& width, JDIMENSION& height) {
    jpeg_decompress_struct info;
    // The error handlers go in before the decompressor is created, as creation can already report
    // an error.
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegErrorExit;
    errors.manager.output_message = JpegSilence;
    // Volatile because it changes between setjmp and longjmp; a plain local would have an
    // indeterminate value after the jump.
    volatile JpegStep step = JpegStep::Header;
    // setjmp returns 0 on the direct call and 1 when JpegErrorExit jumps back, so this branch is
    // the shared cleanup for every fatal error below.
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return step;
    }
    jpeg_create_decompress(&info);
    // The memory manager exists only once the decompressor is created, so the limit cannot be set
    // earlier.
    info.mem->max_memory_to_use = MaxJpegWorkingBytes;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (!WithinCap(info.image_width, info.image_height, maxPixels)) {
        width = info.image_width;
        height = info.image_height;
        jpeg_destroy_decompress(&info);
        return JpegStep::TooLarge;
    }
    step = JpegStep::Pixels;
    // Reading the header picks a default output colour space, so this override has to sit between
    // it and the start of decompression. The fourth byte of each pixel is filled as opaque.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    width = info.output_width;
    height = info.output_height;
    pixels.resize(static_cast<std::size_t>(width) * height * 4);
    while (info.output_scanline < info.output_height) {
        // jpeg_read_scanlines advances output_scanline, which both ends the loop and selects the
        // next row's place in the buffer.
        JSAMPROW row = pixels.data() + static_cast<std::size_t>(info.output_scanline) * width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return JpegStep::Done;
}

DecodeResult DecodeJpeg(std::span<const std::uint8_t> bytes, std::size_t maxPixels) {
    JpegErrors errors{};
    std::vector<std::uint8_t> pixels;
    JDIMENSION width = 0;
    JDIMENSION height = 0;
    switch (DecodeJpegInto(bytes, maxPixels, errors, pixels, width, height)) {
        case JpegStep::Done:
            return {std::make_shared<const Texture>(static_cast<std::int32_t>(width),
                                                    static_cast<std::int32_t>(height), std::move(pixels)),
                    {}};
        case JpegStep::TooLarge:
            return {nullptr, TooLarge(width, height, maxPixels)};
        // Header and Pixels both mean that a fatal error ended the decode, with its text in
        // errors.message.
        default:
            return {nullptr, std::string("unreadable JPEG: ") + errors.message};
    }
}

}  // namespace

ImageFormat DetectImageFormat(std::span<const std::uint8_t> bytes) noexcept {
    // The length tests come before the bytes are read, so empty or short input is Unknown.
    if (bytes.size() >= sizeof PngSignature &&
        std::memcmp(bytes.data(), PngSignature, sizeof PngSignature) == 0) {
        return ImageFormat::Png;
    }
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return ImageFormat::Jpeg;
    }
    return ImageFormat::Unknown;
}

DecodeResult DecodeImage(std::span<const std::uint8_t> bytes, std::size_t maxPixels) {
    switch (DetectImageFormat(bytes)) {
        case ImageFormat::Png:
            return DecodePng(bytes, maxPixels);
        case ImageFormat::Jpeg:
            return DecodeJpeg(bytes, maxPixels);
        default:
            return {nullptr, "not a PNG or JPEG picture"};
    }
}

}  // namespace Platform::Graphics
