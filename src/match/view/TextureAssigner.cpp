/*
 * Routes a camera's picture to an interface image: Awake points the camera at a new texture, and
 * Start passes the provider's current texture to the image. The target must be set before Assign
 * runs, because the image is not updated again until the next Assign.
 */
#include "match/view/TextureAssigner.h"

#include "platform/engine/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/RenderTarget.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

namespace Corvalis::Match {

void CameraTargetTextureProvider::Awake() {
    if (camera.Get() == nullptr)
        camera = Platform::Handle<Platform::Camera>(GetGameObject()->GetComponent<Platform::Camera>());
    Platform::Camera* target = camera.Get();
    if (target == nullptr) return;
    // The screen size is read once here, so a later resize leaves this texture as it is.
    target->SetTargetTexture(std::make_shared<Platform::Graphics::RenderTexture>(
        Platform::Screen::Width(), Platform::Screen::Height(), DepthBits,
        Platform::Graphics::TextureFormat::RGBA32));
}

std::shared_ptr<Platform::Graphics::RenderTexture> CameraTargetTextureProvider::GetTexture() {
    Platform::Camera* target = camera.Get();
    return target != nullptr ? target->TargetTexture() : nullptr;
}

void TextureAssigner::Assign() {
    BaseTextureProvider* provider = textureProvider.Get();
    Platform::RawImage* image = targetGraphic.Get();
    if (provider == nullptr || image == nullptr) return;
    // A provider whose camera is gone gives null, which is passed on to the image.
    image->SetTexture(provider->GetTexture());
}

void TextureAssigner::Start() { Assign(); }

}  // namespace Corvalis::Match
