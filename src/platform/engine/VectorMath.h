#pragma once

#include "platform/engine/Vector.h"

namespace Platform {

// Float arithmetic over the engine's plain vectors, and rotations. Kept apart
// from the vector types so that the simulation's fixed-point code, which
// speaks only in its own types, never picks these up by accident.

[[nodiscard]] constexpr Vector3 Add(const Vector3& a, const Vector3& b) noexcept {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
[[nodiscard]] constexpr Vector3 Subtract(const Vector3& a, const Vector3& b) noexcept {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
[[nodiscard]] constexpr Vector3 Scale(const Vector3& a, float s) noexcept {
    return {a.x * s, a.y * s, a.z * s};
}
// Component by component.
[[nodiscard]] constexpr Vector3 Scale(const Vector3& a, const Vector3& b) noexcept {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
// Unclamped: t outside [0, 1] extrapolates.
[[nodiscard]] constexpr float Lerp(float a, float b, float t) noexcept { return a + (b - a) * t; }
[[nodiscard]] constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) noexcept {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
[[nodiscard]] constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) noexcept {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}

// A unit rotation. Euler angles are in degrees and apply about z, then x,
// then y (the engine's convention for node rotations).
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    [[nodiscard]] static Quaternion Identity() noexcept { return {}; }
    [[nodiscard]] static Quaternion Euler(const Vector3& degrees) noexcept;
    // The Euler angles of the rotation, each in [0, 360).
    [[nodiscard]] Vector3 EulerAngles() const noexcept;
    [[nodiscard]] Quaternion Inverse() const noexcept { return {-x, -y, -z, w}; }
    [[nodiscard]] Vector3 Rotate(const Vector3& v) const noexcept;
    friend Quaternion operator*(const Quaternion& a, const Quaternion& b) noexcept;
};

// Critically damped smoothing of `current` towards `target` (the engine's
// smooth-damp): `velocity` carries the motion between calls, `smoothTime` is
// roughly the seconds to reach the target, `maxSpeed` caps the speed (use a
// huge value for none), `deltaTime` is the step. Never overshoots the target.
[[nodiscard]] float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                               float deltaTime) noexcept;
[[nodiscard]] Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                                 float smoothTime, float maxSpeed, float deltaTime) noexcept;

}  // namespace Platform
