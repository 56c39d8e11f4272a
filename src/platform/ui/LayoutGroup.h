#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Vector.h"

namespace Platform {

// Space kept free inside a layout group's rectangle, in canvas units.
struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

// Lays out the rectangles of its node's active children in a row or a
// column, in child order: each child is anchored and pivoted at the group's
// upper left corner, placed after the padding and the children before it
// with `spacing` between two; with childControlWidth / childControlHeight
// the group also sets the children's size across its axis to its own inner
// size. A child without a RectTransform takes no place. SetLayout runs the
// layout now (the engine's layout pass: each frame late while enabled, and
// when the group becomes enabled); PreferredSize is the size the children
// need with the padding. Main thread only.
class HorizontalOrVerticalLayoutGroup : public Component {
public:
    RectOffset padding;
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;

    void SetLayout();
    [[nodiscard]] Vector2 PreferredSize() const;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) noexcept : vertical_(vertical) {}
    void OnEnable() override { SetLayout(); }
    void LateUpdate() override { SetLayout(); }

private:
    bool vertical_;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() noexcept : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() noexcept : HorizontalOrVerticalLayoutGroup(true) {}
};

// Settings of a grid of equal cells: the room kept free, the cells' size,
// the gaps between them and how many cells make one line of the grid (a
// column count for a grid that grows downwards, a row count for one that
// grows sideways). Owners read them to size the grid's node; the headless
// build places no cells itself. Main thread only.
class GridLayoutGroup final : public Component {
public:
    RectOffset padding;
    Vector2 cellSize{100, 100};
    Vector2 spacing{};
    int constraintCount = 1;
};

}  // namespace Platform
