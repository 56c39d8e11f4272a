/*
 * Fetches one picture at a time into a single process-wide record and wraps it in a sprite.
 * FetchImageRoutine steps FetchTexture for the .jpg and, when that leaves no texture, for the
 * .png, then builds the sprite. FetchTexture waits for the response, has it decoded and reports
 * only through the shared record: a texture on success, a null sprite on failure. The record is
 * emptied when the engine is torn down.
 */
#include "core/util/ImageFetcher.h"

#include <memory>
#include <span>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/http/HttpClient.h"
#include "platform/log/Log.h"
#include "platform/tasks/Tasks.h"

namespace Orvex::Utility {

namespace {

struct FetcherState {
    Platform::Graphics::SpritePtr sprite;
    std::string lastImageURL;
    Platform::Graphics::TexturePtr texture;
    Platform::Http::IHttpClient* http = nullptr;
};

FetcherState& State() {
    static FetcherState state;
    return state;
}

const bool teardownRegistered = [] {
    // The assignment also drops a client set through SetHttpClient, so later fetches use the
    // shared curl client again.
    Platform::Engine::RegisterTeardownHook([] { State() = FetcherState{}; });
    return true;
}();

Platform::Http::IHttpClient& Client() {
    (void)teardownRegistered;
    Platform::Http::IHttpClient* http = State().http;
    return http != nullptr ? *http : Platform::Http::CurlHttpClient::Shared();
}

}  // namespace

const Platform::Graphics::SpritePtr& ImageFetcher::Sprite() { return State().sprite; }

const std::string& ImageFetcher::LastImageURL() { return State().lastImageURL; }

const Platform::Graphics::TexturePtr& ImageFetcher::Texture() { return State().texture; }

void ImageFetcher::SetHttpClient(Platform::Http::IHttpClient* client) {
    (void)teardownRegistered;
    State().http = client;
}

Platform::Enumerator ImageFetcher::FetchImageRoutine(std::string imageURL) {
    FetcherState& state = State();
    if (imageURL == state.lastImageURL) co_return;
    // Recorded before the download starts, so a second call for the same address ends at once
    // while the first is still waiting.
    state.lastImageURL = imageURL;
    // Cleared so that the null checks below see the outcome of this fetch, not of the last one.
    // The old sprite stays until a download fails or the new sprite is built.
    state.texture = nullptr;
    // The downloads are stepped here rather than yielded as child routines,
    // so that stopping this routine stops them too.
    Platform::Enumerator jpg = FetchTexture(imageURL, ".jpg");
    while (jpg.MoveNext()) co_yield std::move(jpg.Current());
    if (State().texture == nullptr) {
        Platform::Enumerator png = FetchTexture(imageURL, ".png");
        while (png.MoveNext()) co_yield std::move(png.Current());
    }
    Platform::Graphics::TexturePtr texture = State().texture;
    // The failing FetchTexture has already set the sprite to null.
    if (texture == nullptr) co_return;
    Platform::Graphics::SpriteRect rect{0, 0, static_cast<float>(texture->Width()),
                                        static_cast<float>(texture->Height())};
    State().sprite = std::make_shared<const Platform::Graphics::Sprite>(
        texture, rect, Platform::Graphics::SpritePivot{0, 0},
        Platform::Graphics::Sprite::DefaultPixelsPerUnit);
}

Platform::Enumerator ImageFetcher::FetchTexture(std::string imageURL, std::string format) {
    std::string url = imageURL + format;
    Platform::Task<Platform::Http::HttpResponse> request =
        Client().GetAsync(url, RequestTimeoutSeconds, MaxResponseBytes);
    co_yield Platform::WaitUntil([request] { return request.IsCompleted(); });
    // Shared ownership keeps the body alive for the decoding task, which may outlive this routine
    // when it is stopped early.
    auto response = std::make_shared<Platform::Http::HttpResponse>(request.GetResult());
    if (response->error == Platform::Http::HttpError::TooLarge) {
        Platform::Log::Warning("[ImageFetcher] " + url + " is refused: larger than " +
                               std::to_string(MaxResponseBytes) + " bytes");
    }
    if (!response->IsSuccess()) {
        State().sprite = nullptr;
        co_return;
    }
    Platform::Task<Platform::Graphics::DecodeResult> decode = Platform::Tasks::Run([response] {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(response->body.data());
        return Platform::Graphics::DecodeImage(std::span<const std::uint8_t>(bytes, response->body.size()));
    });
    co_yield Platform::WaitUntil([decode] { return decode.IsCompleted(); });
    Platform::Graphics::DecodeResult result = decode.GetResult();
    if (result.texture == nullptr) {
        Platform::Log::Warning("[ImageFetcher] " + url + " is not a picture: " + result.error);
        State().sprite = nullptr;
        co_return;
    }
    // The sprite is left alone here, so a direct call that succeeds changes only the texture.
    State().texture = std::move(result.texture);
}

}  // namespace Orvex::Utility
