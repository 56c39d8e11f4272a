/*
 * Maps the screen's safe area in pixels to the anchors of one child node. Update polls for a
 * difference from lastSafeArea_, and ApplySafeArea decides whether the new area may be recorded
 * there or has to be tried again.
 */
#include "ui/widgets/CanvasHelper.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Screen.h"

namespace Orvex::UI {

Platform::Rect SafeArea::Rect() noexcept { return Platform::Screen::SafeArea(); }

void CanvasHelper::Awake() {
    canvas_ = Platform::Handle<Platform::Canvas>(GetComponent<Platform::Canvas>());
    if (!canvas_) {
        Platform::Log::Error("[CanvasHelper] The node '" + GetGameObject()->Name() +
                             "' has no canvas: the safe area is not applied.");
    }
}

void CanvasHelper::Update() {
    if (SafeArea::Rect() != lastSafeArea_) ApplySafeArea();
}

void CanvasHelper::ApplySafeArea() {
    const Platform::Rect safeArea = SafeArea::Rect();
    Platform::RectTransform* node = safeAreaTransform.Get();
    if (node == nullptr) {
        // Recorded even with no node to fit; otherwise Update would see a difference and call this
        // again every frame.
        lastSafeArea_ = safeArea;
        return;
    }
    if (!canvas_) return;
    // Every canvas covers the whole screen.
    const auto width = static_cast<float>(Platform::Screen::Width());
    const auto height = static_cast<float>(Platform::Screen::Height());
    // Left unrecorded, so that the next frame tries again.
    if (width <= 0 || height <= 0) return;
    lastSafeArea_ = safeArea;
    // On a 1000 by 2000 screen with a safe area at y 100 and height 1800, the anchors run from (0,
    // 0.05) to (1, 0.95).
    node->anchorMin = {safeArea.x / width, safeArea.y / height};
    node->anchorMax = {(safeArea.x + safeArea.width) / width, (safeArea.y + safeArea.height) / height};
}

}  // namespace Orvex::UI
