#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Vector.h"
#include "simulation/math/ZRFloat.h"

namespace Orvex::Tornel::Physics {

// A two-dimensional vector of ZRFloat components with a cached length.
//
// The cache never changes a result: it holds the length of the current
// components or is marked stale, and every write of a component marks it
// stale. Copying a vector copies the cache. Magnitude() is const and fills the
// cache in place (the cache members are mutable), so a vector read through a
// const reference still computes its length once.
//
// Products and quotients follow ZRFloat: a vector ÷ scale multiplies by the
// reciprocal One ÷ scale, it does not divide each component.
class FixedVector2 {
public:
    static const FixedVector2 Back;     // (0, 0): there is no depth in the plane
    static const FixedVector2 Down;     // (0, -1)
    static const FixedVector2 Forward;  // (0, 0)
    static const FixedVector2 Left;     // (-1, 0)
    static const FixedVector2 Right;    // (1, 0)
    static const FixedVector2 Up;       // (0, 1)
    static const FixedVector2 One;      // (1, 1)
    static const FixedVector2 Zero;     // (0, 0)

    constexpr FixedVector2() noexcept = default;
    constexpr FixedVector2(ZRFloat x, ZRFloat y) noexcept : x(x), y(y) {}

    [[nodiscard]] constexpr ZRFloat X() const noexcept { return x; }
    [[nodiscard]] constexpr ZRFloat Y() const noexcept { return y; }
    constexpr void SetX(ZRFloat value) noexcept {
        x = value;
        magnitudeIsUpToDate = false;
    }
    constexpr void SetY(ZRFloat value) noexcept {
        y = value;
        magnitudeIsUpToDate = false;
    }
    constexpr void Set(ZRFloat newX, ZRFloat newY) noexcept {
        x = newX;
        y = newY;
        magnitudeIsUpToDate = false;
    }

    // The length, from the cache when it is up to date. A vector with a
    // component below 0.1 in size (and both below 10000) takes the precise
    // path Sqrt(10000·y·y + 10000·x·x) ÷ 100, which keeps short vectors from
    // losing their length to the 1/16384 resolution; others take Sqrt(y·y + x·x).
    [[nodiscard]] constexpr ZRFloat Magnitude() const noexcept {
        if (!magnitudeIsUpToDate) {
            magnitude = ComputeMagnitude(x, y);
            magnitudeIsUpToDate = true;
        }
        return magnitude;
    }
    // x × x + y × y (fixed-point products).
    [[nodiscard]] constexpr ZRFloat SqrMagnitude() const noexcept { return x * x + y * y; }
    // A unit vector made 1.001 times too long on purpose; Zero for the zero
    // vector. Lengths of 1000 and more scale through 10000 ÷ length to keep
    // the factor in range.
    [[nodiscard]] constexpr FixedVector2 Normalized() const noexcept;
    // Atan2(y, x).
    [[nodiscard]] constexpr ZRFloat Angle() const noexcept { return ZRFloat::Atan2(y, x); }

    // The engine's float vectors for the views: x to x and y to y, each as
    // ZRFloat::ToFloat gives it (raw × 2^-14, narrowed to a 32-bit float);
    // the 3D form has z = 0. The court plane is the views' x-y plane.
    [[nodiscard]] constexpr Platform::Vector2 ToVector2() const noexcept {
        return {x.ToFloat(), y.ToFloat()};
    }
    [[nodiscard]] constexpr Platform::Vector3 ToVector3() const noexcept {
        return {x.ToFloat(), y.ToFloat(), 0.0f};
    }

    // "Vector3(x, y)" with each component as ZRFloat::ToString gives it.
    [[nodiscard]] std::string ToString() const;
    // Hash of x XOR hash of y.
    [[nodiscard]] constexpr std::int32_t GetHashCode() const noexcept {
        return x.GetHashCode() ^ y.GetHashCode();
    }

