#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Vector.h"

namespace Platform {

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

// The root of an interface subtree drawn together. Canvases draw in
// ascending sorting order: a larger value draws above a smaller one.
class Canvas : public Component {
public:
    [[nodiscard]] int SortingOrder() const noexcept { return sortingOrder_; }
    void SetSortingOrder(int order) noexcept { sortingOrder_ = order; }
    // Whether the canvas sorts by its own order rather than its parent's.
    [[nodiscard]] bool OverrideSorting() const noexcept { return overrideSorting_; }
    void SetOverrideSorting(bool value) noexcept { overrideSorting_ = value; }

private:
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
};

// Opacity and input control of a subtree.
class CanvasGroup : public Component {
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
};

}  // namespace Platform
