#pragma once

#include "platform/ui/Canvas.h"

namespace Platform {

class GameObject;

// Where an interface node stands in world space: the anchored positions of
// the node's rectangle and of every ancestor's, added up (a node without a
// rectangle adds nothing). Anchors, pivots, rotations and scales are not
// modelled, so this is exact for nodes whose anchors meet at their parent's
// pivot, which is how scroll views place their content and items.
[[nodiscard]] Vector2 WorldPosition(const GameObject& node);

}  // namespace Platform
