#pragma once

#include <vector>

#include "platform/engine/Vector.h"
#include "platform/graphics/Color.h"

namespace Platform::Debug {

// What one draw call asked for.
struct DebugShape {
    enum class Kind { Line, Sphere };
    Kind Shape = Kind::Line;
    // A line's start, or a sphere's centre.
    Vector3 From;
    // A line's end; unused for a sphere.
    Vector3 To;
    // A sphere's radius; 0 for a line.
    float Radius = 0;
    Graphics::Color Colour;
    friend bool operator==(const DebugShape&, const DebugShape&) = default;
};

// Stand-in for the run-time debug-drawing package: lines and spheres drawn
// while the game plays, a switch that turns all drawing on and off, and a
// switch for culling shapes outside the camera's view. It renders nothing;
// every draw made while drawing is on is recorded, so tests read what would
// have been drawn. Drawing starts on, culling on.
//
// One instance for the process (Current()), back to its start at every
// engine's teardown. Main thread only.
class DebugDraw {
public:
    DebugDraw() = default;
    DebugDraw(const DebugDraw&) = delete;
    DebugDraw& operator=(const DebugDraw&) = delete;

    [[nodiscard]] static DebugDraw& Current();

    void SetEnabled(bool enabled) noexcept { enabled_ = enabled; }
    [[nodiscard]] bool IsEnabled() const noexcept { return enabled_; }
    void SetFrustumCulling(bool culling) noexcept { frustumCulling_ = culling; }
    [[nodiscard]] bool FrustumCulling() const noexcept { return frustumCulling_; }

    // Recorded only while drawing is on.
    void DrawLine(const Vector3& from, const Vector3& to, const Graphics::Color& colour);
    void DrawSphere(const Vector3& centre, float radius, const Graphics::Color& colour);

    [[nodiscard]] const std::vector<DebugShape>& Recorded() const noexcept { return recorded_; }
    void ClearRecorded() noexcept { recorded_.clear(); }

private:
    bool enabled_ = true;
    bool frustumCulling_ = true;
    std::vector<DebugShape> recorded_;
};

}  // namespace Platform::Debug
