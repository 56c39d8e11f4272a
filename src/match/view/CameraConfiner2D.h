#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector.h"

namespace Platform {
class Camera;
class GameObject;
}  // namespace Platform

namespace Corvalis::Match {

// An axis-aligned rectangle in the court plane (z = 0).
struct Bounds2D {
    Platform::Vector2 center{};
    Platform::Vector2 size{};
    [[nodiscard]] Platform::Vector2 Min() const noexcept {
        return {center.x - size.x / 2, center.y - size.y / 2};
    }
    [[nodiscard]] Platform::Vector2 Max() const noexcept {
        return {center.x + size.x / 2, center.y + size.y / 2};
    }
    // Edges included.
    [[nodiscard]] bool Contains(Platform::Vector2 point) const noexcept;
};

// Keeps the camera's view inside a world rectangle: each frame, late, a view
// corner outside the rectangle pushes the camera back in (x and y; z kept).
// The rectangle is the camera's view at creation until SetBounds gives two
// markers (a court's WorldBoundingBoxHolder does). On the camera's node,
// which must carry a Platform::Camera. Main thread.
class CameraConfiner2D final : public Platform::Component {
public:
    // Stores the markers (borrowed, weakly held) and recomputes the rectangle.
    void SetBounds(Platform::GameObject* worldLeftBottom, Platform::GameObject* worldRightTop);
    // The camera's view now: centred on its (x, y), 2 × size × aspect by 2 × size.
    [[nodiscard]] Bounds2D GetCameraBounds() const;
    [[nodiscard]] const Bounds2D& ConfinementBounds() const noexcept { return confinementBounds; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void RecomputeBounds();

    Platform::Camera* targetCamera = nullptr;
    Platform::Handle<Platform::GameObject> worldLeftBottom;
    Platform::Handle<Platform::GameObject> worldRightTop;
    Bounds2D confinementBounds;
};

// The court's two markers of the world rectangle the camera may show. When
// created it hands them to the camera manager's confiner (when there is a
// camera manager with one).
class WorldBoundingBoxHolder final : public Platform::Component {
public:
    WorldBoundingBoxHolder(Platform::GameObject* worldLeftBottom, Platform::GameObject* worldRightTop)
        : worldLeftBottom(worldLeftBottom), worldRightTop(worldRightTop) {}

protected:
    void Awake() override;

private:
    Platform::GameObject* worldLeftBottom;
    Platform::GameObject* worldRightTop;
};

}  // namespace Corvalis::Match