    friend constexpr FixedVector2 operator+(const FixedVector2& left, const FixedVector2& right) noexcept {
        return {left.x + right.x, left.y + right.y};
    }
    friend constexpr FixedVector2 operator-(const FixedVector2& left, const FixedVector2& right) noexcept {
        return {left.x - right.x, left.y - right.y};
    }
    friend constexpr FixedVector2 operator*(const FixedVector2& vec, ZRFloat scale) noexcept {
        return {vec.x * scale, vec.y * scale};
    }
    friend constexpr FixedVector2 operator*(ZRFloat scale, const FixedVector2& vec) noexcept {
        return {vec.x * scale, vec.y * scale};
    }
    // r = One ÷ scale (0 for a raw-zero scale), then each component × r.
    friend constexpr FixedVector2 operator/(const FixedVector2& vec, ZRFloat scale) noexcept {
        const ZRFloat reciprocal = ZRFloat::One / scale;
        return {vec.x * reciprocal, vec.y * reciprocal};
    }
    // Components only; the cache is ignored.
    friend constexpr bool operator==(const FixedVector2& left, const FixedVector2& right) noexcept {
        return left.x == right.x && left.y == right.y;
    }

    [[nodiscard]] static constexpr ZRFloat Dot(const FixedVector2& left, const FixedVector2& right) noexcept {
        return left.x * right.x + left.y * right.y;
    }
    [[nodiscard]] static constexpr ZRFloat Distance(const FixedVector2& from,
                                                    const FixedVector2& to) noexcept {
        return (from - to).Magnitude();
    }
    [[nodiscard]] static constexpr FixedVector2 Lerp(const FixedVector2& first, const FixedVector2& second,
                                                     ZRFloat blend) noexcept {
        return {ZRFloat::Lerp(first.x, second.x, blend), ZRFloat::Lerp(first.y, second.y, blend)};
    }
    // (Cos(angle), Sin(angle)).
    [[nodiscard]] static constexpr FixedVector2 DirectionFromAngle(ZRFloat angleRadians) noexcept {
        return {ZRFloat::Cos(angleRadians), ZRFloat::Sin(angleRadians)};
    }

private:
    static constexpr ZRFloat ComputeMagnitude(ZRFloat x, ZRFloat y) noexcept {
        if (x == 0 && y == 0) return ZRFloat::Zero;
        constexpr ZRFloat ShortComponent = ZRFloat::FromNumber(0.1);  // raw 1638
        const bool shortX = x != 0 && ZRFloat::Abs(x) < ShortComponent;
        const bool shortY = y != 0 && ZRFloat::Abs(y) < ShortComponent;
        if ((shortX || shortY) && ZRFloat::Abs(x) < 10000 && ZRFloat::Abs(y) < 10000) {
            // y × 10000 is the exact raw y × 10000; the products wrap for a
            // component beyond about 1850, as every device computes alike.
            return ZRFloat::Sqrt(y * 10000 * y + x * 10000 * x) / 100;
        }
        return ZRFloat::Sqrt(y * y + x * x);
    }

    ZRFloat x;
    ZRFloat y;
    mutable ZRFloat magnitude;
    mutable bool magnitudeIsUpToDate = false;
};

inline const FixedVector2 FixedVector2::Back{0, 0};
inline const FixedVector2 FixedVector2::Down{0, -1};
inline const FixedVector2 FixedVector2::Forward{0, 0};
inline const FixedVector2 FixedVector2::Left{-1, 0};
inline const FixedVector2 FixedVector2::Right{1, 0};
inline const FixedVector2 FixedVector2::Up{0, 1};
inline const FixedVector2 FixedVector2::One{1, 1};
inline const FixedVector2 FixedVector2::Zero{0, 0};

constexpr FixedVector2 FixedVector2::Normalized() const noexcept {
    constexpr ZRFloat Lengthen = ZRFloat::FromNumber(1.001);  // raw 16400
    const ZRFloat length = Magnitude();
    if (length == 0) return FixedVector2{};
    if (length < 1000) {
        const ZRFloat k = Lengthen * (ZRFloat::One / length);
        return {k * x, k * y};
    }
    const ZRFloat k = Lengthen * (ZRFloat(10000) / length);
    return {(k * x) / 10000, (k * y) / 10000};
}

}  // namespace Orvex::Tornel::Physics

template <>
struct std::hash<Orvex::Tornel::Physics::FixedVector2> {
    std::size_t operator()(const Orvex::Tornel::Physics::FixedVector2& v) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(v.GetHashCode()));
    }
};
