#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace Orvex::Tornel::Physics {

// The match simulation's number: a signed 64-bit integer read with 14 fraction
// bits, value = RawValue / 16384.
//
// Scale and range: resolution 1/16384 (about 6.1e-5); values from -2^49 to
// just under 2^49 (about ±5.6e14).
//
// Rounding: products floor (the raw product is shifted right arithmetically);
// quotients truncate toward zero; conversions from floats round to nearest
// with ties to even; conversions to integers floor.
//
// Overflow: every raw operation wraps modulo 2^64, computed through unsigned
// arithmetic so that nothing is signed overflow. Headroom of the intermediate
// values: a product keeps its exact raw product only while
// |raw a × raw b| < 2^63, i.e. while the product of the two values stays
// below 2^35 (about 3.4e10); a quotient shifts its dividend left by 14 bits
// first, so it is exact only while |a| < 2^35. Past those bounds results wrap;
// two devices still compute the same wrapped raw values.
//
// Every operation but ToString is integer arithmetic, constexpr and
// allocation-free.
// Floats enter only through the conversions below, at the edges (tuning values,
// display), and those conversions are exact IEEE operations, so they too give
// the same raw value on every device.
struct ZRFloat {
    static constexpr std::int32_t SHIFT_AMOUNT = 14;
    static constexpr std::int64_t OneL = 16384;
    static constexpr std::int32_t OneI = 16384;
    // Declared limits of the number's parts; no operation consults them.
    static constexpr std::int64_t DECIMAL_PRECISION_LIMIT = std::int64_t{1} << 14;
    static constexpr std::int64_t INTEGER_PRECISION_LIMIT = std::int64_t{1} << 50;
    static constexpr std::int64_t MAX_SAFE_INTEGER = std::int64_t{1} << 25;

    static const ZRFloat Zero;
    static const ZRFloat Half;
    static const ZRFloat One;
    static const ZRFloat Two;
    // The smallest positive 32-bit float converted: it rounds to raw 0, so a
    // test against Epsilon is a test against zero.
    static const ZRFloat Epsilon;
    static const ZRFloat PI;                               // raw 51472
    static const ZRFloat HalfPI;                           // PI × Half, raw 25736
    static const ZRFloat TwoPI;                            // PI × Two, raw 102944
    static const ZRFloat DegreesToRadiansConversionRatio;  // PI ÷ 180, raw 285
    static const ZRFloat RadiansToDegreesConversionRatio;  // 180 ÷ PI, raw 938731
    static const ZRFloat MaxValue;
    static const ZRFloat MinValue;
    // Sine of 0 to 90 whole degrees, quantised to 1/4096. Not the rounded sine:
    // the values are fixed data that every device must share.
    static const std::array<ZRFloat, 91> SinTable;

    std::int64_t RawValue = 0;

    constexpr ZRFloat() noexcept = default;
    // n × 16384, exact.
    constexpr ZRFloat(std::int32_t n) noexcept : RawValue(std::int64_t{n} * OneL) {}
    // See FromNumber(double).
    constexpr ZRFloat(float x) noexcept : RawValue(RawFromDouble(static_cast<double>(x))) {}
    constexpr ZRFloat(double x) noexcept : RawValue(RawFromDouble(x)) {}

    [[nodiscard]] static constexpr ZRFloat FromRaw(std::int64_t raw) noexcept {
        ZRFloat f;
        f.RawValue = raw;
        return f;
    }
    [[nodiscard]] static constexpr ZRFloat FromNumber(std::int32_t n) noexcept { return ZRFloat(n); }
    // A 32-bit float is widened to a 64-bit float first.
    [[nodiscard]] static constexpr ZRFloat FromNumber(float x) noexcept { return ZRFloat(x); }
    // x × 16384 as a 64-bit float, rounded to the nearest integer with ties to
    // even. NaN gives 0; positive and negative infinity both give MinValue;
    // finite values beyond the range give the nearer end.
    [[nodiscard]] static constexpr ZRFloat FromNumber(double x) noexcept { return ZRFloat(x); }
    [[nodiscard]] static constexpr ZRFloat Create(float floatValue) noexcept { return ZRFloat(floatValue); }
    [[nodiscard]] static constexpr ZRFloat Create(double DoubleValue) noexcept {
        return ZRFloat(DoubleValue);
    }
    // useMultiple: raw startingRawValue << 14 (wrapping); otherwise the raw value itself.
    [[nodiscard]] static constexpr ZRFloat Create(std::int64_t startingRawValue, bool useMultiple) noexcept {
        return FromRaw(useMultiple ? ShiftLeft14(startingRawValue) : startingRawValue);
    }

