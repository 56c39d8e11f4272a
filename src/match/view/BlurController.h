#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/runtime/SingletonComponent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/CommandBuffer.h"
#include "platform/graphics/Material.h"
#include "platform/routines/Coroutine.h"
#include "platform/util/EventSource.h"

namespace Platform {
class Canvas;
}

namespace Corvalis::Match {

// The full-screen blur behind popups: a post effect on the main camera
// driven by a stack of requests. Each window that wants a blur pushes a
// request when it opens (Activate) and pops it when it closes (Deactivate);
// the effect fades in with the first request and fades out and switches
// itself off with the last. A request blurs everything or keeps the
// exclusion camera's image sharp (the top request decides). The effect is a
// command list "Blur Buffer" attached to the main camera after its
// transparent forward pass, through the blur material's passes
// DownSamplePass and UpSamplePass. Lives on the main camera's node (it stays
// in its scene). Main thread.
class BlurController final : public Orvex::Core::SingletonComponent<BlurController> {
public:
    static constexpr const char* CommandBufferName = "Blur Buffer";
    static constexpr const char* OriginalTextureProperty = "_OriginalTexture";
    static constexpr const char* IntensityProperty = "_Intensity";
    static constexpr const char* LevelNameFormat = "currentDestination_{0}";
    static constexpr int DownSamplePass = 0;
    static constexpr int UpSamplePass = 1;
    static constexpr Platform::Graphics::CameraEvent AttachPoint =
        Platform::Graphics::CameraEvent::AfterForwardAlpha;

    // Set in the scene.
    std::string blurShader = "Hidden/Blur";
    Platform::Handle<Platform::Camera> exclusionCamera;
    std::int32_t downScaleCount = 2;
    float resolutionScaling = 0.5f;
    float transitionDuration = 0.1f;
    bool fixFlippedCamera = false;

    // The instance when one exists; never makes one.
    [[nodiscard]] static BlurController* Existing();

    // Pushes a request (true: blur everything) and switches the effect on.
    void Activate(bool blurAll, bool isInstant = false);
    // Pops the top request; throws Platform::InvalidOperationException
    // "Deactivate without a matching Activate." on an empty stack.
    void Deactivate(bool isInstant = false);
    // Builds the command list again and attaches it.
    void Startup();

    // Enabled with requests.
    [[nodiscard]] bool IsActive() const noexcept { return IsEnabled() && !blurCallStack.empty(); }
    // The top request's value; false without requests.
    [[nodiscard]] bool ShouldBlurEverything() const noexcept {
        return !blurCallStack.empty() && blurCallStack.back();
    }
    [[nodiscard]] Platform::Camera* ExclusionCamera() const noexcept { return exclusionCamera.Get(); }
    // Raised on every push and pop, after the stack changed.
    [[nodiscard]] Platform::Subscription OnBlurStackUpdatedEvent(std::function<void()> handler) {
        return blurStackUpdated.Subscribe(std::move(handler));
    }

    [[nodiscard]] std::size_t RequestCount() const noexcept { return blurCallStack.size(); }
    [[nodiscard]] const Platform::Graphics::CommandBufferPtr& BlurCommandBuffer() const noexcept {
        return blurCommandBuffer;
    }
    [[nodiscard]] const Platform::Graphics::MaterialPtr& BlurMaterial() const noexcept {
        return blurMaterial;
    }
    [[nodiscard]] std::pair<std::int32_t, std::int32_t> StartingResolution() const noexcept {
        return startingResolution;
    }
    // The intensity the material shows; 0 without a material.
    [[nodiscard]] float Intensity() const;

    [[nodiscard]] bool AddToPersistentRoot() override { return false; }

protected:
    void OnAwake() override;
    // Builds the effect when it has no command list.
    void OnEnable() override;
    // Removes the effect.
    void OnDisable() override;

private:
    void SetActive(bool activate, bool isInstant);
    void Build();
    void Remove();
    void SetIntensity(float value);
    static Platform::Enumerator Fade(Platform::Handle<BlurController> self, float target, float duration);

    std::vector<bool> blurCallStack;
    Platform::Graphics::CommandBufferPtr blurCommandBuffer;
    Platform::Graphics::MaterialPtr blurMaterial;
    std::pair<std::int32_t, std::int32_t> startingResolution{0, 0};
    Platform::Coroutine fade;
    Platform::Handle<Platform::Camera> mainCamera;
    Platform::EventSource<> blurStackUpdated;
};

// Moves its canvas between cameras as the blur requests change: with the
// blur on and blurring everything, to the main camera (blurred with the
// scene); on and keeping the exclusion camera sharp, to the exclusion camera
// (the canvas stays sharp); off, back to the camera it had when it started.
class CanvasBlurController final : public Platform::Component {
public:
    [[nodiscard]] Platform::Camera* OriginCamera() const noexcept { return originCamera.Get(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Apply();

    Platform::Handle<Platform::Canvas> canvas;
    Platform::Handle<Platform::Camera> originCamera;
    Platform::Subscription blurUpdated;
};

}  // namespace Corvalis::Match
