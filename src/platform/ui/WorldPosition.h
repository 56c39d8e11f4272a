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

// The world point a node stands for on screen: for an interface node (one
// with a rectangle) the centre of its rectangle taken through the node's
// placement, which differs from the node's position when its pivot is off
// centre; for any other node its world position.
[[nodiscard]] Vector3 RectCentreWorldPoint(const GameObject& node);

}  // namespace Platform