    // raw >> 14 (floor), low 32 bits.
    [[nodiscard]] constexpr std::int32_t IntValue() const noexcept {
        return static_cast<std::int32_t>(RawValue >> SHIFT_AMOUNT);
    }
    [[nodiscard]] constexpr std::int32_t ToInt() const noexcept { return IntValue(); }
    explicit constexpr operator std::int32_t() const noexcept { return IntValue(); }
    // raw × 2^-14 as a 64-bit float, narrowed to a 32-bit float.
    [[nodiscard]] constexpr float ToFloat() const noexcept {
        return static_cast<float>(static_cast<double>(RawValue) * (1.0 / 16384.0));
    }
    // The shortest text that reads back as ToFloat(); for logs and debugging.
    [[nodiscard]] std::string ToString() const;

    // The negation (not the reciprocal).
    [[nodiscard]] constexpr ZRFloat Inverse() const noexcept { return -*this; }

    // Low 32 bits of the raw value XOR its high 32 bits.
    [[nodiscard]] constexpr std::int32_t GetHashCode() const noexcept {
        return static_cast<std::int32_t>(RawValue) ^ static_cast<std::int32_t>(RawValue >> 32);
    }

    // Arithmetic. An integer operand converts implicitly to raw n × 16384
    // first, which is exactly how the mixed operations are defined.
    friend constexpr ZRFloat operator+(ZRFloat a, ZRFloat b) noexcept {
        return FromRaw(Wrap(Bits(a.RawValue) + Bits(b.RawValue)));
    }
    friend constexpr ZRFloat operator-(ZRFloat a, ZRFloat b) noexcept {
        return FromRaw(Wrap(Bits(a.RawValue) - Bits(b.RawValue)));
    }
    // MinValue stays MinValue.
    friend constexpr ZRFloat operator-(ZRFloat a) noexcept { return FromRaw(Wrap(0u - Bits(a.RawValue))); }
    // (raw a × raw b) >> 14: the wrapped 64-bit product, shifted arithmetically,
    // so the result rounds toward minus infinity.
    friend constexpr ZRFloat operator*(ZRFloat a, ZRFloat b) noexcept {
        return FromRaw(Wrap(Bits(a.RawValue) * Bits(b.RawValue)) >> SHIFT_AMOUNT);
    }
    // (raw a << 14) ÷ raw b truncated toward zero. A raw divisor 0 gives 0; a raw
    // divisor -1 gives the (wrapping) negation of raw a << 14.
    friend constexpr ZRFloat operator/(ZRFloat a, ZRFloat b) noexcept {
        const std::int64_t dividend = ShiftLeft14(a.RawValue);
        if (b.RawValue == 0) return FromRaw(0);
        if (b.RawValue == -1) return FromRaw(Wrap(0u - Bits(dividend)));
        return FromRaw(dividend / b.RawValue);
    }
    // Remainder of the raw values with the sign of the dividend. A raw divisor
    // 0 gives a; a raw divisor -1 gives 0.
    friend constexpr ZRFloat operator%(ZRFloat a, ZRFloat b) noexcept {
        if (b.RawValue == 0) return a;
        if (b.RawValue == -1) return FromRaw(0);
        return FromRaw(a.RawValue % b.RawValue);
    }
    // Arithmetic shift of the raw value by k & 63.
    friend constexpr ZRFloat operator>>(ZRFloat a, std::int32_t k) noexcept {
        return FromRaw(a.RawValue >> (k & 63));
    }

    constexpr ZRFloat& operator+=(ZRFloat b) noexcept { return *this = *this + b; }
    constexpr ZRFloat& operator-=(ZRFloat b) noexcept { return *this = *this - b; }
    constexpr ZRFloat& operator*=(ZRFloat b) noexcept { return *this = *this * b; }
    constexpr ZRFloat& operator/=(ZRFloat b) noexcept { return *this = *this / b; }

    // Comparisons of raw values (an integer on either side converts first).
    friend constexpr bool operator==(ZRFloat a, ZRFloat b) noexcept = default;
    friend constexpr auto operator<=>(ZRFloat a, ZRFloat b) noexcept = default;

