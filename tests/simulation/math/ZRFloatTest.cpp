/*
 * Fixes the bit-exact behaviour of a number stored as a 64-bit integer with 14 fractional bits, so
 * One is raw 16384. Conversions and basic arithmetic come first, because the later functions build
 * on them: division and square root feed the arctangent, and their errors show up in its results.
 * Most tests are tables of named cases compared by raw value, with overflow, zero divisors and
 * rounding pinned alongside ordinary input. One test instead compares the arctangent with the
 * standard library over a grid.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "simulation/math/ZRFloat.h"
#include "support/SimulationPrinters.h"

using Orvex::Tornel::Physics::ZRFloat;

namespace {

constexpr std::int64_t MinRaw = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t MaxRaw = std::numeric_limits<std::int64_t>::max();

ZRFloat Raw(std::int64_t raw) { return ZRFloat::FromRaw(raw); }

// The constants are usable at compile time: a simulation step built from them
// can be checked by static_assert as well as at run time.
static_assert(ZRFloat::HalfPI.RawValue == 25736);
// √2 × 16384 is 23170.47, cut to 23170. These asserts stop compiling if Sqrt or Sin uses anything
// not allowed in a constant expression.
static_assert(ZRFloat::Sqrt(ZRFloat(2)).RawValue == 23170);
static_assert(ZRFloat::Sin(ZRFloat::HalfPI).RawValue == 16383);

}  // namespace

TEST(ZRFloat, ConstantsHaveTheirRawValues) {
    struct Case {
        const char* name;
        ZRFloat value;
        std::int64_t raw;
    };
    // Epsilon is raw 0, so comparing against it is the same as comparing against Zero. The two
    // conversion ratios fit truncated fixed-point quotients: PI ÷ 180 is 285.96 raw, kept as 285,
    // and 180 ÷ PI is 938731.4, kept as 938731.
    const Case cases[] = {
        {"Zero", ZRFloat::Zero, 0},
        {"Half", ZRFloat::Half, 8192},
        {"One", ZRFloat::One, 16384},
        {"Two", ZRFloat::Two, 32768},
        {"Epsilon", ZRFloat::Epsilon, 0},
        {"PI", ZRFloat::PI, 51472},
        {"HalfPI", ZRFloat::HalfPI, 25736},
        {"TwoPI", ZRFloat::TwoPI, 102944},
        {"DegreesToRadians", ZRFloat::DegreesToRadiansConversionRatio, 285},
        {"RadiansToDegrees", ZRFloat::RadiansToDegreesConversionRatio, 938731},
        {"MaxValue", ZRFloat::MaxValue, MaxRaw},
        {"MinValue", ZRFloat::MinValue, MinRaw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.RawValue, c.raw);
    }
    // The index is an angle in whole degrees: entry 30 is 0.5, raw 8192, and the last is the sine
    // of 90 degrees. Entry 45 is 11584, a little under the true 11585.2.
    EXPECT_EQ(ZRFloat::SinTable.front().RawValue, 0);
    EXPECT_EQ(ZRFloat::SinTable[30].RawValue, 8192);
    EXPECT_EQ(ZRFloat::SinTable[45].RawValue, 11584);
    EXPECT_EQ(ZRFloat::SinTable.back().RawValue, 16384);
}

TEST(ZRFloat, FloatConversionRoundsHalfToEvenWithTheEdgeRules) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double value;
        std::int64_t raw;
    };
    // One raw step is 1 ÷ 16384, so 1 ÷ 32768 is exactly half a step and shows how ties are
    // settled. Finite values out of range stop at the nearer end, but both infinities give MinRaw,
    // so positive infinity does not behave like 1e300. Just below 2^49 doubles are 2^-4 apart, or
    // 1024 raw steps, hence MaxRaw − 1023.
    const Case cases[] = {
        {"0.1", 0.1, 1638},
        {"1.001", 1.001, 16400},
        {"one half raw rounds to even 0", 1.0 / 32768, 0},
        {"three half raws round to even 2", 3.0 / 32768, 2},
        {"five half raws round to even 2", 5.0 / 32768, 2},
        {"minus one half raw", -1.0 / 32768, 0},
        {"minus three half raws", -3.0 / 32768, -2},
        {"just above one half raw", 1.0 / 32768 + 1e-12, 1},
        {"-0.5", -0.5, -8192},
        {"pi", 3.141592653589793, 51472},
        {"positive infinity", inf, MinRaw},
        {"negative infinity", -inf, MinRaw},
        {"NaN", nan, 0},
        {"beyond the top", 1e300, MaxRaw},
        {"beyond the bottom", -1e300, MinRaw},
        {"2^49 is just past the top", 562949953421312.0, MaxRaw},
        {"-2^49 is exactly the bottom", -562949953421312.0, MinRaw},
        {"largest whole double in range", 562949953421311.9375, MaxRaw - 1023},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZRFloat::FromNumber(c.value).RawValue, c.raw);
        EXPECT_EQ(ZRFloat::Create(c.value).RawValue, c.raw);
    }
}

TEST(ZRFloat, SingleFloatsAreWidenedBeforeScaling) {
    struct Case {
        float value;
        std::int64_t raw;
    };
    // 0.53f is 0.52999997..., and its product with 16384 is rounded only once.
    const Case cases[] = {{0.53f, 8684},
                          {8.14f, 133366},
                          {1.8f, 29491},
                          {0.4f, 6554},
                          {0.086f, 1409},
                          {0.8f, 13107},
                          {std::numeric_limits<float>::denorm_min(), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ZRFloat::FromNumber(c.value).RawValue, c.raw);
    }
    EXPECT_EQ(ZRFloat(5).RawValue, 81920);
    EXPECT_EQ(ZRFloat(-3).RawValue, -49152);
    EXPECT_EQ(ZRFloat::Create(5, true).RawValue, 81920);
    // The flag decides whether the integer is a whole number to be shifted by 14 bits or already a
    // raw value. Passing the wrong one changes the result by a factor of 16384.
    EXPECT_EQ(ZRFloat::Create(5, false).RawValue, 5);
    EXPECT_EQ(ZRFloat::Create(std::int64_t{1} << 50, true).RawValue, 0) << "the shift wraps";
}

TEST(ZRFloat, IntegerConversionsFloorCeilAndRoundHalfAwayFromZero) {
    struct Case {
        std::int64_t raw;
        std::int32_t toInt;
        std::int32_t ceil;
        std::int32_t round;
    };
    const Case cases[] = {
        {-8192, -1, 0, -1},                              // -0.5
        {-24576, -2, -1, -2},                            // -1.5
        {-40960, -3, -2, -3},                            // -2.5
        {40960, 2, 3, 3},                                // 2.5
        {40959, 2, 3, 2},                                // just below 2.5
        {32768, 2, 2, 2},                                // 2
        {-1, -1, 0, 0},                                  // the smallest negative
        {((std::int64_t{1} << 33) + 5) << 14, 5, 5, 5},  // whole part beyond 32 bits: low 32 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(Raw(c.raw).ToInt(), c.toInt);
        // The cast floors like ToInt, unlike a cast from a built-in float: −1.5 becomes −2 here,
        // not −1.
        EXPECT_EQ(static_cast<std::int32_t>(Raw(c.raw)), c.toInt);
        EXPECT_EQ(ZRFloat::Ceil(Raw(c.raw)), c.ceil);
        EXPECT_EQ(ZRFloat::Round(Raw(c.raw)), c.round);
    }
    EXPECT_FLOAT_EQ(Raw(-24576).ToFloat(), -1.5f);
}

TEST(ZRFloat, RawArithmeticFloorsTruncatesAndWraps) {
    using Op = std::function<ZRFloat(ZRFloat, ZRFloat)>;
    // Wrapping the operators in one signature lets a single table mix them, each row carrying its
    // own operation.
    const Op mul = [](ZRFloat a, ZRFloat b) { return a * b; };
    const Op div = [](ZRFloat a, ZRFloat b) { return a / b; };
    const Op mod = [](ZRFloat a, ZRFloat b) { return a % b; };
    const Op add = [](ZRFloat a, ZRFloat b) { return a + b; };
    const Op sub = [](ZRFloat a, ZRFloat b) { return a - b; };
    struct Case {
        const char* name;
        Op op;
        std::int64_t a;
        std::int64_t b;
        std::int64_t raw;
    };
    // A product is shifted right by 14, which floors; a quotient shifts the dividend left by 14
    // first and then truncates toward zero. So raw −1 × raw 1 stays −1, while raw −1 ÷ 3 becomes
    // 0. Because the shift comes before the division, a dividend of 2^49 raw or more already
    // wraps, even when the true quotient would fit. The rows with divisor raw −1 matter because
    // dividing the smallest 64-bit integer by −1 is undefined in C++ and traps on some processors.
    const Case cases[] = {
        {"1.5 × 1.5", mul, 24576, 24576, 36864},
        {"a product rounds toward minus infinity", mul, -1, 1, -1},
        {"a positive one floors to zero", mul, 1, 1, 0},
        {"-0.5 × 3 raw floors -1.5 raw to -2", mul, -8192, 3, -2},
        {"a product past 2^63 wraps", mul, std::int64_t{1} << 61, 4, -(std::int64_t{1} << 49)},
        {"a product of 2^64 wraps to zero", mul, std::int64_t{1} << 62, 4, 0},
        {"1 ÷ 3 truncates", div, 16384, 49152, 5461},
        {"-1 ÷ raw 3 truncates toward zero", div, -16384, 3, -89478485},
        {"raw -1 ÷ 3 truncates to zero", div, -1, 49152, 0},
        {"division by raw zero gives zero", div, 81920, 0, 0},
        {"division by raw -1 negates the shifted dividend", div, 5, -1, -81920},
        {"MinValue ÷ raw -1 wraps without trapping", div, MinRaw, -1, 0},
        {"2^49 raw ÷ raw -1: the shifted dividend is MinValue", div, std::int64_t{1} << 49, -1, MinRaw},
        {"the shifted dividend wraps", div, std::int64_t{1} << 50, 16384, 0},
        {"remainder takes the dividend's sign", mod, -7, 2, -1},
        {"remainder ignores the divisor's sign", mod, 7, -2, 1},
        {"remainder by raw zero is the dividend", mod, 7, 0, 7},
        {"MinValue % raw -1 is zero", mod, MinRaw, -1, 0},
        {"MaxValue + raw 1 wraps", add, MaxRaw, 1, MinRaw},
        {"MinValue - raw 1 wraps", sub, MinRaw, 1, MaxRaw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.op(Raw(c.a), Raw(c.b)).RawValue, c.raw);
    }
    // MinValue has no positive counterpart in 64 bits, so negating it gives MinValue again. Code
    // that calls Abs can therefore still receive a negative number.
    EXPECT_EQ((-ZRFloat::MinValue).RawValue, MinRaw);
    EXPECT_EQ(ZRFloat::MinValue.Inverse().RawValue, MinRaw);
    EXPECT_EQ(ZRFloat::Abs(ZRFloat::MinValue).RawValue, MinRaw);
    EXPECT_EQ((Raw(-3) >> 1).RawValue, -2) << "arithmetic shift";
    // 65 & 63 is 1, so 256 becomes 128. A plain C++ shift by 64 or more would be undefined.
    EXPECT_EQ((Raw(256) >> 65).RawValue, 128) << "the count is taken & 63";
}

TEST(ZRFloat, IntegerOperandsConvertToRawTimes16384) {
    // A bare integer beside a ZRFloat means a whole number, never a raw value: 1.5 × 3 is 24576 ×
    // 3 = 73728, and raw 16385 is not equal to 1.
    const ZRFloat a = ZRFloat::FromNumber(1.5);
    EXPECT_EQ((a * 3).RawValue, 73728);
    EXPECT_EQ((3 * a).RawValue, 73728);
    EXPECT_EQ((a / 3).RawValue, 8192);
    EXPECT_EQ((3 / a).RawValue, 32768);
    EXPECT_EQ((3 - a).RawValue, 24576);
    EXPECT_EQ((a + 1).RawValue, 40960);
    EXPECT_EQ((a / 0).RawValue, 0);
    EXPECT_TRUE(a > 1);
    EXPECT_TRUE(2 > a);
    EXPECT_TRUE(ZRFloat::One == 1);
    EXPECT_FALSE(Raw(16385) == 1);
}

TEST(ZRFloat, HelpersFollowTheirDefinedOrder) {
    EXPECT_EQ(ZRFloat::Clamp(5, 10, 0), ZRFloat(10)) << "the lower bound is tested first";
    EXPECT_EQ(ZRFloat::Clamp(20, 10, 0), ZRFloat(0)) << "not below min, above max: max";
    EXPECT_EQ(ZRFloat::Clamp(20, 0, 10), ZRFloat(10));
    // Sign returns a full −One, Zero or One, so even the smallest negative raw value gives raw
    // −16384.
    EXPECT_EQ(ZRFloat::Sign(Raw(-1)), -ZRFloat::One);
    EXPECT_EQ(ZRFloat::Sign(Raw(0)), ZRFloat::Zero);
    EXPECT_EQ(ZRFloat::Sign(Raw(MaxRaw)), ZRFloat::One);
    EXPECT_EQ(ZRFloat::Lerp(0, 10, ZRFloat::FromNumber(1.5)), ZRFloat(15)) << "the blend is not clamped";
    EXPECT_EQ(ZRFloat::Min(Raw(-2), Raw(3)).RawValue, -2);
    EXPECT_EQ(ZRFloat::Max(Raw(-2), Raw(3)).RawValue, 3);
}

TEST(ZRFloat, SquareRootUsesEightOrTwelveNewtonSteps) {
    struct Case {
        const char* name;
        ZRFloat value;
        std::int64_t raw;
    };
    // Inputs up to 100 get 8 steps and larger ones 12. Few steps leave small inputs unfinished:
    // the true root of raw 1 is raw 128, but the result is 132. A negative input yields raw 64
    // instead of an error, so callers have to test the sign before taking the root.
    const Case cases[] = {
        {"0", ZRFloat::Zero, 0},
        {"raw 1", Raw(1), 132},
        {"-1: counts as 0 and halves One eight times", ZRFloat(-1), 64},
        {"1", ZRFloat::One, 16384},
        {"2", ZRFloat::Two, 23170},
        {"100 exactly: 8 steps", ZRFloat(100), 163840},
        {"101: 12 steps", ZRFloat(101), 164657},
        {"1000", ZRFloat(1000), 518107},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZRFloat::Sqrt(c.value).RawValue, c.raw);
    }
    EXPECT_EQ(ZRFloat::SqrtNewtonMethod(ZRFloat(-1), 2).RawValue, 4096) << "One >> 2";
}

TEST(ZRFloat, SineAndCosineComeFromTheTable) {
    const ZRFloat pi = ZRFloat::PI;
    const ZRFloat halfPi = ZRFloat::HalfPI;
    struct Case {
        const char* name;
        ZRFloat value;
        std::int64_t raw;
    };
    // The results carry the table's error and are pinned with it: the sine of PI is raw 283, about
    // 0.017, not 0, and the peak is 16383, one step short of One. The cosine rows equal the sine a
    // quarter turn further on, so Cos(HalfPI) has the same 283 as Sin(PI). Do not compare these
    // results with zero or One exactly.
    const Case cases[] = {
        {"Sin(0)", ZRFloat::Sin(0), 0},
        {"Sin(HalfPI)", ZRFloat::Sin(halfPi), 16383},
        {"Sin(PI)", ZRFloat::Sin(pi), 283},
        {"Sin(PI + HalfPI)", ZRFloat::Sin(pi + halfPi), -16383},
        {"Sin(TwoPI)", ZRFloat::Sin(ZRFloat::TwoPI), -283},
        {"Sin(-HalfPI) equals Sin(PI + HalfPI)", ZRFloat::Sin(-halfPi), -16383},
        {"Sin(30 degrees) interpolates", ZRFloat::Sin(ZRFloat::FromNumber(0.5235987755982988)), 8192},
        {"Cos(0)", ZRFloat::Cos(0), 16383},
        {"Cos(HalfPI)", ZRFloat::Cos(halfPi), 283},
        {"Cos(PI)", ZRFloat::Cos(pi), -16383},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.RawValue, c.raw);
    }
}

TEST(ZRFloat, NormalizedAngleBringsAnglesIntoZeroToTwoPi) {
    const std::int64_t twoPi = ZRFloat::TwoPI.RawValue;
    struct Case {
        const char* name;
        std::int64_t raw;
        std::int64_t normalized;
    };
    // Both ends can be returned: TwoPI is kept, while −TwoPI becomes 0, so two equal directions
    // may have different values. The extremes agree with each other: 2^63 leaves 53696 when
    // divided by 102944, so MaxRaw leaves 53695 and MinRaw gives 102944 − 53696 = 49248.
    const Case cases[] = {
        {"TwoPI stays TwoPI", twoPi, twoPi},
        {"just above TwoPI", twoPi + 1, 1},
        {"-TwoPI becomes 0", -twoPi, 0},
        {"raw -1", -1, twoPi - 1},
        {"MinValue, without stepping 2^46 times", MinRaw, 49248},
        {"MaxValue", MaxRaw, 53695},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZRFloat::NormalizedAngle(Raw(c.raw)).RawValue, c.normalized);
    }
}

TEST(ZRFloat, ArcsineAndArctangentMatchTheirPolynomial) {
    const ZRFloat one = ZRFloat::One;
    struct Case {
        const char* name;
        ZRFloat value;
        std::int64_t raw;
    };
    // Arguments of Atan2 are y first, then x. The quadrants are tied together by PI: 51472 − 12869
    // = 38603 for a point up and to the left, negated when it is below. Asin limits its input to
    // the range from −One to One, and Atan2 of two zeros is 0 by definition here.
    const Case cases[] = {
        {"Asin(One)", ZRFloat::Asin(one), 25736},
        {"Asin(0)", ZRFloat::Asin(0), 0},
        {"Asin(Half)", ZRFloat::Asin(ZRFloat::Half), 8580},
        {"Asin(-One)", ZRFloat::Asin(-one), -25736},
        {"Asin(2) counts as Asin(1)", ZRFloat::Asin(2), 25736},
        {"Asin(-3) counts as Asin(-1)", ZRFloat::Asin(-3), -25736},
        {"Atan2(One, One)", ZRFloat::Atan2(one, one), 12869},
        {"Atan2(One, -One)", ZRFloat::Atan2(one, -one), 38603},
        {"Atan2(-One, -One)", ZRFloat::Atan2(-one, -one), -38603},
        {"Atan2(-One, One)", ZRFloat::Atan2(-one, one), -12869},
        {"Atan2(0, -One)", ZRFloat::Atan2(0, -one), 51472},
        {"Atan2(0, 0)", ZRFloat::Atan2(0, 0), 0},
        {"Atan2(One, raw 65)", ZRFloat::Atan2(one, Raw(65)), 25736},
        {"Atan2(-One, raw -65)", ZRFloat::Atan2(-one, Raw(-65)), -25736},
        // Past the vertical shortcut, by the rule step by step: y ÷ x = raw
        // 268435456 ÷ 66 = 4067203 (truncated); f × f = raw 1009652114;
        // Sqrt(One + f × f) = raw 4067235; f ÷ that = raw 16383; then the
        // arcsine: 1 − x = raw 1, Sqrt(raw 1) = raw 132, p = raw 23169,
        // p × 132 = raw 186, HalfPI − 186 = 25550. The true angle is raw
        // 25669.9: this close to the vertical the result is coarse (below).
        {"Atan2(One, raw 66) leaves the vertical shortcut", ZRFloat::Atan2(one, Raw(66)), 25550},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.RawValue, c.raw);
    }
}

// Against the true angle (std::atan2 in double, scaled by 16384) over a grid
// of points in all four quadrants up to 4 from the origin. The polynomial's
// own error is below 1e-5 rad (0.14 raw units); the fixed-point steps (the quotient, two
// square roots, the arcsine's products) keep the result within 5 raw units
// (3e-4 rad) of the true angle while the point lies within 80 degrees of the
// horizontal. Steeper, the arcsine's Sqrt(One − x) works on a 1 − x of a few
// raw units and the result coarsens to some hundred raw units, as the case of
// raw 66 above shows; those points are left out here.
TEST(ZRFloat, Atan2StaysWithinItsPrecisionOfTheTrueAngle) {
    constexpr double MaxRawError = 5.0;
    constexpr double SteepestDegrees = 80.0;
    const double pi = 3.141592653589793;
    int compared = 0;
    // Raw 65536 is 4. The strides give 174 rows of 162 points, 28188 in all, and since they differ
    // the points do not repeat the same few ratios.
    for (std::int64_t y = -65536; y <= 65536; y += 757) {
        for (std::int64_t x = -65536; x <= 65536; x += 811) {
            const double yValue = static_cast<double>(y) / 16384.0;
            const double xValue = static_cast<double>(x) / 16384.0;
            // Absolute values fold the four quadrants into one, so a single limit covers steep
            // points above and below, left and right.
            const double fromHorizontal = std::atan2(std::fabs(yValue), std::fabs(xValue)) * 180.0 / pi;
            if (y == 0 || fromHorizontal >= SteepestDegrees) continue;
            const double expected = std::atan2(yValue, xValue) * 16384.0;
            // An assertion that ends the test, since one broken step in Atan2 would otherwise
            // report thousands of points.
            ASSERT_NEAR(static_cast<double>(ZRFloat::Atan2(Raw(y), Raw(x)).RawValue), expected, MaxRawError)
                << "y raw " << y << ", x raw " << x;
            ++compared;
        }
    }
    // Guards the filter above: about 9% of the points are too steep, leaving well over 20000. If a
    // changed stride or limit skipped nearly everything, the loop would pass without having
    // compared much.
    EXPECT_GT(compared, 20000) << "the grid covers the plane";
}

TEST(ZRFloat, HashAndTextFollowTheRawValue) {
    // Different values may share a hash: raw 2^32 + 1 has 1 in both halves, and raw −1 has all
    // bits set in both, so each gives 0.
    EXPECT_EQ(Raw((std::int64_t{1} << 32) | 1).GetHashCode(), 0) << "low word XOR high word";
    EXPECT_EQ(Raw(-1).GetHashCode(), 0);
    EXPECT_EQ(Raw(5).GetHashCode(), 5);
    EXPECT_EQ(std::hash<ZRFloat>{}(Raw(5)), std::hash<ZRFloat>{}(Raw(5)));
    EXPECT_EQ(ZRFloat::FromNumber(1.5).ToString(), "1.5");
    EXPECT_EQ(ZRFloat(-2).ToString(), "-2");
}
