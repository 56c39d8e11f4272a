#include "platform/engine/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform {

namespace {

constexpr float DegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float RadToDeg = 180.0f / std::numbers::pi_v<float>;

float Wrap360(float degrees) noexcept {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    // Rounding can land exactly on 360 for tiny negative inputs.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

Quaternion AxisAngle(float ax, float ay, float az, float degrees) noexcept {
    const float half = degrees * DegToRad * 0.5f;
    const float s = std::sin(half);
    return {ax * s, ay * s, az * s, std::cos(half)};
}

}  // namespace

Quaternion operator*(const Quaternion& a, const Quaternion& b) noexcept {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quaternion Quaternion::Euler(const Vector3& degrees) noexcept {
    // No turn (+0 on every axis, as most nodes stand) is the identity exactly,
    // without the sines and cosines.
    const auto none = [](float angle) { return angle == 0.0f && !std::signbit(angle); };
    if (none(degrees.x) && none(degrees.y) && none(degrees.z)) return Identity();
    // z first, then x, then y: q = qy * qx * qz.
    return AxisAngle(0, 1, 0, degrees.y) * AxisAngle(1, 0, 0, degrees.x) * AxisAngle(0, 0, 1, degrees.z);
}

Vector3 Quaternion::EulerAngles() const noexcept {
    const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    const float ex = std::asin(sinX);
    float ey = 0;
    float ez = 0;
    if (std::fabs(sinX) < 0.99999f) {
        ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    } else {
        // Looking straight up or down: z and y turn about one axis; all of it goes to y.
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    }
    return {Wrap360(ex * RadToDeg), Wrap360(ey * RadToDeg), Wrap360(ez * RadToDeg)};
}

Vector3 Quaternion::Rotate(const Vector3& v) const noexcept {
    // v' = q v q⁻¹, expanded.
    const float tx = 2.0f * (y * v.z - z * v.y);
    const float ty = 2.0f * (z * v.x - x * v.z);
    const float tz = 2.0f * (x * v.y - y * v.x);
    return {v.x + w * tx + (y * tz - z * ty), v.y + w * ty + (z * tx - x * tz),
            v.z + w * tz + (x * ty - y * tx)};
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) noexcept {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float clampedTarget = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = clampedTarget + (change + temp) * exp;
    // No overshoot: past the original target means the target was reached.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = deltaTime > 0 ? (output - target) / deltaTime : 0.0f;
    }
    return output;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float maxSpeed, float deltaTime) noexcept {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = Subtract(current, target);
    // The speed limit applies to the length of the whole step.
    const float maxChange = maxSpeed * smoothTime;
    const float lengthSq = change.x * change.x + change.y * change.y + change.z * change.z;
    if (lengthSq > maxChange * maxChange) change = Scale(change, maxChange / std::sqrt(lengthSq));
    const Vector3 clampedTarget = Subtract(current, change);
    const Vector3 temp = Scale(Add(velocity, Scale(change, omega)), deltaTime);
    velocity = Scale(Subtract(velocity, Scale(temp, omega)), exp);
    Vector3 output = Add(clampedTarget, Scale(Add(change, temp), exp));
    const Vector3 toTarget = Subtract(target, current);
    const Vector3 past = Subtract(output, target);
    if (toTarget.x * past.x + toTarget.y * past.y + toTarget.z * past.z > 0) {
        output = target;
        velocity = {};
    }
    return output;
}

}  // namespace Platform