    [[nodiscard]] static constexpr ZRFloat Mul(ZRFloat a, ZRFloat b) noexcept { return a * b; }
    // -f when f < 0, else f; MinValue stays MinValue.
    [[nodiscard]] static constexpr ZRFloat Abs(ZRFloat f) noexcept { return f.RawValue < 0 ? -f : f; }
    // a when b < a, else b.
    [[nodiscard]] static constexpr ZRFloat Max(ZRFloat a, ZRFloat b) noexcept { return b < a ? a : b; }
    // a when a < b, else b.
    [[nodiscard]] static constexpr ZRFloat Min(ZRFloat a, ZRFloat b) noexcept { return a < b ? a : b; }
    // The lower bound is tested first, so min wins when min > max.
    [[nodiscard]] static constexpr ZRFloat Clamp(ZRFloat f, ZRFloat min, ZRFloat max) noexcept {
        if (f < min) return min;
        if (f > max) return max;
        return f;
    }
    // Zero, One or -One.
    [[nodiscard]] static constexpr ZRFloat Sign(ZRFloat f) noexcept {
        return FromRaw(f.RawValue == 0 ? 0 : (f.RawValue > 0 ? OneL : -OneL));
    }
    // first + (second - first) × blend; blend is not clamped.
    [[nodiscard]] static constexpr ZRFloat Lerp(ZRFloat first, ZRFloat second, ZRFloat blend) noexcept {
        return first + (second - first) * blend;
    }
    // raw >> 14, plus 1 unless the value is whole (low 32 bits, wrapping).
    [[nodiscard]] static constexpr std::int32_t Ceil(ZRFloat number) noexcept {
        const bool whole = (number.RawValue & (OneL - 1)) == 0;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(number.IntValue()) + (whole ? 0u : 1u));
    }
    // Half away from zero: the whole part of the magnitude, plus 1 when the
    // magnitude's fraction is at least Half, times the sign (low 32 bits).
    [[nodiscard]] static constexpr std::int32_t Round(ZRFloat number) noexcept {
        const ZRFloat magnitude = Abs(number);
        const std::int64_t whole = magnitude.RawValue >> SHIFT_AMOUNT;
        const std::int64_t fraction = magnitude.RawValue & (OneL - 1);
        const std::uint64_t rounded = Bits(whole) + (fraction >= OneL / 2 ? 1u : 0u);
        const std::uint64_t signedResult = number.RawValue < 0 ? 0u - rounded : rounded;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(signedResult));
    }

    // 12 Newton steps above 100 (raw 1638400), 8 otherwise.
    [[nodiscard]] static constexpr ZRFloat Sqrt(ZRFloat f) noexcept;
    // Zero for raw 0; a negative f counts as 0 (so the result is One >> n, not
    // 0); r = (raw f >> 1) + One, then n times r = (r + f ÷ r) >> 1.
    [[nodiscard]] static constexpr ZRFloat SqrtNewtonMethod(ZRFloat f,
                                                            std::int32_t numberOfIterations) noexcept;
    // Adds TwoPI while negative; then, above TwoPI, the raw remainder by TwoPI.
    // TwoPI itself stays TwoPI.
    [[nodiscard]] static constexpr ZRFloat NormalizedAngle(ZRFloat angle) noexcept;
    // Table sine of an angle in radians, interpolated within whole degrees.
    [[nodiscard]] static constexpr ZRFloat Sin(ZRFloat angle) noexcept;
    // Sin(angle + HalfPI).
    [[nodiscard]] static constexpr ZRFloat Cos(ZRFloat angle) noexcept;
    // Arcsine in radians by a quartic polynomial; beyond ±1 counts as ±1.
    [[nodiscard]] static constexpr ZRFloat Asin(ZRFloat value) noexcept;
    // Asin(f ÷ Sqrt(One + f × f)).
    [[nodiscard]] static constexpr ZRFloat Atan(ZRFloat f) noexcept;
    // The angle of the point (x, y); y comes first.
    [[nodiscard]] static constexpr ZRFloat Atan2(ZRFloat y, ZRFloat x) noexcept;

