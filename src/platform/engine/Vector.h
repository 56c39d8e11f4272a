#pragma once

namespace Platform {

// The engine's plain float vectors: what views, interface layouts and other
// presentation code speak in. Plain values with no arithmetic of their own;
// the match simulation computes in fixed point and converts to these only to
// hand positions to its views.

struct Vector2 {
    float x = 0;
    float y = 0;
    friend bool operator==(const Vector2&, const Vector2&) = default;
};

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;
    friend bool operator==(const Vector3&, const Vector3&) = default;
};

}  // namespace Platform
