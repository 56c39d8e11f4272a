#pragma once

#include <cstddef>
#include <string>

#include "platform/graphics/Texture.h"
#include "platform/routines/Enumerator.h"

namespace Platform::Http {
class IHttpClient;
}

namespace Orvex::Utility {

// Downloads one picture by address over HTTP and makes a sprite of it,
// remembering only the last address and the last result: one picture at a
// time. The address comes without a file extension; ".jpg" is tried first,
// then ".png". Main thread only: run the routines on a component or through
// RoutineRunner. Two fetches running at once both write the shared result,
// the later writer winning.
//
// The class-wide result belongs to the running engine: it is cleared when
// the engine is torn down.
class ImageFetcher {
public:
    // Larger responses are refused (the picture counts as missing).
    static constexpr std::size_t MaxResponseBytes = 8u * 1024u * 1024u;
    static constexpr double RequestTimeoutSeconds = 30;

    ImageFetcher() = delete;

    // The sprite of the last successful fetch, or null (also after a fetch
    // that failed).
    [[nodiscard]] static const Platform::Graphics::SpritePtr& Sprite();
    // The address of the last fetch started.
    [[nodiscard]] static const std::string& LastImageURL();
    [[nodiscard]] static const Platform::Graphics::TexturePtr& Texture();

    // Ends at once when `imageURL` is the last address started (Sprite keeps
    // what it holds, even after a failure). Otherwise downloads imageURL +
    // ".jpg", else imageURL + ".png", and sets Sprite to a sprite over the
    // whole picture with its pivot at the lower left corner, or to null when
    // neither download gives a picture.
    static Platform::Enumerator FetchImageRoutine(std::string imageURL);
    // Downloads imageURL + format (".jpg") and decodes it into Texture. A
    // network error, an error status, an oversized response or bytes that
    // are not a picture set Sprite to null. A routine stopped early drops
    // its request and changes nothing further.
    static Platform::Enumerator FetchTexture(std::string imageURL, std::string format);

    // The client downloads go through; null restores the process-wide curl
    // client. The client outlives every fetch it serves.
    static void SetHttpClient(Platform::Http::IHttpClient* client);
};

}  // namespace Orvex::Utility
