#pragma once

#include <optional>
#include <vector>

#include "platform/assets/DataAssetRegistry.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform {
class Camera;
class GameObject;
}  // namespace Platform

namespace Corvalis::Match {

// The orthographic size grows on screens narrower than the reference, so the
// same width stays visible; never below minOrthographicSize. Applied once,
// when created, to the camera on its node.
class CameraOrthographicSizeAdjuster final : public Platform::Component {
public:
    CameraOrthographicSizeAdjuster(int referenceWidth, int referenceHeight, float minOrthographicSize)
        : referenceWidth(referenceWidth),
          referenceHeight(referenceHeight),
          minOrthographicSize(minOrthographicSize) {}

protected:
    void Awake() override;

private:
    int referenceWidth;
    int referenceHeight;
    float minOrthographicSize;
};

// One row of the virtual camera's placement by screen shape: used on screens
// whose aspect ratio is at least LowestAspectRatio. Data fields:
// {"LowestAspectRatio", "CameraZPosition", "TemplateYPosition"} (floats).
class BrelmontCameraSetting final : public Platform::Assets::DataAssetItem {
public:
    static constexpr const char* TypeName = "BrelmontCameraSetting";
    float LowestAspectRatio = 0;
    float CameraZPosition = 0;
    float TemplateYPosition = 0;

    void ReadData(const nlohmann::json& data) override;
    // Sort order: two missing settings are equal, a missing one comes first;
    // otherwise equal within the smallest positive float, else ascending by
    // LowestAspectRatio. Negative, zero or positive.
    [[nodiscard]] static int Compare(const BrelmontCameraSetting* a, const BrelmontCameraSetting* b);
};

class BrelmontCameraSettings final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "BrelmontCameraSettings";
};

// The settings collection and its named items, each looked up once by
// identifier and then kept.
class BrelmontCameraSettingsStatic {
public:
    static constexpr const char* ValuesIdentifier = "5b3e0c1f2a8d4e67b9c0d1e2f3a4b5c6";
    static constexpr const char* Ar1333Identifier = "1a2b3c4d5e6f47a8b9c0d1e2f3a4b501";
    static constexpr const char* Ar1500Identifier = "1a2b3c4d5e6f47a8b9c0d1e2f3a4b502";
    static constexpr const char* Ar1666Identifier = "1a2b3c4d5e6f47a8b9c0d1e2f3a4b503";
    static constexpr const char* Ar1777Identifier = "1a2b3c4d5e6f47a8b9c0d1e2f3a4b504";
    static constexpr const char* Ar2000Identifier = "1a2b3c4d5e6f47a8b9c0d1e2f3a4b505";
    static constexpr const char* Ar2166Identifier = "1a2b3c4d5e6f47a8b9c0d1e2f3a4b506";

    BrelmontCameraSettingsStatic() = delete;
    [[nodiscard]] static BrelmontCameraSettings* Values();
    [[nodiscard]] static BrelmontCameraSetting* Ar1666();
};

// Registers the camera setting kinds with the data-asset registry. Idempotent.
void RegisterCameraSettingTypes();

// Picks the virtual camera's depth and the court template's height for the
// main camera's aspect ratio when created: the settings in descending
// LowestAspectRatio order (missing ones last), the first whose ratio is at
// most the aspect; when none qualifies, the last of that order. Without a
// setting at all nothing changes.
class BrelmontVirtualCameraSetup final : public Platform::Component {
public:
    // Borrowed nodes of the scene; either may be null.
    BrelmontVirtualCameraSetup(Platform::GameObject* virtualCameraPosition,
                               Platform::GameObject* templatePosition)
        : virtualCameraPosition(virtualCameraPosition), templatePosition(templatePosition) {}

    // The setting that would be applied for `aspect` among `settings`.
    [[nodiscard]] static const BrelmontCameraSetting* Choose(
        std::vector<const BrelmontCameraSetting*> settings, float aspect);

protected:
    void Awake() override;

private:
    Platform::GameObject* virtualCameraPosition;
    Platform::GameObject* templatePosition;
};

// Moves its node up by TabletOffset on screens at most as wide for their
// height as the Ar1666 setting (or when there is no main camera).
class BrelmontTabletAdjuster final : public Platform::Component {
public:
    static constexpr float TabletOffset = 130;

protected:
    void Start() override;
};

// A second camera that copies the target camera (set, else the main camera)
// each frame, late: world position, rotation and orthographic size.
class CameraCopy final : public Platform::Component {
public:
    explicit CameraCopy(Platform::Camera* targetCamera = nullptr);

protected:
    void LateUpdate() override;

private:
    Platform::Camera* camera = nullptr;
    Platform::Handle<Platform::Camera> targetCamera;
    bool hasTarget = false;
};

}  // namespace Corvalis::Match
