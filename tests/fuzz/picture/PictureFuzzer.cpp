// Picture bytes as the picture fetcher receives them over HTTP, decoded to a
// texture (PNG or JPEG, found by the signature) with the default size cap.
#include <cstddef>
#include <cstdint>

#include "platform/graphics/ImageDecoder.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CorvaFuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Platform::Graphics::DecodeResult result =
        Platform::Graphics::DecodeImage(CorvaFuzz::Bytes(data, size));
    // Every failure of the bytes is an error text, never a throw.
    if (result.texture == nullptr && result.error.empty()) __builtin_trap();
    return 0;
}
