/*
 * Blurs the camera's picture while at least one caller wants it, and moves canvases between
 * cameras to match. Activate and Deactivate push and pop a stack; its first entry starts a fade
 * in, and emptying it starts a fade out that ends by disabling the component. Enabling builds the
 * command buffer and material, disabling removes them. Each stack change raises an event on which
 * CanvasBlurController picks its canvas's camera again.
 */
#include "match/view/BlurController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/runtime/SingletonEngineObjectHelper.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/routines/Enumerator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"
#include "platform/util/Exceptions.h"

namespace Corvalis::Match {

namespace {

using Platform::Graphics::RenderTargetIdentifier;
using Platform::Graphics::Shader;

// Levels are found by name alone, so creating, drawing and releasing a level must all use this
// function; level 0 is "currentDestination_0".
std::string LevelName(std::int32_t level) { return "currentDestination_" + std::to_string(level); }

// Halves round to the even neighbour (the default rounding mode).
std::int32_t RoundHalfToEven(float value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

}  // namespace

BlurController* BlurController::Existing() {
    return Orvex::Core::SingletonEngineObjectHelper<BlurController>::Current();
}

void BlurController::OnAwake() {
    Platform::Camera* camera = Platform::Camera::Main();
    // Falls back on a camera on this object. There may be none at all, in which case Build makes
    // the buffer but attaches it nowhere.
    if (camera == nullptr) camera = GetGameObject()->GetComponent<Platform::Camera>();
    mainCamera = Platform::Handle<Platform::Camera>(camera);
}

void BlurController::Activate(bool blurAll, bool isInstant) {
    // Pushed before SetActive, which takes a stack size of 1 to mean the first request.
    blurCallStack.push_back(blurAll);
    SetActive(true, isInstant);
}

void BlurController::Deactivate(bool isInstant) {
    if (blurCallStack.empty())
        throw Platform::InvalidOperationException("Deactivate without a matching Activate.");
    blurCallStack.pop_back();
    SetActive(false, isInstant);
}

void BlurController::SetActive(bool activate, bool isInstant) {
    // Enabling comes first so that the material exists before the fade writes to it.
    if (activate) SetEnabled(true);
    // Raised for nested calls too, because the new top entry may ask for a different kind of blur
    // even when no fade starts.
    blurStackUpdated.Raise();
    // For two Activate calls followed by two Deactivate calls, only the first and the fourth start
    // a fade.
    const bool first = activate && blurCallStack.size() == 1;
    const bool last = !activate && blurCallStack.empty();
    if (!first && !last) return;
    // Two fades at once would overwrite each other's intensity, and an old fade out would disable
    // the component during a new fade in.
    if (fade.IsValid()) StopCoroutine(fade);
    // The smallest positive float instead of 0, since Fade divides by the duration and 0 / 0 is
    // not a number.
    const float duration = isInstant ? std::numeric_limits<float>::denorm_min() : transitionDuration;
    fade = StartCoroutine(Fade(Platform::Handle<BlurController>(this), activate ? 1.0f : 0.0f, duration));
}

// Static, with a weak handle looked up again after each yield, because the controller may be
// destroyed while the fade waits.
Platform::Enumerator BlurController::Fade(Platform::Handle<BlurController> self, float target,
                                          float duration) {
    float passed = 0;
    while (passed <= duration) {
        BlurController* blur = self.Get();
        if (blur == nullptr) co_return;
        const float start = 1 - target;
        // Runs from the opposite end to the target: fading to 0 over 0.5 s, at 0.125 s the value
        // is 1 + 0.25 * (0 - 1) = 0.75.
        blur->SetIntensity(start + std::clamp(passed / duration, 0.0f, 1.0f) * (target - start));
        passed += Platform::Time::DeltaTime();
        co_yield nullptr;
    }
    BlurController* blur = self.Get();
    if (blur == nullptr) co_return;
    // The last step in the loop usually falls short of the target, so it is set exactly here.
    blur->SetIntensity(target);
    if (target == 0) blur->SetEnabled(false);
}

void BlurController::SetIntensity(float value) {
    if (blurMaterial != nullptr) blurMaterial->SetFloat(Shader::PropertyToID(IntensityProperty), value);
}

float BlurController::Intensity() const {
    return blurMaterial != nullptr ? blurMaterial->GetFloat(Shader::PropertyToID(IntensityProperty)) : 0.0f;
}

void BlurController::OnEnable() {
    if (blurCommandBuffer == nullptr) Build();
}

void BlurController::OnDisable() { Remove(); }

void BlurController::Startup() {
    // Build attaches a new buffer without taking off the old one, so the old one has to go first.
    Remove();
    Build();
}

void BlurController::Build() {
    Platform::Camera* camera = mainCamera.Get();
    if (camera != nullptr) camera->SetForceIntoRenderTexture(fixFlippedCamera);
    blurCommandBuffer = std::make_shared<Platform::Graphics::CommandBuffer>(CommandBufferName);
    blurMaterial = std::make_shared<Platform::Graphics::Material>(blurShader);
    // A scaling of 0.5 on a width of 1365 gives 682.5, which rounds to the even 682.
    startingResolution = {
        RoundHalfToEven(resolutionScaling * static_cast<float>(Platform::Screen::Width())),
        RoundHalfToEven(resolutionScaling * static_cast<float>(Platform::Screen::Height()))};

    auto& commands = *blurCommandBuffer;
    const RenderTargetIdentifier cameraTarget = RenderTargetIdentifier::CameraTarget();
    commands.SetGlobalTexture(Shader::PropertyToID(OriginalTextureProperty), cameraTarget);
    auto level = [](std::int32_t i) {
        return RenderTargetIdentifier::Temporary(Shader::PropertyToID(LevelName(i)));
    };
    std::int32_t width = startingResolution.first;
    std::int32_t height = startingResolution.second;
    commands.GetTemporaryRT(Shader::PropertyToID(LevelName(0)), width, height, 0,
                            Platform::Graphics::FilterMode::Bilinear);
    commands.Blit(cameraTarget, level(0), blurMaterial, DownSamplePass);
    // A small screen stops the down-steps early; only the levels made are
    // sampled up again.
    std::int32_t made = 0;
    // With downScaleCount 4, a 20 by 12 start gives 10 by 6, then 5 by 3, and stops there as the
    // height is no longer above 3; made is 2. Neither side can be halved below 2.
    for (std::int32_t i = 1; i <= downScaleCount && height > 3 && width >= 4; ++i) {
        width /= 2;
        height /= 2;
        commands.GetTemporaryRT(Shader::PropertyToID(LevelName(i)), width, height, 0,
                                Platform::Graphics::FilterMode::Bilinear);
        commands.Blit(level(i - 1), level(i), blurMaterial, DownSamplePass);
        made = i;
    }
    // Goes back up through the same textures, releasing each level once it has been read.
    for (std::int32_t i = made; i >= 1; --i) {
        commands.Blit(level(i), level(i - 1), blurMaterial, UpSamplePass);
        commands.ReleaseTemporaryRT(Shader::PropertyToID(LevelName(i)));
    }
    commands.Blit(level(0), cameraTarget);
    Platform::Camera* exclusion = exclusionCamera.Get();
    // Drawn after the blur passes, so the exclusion camera's picture is not blurred.
    commands.Blit(RenderTargetIdentifier::Of(exclusion != nullptr ? exclusion->TargetTexture() : nullptr),
                  cameraTarget);

    if (camera != nullptr) camera->AddCommandBuffer(AttachPoint, blurCommandBuffer);
    SetIntensity(1);
}

void BlurController::Remove() {
    blurMaterial.reset();
    // The null check lets Remove run repeatedly, or before anything has been built.
    if (blurCommandBuffer != nullptr) {
        if (Platform::Camera* camera = mainCamera.Get()) {
            camera->RemoveCommandBuffer(AttachPoint, blurCommandBuffer);
            camera->SetForceIntoRenderTexture(false);
        }
        blurCommandBuffer->Clear();
    }
    blurCommandBuffer.reset();
}

// ---- CanvasBlurController -----------------------------------------------

void CanvasBlurController::Start() {
    canvas = Platform::Handle<Platform::Canvas>(GetGameObject()->GetComponent<Platform::Canvas>());
    // Remembered before Apply, which may already replace the canvas's camera.
    if (Platform::Canvas* c = canvas.Get())
        originCamera = Platform::Handle<Platform::Camera>(c->WorldCamera());
    // Needed at once, since a blur that is already active raises no event for a canvas that starts
    // later.
    Apply();
    if (BlurController* blur = BlurController::Existing()) {
        Platform::Handle<CanvasBlurController> self(this);
        blurUpdated = blur->OnBlurStackUpdatedEvent([self] {
            if (CanvasBlurController* controller = self.Get()) controller->Apply();
        });
    }
}

void CanvasBlurController::OnDestroy() { blurUpdated.Reset(); }

void CanvasBlurController::Apply() {
    Platform::Canvas* c = canvas.Get();
    if (c == nullptr) return;
    BlurController* blur = BlurController::Existing();
    if (blur != nullptr && blur->IsActive()) {
        // Under the main camera the canvas is blurred with the rest; under the exclusion camera it
        // stays sharp.
        c->SetWorldCamera(blur->ShouldBlurEverything() ? Platform::Camera::Main() : blur->ExclusionCamera());
    } else {
        c->SetWorldCamera(originCamera.Get());
    }
}

}  // namespace Corvalis::Match
