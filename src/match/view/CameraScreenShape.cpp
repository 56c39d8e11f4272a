/*
 * Adapts cameras and scene nodes to the screen's shape. BrelmontVirtualCameraSetup collects rows
 * from the data-asset collection and lets Choose pick one, while BrelmontTabletAdjuster takes a
 * single named row as its threshold. These and the size adjuster read the aspect ratio once, so a
 * later change of screen shape does not move anything again; CameraCopy is the one that works
 * every frame.
 */
#include "match/view/CameraScreenShape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/Screen.h"

namespace Corvalis::Match {

void CameraOrthographicSizeAdjuster::Awake() {
    auto* camera = GetComponent<Platform::Camera>();
    // Without a camera or with a height that cannot be divided by, the camera keeps its size.
    if (camera == nullptr || referenceHeight <= 0 || Platform::Screen::Height() <= 0) return;
    const float reference = static_cast<float>(referenceWidth) / static_cast<float>(referenceHeight);
    const float screen =
        static_cast<float>(Platform::Screen::Width()) / static_cast<float>(Platform::Screen::Height());
    if (screen <= 0) return;
    // Visible width is proportional to size times aspect, so scaling by reference / screen
    // preserves it. A 1600 × 800 reference on an 800 × 800 screen turns size 5 into 10; a 3200 ×
    // 800 screen gives 2.5, unless the minimum is higher.
    camera->SetOrthographicSize(
        std::max(minOrthographicSize, camera->OrthographicSize() * reference / screen));
}

void BrelmontCameraSetting::ReadData(const nlohmann::json& data) {
    // Each field's current value is the default, so an absent key leaves it unchanged. A value of
    // the wrong type makes the JSON library throw.
    LowestAspectRatio = data.value("LowestAspectRatio", LowestAspectRatio);
    CameraZPosition = data.value("CameraZPosition", CameraZPosition);
    TemplateYPosition = data.value("TemplateYPosition", TemplateYPosition);
}

int BrelmontCameraSetting::Compare(const BrelmontCameraSetting* a, const BrelmontCameraSetting* b) {
    if (a == nullptr && b == nullptr) return 0;
    if (a == nullptr) return -1;
    if (b == nullptr) return 1;
    // No nonzero difference is below the smallest positive float, so in effect only identical
    // ratios compare equal.
    if (std::fabs(a->LowestAspectRatio - b->LowestAspectRatio) < std::numeric_limits<float>::denorm_min())
        return 0;
    return a->LowestAspectRatio < b->LowestAspectRatio ? -1 : 1;
}

BrelmontCameraSettings* BrelmontCameraSettingsStatic::Values() {
    static Platform::Handle<BrelmontCameraSettings> cached;
    // The handle is weak: once the collection is destroyed, or if the search found nothing, the
    // next call searches again.
    if (auto* kept = cached.Get()) return kept;
    auto* found =
        Platform::Assets::DataAssetRegistry::FindCollection<BrelmontCameraSettings>(ValuesIdentifier);
    cached = Platform::Handle<BrelmontCameraSettings>(found);
    return found;
}

BrelmontCameraSetting* BrelmontCameraSettingsStatic::Ar1666() {
    static Platform::Assets::FixedDataAsset<BrelmontCameraSetting> cache(ValuesIdentifier, Ar1666Identifier);
    return cache.Get();
}

void RegisterCameraSettingTypes() {
    static std::once_flag once;
    // If a registration throws, the flag stays unset and the next call tries again.
    std::call_once(once, [] {
        Platform::Assets::DataAssetRegistry::RegisterItemType<BrelmontCameraSetting>(
            BrelmontCameraSetting::TypeName);
        Platform::Assets::DataAssetRegistry::RegisterCollectionType<BrelmontCameraSettings>(
            BrelmontCameraSettings::TypeName);
    });
}

const BrelmontCameraSetting* BrelmontVirtualCameraSetup::Choose(
    std::vector<const BrelmontCameraSetting*> settings, float aspect) {
    if (settings.empty()) return nullptr;
    std::sort(settings.begin(), settings.end(),
              [](const BrelmontCameraSetting* a, const BrelmontCameraSetting* b) {
                  return BrelmontCameraSetting::Compare(a, b) < 0;
              });
    // Compare puts missing settings first, so reversing the ascending order moves them to the end
    // and the largest ratio to the front. For ratios 1.3, 1.6 and 2.0, an aspect of 1.7 skips 2.0
    // and takes 1.6; an aspect of 1.2 matches none and falls through to 1.3.
    std::reverse(settings.begin(), settings.end());
    for (const BrelmontCameraSetting* setting : settings) {
        if (setting != nullptr && setting->LowestAspectRatio <= aspect) return setting;
    }
    // None qualifies: the lowest ratio, which is the last present setting of
    // that order (missing settings sort after it and apply nothing).
    for (auto it = settings.rbegin(); it != settings.rend(); ++it) {
        if (*it != nullptr) return *it;
    }
    // Reached only when every entry is null.
    return nullptr;
}

void BrelmontVirtualCameraSetup::Awake() {
    Platform::Camera* main = Platform::Camera::Main();
    BrelmontCameraSettings* collection = BrelmontCameraSettingsStatic::Values();
    if (main == nullptr || collection == nullptr) return;
    std::vector<const BrelmontCameraSetting*> settings;
    for (auto* item : collection->ItemsOf<BrelmontCameraSetting>()) settings.push_back(item);
    const BrelmontCameraSetting* chosen = Choose(std::move(settings), main->Aspect());
    if (chosen == nullptr) return;
    // The two nodes are independent, and each has a single local coordinate replaced so that the
    // rest of its scene placement survives.
    if (virtualCameraPosition != nullptr) {
        const Platform::Vector3 p = virtualCameraPosition->LocalPosition();
        virtualCameraPosition->SetLocalPosition({p.x, p.y, chosen->CameraZPosition});
    }
    if (templatePosition != nullptr) {
        const Platform::Vector3 p = templatePosition->LocalPosition();
        templatePosition->SetLocalPosition({p.x, chosen->TemplateYPosition, p.z});
    }
}

void BrelmontTabletAdjuster::Start() {
    Platform::Camera* main = Platform::Camera::Main();
    const BrelmontCameraSetting* ar1666 = BrelmontCameraSettingsStatic::Ar1666();
    // Without the setting the threshold is 0, so a main camera with a positive aspect leaves the
    // node where it is.
    const float threshold = ar1666 != nullptr ? ar1666->LowestAspectRatio : 0.0f;
    if (main != nullptr && main->Aspect() > threshold) return;
    Platform::GameObject* node = GetGameObject();
    const Platform::Vector3 p = node->LocalPosition();
    node->SetLocalPosition({p.x, p.y + TabletOffset, p.z});
}

// hasTarget remembers that a target was given. If that camera is later destroyed, copying stops
// instead of switching to the main camera.
CameraCopy::CameraCopy(Platform::Camera* target)
    : targetCamera(Platform::Handle<Platform::Camera>(target)), hasTarget(target != nullptr) {}

void CameraCopy::LateUpdate() {
    // The lookup repeats each frame until the node has a camera.
    if (camera == nullptr) camera = GetComponent<Platform::Camera>();
    Platform::Camera* target = hasTarget ? targetCamera.Get() : Platform::Camera::Main();
    // The main camera may be this very camera, in which case there is nothing to copy.
    if (camera == nullptr || target == nullptr || target == camera) return;
    Platform::GameObject* node = GetGameObject();
    node->SetWorldPosition(target->GetGameObject()->WorldPosition());
    node->SetWorldRotation(target->GetGameObject()->WorldRotation());
    camera->SetOrthographicSize(target->OrthographicSize());
}

}  // namespace Corvalis::Match
