#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/Image.h"

namespace Platform {

class GameObject;

// Headless stand-ins for the engine's interface drawing components. Nothing
// is drawn: they hold the values that drawing would read, so that windows and
// widgets can be driven and checked frame by frame. Main thread only.

// A rectangle: position of its lower left corner and its size, in canvas units.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// How a canvas is placed: over the whole screen, on a plane in front of its
// camera, or as an object in the world.
enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// The root of an interface subtree drawn together. Canvases draw by sorting
// layer, then in ascending sorting order within a layer: a larger value draws
// above a smaller one.
class Canvas : public Component {
public:
    static constexpr const char* DefaultSortingLayer = "Default";

    [[nodiscard]] Platform::RenderMode RenderMode() const noexcept { return renderMode_; }
    void SetRenderMode(Platform::RenderMode mode) noexcept { renderMode_ = mode; }
    // The camera a camera-space or world-space canvas is drawn by. Held
    // weakly: null once the camera is destroyed.
    [[nodiscard]] Camera* WorldCamera() const noexcept { return worldCamera_.Get(); }
    void SetWorldCamera(Camera* camera) noexcept { worldCamera_ = camera; }
    // Distance of a camera-space canvas from its camera, in world units.
    [[nodiscard]] float PlaneDistance() const noexcept { return planeDistance_; }
    void SetPlaneDistance(float distance) noexcept { planeDistance_ = distance; }
    // The name of the sorting layer the canvas draws in.
    [[nodiscard]] const std::string& SortingLayerName() const noexcept { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }

    [[nodiscard]] int SortingOrder() const noexcept { return sortingOrder_; }
    void SetSortingOrder(int order) noexcept { sortingOrder_ = order; }
    // Whether the canvas sorts by its own order rather than its parent's.
    [[nodiscard]] bool OverrideSorting() const noexcept { return overrideSorting_; }
    void SetOverrideSorting(bool value) noexcept { overrideSorting_ = value; }

private:
    Handle<Camera> worldCamera_;
    std::string sortingLayerName_ = DefaultSortingLayer;
    float planeDistance_ = 100;
    Platform::RenderMode renderMode_ = Platform::RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
};

// The canvas nearest to `node` among the node and its ancestors, inactive
// ones included (null without one): the canvas that draws the node.
[[nodiscard]] Canvas* NearestCanvas(GameObject* node);

// Opacity and input control of a subtree. As a raycast filter it lets
// touches through to the graphics below it while it does not block raycasts.
class CanvasGroup : public Component, public ICanvasRaycastFilter {
public:
    // 0 (transparent) to 1 (opaque); values outside are clamped on write.
    [[nodiscard]] float Alpha() const noexcept { return alpha_; }
    void SetAlpha(float alpha) noexcept;
    [[nodiscard]] bool Interactable() const noexcept { return interactable_; }
    void SetInteractable(bool value) noexcept { interactable_ = value; }
    // Whether the subtree catches touches (false lets them through).
    [[nodiscard]] bool BlocksRaycasts() const noexcept { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) noexcept { blocksRaycasts_ = value; }
    [[nodiscard]] bool IgnoreParentGroups() const noexcept { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value) noexcept { ignoreParentGroups_ = value; }

    [[nodiscard]] bool IsRaycastLocationValid(Vector2) const override { return blocksRaycasts_; }

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

// The rectangle of an interface node relative to its parent's: anchors as
// fractions of the parent's rectangle (0,0 lower left, 1,1 upper right), the
// offset of the pivot from the anchors and the size beyond the anchors'
// span, in canvas units.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};

    // The node's rectangle in its own space (the pivot at the origin), for a
    // parent rectangle of `parentSize` (the anchors' span adds to sizeDelta).
    [[nodiscard]] Rect LocalRect(Vector2 parentSize = {}) const noexcept;
    // The rectangle's width and height under its parent node's rectangle
    // (sized the same way up the tree; no parent rectangle: no span).
    [[nodiscard]] Vector2 Size() const;

    // The corners' offsets from their anchors: lower left (anchoredPosition
    // minus sizeDelta times pivot) and upper right (anchoredPosition plus
    // sizeDelta times one minus pivot). Writing one corner moves only that
    // corner: sizeDelta and anchoredPosition change so the other stays.
    [[nodiscard]] Vector2 OffsetMin() const noexcept;
    [[nodiscard]] Vector2 OffsetMax() const noexcept;
    void SetOffsetMin(Vector2 offset) noexcept;
    void SetOffsetMax(Vector2 offset) noexcept;

    // The node's local placement (GameObject::LocalPosition, LocalScale),
    // for code that holds the rectangle.
    [[nodiscard]] const Vector3& LocalPosition() const noexcept;
    void SetLocalPosition(const Vector3& position) noexcept;
    [[nodiscard]] const Vector3& LocalScale() const noexcept;
    void SetLocalScale(const Vector3& scale) noexcept;
};

}  // namespace Platform
