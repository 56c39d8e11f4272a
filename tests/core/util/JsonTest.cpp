/*
 * Checks the JSON reader and writer against tables of exact inputs and results, with separate
 * tests for what one comparison can't show: the sign of zero, member order, exceptions, the
 * nesting cap and its log lines. A mismatch is printed through PrintTo below, which names the kind
 * of each number. The two directions meet in the last test, where written text is read back. A log
 * capture has to exist before the reads whose messages it counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/util/Json.h"
#include "support/LogCapture.h"

namespace Orvex::Core::Json {

// Shows the kind of every number, so a failure tells 1 (32-bit) from 1.0.
void PrintTo(const Value& value, std::ostream* out) {
    // GoogleTest finds this overload through the namespace of Value, so it must stay outside the
    // unnamed namespace below. There is no default case, so a kind added without a case here would
    // print nothing.
    switch (value.GetKind()) {
        case Kind::Null:
            *out << "null";
            return;
        case Kind::Bool:
            *out << (value.Get<bool>() ? "true" : "false");
            return;
        case Kind::Int32:
            *out << "i32:" << value.Get<std::int32_t>();
            return;
        case Kind::Int64:
            *out << "i64:" << value.Get<std::int64_t>();
            return;
        case Kind::UInt64:
            *out << "u64:" << value.Get<std::uint64_t>();
            return;
        // Value(0.1f) and Value(0.1) both come out as 0.1 in text, so the prefix is what tells
        // them apart.
        case Kind::Float:
            *out << "f32:" << RoundTripText(value.Get<float>());
            return;
        case Kind::Double:
            *out << "f64:" << RoundTripText(value.Get<double>());
            return;
        case Kind::String:
            *out << Serialize(value);
            return;
        case Kind::List: {
            *out << '[';
            // Empty before the first element, a comma from then on: a list of 1 and 2 prints as
            // [i32:1, i32:2].
            const char* separator = "";
            for (const auto& element : value.Get<Value::List>()) {
                *out << separator;
                PrintTo(element, out);
                separator = ", ";
            }
            *out << ']';
            return;
        }
        case Kind::Map: {
            *out << '{';
            const char* separator = "";
            for (const auto& [key, element] : value.Get<Map>()) {
                *out << separator << '"' << key << "\": ";
                PrintTo(element, out);
                separator = ", ";
            }
            *out << '}';
            return;
        }
    }
}

namespace {

using List = Value::List;

struct ReadCase {
    const char* name;
    std::string input;
    Value expected;
};

// The rows pin down a lenient reader. Commas may be missing or repeated, and text after the first
// value is ignored. An unknown word is null as a member value, so {"a":True,"b":2} keeps both
// members, but inside an array it turns the whole read into Value(). A string cut off by the end
// of the text keeps what it had, while a cut-off array or object gives Value(). The text null
// gives Value() too, so that result alone doesn't tell failure from null.
TEST(JsonReader, ReadsEachInputToItsExactValue) {
    // Without a full stop, a whole number takes the first of 32-bit, 64-bit and double that holds
    // it: 250e-1 is the integer 25, 9223372036854775808 a double. With a full stop it stays a
    // double, as 12.0 does. A malformed token such as 12abc gives the double 0, yet 5- gives -5.
    // Some literals are split before a digit because a C++ hex escape takes in every hex digit
    // after it, so \xA0 followed directly by 2 would be one escape.
    const std::vector<ReadCase> cases = {
        {"empty text", "", Value()},
        {"white space only", " \t\r\n ", Value()},
        {"unicode white space only", "\xC2\xA0\xE2\x80\x83\xE3\x80\x80", Value()},
        {"null", "null", Value()},
        {"true", "true", Value(true)},
        {"false", " false ", Value(false)},
        {"capitalised word", "True", Value()},
        {"object in document order", R"({"a":1,"b":[true,null,2.5],"c":"x"})",
         Value(Map{{"a", Value(1)}, {"b", Value(List{true, Value(), 2.5})}, {"c", Value("x")}})},
        {"empty array", "[]", Value(List{})},
        {"empty object", "{ }", Value(Map{})},
        {"doubled and trailing commas in array", "[1,,2,]", Value(List{1, 2})},
        {"leading commas in array", "[,,1]", Value(List{1})},
        {"array without commas", R"([1 2 "x" true])", Value(List{1, 2, "x", true})},
        {"object without commas", R"({"a":1 "b":2})", Value(Map{{"a", 1}, {"b", 2}})},
        {"commas around object members", R"({,"a":1,,})", Value(Map{{"a", 1}})},
        {"duplicate member keeps first position", R"({"a":1,"b":2,"a":3})", Value(Map{{"a", 3}, {"b", 2}})},
        {"member name without colon", R"({"a" 1})", Value()},
        {"unquoted member name", "{a:1}", Value()},
        {"numeric member name", "{1:2}", Value()},
        {"array cut off after element", "[1,2", Value()},
        {"array cut off after comma", "[1,", Value()},
        {"array cut off after bracket", "[", Value()},
        {"object cut off after member", R"({"a":1)", Value()},
        {"object cut off inside nested array", R"({"a":[1,2)", Value()},
        {"member value unknown word", R"({"a":True,"b":2})", Value(Map{{"a", Value()}, {"b", 2}})},
        {"member value stray comma", R"({"a":,"b":1})", Value(Map{{"a", Value()}, {"b", 1}})},
        {"member value stray bracket", R"({"x":1,"a":]})", Value(Map{{"x", 1}, {"a", Value()}})},
        {"member value stray brace ends nothing", R"({"a":})", Value()},
        {"array holding unknown word", "[True]", Value()},
        {"array holding misspelt null", "[1,nul]", Value()},
        {"array holding stray brace", "[1,}]", Value(List{1, Value()})},
        {"array holding stray colon", "[1:2]", Value()},
        {"nested malformed array becomes null member", R"({"a":[x],"b":1})", Value()},
        {"text after the first value", "[1] [2]", Value(List{1})},
        {"two numbers", "12 34", Value(12)},
        {"escapes", R"("\u00e9\n\q")", Value("\xC3\xA9\n")},
        {"simple escapes", R"("\/\"\\\b\f\r\t")", Value("/\"\\\b\f\r\t")},
        {"upper-case hex digits", R"("\u00C9")", Value("\xC3\x89")},
        {"escaped surrogate pair", R"("\ud83d\ude00")", Value("\xF0\x9F\x98\x80")},
        {"lone escaped surrogate", R"("\ud83d!")", Value("\xED\xA0\xBD!")},
        {"raw control characters kept", "\"a\nb\x01\"", Value("a\nb\x01")},
        {"raw UTF-8 kept", "\"caf\xC3\xA9\"", Value("caf\xC3\xA9")},
        {"unknown escape of a multi-byte character", "\"a\\\xC3\xA9z\"", Value("az")},
        {"string cut off", R"("abc)", Value("abc")},
        {"string cut off after backslash", R"("a\)", Value("a")},
        {"unicode white space between tokens",
         "[1\xE2\x80\x83,\xC2\xA0"
         "2]",
         Value(List{1, 2})},
        {"no-break space ends a number",
         "[1\xC2\xA0"
         "2]",
         Value(List{1, 2})},
        {"32-bit integer", "12", Value(12)},
        {"negative 32-bit bound", "-2147483648", Value(std::numeric_limits<std::int32_t>::min())},
        {"64-bit integer", "3000000000", Value(std::int64_t{3000000000})},
        {"just above 32 bits", "2147483648", Value(std::int64_t{2147483648})},
        {"64-bit bound", "9223372036854775807", Value(std::numeric_limits<std::int64_t>::max())},
        {"beyond 64 bits", "9223372036854775808", Value(9223372036854775808.0)},
        {"beyond 64 bits, no full stop", "10000000000000000000000", Value(1e22)},
        {"float", "1.5", Value(1.5)},
        {"integral float", "12.0", Value(12.0)},
        {"float with exponent", "2.5e3", Value(2500.0)},
        {"integral exponent", "1e5", Value(100000)},
        {"exponent with trailing zeros", "250e-1", Value(25)},
        {"fractional exponent", "1e-1", Value(0.1)},
        {"large exponent", "1E+20", Value(1e20)},
        {"huge exponent", "1e999", Value(std::numeric_limits<double>::infinity())},
        {"lone minus", "-", Value(0.0)},
        {"trailing letters", "12abc", Value(0.0)},
        {"two full stops", "1.2.3", Value(0.0)},
        {"hex prefix", "0x10", Value(0.0)},
        {"trailing sign", "5-", Value(-5)},
        {"currency sign", "5\xC2\xA4", Value(5)},
        {"negative zero integer", "-0", Value(0)},
        {"leading zeros", "007", Value(7)},
        {"negative infinity word", "-Infinity", Value(-std::numeric_limits<double>::infinity())},
        {"number in array", "[-1.25,7]", Value(List{-1.25, 7})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Deserialize(c.input), c.expected) << "input: " << c.input;
    }
}

// Since -0.0 == 0.0 in floating point, signbit has to show that the sign was kept. The full stop
// matters: -0 reads as the integer 0, which has no sign.
TEST(JsonReader, NegativeZeroFloatKeepsItsSign) {
    const Value value = Deserialize("-0.0");
    ASSERT_TRUE(value.Is<double>());
    EXPECT_TRUE(std::signbit(value.Get<double>()));
}

TEST(JsonReader, MapEnumeratesKeysInFirstAppearanceOrder) {
    // More members than the map compares one by one, with a repeat at the end.
    std::string text = "{";
    // Counts down, so that a map sorted by key could not pass for one in order of appearance.
    // Every turn leaves a comma, ready for the repeated k7 that follows.
    for (int i = 20; i > 0; --i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += "\"k7\":70}";
    const Value value = Deserialize(text);
    ASSERT_TRUE(value.Is<Map>());
    const Map& map = value.Get<Map>();
    ASSERT_EQ(map.Size(), 20u);
    int expected = 20;
    for (const auto& [key, element] : map) {
        EXPECT_EQ(key, "k" + std::to_string(expected));
        // The repeated k7 adds no member: it stays fourteenth, where it first stood, but holds the
        // later value 70.
        EXPECT_EQ(element, Value(expected == 7 ? 70 : expected));
        --expected;
    }
    EXPECT_EQ(map.At("k7"), Value(70));
    EXPECT_EQ(map.Find("k21"), nullptr);
}

TEST(JsonReader, MalformedUnicodeEscapeFailsTheWholeRead) {
    const std::vector<std::string> inputs = {R"(["ok","\u00g1"])", R"("\u12")", R"({"a":"\u)"};
    for (const auto& input : inputs) {
        SCOPED_TRACE(input);
        EXPECT_THROW((void)Deserialize(input), FormatException);
    }
}

TEST(JsonReader, NestingAtTheCapIsRead) {
    CorvaTest::LogCapture log;
    const std::string text = std::string(MaxDepth, '[') + std::string(MaxDepth, ']');
    Value value = Deserialize(text);
    int depth = 0;
    // Walks down the first elements. The loop header counts a list only when moving on to its
    // child, so the innermost, empty one is counted by hand before the break. For [[]] that is one
    // from the header and one from the break, 2 in all.
    for (const Value* current = &value; current->Is<Value::List>(); ++depth) {
        const auto& list = current->Get<Value::List>();
        if (list.empty()) {
            ++depth;
            break;
        }
        current = &list.front();
    }
    EXPECT_EQ(depth, MaxDepth);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
}

TEST(JsonReader, NestingBeyondTheCapYieldsNothingAndLogs) {
    CorvaTest::LogCapture log;
    // Far deeper than the cap: the reader must stop, not recurse into it.
    const std::string deep = "{\"a\":" + std::string(100000, '[');
    // This text is never closed, so it would read as Value() without a cap too; the log line is
    // what shows that the cap stopped it.
    EXPECT_EQ(Deserialize(deep), Value());
    const std::string justOver = std::string(MaxDepth + 1, '[') + std::string(MaxDepth + 1, ']');
    EXPECT_EQ(Deserialize(justOver), Value());
    // One message for each of the two reads. It spells out 512 while the inputs are built from
    // MaxDepth, so this text doesn't follow a change of the constant.
    EXPECT_EQ(
        log.Texts(Platform::LogLevel::Error),
        std::vector<std::string>(
            2, "[Json] The document nests arrays and objects deeper than 512 levels; nothing was read."));
}

struct WriteCase {
    const char* name;
    Value value;
    std::string expected;
};

TEST(JsonWriter, WritesEachValueToItsExactText) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // The lowest 64-bit integer is spelt as a subtraction because 9223372036854775808, which C++
    // reads apart from its minus, doesn't fit the signed type. The text that starts with a zero
    // byte needs its length of 4, or it would be taken as empty.
    const std::vector<WriteCase> cases = {
        {"null", Value(), "null"},
        {"booleans", Value(List{true, false}), "[true,false]"},
        {"32-bit integer", Value(-5), "-5"},
        {"64-bit integer", Value(std::int64_t{-9223372036854775807 - 1}), "-9223372036854775808"},
        {"unsigned 64-bit integer", Value(std::uint64_t{18446744073709551615u}), "18446744073709551615"},
        {"small integer types",
         Value(List{std::int8_t{-3}, std::uint16_t{65535}, std::uint32_t{4294967295u}}),
         "[-3,65535,4294967295]"},
        {"integral double", Value(1.0), "1"},
        {"double 0.1", Value(0.1), "0.1"},
        {"double 1.5", Value(1.5), "1.5"},
        {"double 1e20", Value(1e20), "1E+20"},
        {"double 1e15", Value(1e15), "1E+15"},
        {"double 1e14", Value(1e14), "100000000000000"},
        {"double 0.0001", Value(0.0001), "0.0001"},
        {"double 0.00001", Value(0.00001), "1E-05"},
        {"double 17 digits", Value(123456789012345678.0), "1.2345678901234568E+17"},
        {"double 16 digits", Value(1234567890123456.0), "1234567890123456"},
        {"double -2.5e-7", Value(-2.5e-7), "-2.5E-07"},
        {"smallest double", Value(5e-324), "5E-324"},
        {"largest double", Value(1.7976931348623157e308), "1.7976931348623157E+308"},
        {"negative zero", Value(-0.0), "-0"},
        {"not a number", Value(nan), "NaN"},
        {"infinities", Value(List{infinity, -infinity}), "[Infinity,-Infinity]"},
        {"float 0.1", Value(0.1f), "0.1"},
        {"float 1.1", Value(1.1f), "1.1"},
        {"float 1e7", Value(1e7f), "1E+07"},
        {"float 2^24", Value(16777216.0f), "16777216"},
        {"float 1234567", Value(1234567.0f), "1234567"},
        {"text with escapes and solidus", Value("\xC3\xA9\x01/"), R"("\u00e9\u0001/")"},
        {"quote and backslash", Value("a\"b\\c"), R"("a\"b\\c")"},
        {"short escapes", Value("\b\t\n\f\r"), R"("\b\t\n\f\r")"},
        {"other controls and DEL", Value(std::string("\x00\x0b\x1f\x7f", 4)),
         R"("\u0000\u000b\u001f\u007f")"},
        {"character beyond U+FFFF", Value("\xF0\x9F\x98\x80"), R"("\ud83d\ude00")"},
        {"byte that is not UTF-8", Value("a\xFF"), R"("a\ufffd")"},
        {"single character", Value('x'), R"("x")"},
        {"empty containers", Value(List{List{}, Map{}}), "[[],{}]"},
        {"map with a non-text key",
         Value(Map{{KeyText(Value(1)), Value("a")}, {"b", Value(List{1.5, true, Value()})}}),
         R"({"1":"a","b":[1.5,true,null]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Serialize(c.value), c.expected);
    }
}

// A boolean key is spelt True with a capital, unlike the value true in written text. Null and
// lists have no key text and throw.
TEST(JsonWriter, KeyTextOfEachKeyKind) {
    EXPECT_EQ(KeyText(Value(1)), "1");
    EXPECT_EQ(KeyText(Value(std::int64_t{-7})), "-7");
    EXPECT_EQ(KeyText(Value(true)), "True");
    EXPECT_EQ(KeyText(Value(2.5)), "2.5");
    EXPECT_EQ(KeyText(Value("k")), "k");
    EXPECT_THROW((void)KeyText(Value()), std::invalid_argument);
    EXPECT_THROW((void)KeyText(Value(List{})), std::invalid_argument);
}

// The kind of a number has to survive the trip. 1e300 is written without a full stop but is too
// large for 64 bits, so it comes back as a double; a double 1.0 would be written as 1 and come
// back as a 32-bit integer.
TEST(JsonWriter, WrittenTextReadsBackToTheSameValue) {
    const Value original(Map{
        {"name", Value("caf\xC3\xA9 \"\xF0\x9F\x98\x80\"\n")},
        {"numbers", Value(List{0, -1, std::int64_t{5000000000}, 0.1, 1e-7, 123.456, 1e300})},
        {"nested", Value(Map{{"empty", Value(List{})}, {"flag", false}, {"nothing", Value()}})},
    });
    EXPECT_EQ(Deserialize(Serialize(original)), original);
}

}  // namespace
}  // namespace Orvex::Core::Json