private:
    static constexpr std::uint64_t Bits(std::int64_t raw) noexcept { return static_cast<std::uint64_t>(raw); }
    // Modular conversion back to signed (defined in C++20).
    static constexpr std::int64_t Wrap(std::uint64_t bits) noexcept {
        return static_cast<std::int64_t>(bits);
    }
    static constexpr std::int64_t ShiftLeft14(std::int64_t raw) noexcept {
        return Wrap(Bits(raw) << SHIFT_AMOUNT);
    }

    // Round half to even of a double, for |x| < 2^63 (larger magnitudes are
    // already whole and are handled by the caller).
    static constexpr std::int64_t RoundHalfEven(double x) noexcept {
        constexpr double TwoPow52 = 4503599627370496.0;
        if (x >= TwoPow52 || x <= -TwoPow52) return static_cast<std::int64_t>(x);
        std::int64_t whole = static_cast<std::int64_t>(x);       // toward zero
        const double fraction = x - static_cast<double>(whole);  // exact
        const bool odd = (whole & 1) != 0;
        if (fraction > 0.5 || (fraction == 0.5 && odd)) ++whole;
        if (fraction < -0.5 || (fraction == -0.5 && odd)) --whole;
        return whole;
    }

    static constexpr std::int64_t RawFromDouble(double x) noexcept {
        constexpr std::int64_t MinRaw = std::numeric_limits<std::int64_t>::min();
        constexpr std::int64_t MaxRaw = std::numeric_limits<std::int64_t>::max();
        constexpr double Infinity = std::numeric_limits<double>::infinity();
        constexpr double TwoPow63 = 9223372036854775808.0;
        const double scaled = x * 16384.0;
        if (scaled != scaled) return 0;
        if (scaled == Infinity || scaled == -Infinity) return MinRaw;
        if (scaled >= TwoPow63) return MaxRaw;
        if (scaled < -TwoPow63) return MinRaw;
        return RoundHalfEven(scaled);
    }

    static constexpr ZRFloat SinLookup(std::int64_t index, std::int64_t fraction) noexcept;
};

inline constexpr ZRFloat ZRFloat::Zero = ZRFloat::FromRaw(0);
inline constexpr ZRFloat ZRFloat::Half = ZRFloat::FromRaw(8192);
inline constexpr ZRFloat ZRFloat::One = ZRFloat::FromRaw(16384);
inline constexpr ZRFloat ZRFloat::Two = ZRFloat::FromRaw(32768);
inline constexpr ZRFloat ZRFloat::Epsilon = ZRFloat::FromNumber(std::numeric_limits<float>::denorm_min());
inline constexpr ZRFloat ZRFloat::PI = ZRFloat::FromNumber(3.141592653589793);
inline constexpr ZRFloat ZRFloat::HalfPI = ZRFloat::PI * ZRFloat::Half;
inline constexpr ZRFloat ZRFloat::TwoPI = ZRFloat::PI * ZRFloat::Two;
inline constexpr ZRFloat ZRFloat::DegreesToRadiansConversionRatio = ZRFloat::PI / 180;
inline constexpr ZRFloat ZRFloat::RadiansToDegreesConversionRatio = ZRFloat(180) / ZRFloat::PI;
inline constexpr ZRFloat ZRFloat::MaxValue = ZRFloat::FromRaw(std::numeric_limits<std::int64_t>::max());
inline constexpr ZRFloat ZRFloat::MinValue = ZRFloat::FromRaw(std::numeric_limits<std::int64_t>::min());

namespace Internal {
// Raw values of the sine table, index k holding the sine of k degrees.
inline constexpr std::array<std::int64_t, 91> SinTableRaw{
    0,     284,   568,   856,   1140,  1428,  1712,  1996,  2280,  2564,  2844,  3124,  3404,
    3684,  3960,  4240,  4512,  4788,  5060,  5332,  5600,  5872,  6136,  6400,  6660,  6920,
    7180,  7436,  7688,  7940,  8192,  8436,  8680,  8920,  9160,  9396,  9628,  9856,  10084,
    10308, 10528, 10744, 10960, 11172, 11380, 11584, 11784, 11980, 12172, 12364, 12548, 12732,
    12908, 13084, 13252, 13420, 13580, 13736, 13892, 14040, 14188, 14328, 14464, 14596, 14724,
    14848, 14964, 15080, 15188, 15292, 15396, 15488, 15580, 15668, 15748, 15824, 15896, 15964,
    16024, 16080, 16132, 16180, 16224, 16260, 16292, 16320, 16344, 16360, 16372, 16380, 16384,
};

constexpr std::array<ZRFloat, 91> MakeSinTable() noexcept {
    std::array<ZRFloat, 91> table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = ZRFloat::FromRaw(SinTableRaw[i]);
    return table;
}

// Coefficients of the arcsine polynomial, converted from their 64-bit floats.
inline constexpr ZRFloat AsinC4 = ZRFloat::FromNumber(0.008648812770843506);  // raw 142
inline constexpr ZRFloat AsinC3 = ZRFloat::FromNumber(0.03575563430786133);   // raw 586
inline constexpr ZRFloat AsinC2 = ZRFloat::FromNumber(0.08466649055480957);   // raw 1387
inline constexpr ZRFloat AsinC1 = ZRFloat::FromNumber(0.21412450075149536);   // raw 3508
inline constexpr ZRFloat AsinC0 = ZRFloat::FromNumber(1.5707878470420837);    // raw 25736
}  // namespace Internal

