#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform {
class Camera;
class RawImage;
}  // namespace Platform
namespace Platform::Graphics {
class RenderTexture;
}

namespace Corvalis::Match {

// Something that hands out a texture to show.
class BaseTextureProvider : public Platform::Component {
public:
    [[nodiscard]] virtual std::shared_ptr<Platform::Graphics::RenderTexture> GetTexture() = 0;
};

// Gives its camera a render texture of the screen's size (32-bit depth,
// 32-bit colour) when created, and hands out the camera's current target.
class CameraTargetTextureProvider final : public BaseTextureProvider {
public:
    static constexpr int DepthBits = 32;

    // Set in the scene; on this node when not set.
    Platform::Handle<Platform::Camera> camera;

    [[nodiscard]] std::shared_ptr<Platform::Graphics::RenderTexture> GetTexture() override;

protected:
    void Awake() override;
};

// Shows a provider's texture on an interface raw image when it starts.
class TextureAssigner final : public Platform::Component {
public:
    // Set in the scene.
    Platform::Handle<BaseTextureProvider> textureProvider;
    Platform::Handle<Platform::RawImage> targetGraphic;

    // The raw image shows the provider's texture (nothing unless both are set).
    void Assign();

protected:
    void Start() override;
};

}  // namespace Corvalis::Match
