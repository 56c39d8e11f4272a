/*
 * Pins the exact raw results of the two-component fixed-point vector, including its rounding
 * errors, because a simulation step must give the same bits each time. Lengths are cached in the
 * vector, so several tests measure first and then write, copy or compare to show that the cache
 * neither goes stale nor leaks into equality. The last test covers the way out to the engine's
 * float vectors.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

#include "simulation/math/FixedVector2.h"
#include "support/SimulationPrinters.h"

using Orvex::Tornel::Physics::FixedVector2;
using Orvex::Tornel::Physics::ZRFloat;

namespace {

// A raw value is the number times 16384: raw 8192 is 0.5 and raw 819 is the nearest step to 0.05.
ZRFloat RawNumber(std::int64_t raw) { return ZRFloat::FromRaw(raw); }
FixedVector2 RawVector(std::int64_t x, std::int64_t y) { return {RawNumber(x), RawNumber(y)}; }

}  // namespace

TEST(FixedVector2, MagnitudeTakesThePrecisePathForShortComponents) {
    struct Case {
        const char* name;
        FixedVector2 vector;
        std::int64_t magnitude;
    };
    // Expected lengths are raw, so 81920 is 5. The last one, 88347400 ÷ 16384, is about 5392.3:
    // long vectors measure some 8% too long, and that value is pinned as it is.
    const Case cases[] = {
        {"zero", FixedVector2::Zero, 0},
        {"(0.05, 0) by the precise path", RawVector(819, 0), 818},
        {"(3, 4)", FixedVector2(3, 4), 81920},
        {"(-3, -4)", FixedVector2(-3, -4), 81920},
        {"(3000, 4000): twelve Newton steps do not reach 5000", FixedVector2(3000, 4000), 88347400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.vector.Magnitude().RawValue, c.magnitude);
    }
    // Squaring raw 819 gives 670761, and the shift by 14 keeps only 40 of 40.94. The root of raw
    // 40 is 809, whereas the precise path gets 818, one step from the true 819.
    EXPECT_EQ(ZRFloat::Sqrt(RawNumber(819) * RawNumber(819)).RawValue, 809)
        << "what the plain path would give";
}

TEST(FixedVector2, WritingAComponentRefreshesTheCachedLength) {
    FixedVector2 v(3, 4);
    // Measuring first fills the cache. Without this, a setter that forgot to refresh the length
    // would go unnoticed, since nothing stale would exist yet.
    ASSERT_EQ(v.Magnitude(), ZRFloat(5));
    v.SetX(0);
    EXPECT_EQ(v.Magnitude(), ZRFloat(4));
    v.SetY(ZRFloat(3));
    EXPECT_EQ(v.Magnitude(), ZRFloat(3));
    v.Set(6, 8);
    EXPECT_EQ(v.Magnitude(), ZRFloat(10));

    const FixedVector2 copy = v;
    v.SetX(0);
    EXPECT_EQ(copy.Magnitude(), ZRFloat(10)) << "the copy keeps its own components and cache";
    EXPECT_EQ(v.Magnitude(), ZRFloat(8));
}

TEST(FixedVector2, NormalizedIsSlightlyLongerThanOne) {
    EXPECT_EQ(FixedVector2::Zero.Normalized(), FixedVector2::Zero);
    // k = 1.001 × (One ÷ 5) = 16400 × 3276 >> 14 = 3279.
    EXPECT_EQ(FixedVector2(3, 4).Normalized(), RawVector(9837, 13116));
    // Lengths of 1000 and more go through 10000 ÷ length and ÷ 10000.
    EXPECT_EQ(FixedVector2(3000, 4000).Normalized(), RawVector(9123, 12165));
    // Here 5 × 3279 = 16395, which is 11 raw steps over One, so callers cannot count on a length
    // of at most 1. The long vector above goes the other way: its overlong 5392.3 makes the result
    // only about 0.93 long.
    const FixedVector2 unit = FixedVector2(5, 0).Normalized();
    EXPECT_EQ(unit, RawVector(16395, 0));
}

TEST(FixedVector2, DivisionMultipliesByTheReciprocal) {
    // One ÷ 3 truncates to raw 5461, and 3 × 5461 = 16383. A zero divisor has the reciprocal 0,
    // which is why the next line yields the zero vector instead of an error.
    EXPECT_EQ(FixedVector2(3, 0) / ZRFloat(3), RawVector(16383, 0)) << "3 × (One ÷ 3), not 3 ÷ 3";
    EXPECT_EQ(FixedVector2(3, 4) / ZRFloat::Zero, FixedVector2::Zero);
    EXPECT_EQ(FixedVector2(3, 4) * ZRFloat::Half, RawVector(24576, 32768));
    EXPECT_EQ(ZRFloat::Two * FixedVector2(3, 4), FixedVector2(6, 8));
}

TEST(FixedVector2, ProductsAnglesAndNamedVectors) {
    EXPECT_EQ(FixedVector2::Dot(FixedVector2(1, 2), FixedVector2(3, 4)), ZRFloat(11));
    EXPECT_EQ(FixedVector2(1, 2).SqrMagnitude(), ZRFloat(5));
    EXPECT_EQ(FixedVector2::Distance(FixedVector2(1, 1), FixedVector2(4, 5)), ZRFloat(5));
    EXPECT_EQ(FixedVector2::Lerp(FixedVector2(0, 2), FixedVector2(10, 4), ZRFloat::Half), FixedVector2(5, 3));
    EXPECT_EQ(FixedVector2(1, 1).Angle().RawValue, 12869);
    EXPECT_EQ(FixedVector2::DirectionFromAngle(0), RawVector(16383, 0));
    // The cosine of HalfPI comes out as raw 283, about 0.017, so a direction straight up still has
    // a small x.
    EXPECT_EQ(FixedVector2::DirectionFromAngle(ZRFloat::HalfPI), RawVector(283, 16383));

    EXPECT_EQ(FixedVector2::Left, FixedVector2(-1, 0));
    EXPECT_EQ(FixedVector2::Right, FixedVector2(1, 0));
    EXPECT_EQ(FixedVector2::Up, FixedVector2(0, 1));
    EXPECT_EQ(FixedVector2::Down, FixedVector2(0, -1));
    EXPECT_EQ(FixedVector2::One, FixedVector2(1, 1));
    EXPECT_EQ(FixedVector2::Back, FixedVector2::Zero);
    EXPECT_EQ(FixedVector2::Forward, FixedVector2::Zero);
}

TEST(FixedVector2, EqualityAndHashIgnoreTheCache) {
    const FixedVector2 measured(3, 4);
    ASSERT_EQ(measured.Magnitude(), ZRFloat(5));
    // Left unmeasured until after the comparisons, so the two vectors differ in their cache and in
    // nothing else.
    const FixedVector2 fresh(3, 4);
    EXPECT_EQ(measured, fresh);
    EXPECT_EQ(measured.GetHashCode(), fresh.GetHashCode());
    EXPECT_EQ(std::hash<FixedVector2>{}(measured), std::hash<FixedVector2>{}(fresh));
    EXPECT_NE(measured, FixedVector2(4, 3));
    EXPECT_EQ(FixedVector2(ZRFloat::FromNumber(1.5), -2).ToString(), "Vector3(1.5, -2)");
}

TEST(FixedVector2, ConvertsToTheEngineVectorsComponentByComponent) {
    constexpr std::int64_t MaxRaw = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* name;
        FixedVector2 vector;
        float x;
        float y;
    };
    const Case cases[] = {
        {"zero", FixedVector2::Zero, 0.0f, 0.0f},
        {"whole values keep their axes", FixedVector2(3, -7), 3.0f, -7.0f},
        {"one raw step each way", RawVector(1, -1), 0x1p-14f, -0x1p-14f},
        {"(0.05, 1.5) as stored, not as written", RawVector(819, 24576), 819.0f / 16384.0f, 1.5f},
        // 2^26 + 2^-14 has more digits than a float: narrowing rounds to 2^26.
        {"beyond a float's digits", RawVector((std::int64_t{1} << 40) + 1, -(std::int64_t{1} << 40) - 1),
         67108864.0f, -67108864.0f},
        {"the largest raw value", RawVector(MaxRaw, std::numeric_limits<std::int64_t>::min()), 0x1p49f,
         -0x1p49f},
    };
    // Exact float equality is intended: each expected value is the float nearest to raw ÷ 16384.
    // For the largest raw value, 2^63 − 1 rounds to 2^63, giving 2^49.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Platform::Vector2 flat = c.vector.ToVector2();
        EXPECT_EQ(flat.x, c.x);
        EXPECT_EQ(flat.y, c.y);
        EXPECT_EQ(flat.x, c.vector.X().ToFloat());
        EXPECT_EQ(flat.y, c.vector.Y().ToFloat());
        const Platform::Vector3 deep = c.vector.ToVector3();
        EXPECT_EQ(deep, (Platform::Vector3{c.x, c.y, 0.0f}));
    }
}