inline constexpr std::array<ZRFloat, 91> ZRFloat::SinTable = Internal::MakeSinTable();

constexpr ZRFloat ZRFloat::SqrtNewtonMethod(ZRFloat f, std::int32_t numberOfIterations) noexcept {
    if (f.RawValue == 0) return Zero;
    if (f.RawValue < 0) f = Zero;
    ZRFloat r = FromRaw(f.RawValue >> 1) + One;
    for (std::int32_t i = 0; i < numberOfIterations; ++i) r = (r + f / r) >> 1;
    return r;
}

constexpr ZRFloat ZRFloat::Sqrt(ZRFloat f) noexcept { return SqrtNewtonMethod(f, f > 100 ? 12 : 8); }

constexpr ZRFloat ZRFloat::NormalizedAngle(ZRFloat angle) noexcept {
    const std::int64_t twoPi = TwoPI.RawValue;
    std::int64_t raw = angle.RawValue;
    if (raw < 0) {
        // The same result as adding TwoPI one step at a time until the angle
        // is no longer negative, without the up to 2^46 steps that takes.
        const std::uint64_t magnitude = 0u - Bits(raw);
        const std::uint64_t steps = (magnitude + Bits(twoPi) - 1) / Bits(twoPi);
        raw = Wrap(Bits(raw) + steps * Bits(twoPi));
    }
    if (raw > twoPi) raw %= twoPi;
    return FromRaw(raw);
}

constexpr ZRFloat ZRFloat::SinLookup(std::int64_t index, std::int64_t fraction) noexcept {
    const std::int64_t entry = Internal::SinTableRaw[static_cast<std::size_t>(index)];
    if (fraction <= 0) return FromRaw(entry);
    const std::int64_t next = Internal::SinTableRaw[static_cast<std::size_t>(index + 1)];
    return FromRaw(entry + (((next - entry) * fraction) >> SHIFT_AMOUNT));
}

constexpr ZRFloat ZRFloat::Sin(ZRFloat angle) noexcept {
    // The normalised angle lies in [0, TwoPI], so the degrees d lie in
    // [0, 360): i is 0 to 359 and t (the fraction) raw 0 to 16383.
    const ZRFloat degrees = NormalizedAngle(angle) * RadiansToDegreesConversionRatio;
    const std::int64_t i = degrees.RawValue >> SHIFT_AMOUNT;
    const std::int64_t t = degrees.RawValue - i * OneL;
    // In the mirrored quadrants the index is mirrored while the fraction is
    // used unchanged (not 1 - t).
    if (i <= 89) return SinLookup(i, t);
    if (i <= 179) return SinLookup(179 - i, t);
    if (i <= 269) return -SinLookup(i - 180, t);
    return -SinLookup(359 - i, t);
}

constexpr ZRFloat ZRFloat::Cos(ZRFloat angle) noexcept { return Sin(angle + HalfPI); }

constexpr ZRFloat ZRFloat::Asin(ZRFloat value) noexcept {
    using namespace Internal;
    const ZRFloat x = Min(Abs(value), One);
    const ZRFloat p = (((AsinC4 * x - AsinC3) * x + AsinC2) * x - AsinC1) * x + AsinC0;
    const ZRFloat h = HalfPI - p * Sqrt(One - x);
    return value < 0 ? -h : h;
}

constexpr ZRFloat ZRFloat::Atan(ZRFloat f) noexcept { return Asin(f / Sqrt(One + f * f)); }

constexpr ZRFloat ZRFloat::Atan2(ZRFloat y, ZRFloat x) noexcept {
    if (y.RawValue == 0) return x < 0 ? PI : Zero;
    // |x| within ±0.004: straight up or down.
    if (Abs(x).RawValue <= 65) return y <= 0 ? -HalfPI : HalfPI;
    const ZRFloat a = Atan(Abs(y / x));
    if (x > 0) return y > 0 ? a : -a;
    return y > 0 ? PI - a : a - PI;
}

}  // namespace Orvex::Tornel::Physics

template <>
struct std::hash<Orvex::Tornel::Physics::ZRFloat> {
    std::size_t operator()(Orvex::Tornel::Physics::ZRFloat f) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(f.GetHashCode()));
    }
};
