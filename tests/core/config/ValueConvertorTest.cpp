/*
 * Checks how raw JSON values become typed field values. CreateConvertor picks a conversion from
 * the target type: rounding and parsing for primitives, a constructor call for types that ask for
 * it, element by element for arrays, and an unchanged store for text and optionals. Two helpers
 * carry most tests: one returns the converted value, the other turns a thrown exception into text
 * so that its type and message are compared together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "core/config/ConfigurationExceptions.h"
#include "core/config/ValueConvertor.h"

using namespace Orvex::Configuration;
using Orvex::Core::Json::Map;
using Orvex::Core::Json::Value;

namespace {

// Built from its raw value by its own constructor.
struct Percent {
    // This flag is what routes the type to ConstructorConversor.
    static constexpr bool UseConstructorAttribute = true;
    // Dividing by 100.0 keeps the fraction: 25 gives 0.25, where integer division would give 0.
    explicit Percent(std::int32_t whole) : value(whole / 100.0) {}
    explicit Percent(const std::string& text) : value(std::stod(text) / 100.0) {}
    double value;
};

template <class T>
T Convert(Value value) {
    return ValueConvertor::CreateConvertor<T>().ConvertValue(std::move(value));
}

// Returns the exception as text. If nothing is thrown, the fixed "no failure" matches no expected
// message, so a conversion that wrongly succeeds still fails the test.
template <class T>
std::string FailureOf(Value value) {
    try {
        (void)Convert<T>(std::move(value));
    } catch (const std::exception& e) {
        return FailureText(e);
    }
    return "no failure";
}

}  // namespace

TEST(ValueConvertor, ChoosesTheConversionByType) {
    // A pointer dynamic_cast gives null when the object is of another class, so a non-null result
    // proves which conversion was chosen.
    EXPECT_NE(dynamic_cast<const PrimitiveTypeConversor<std::int32_t>*>(
                  &ValueConvertor::CreateConvertor<std::int32_t>()),
              nullptr);
    EXPECT_NE(dynamic_cast<const PrimitiveTypeConversor<bool>*>(&ValueConvertor::CreateConvertor<bool>()),
              nullptr);
    EXPECT_NE(dynamic_cast<const ConstructorConversor<Percent>*>(&ValueConvertor::CreateConvertor<Percent>()),
              nullptr);
    EXPECT_NE(dynamic_cast<const NOPConversion<Text>*>(&ValueConvertor::CreateConvertor<Text>()), nullptr);
    EXPECT_NE(dynamic_cast<const NOPConversion<std::optional<std::int32_t>>*>(
                  &ValueConvertor::CreateConvertor<std::optional<std::int32_t>>()),
              nullptr);
    // Arrays nest: the outer conversion yields vectors of float and holds the inner conversion,
    // which yields the floats.
    const auto& arrays = ValueConvertor::CreateConvertor<std::vector<std::vector<float>>>();
    const auto* outer = dynamic_cast<const ArrayConversion<std::vector<float>>*>(&arrays);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->ValueType(), std::type_index(typeid(std::vector<float>)));
    EXPECT_NE(dynamic_cast<const ArrayConversion<float>*>(&outer->elementTypeConverter), nullptr);
}

TEST(ValueConvertor, IntegerTargetsRoundHalvesToEvenAndRejectOutOfRange) {
    struct Case {
        Value value;
        std::int32_t expected;
    };
    // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. The range is checked after
    // rounding, which lets 2147483647.4 fit. Text may have spaces around it and a leading plus.
    const Case cases[] = {
        {Value(7), 7},
        {Value(std::int64_t{-12}), -12},
        {Value(2.5), 2},
        {Value(3.5), 4},
        {Value(-2.5), -2},
        {Value(2.4999), 2},
        {Value(2147483647.4), 2147483647},
        {Value(true), 1},
        {Value(false), 0},
        {Value(" 42 "), 42},
        {Value("+5"), 5},
        {Value(-2147483648.0), std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Orvex::Core::Json::Serialize(c.value));
        EXPECT_EQ(Convert<std::int32_t>(c.value), c.expected);
    }
    EXPECT_EQ(FailureOf<std::int32_t>(Value(std::int64_t{3000000000})),
              "OverflowException: The value 3000000000 is outside the range of int32.");
    // This half rounds to the even 2147483648, one above the maximum, so it overflows although
    // 2147483647.4 does not.
    EXPECT_EQ(FailureOf<std::int32_t>(Value(2147483647.5)),
              "OverflowException: The value 2147483647.5 is outside the range of int32.");
    EXPECT_EQ(FailureOf<std::int32_t>(Value(std::numeric_limits<double>::quiet_NaN())),
              "OverflowException: The value NaN is outside the range of int32.");
    EXPECT_EQ(FailureOf<std::uint8_t>(Value(-1)),
              "OverflowException: The value -1 is outside the range of uint8.");
    // Text is parsed as an integer and not rounded, so "2.5" fails where the number 2.5 gives 2.
    EXPECT_EQ(FailureOf<std::int32_t>(Value("2.5")),
              "FormatException: The text \"2.5\" is not a valid int32.");
    // Well-formed digits that are too large count as overflow, not as bad format.
    EXPECT_EQ(FailureOf<std::int32_t>(Value("99999999999999999999")),
              "OverflowException: The value 99999999999999999999 is outside the range of int32.");
    EXPECT_EQ(FailureOf<std::int32_t>(Value()), "InvalidCastException: Null cannot be converted to int32.");
    EXPECT_EQ(FailureOf<std::int32_t>(Value(Map{})),
              "InvalidCastException: A value of type object cannot be converted to int32.");
    // A double cannot hold 2^53 + 1; the literal is already 9007199254740992 before conversion
    // starts.
    EXPECT_EQ(Convert<std::int64_t>(Value(9007199254740993.0)), 9007199254740992);
    // The largest uint64 must come through exactly, which a detour through double would not allow.
    EXPECT_EQ(Convert<std::uint64_t>(Value(std::uint64_t{18446744073709551615u})), 18446744073709551615u);
}

TEST(ValueConvertor, FloatAndBooleanTargets) {
    EXPECT_EQ(Convert<float>(Value(2)), 2.0f);
    EXPECT_EQ(Convert<float>(Value(2.5)), 2.5f);
    EXPECT_EQ(Convert<float>(Value(0.1)), 0.1f);
    // Unlike integer targets, a float target does not reject a value that is too large; it becomes
    // infinity.
    EXPECT_EQ(Convert<float>(Value(1e300)), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Convert<float>(Value("1.5")), 1.5f);
    EXPECT_EQ(Convert<float>(Value(true)), 1.0f);
    EXPECT_EQ(Convert<double>(Value(std::int64_t{1} << 40)), 1099511627776.0);
    EXPECT_EQ(FailureOf<float>(Value("fast")), "FormatException: The text \"fast\" is not a valid float.");

    EXPECT_TRUE(Convert<bool>(Value(true)));
    EXPECT_TRUE(Convert<bool>(Value(-3)));
    EXPECT_FALSE(Convert<bool>(Value(0)));
    // Any nonzero number is true. Rounding to an integer first would turn 0.5 into 0 and give
    // false.
    EXPECT_TRUE(Convert<bool>(Value(0.5)));
    // Case and surrounding spaces are ignored, but only the words true and false count, so "yes"
    // is a format error.
    EXPECT_TRUE(Convert<bool>(Value(" TRUE ")));
    EXPECT_FALSE(Convert<bool>(Value("False")));
    EXPECT_EQ(FailureOf<bool>(Value("yes")), "FormatException: The text \"yes\" is not a valid bool.");
    EXPECT_EQ(FailureOf<bool>(Value()), "InvalidCastException: Null cannot be converted to bool.");
}

TEST(ValueConvertor, ValuesPassUnchangedIntoTextAndOptionalFields) {
    EXPECT_EQ(Convert<Text>(Value("word")), Text("word"));
    // Empty text and null stay distinct in a Text field: one is a present empty string, the other
    // is nullopt.
    EXPECT_EQ(Convert<Text>(Value("")), Text(""));
    EXPECT_EQ(Convert<Text>(Value()), std::nullopt);
    EXPECT_EQ(FailureOf<Text>(Value(5)),
              "InvalidCastException: Cannot store a value of type int32 in a field of type text.");
    // A plain std::string has no absent state, so null is refused here though Text accepts it.
    EXPECT_EQ(FailureOf<std::string>(Value()),
              "InvalidCastException: Cannot store null in a field of type text.");

    using OptionalInt = std::optional<std::int32_t>;
    EXPECT_EQ(Convert<OptionalInt>(Value()), std::nullopt);
    EXPECT_EQ(Convert<OptionalInt>(Value(7)), OptionalInt(7));
    // Optional fields take a value only in its exact stored type. A whole double, an int64 and
    // numeric text all fail here, though a plain int32 target would accept 7.0 and "7".
    EXPECT_EQ(FailureOf<OptionalInt>(Value(7.0)),
              "InvalidCastException: Cannot store a value of type double in a field of type optional int32.");
    EXPECT_EQ(FailureOf<OptionalInt>(Value(std::int64_t{1} << 40)),
              "InvalidCastException: Cannot store a value of type int64 in a field of type optional int32.");
    EXPECT_EQ(FailureOf<OptionalInt>(Value("7")),
              "InvalidCastException: Cannot store a value of type text in a field of type optional int32.");

    // Null becomes an empty map, not an error.
    EXPECT_EQ(Convert<Map>(Value()), Map{});
    EXPECT_EQ(Convert<Value>(Value(Map{{"a", Value(1)}})), Value(Map{{"a", Value(1)}}));
}

TEST(ValueConvertor, ArraysConvertEachEntry) {
    EXPECT_EQ(Convert<std::vector<std::int32_t>>(Value(Value::List{Value(1), Value(2.0), Value(3)})),
              (std::vector<std::int32_t>{1, 2, 3}));
    // A null inner array converts to an empty one, the same as a null outer array below.
    EXPECT_EQ(Convert<std::vector<std::vector<float>>>(
                  Value(Value::List{Value(Value::List{Value(1)}), Value(Value::List{}), Value()})),
              (std::vector<std::vector<float>>{{1.0f}, {}, {}}));
    EXPECT_EQ(Convert<std::vector<Text>>(Value(Value::List{Value("a"), Value()})),
              (std::vector<Text>{"a", std::nullopt}));
    EXPECT_TRUE(Convert<std::vector<std::int32_t>>(Value()).empty());
    EXPECT_EQ(FailureOf<std::vector<std::int32_t>>(Value(5)),
              "InvalidCastException: Cannot store a value of type int32 in a field of type array of int32.");
    // The element's own error comes through unchanged, without naming its position in the array.
    EXPECT_EQ(FailureOf<std::vector<std::int32_t>>(Value(Value::List{Value(1), Value("x")})),
              "FormatException: The text \"x\" is not a valid int32.");
}

TEST(ValueConvertor, ConstructorConversionUsesTheMatchingConstructor) {
    // An integer selects the int32 constructor and text the string one; both read the number as a
    // percentage.
    EXPECT_DOUBLE_EQ(Convert<Percent>(Value(25)).value, 0.25);
    EXPECT_DOUBLE_EQ(Convert<Percent>(Value("50")).value, 0.5);
    EXPECT_EQ(FailureOf<Percent>(Value(Map{})),
              "InvalidCastException: The type Percent has no constructor that takes a value of type object.");
    // Null gets no special handling here: it is one more type without a matching constructor.
    EXPECT_EQ(FailureOf<Percent>(Value()),
              "InvalidCastException: The type Percent has no constructor that takes a value of type null.");
}
