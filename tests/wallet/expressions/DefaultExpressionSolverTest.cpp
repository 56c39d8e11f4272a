/*
 * Pins down the expression language through tables of texts, each with an expected value and
 * failure message. Check runs every case twice, through the static Evaluate for the message and
 * through a solver's Solve for the value, with a Host supplying variables and functions. A fixed
 * wall clock makes the date cases repeatable. The later tests call the solver directly for what a
 * table cannot show: the kind-specific solves, the cause kept inside a failure, and the limits on
 * length and depth.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "platform/util/WallClock.h"
#include "support/LogCapture.h"
#include "wallet/expressions/DefaultExpressionSolver.h"

namespace Orvex::Qbx {
namespace {

using namespace std::chrono;
using Flat = std::vector<std::tuple<std::string, std::string, std::int64_t>>;
// What a case expects from Solve: none, a Number, a Boolean or a dictionary's
// entries in order.
using Expected = std::variant<std::monostate, std::int64_t, bool, Flat>;

// Num and Bool choose the variant's alternative through their parameter type. Num(1) and
// Bool(true) hold different alternatives, so they never compare equal.
Expected Num(std::int64_t value) { return value; }
Expected Bool(bool value) { return value; }
const Expected None{};

BundleDictionary Dictionary(const Flat& entries) {
    BundleDictionary dictionary;
    for (const auto& [product, property, value] : entries) dictionary.Set(product, property, value);
    return dictionary;
}

// Kinds other than Number, Boolean and dictionary, strings included, become None. Dictionaries are
// flattened to a vector, so the comparison covers the order of entries as well as their values.
Expected ToExpected(const ExpressionValue& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) return *number;
    if (const auto* boolean = std::get_if<bool>(&value)) return *boolean;
    if (const auto* dictionary = std::get_if<BundleDictionary>(&value)) return dictionary->Flatten();
    return None;
}

// The host side of a request: a few variables and functions of every kind
// the evaluator takes in. "wallet" is one dictionary for the whole request,
// as a host that caches its conversion gives it.
struct Host {
    BundleDictionary wallet = Dictionary({{"gems", "amount", 150}, {"coins", "amount", 5}});

    // The callback captures this, so the Host has to outlive every call made through it. Functions
    // below captures nothing and can be static.
    VariableCallback Variables() {
        return [this](const std::string& name) -> ExpressionValue {
            if (name == "n") return std::int32_t{7};
            if (name == "u") return std::uint16_t{65535};
            if (name == "tiny") return std::int8_t{-3};
            // These two sit on either side of the limit: 1 << 63 is 9223372036854775808, one more
            // than a signed 64-bit Number can hold, while maxu is the largest value that still
            // fits.
            if (name == "big") return std::uint64_t{1} << 63;
            if (name == "maxu") return static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
            if (name == "flag") return true;
            if (name == "word") return std::string("month");
            if (name == "opaque") return OpaqueValue{"HostThing", nullptr};
            if (name == "wallet") return wallet;
            if (name == "_default") return Dictionary({{"coins", "amount", 5}});
            if (name == "empty") return BundleDictionary{};
            if (name == "negative") return Dictionary({{"gems", "amount", -1}});
            if (name == "noproduct") return Dictionary({{"", "amount", 1}});
            if (name == "noproperty") return Dictionary({{"gems", "", 1}});
            // Built by hand because Dictionary adds a property with every entry and so cannot make
            // a product whose property map is empty.
            if (name == "noproperties") {
                BundleDictionary dictionary;
                dictionary.SetProduct("gems", std::make_shared<BundlePropertyMap>());
                return dictionary;
            }
            if (name == "a.b.c") return std::int64_t{3};
            if (name == "broken") throw std::runtime_error("boom");
            // An unknown name gives an empty value rather than an exception, which the solver
            // reports as "Null value found for variable named missing".
            return {};
        };
    }

    static FunctionCallback Functions() {
        return [](const std::string& name, const std::vector<ExpressionValue>& arguments) -> ExpressionValue {
            if (name == "host::number") return std::int32_t{42};
            if (name == "host::small") return std::uint16_t{7};
            if (name == "host::text") return std::string("month");
            // Hands its argument back unchanged, which lets a case pass a string literal through a
            // function result. at() throws when there is no argument.
            if (name == "host::first") return arguments.at(0);
            if (name == "host::big") return std::numeric_limits<std::uint64_t>::max();
            if (name == "host::negative") return Dictionary({{"gems", "amount", -2}});
            if (name == "host::throws") throw std::logic_error("no");
            if (name == "count") return static_cast<std::uint64_t>(arguments.size());
            return {};
        };
    }
};

// An empty failure with the value None means the text solved to nothing without an error, as with
// blank text or a plain string. With callbacks set to false, both callbacks are empty functions,
// which is different from a callback that does not know the name.
struct Case {
    std::string text;
    Expected value;
    std::string failure;  // the parse-cancelled message; empty when none
    bool callbacks = true;
};

class DefaultExpressionSolverTest : public ::testing::Test {
protected:
    // The clock is installed by address and has to be removed before the fixture, which owns it,
    // is destroyed.
    void SetUp() override { Platform::WallClock::SetCurrent(&clock); }
    void TearDown() override { Platform::WallClock::SetCurrent(nullptr); }

    void Check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            Host host;
            const VariableCallback variables = c.callbacks ? host.Variables() : VariableCallback{};
            const FunctionCallback functions = c.callbacks ? Host::Functions() : FunctionCallback{};
            const SolveOutcome outcome = DefaultExpressionSolver::Evaluate(c.text, variables, functions);
            EXPECT_EQ(outcome.Failure ? std::string(outcome.Failure->what()) : std::string(), c.failure);
            // The second run needs its own Host because std::merge writes into the wallet
            // dictionary. With wallet[gems, amount] + std::merge(wallet, {[gems, amount]:
            // 1})[gems, amount], each fresh Host gives 150 + 1 = 151; a reused one would start
            // from 1 and give 2. The function callback has no state and can be shared.
            Host fresh;
            const VariableCallback freshVariables = c.callbacks ? fresh.Variables() : VariableCallback{};
            EXPECT_EQ(ToExpected(solver.Solve(c.text, freshVariables, functions)), c.value);
        }
    }

    // The lexer's reports of dropped blanks stay out of the test output.
    CorvaTest::LogCapture log;
    // 2024-03-15 12:30:00 UTC.
    Platform::ManualWallClock clock{sys_days{year{2024} / 3 / 15} + hours{12} + minutes{30}};
    DefaultExpressionSolver solver;
};

// Blank text is no error and gives None. A character that belongs to no token ends the expression:
// "n!m" gives 7 because a complete expression stands before the mark, while "$n" fails because
// nothing does. Positions in messages count from zero, so in "1 2" the stray 2 is at 2. A string
// literal is no expression by itself and is accepted only as a function argument.
TEST_F(DefaultExpressionSolverTest, TextsAndParsing) {
    Check({
        {"", None, ""},
        {" \t\n ", None, ""},
        {"  1+2  ", Num(3), ""},
        {"$n", None, "Expression not fully matched"},
        {"  $1", None, "Expression not fully matched"},
        {"n$", Num(7), ""},
        {"1+1$", Num(2), ""},
        {"n!m", Num(7), ""},
        {"n=m", Num(7), ""},
        {"1 2", None, "Syntax error at 2: unexpected '2'"},
        {"(1", None, "Syntax error: unexpected end of input"},
        {"--5", None, "Syntax error at 1: unexpected '-'"},
        {"if 1 > 0 then 5", None, "Syntax error: unexpected end of input"},
        {"\"x\"", None, "Syntax error at 0: unexpected '\"x\"'"},
    });
}

// Chains of equal rank group from the right: 10 - 3 - 2 is 10 - (3 - 2) = 9, 100 / 10 / 5 is 100 /
// 2 = 50, and 1 < 2 < 3 compares 1 with a Boolean. Division truncates toward zero, so -7 / 2 is -3
// and the remainder -1. The minus before a literal is taken with its digits, which is how the
// smallest Number can be written at all. That number % -1 must give 0, although the same operation
// is undefined in C++.
TEST_F(DefaultExpressionSolverTest, GroupingArithmeticAndOverflow) {
    Check({
        {"1 + 2 * 3", Num(7), ""},
        {"(1 + 2) * 3", Num(9), ""},
        {"10 - 3 - 2", Num(9), ""},
        {"2 * 3 % 4", Num(6), ""},
        {"100 / 10 / 5", Num(50), ""},
        {"8 / 4 % 3", Num(8), ""},
        {"flag or flag and 1 > 2", Bool(true), ""},
        {"1 < 2 < 3", None,
         "Cannot perform binary operation ('<') with operands of different types (Number and Boolean)"},
        {"1 == 1 == 1", None,
         "Cannot perform binary operation ('==') with operands of different types (Number and Boolean)"},
        {"7 / 2", Num(3), ""},
        {"-7 / 2", Num(-3), ""},
        {"-7 % 2", Num(-1), ""},
        {"7 % -2", Num(1), ""},
        {"7 / 0", None, "Division by zero!"},
        {"7 % 0", None, "Modulo by zero!"},
        {"-9223372036854775808", Num(std::numeric_limits<std::int64_t>::min()), ""},
        {"9223372036854775808", None, "Cannot parse integer value: 9223372036854775808"},
        {"-9223372036854775809", None, "Cannot parse integer value: 9223372036854775809"},
        {"9223372036854775807 + 1", None, "Overflow on arithmetic operation: 9223372036854775807 + 1"},
        {"-9223372036854775808 - 1", None, "Overflow on arithmetic operation: -9223372036854775808 - 1"},
        {"2 - -9223372036854775808", None, "Overflow on arithmetic operation: 2 - -9223372036854775808"},
        {"4611686018427387904 * 2", None, "Overflow on arithmetic operation: 4611686018427387904 * 2"},
        {"-9223372036854775808 / -1", None, "Overflow on arithmetic operation: -9223372036854775808 / -1"},
        {"-9223372036854775808 % -1", Num(0), ""},
        {"5 % -1", Num(0), ""},
        {"-(-9223372036854775808)", None, "Overflow on arithmetic operation: -(-9223372036854775808)"},
        {"-(-5)", Num(5), ""},
        {"-(5)", Num(-5), ""},
        {"2--3", Num(5), ""},
        {"+5", Num(5), ""},
        {"-n", Num(-7), ""},
        {"u + tiny", Num(65532), ""},
    });
}

// The check for different operand types comes before the check of the operator, so flag + 1 and
// flag + flag fail with different messages. "not" binds tighter than a comparison: not 1 > 2
// applies it to the 1, hence the parentheses in the next case. Equality takes Numbers and Booleans
// but no dictionaries. An opaque host value is reported under the type name it carries, here
// HostThing.
TEST_F(DefaultExpressionSolverTest, OperatorsTakeOnlyTheirKinds) {
    Check({
        {"not 1 > 2", None, "Unary operator 'not' is incompatible with operand type Number"},
        {"not (1 > 2)", Bool(true), ""},
        {"-(1 > 2)", None, "Unary operator '-' is incompatible with operand type Boolean"},
        {"flag == (1 < 2)", Bool(true), ""},
        {"flag != flag", Bool(false), ""},
        {"flag + 1", None,
         "Cannot perform binary operation ('+') with operands of different types (Boolean and Number)"},
        {"flag + flag", None, "Binary operator '+' is incompatible with operand type Boolean"},
        {"1 and 2", None, "Binary operator 'and' is incompatible with operand type Number"},
        {"{[gems, amount]: 1} == {[gems, amount]: 1}", None,
         "Binary operator '==' is incompatible with operand type BundleDictionary"},
        {"{[gems, amount]: 1} + 1", None,
         "Cannot perform binary operation ('+') with operands of different types (BundleDictionary and "
         "Number)"},
        {"word == word", None, "Invalid operand type (String)"},
        {"opaque == 1", None, "Invalid operand type (HostThing)"},
        {"-word", None, "Invalid operand type (String)"},
        // No short-circuit.
        {"1 > 2 and 1 / 0 == 0", None, "Division by zero!"},
        {"1 < 2 or missing", None, "Null value found for variable named missing"},
    });
}

// The branch that is not chosen is still evaluated, so a division by zero there fails the whole
// expression. The two branches may differ in kind: with a false condition, 5 else 2 > 1 gives a
// Boolean. Only the condition is tied to one kind.
TEST_F(DefaultExpressionSolverTest, ConditionalsEvaluateAllThreeParts) {
    Check({
        {"if 1 > 0 then 5 else 1 / 0", None, "Division by zero!"},
        {"if 1 > 0 then 5 else 2 > 1", Num(5), ""},
        {"if 1 > 2 then 5 else 2 > 1", Bool(true), ""},
        {"if 1 then 2 else 3", None, "Left operand type of ternary operation must be boolean (is Number)"},
        {"if 1 > 0 then word else 1", None, "Invalid operand type (String)"},
        {"if flag then 1 else if flag then 2 else 3", Num(1), ""},
    });
}

// "true" is no literal but an ordinary variable name, and a.b.c is one name with dots rather than
// a member access. Host integers of other widths are converted to Number and refused when they do
// not fit. A string result passes without a failure but gives None, and the same string fails once
// an operator needs it. Names under std:: are answered by the solver itself, so std::between works
// without callbacks.
TEST_F(DefaultExpressionSolverTest, VariablesAndFunctionsComeFromTheCallbacks) {
    Check({
        {"true", None, "Cannot get value for variable named true (variable callback not provided)", false},
        {"f()", None, "Cannot call function named f (function callback not provided)", false},
        {"missing", None, "Null value found for variable named missing"},
        {"broken", None, "Exception thrown from when getting value for variable named broken"},
        {"a.b.c", Num(3), ""},
        {"big", None, "Integer value out of range for a Number: 9223372036854775808"},
        {"maxu", Num(std::numeric_limits<std::int64_t>::max()), ""},
        {"word", None, ""},
        {"host::number()", Num(42), ""},
        {"host::small() * 2", Num(14), ""},
        {"host::none()", None, "Null value returned from function named host::none"},
        {"host::throws()", None, "Exception thrown from function named host::throws"},
        {"host::big()", None, "Integer value out of range for a Number: 18446744073709551615"},
        {"host::negative()", None,
         "Bundle Dictionary value must not be lower than 0 (Product Id: gems Property Id: amount)"},
        {"host::text()", None, ""},
        {"host::text() == 1", None, "Invalid operand type (String)"},
        {"count(1, \"x y\", flag, count(), word)", Num(5), ""},
        {"count ()", Num(0), ""},
        {"count(1 / 0)", None, "Division by zero!"},
        {"std::foo()", None, "No standard function named foo found"},
        {"std::a::b()", None, "No standard function named a::b found"},
        {"std::between(1, 1, 1)", Bool(true), "", false},
    });
}

// The clock stands at 1710505800, which is what std::date() returns. Parts left out default to the
// first month, first day and midnight, so std::date(2024) is 1704067200. Years run from 1 to 9999,
// and std::dateComponent accepts the matching timestamps, -62135596800 to 253402300799; one second
// beyond either end fails. Second -1 belongs to 1969-12-31, so its hour is 23. The timestamp is
// checked before the component name: "week" with a bad timestamp reports the timestamp. Parameter
// numbers in messages start at 0.
TEST_F(DefaultExpressionSolverTest, DatesAtAFixedWallClockTime) {
    Check({
        {"std::date()", Num(1710505800), ""},
        {"std::date(2024)", Num(1704067200), ""},
        {"std::date(2024, 3, 15, 12, 30)", Num(1710505800), ""},
        {"std::date(2024, 3, 15, 12, 30, 59)", Num(1710505859), ""},
        {"std::date(2024, 2, 29)", Num(1709164800), ""},
        {"std::date(1969, 12, 31, 23, 59, 59)", Num(-1), ""},
        {"std::date(1)", Num(-62135596800), ""},
        {"std::date(2024, 13)", None, "Invalid parameter for std::date"},
        {"std::date(2023, 2, 29)", None, "Invalid parameter for std::date"},
        {"std::date(0)", None, "Invalid parameter for std::date"},
        {"std::date(10000)", None, "Invalid parameter for std::date"},
        {"std::date(2024, 1, 1, 24)", None, "Invalid parameter for std::date"},
        {"std::date(2024, 1, 1, 0, 60)", None, "Invalid parameter for std::date"},
        {"std::date(4294967296)", None, "Invalid parameter for std::date"},
        {"std::date(1, 1, 1, 1, 1, 1, 1)", None, "Too many parameters for std::date"},
        {"std::date(2024, flag)", None, "Parameter 1 for std::date is not an integer"},
        {"std::dateComponent(\"month\", 1704067200)", Num(1), ""},
        {"std::dateComponent(\"year\", 0)", Num(1970), ""},
        {"std::dateComponent(\"day\", 1709164800)", Num(29), ""},
        {"std::dateComponent(\"hour\", -1)", Num(23), ""},
        {"std::dateComponent(\"minute\", 1710505859)", Num(30), ""},
        {"std::dateComponent(\"second\", 1710505859)", Num(59), ""},
        {"std::dateComponent(\"year\", -62135596800)", Num(1), ""},
        {"std::dateComponent(\"year\", 253402300799)", Num(9999), ""},
        {"std::dateComponent(word, 0)", Num(1), ""},
        {"std::dateComponent(host::first(\"day\"), 0)", Num(1), ""},
        {"std::dateComponent(month, 0)", None, "Null value found for variable named month"},
        {"std::dateComponent(\"week\", 0)", None, "Unknown date component week"},
        {"std::dateComponent(\"Month\", 0)", None, "Unknown date component Month"},
        {"std::dateComponent(\"year\", 253402300800)", None,
         "Invalid timestamp 253402300800 for std::dateComponent"},
        {"std::dateComponent(\"week\", -62135596801)", None,
         "Invalid timestamp -62135596801 for std::dateComponent"},
        {"std::dateComponent(1, 0)", None, "Parameter 0 for std::dateComponent is not a string"},
        {"std::dateComponent(\"year\", flag)", None, "Parameter 1 for std::dateComponent is not an integer"},
        {"std::dateComponent(\"year\")", None, "Invalid number of parameters for std::dateComponent"},
    });
}

// std::between(value, low, high) includes low and excludes high, so 6 is outside 5 to 6. Equal
// bounds are the exception and match that one value, which makes (5, 5, 5) true. In a merge the
// second dictionary wins on shared keys; keys of the first keep their place and new ones follow.
// Merging a dictionary with itself must leave it as it was, even though source and target are the
// same object.
TEST_F(DefaultExpressionSolverTest, BetweenAndMerge) {
    Check({
        {"std::between(5, 5, 5)", Bool(true), ""},
        {"std::between(5, 5, 6)", Bool(true), ""},
        {"std::between(6, 5, 6)", Bool(false), ""},
        {"std::between(4, 5, 6)", Bool(false), ""},
        {"std::between(4, 5, 5)", Bool(false), ""},
        {"std::between(5, 6, 5)", None, "Parameter 1 for std::between must not be higher than Parameter 2"},
        {"std::between(5, 6)", None, "Invalid number of parameters for std::between"},
        {"std::between(5, flag, 6)", None, "Parameter 1 for std::between is not an integer"},
        {"std::merge({[gems, amount]: 1}, {[gems, amount]: 2, [coins, amount]: 3})",
         Flat{{"gems", "amount", 2}, {"coins", "amount", 3}}, ""},
        {"std::merge({[gems, amount]: 1, [gems, level]: 4}, {[gems, amount]: 2})",
         Flat{{"gems", "amount", 2}, {"gems", "level", 4}}, ""},
        {"std::merge(wallet, wallet)", Flat{{"gems", "amount", 150}, {"coins", "amount", 5}}, ""},
        {"std::merge(empty, {[gems, amount]: 1})", Flat{{"gems", "amount", 1}}, ""},
        {"std::merge({[gems, amount]: 1}, empty)", Flat{{"gems", "amount", 1}}, ""},
        // The merge writes into its first argument: a later mention sees it,
        // an earlier one does not.
        {"std::merge(wallet, {[gems, amount]: 1})[gems, amount] + wallet[gems, amount]", Num(2), ""},
        {"wallet[gems, amount] + std::merge(wallet, {[gems, amount]: 1})[gems, amount]", Num(151), ""},
        {"std::merge(1, wallet)", None, "Parameter 0 for std::merge is not a bundle dictionary"},
        {"std::merge(wallet, flag)", None, "Parameter 1 for std::merge is not a bundle dictionary"},
        {"std::merge(wallet)", None, "Invalid number of parameters for std::merge"},
    });
}

// A literal refuses duplicate keys and negative values, but 0 is allowed. With both a duplicate
// key and 1 / 0 present, the division is what gets reported. A lookup tells a missing product from
// a missing property and binds tighter than the minus sign, so -wallet[gems, amount] is -150.
// Dictionaries from the host are checked on the way in: negative values, empty ids and a product
// without properties fail, while a dictionary with no entries at all is valid.
TEST_F(DefaultExpressionSolverTest, DictionariesAndLookups) {
    Check({
        {"{[gems, amount]: n * 2, [coins, level]: 0}", Flat{{"gems", "amount", 14}, {"coins", "level", 0}},
         ""},
        {"{[gems, amount]: 1, [gems, amount]: 2}", None,
         "Duplicate key in Bundle Dictionary (Product Id: gems Property Id: amount)"},
        {"{[gems, amount]: -1}", None,
         "Bundle Dictionary value must not be lower than 0 (Product Id: gems Property Id: amount)"},
        {"{[gems, amount]: 1 > 0}", None, "Value for Bundle Dictionary is not an integer (Type: Boolean)"},
        {"{[gems, amount]: word}", None, "Value for Bundle Dictionary is not an integer (Type: String)"},
        // Every value is evaluated before any entry is added.
        {"{[gems, amount]: 1, [gems, amount]: 1 / 0}", None, "Division by zero!"},
        {"{[gems, amount]: 5}[gems, amount]", Num(5), ""},
        {"{[gems, amount]: 5}[gems, level]", None,
         "Property not found on Bundle Dictionary: (Product Id: gems Property Id: level)"},
        {"{[gems, amount]: 5}[coins, amount]", None,
         "Product not found on Bundle Dictionary: (Product Id: coins Property Id: amount)"},
        {"5[gems, amount]", None, "Incorrect type for bundle dictionary (Type: Number)"},
        {"-wallet[gems, amount]", Num(-150), ""},
        {"_default[coins, amount]", Num(5), ""},
        {"wallet[gems, amount] >= 100", Bool(true), ""},
        {"empty", Flat{}, ""},
        {"negative", None,
         "Bundle Dictionary value must not be lower than 0 (Product Id: gems Property Id: amount)"},
        {"noproduct", None, "Bundle Dictionary Key must not have empty Product Id"},
        {"noproperties", None,
         "Bundle Dictionary Key must not have empty Property dictionary (Product Id: gems)"},
        {"noproperty", None, "Bundle Dictionary Key must not have empty Property Id (Product Id: gems)"},
    });
}

TEST_F(DefaultExpressionSolverTest, EachSolveKeepsOnlyItsKind) {
    // Answers every name with a string, a kind that none of the solves returns.
    const VariableCallback variables = [](const std::string&) -> ExpressionValue {
        return std::string("text");
    };
    // A result of another kind gives nullopt and is not converted: 1 + 1 does not count as true,
    // nor 1 < 2 as 1.
    EXPECT_EQ(solver.SolveBoolean("1 + 1", {}, {}), std::nullopt);
    EXPECT_EQ(solver.SolveInteger("1 + 1", {}, {}), 2);
    EXPECT_EQ(solver.SolveBoolean("1 < 2", {}, {}), true);
    EXPECT_EQ(solver.SolveInteger("1 < 2", {}, {}), std::nullopt);
    EXPECT_EQ(solver.SolveBundleDictionary("1", {}, {}), std::nullopt);
    const auto dictionary = solver.SolveBundleDictionary("{[a, b]: 1}", {}, {});
    ASSERT_TRUE(dictionary.has_value());
    EXPECT_EQ(dictionary->Flatten(), (Flat{{"a", "b", 1}}));
    EXPECT_TRUE(IsNone(solver.Solve("x", variables, {})));
    EXPECT_EQ(solver.SolveInteger("", {}, {}), std::nullopt);
    EXPECT_EQ(solver.SolveBoolean("   ", {}, {}), std::nullopt);
}

// When a callback or a library call throws, the failure's own message names the place and the
// original exception travels along as its cause. Failures that the solver finds by itself, such as
// a division by zero, carry none.
TEST_F(DefaultExpressionSolverTest, FailuresKeepTheirCause) {
    Host host;
    // The cause is held as an exception pointer, so its text can be read only by rethrowing it.
    // The placeholder stands both for a failure without a cause and for no failure at all.
    const auto causeText = [](const SolveOutcome& outcome) -> std::string {
        if (!outcome.Failure || !outcome.Failure->Cause()) return "<no cause>";
        try {
            std::rethrow_exception(outcome.Failure->Cause());
        } catch (const std::exception& cause) {
            return cause.what();
        }
    };
    EXPECT_EQ(causeText(DefaultExpressionSolver::Evaluate("broken", host.Variables(), {})), "boom");
    EXPECT_EQ(causeText(DefaultExpressionSolver::Evaluate("host::throws()", {}, Host::Functions())), "no");
    // The wording of these two causes comes from inside the solver, so the test asks only that a
    // cause is present.
    EXPECT_NE(causeText(DefaultExpressionSolver::Evaluate("std::date(2024, 13)", {}, {})), "<no cause>");
    EXPECT_NE(
        causeText(DefaultExpressionSolver::Evaluate("std::dateComponent(\"year\", 253402300800)", {}, {})),
        "<no cause>");
    EXPECT_EQ(causeText(DefaultExpressionSolver::Evaluate("1 / 0", {}, {})), "<no cause>");
}

// Chain(3) gives "1+1+1", a text of 2 * terms - 1 characters whose value is the number of terms.
// Both 0 and 1 give "1".
std::string Chain(std::size_t terms) {
    std::string text = "1";
    for (std::size_t i = 1; i < terms; ++i) text += "+1";
    return text;
}

// Depth and length are separate limits with separate messages, and the solves turn either failure
// into nullopt. Since + groups from the right, a long sum nests as parentheses do: 2000 terms take
// only 3999 characters but go too deep, while 400 terms still solve.
TEST_F(DefaultExpressionSolverTest, OversizedAndDeepTextsGiveNone) {
    // Within the length cap, beyond the depth cap.
    const std::string deepChain = Chain(2000);
    const std::string deepParentheses = std::string(1000, '(') + "1" + std::string(1000, ')');
    for (const std::string* text : {&deepChain, &deepParentheses}) {
        // Makes sure that the length limit cannot be what rejects these texts.
        ASSERT_LE(text->size(), DefaultExpressionSolver::MaxExpressionLength);
        EXPECT_EQ(solver.SolveInteger(*text, {}, {}), std::nullopt);
        const SolveOutcome outcome = DefaultExpressionSolver::Evaluate(*text, {}, {});
        // Stops the test before the next line would read an empty optional.
        ASSERT_TRUE(outcome.Failure.has_value());
        EXPECT_STREQ(outcome.Failure->what(), "Expression nested deeper than 512 rule levels");
    }
    EXPECT_EQ(solver.SolveInteger(Chain(400), {}, {}), 400);

    // The cap counts the trimmed text: a string argument fills it exactly.
    const FunctionCallback count = [](const std::string&, const std::vector<ExpressionValue>& arguments) {
        return ExpressionValue{static_cast<std::int64_t>(arguments.size())};
    };
    // The 9 covers what surrounds the filler: seven characters for the name, parenthesis and
    // opening quote, two for the closing quote and parenthesis.
    const std::string atCap =
        "count(\"" + std::string(DefaultExpressionSolver::MaxExpressionLength - 9, 'x') + "\")";
    ASSERT_EQ(atCap.size(), DefaultExpressionSolver::MaxExpressionLength);
    // With two blanks in front and a newline behind, the raw text is three characters over the cap
    // and must still solve. The result 1 is the single string argument.
    EXPECT_EQ(solver.SolveInteger("  " + atCap + "\n", {}, count), 1);
    // Replaces the seven-character opening with the same opening plus one x, which makes the text
    // exactly one character longer than the cap.
    const std::string overCap = "count(\"x" + atCap.substr(7);
    const SolveOutcome outcome = DefaultExpressionSolver::Evaluate(overCap, {}, count);
    ASSERT_TRUE(outcome.Failure.has_value());
    EXPECT_STREQ(outcome.Failure->what(), "Expression longer than 16384 characters");
}

}  // namespace
}  // namespace Orvex::Qbx
