/*
 * Turns expression text into a typed value: the text is trimmed, lexed and parsed, then a visitor
 * walks the tree with the caller's variable and function callbacks. Evaluate runs that whole path
 * and puts a cancelled parse into its outcome; the Solve methods call it, keep only the value and
 * answer with an empty result on failure or an unwanted type.
 */
#include "wallet/expressions/DefaultExpressionSolver.h"

#include <string>

#include "wallet/expressions/DefaultExpressionVisitor.h"
#include "wallet/expressions/qbxLexer.h"
#include "wallet/expressions/qbxParser.h"

namespace Orvex::Qbx {
namespace {

constexpr std::string_view WhiteSpace = " \t\n\r\v\f";

std::string_view Trim(std::string_view text) noexcept {
    const std::size_t first = text.find_first_not_of(WhiteSpace);
    if (first == std::string_view::npos) return {};
    // The last search cannot fail once the first has succeeded. "  a+1 " gives first 2 and last 4,
    // so length 3.
    return text.substr(first, text.find_last_not_of(WhiteSpace) - first + 1);
}

}  // namespace

SolveOutcome DefaultExpressionSolver::Evaluate(std::string_view expression,
                                               const VariableCallback& variableCallback,
                                               const FunctionCallback& functionCallback) {
    const std::string_view text = Trim(expression);
    // Blank text is no error: its outcome carries no failure.
    if (text.empty()) return {};
    try {
        // The limit counts bytes after trimming, and its throw takes the same route as a syntax
        // failure.
        if (text.size() > MaxExpressionLength) {
            throw ParseCanceledException("Expression longer than " + std::to_string(MaxExpressionLength) +
                                         " characters");
        }
        qbxLexer lexer(text);
        qbxParser parser(lexer);
        const auto tree = parser.start_expression();
        // Trimming makes 0 the only valid start, even for padded input; a tree without a start
        // token is refused too.
        if (tree->Start() == nullptr || tree->Start()->StartIndex != 0) {
            throw ParseCanceledException("Expression not fully matched");
        }
        DefaultExpressionVisitor visitor(variableCallback, functionCallback);
        return SolveOutcome{visitor.Evaluate(*tree), std::nullopt};
    } catch (const ParseCanceledException& failure) {
        // Other exception types leaving the visitor pass through to the caller.
        return SolveOutcome{{}, failure};
    }
}

std::optional<bool> DefaultExpressionSolver::SolveBoolean(std::string_view expression,
                                                          const VariableCallback& variableCallback,
                                                          const FunctionCallback& functionCallback) const {
    const ExpressionValue value = Evaluate(expression, variableCallback, functionCallback).Value;
    // No conversion is made: an integer 1 gives nullopt, not true.
    if (const bool* result = std::get_if<bool>(&value)) return *result;
    return std::nullopt;
}

std::optional<std::int64_t> DefaultExpressionSolver::SolveInteger(
    std::string_view expression, const VariableCallback& variableCallback,
    const FunctionCallback& functionCallback) const {
    const ExpressionValue value = Evaluate(expression, variableCallback, functionCallback).Value;
    if (const std::int64_t* result = std::get_if<std::int64_t>(&value)) return *result;
    return std::nullopt;
}

std::optional<BundleDictionary> DefaultExpressionSolver::SolveBundleDictionary(
    std::string_view expression, const VariableCallback& variableCallback,
    const FunctionCallback& functionCallback) const {
    ExpressionValue value = Evaluate(expression, variableCallback, functionCallback).Value;
    // The local value is left non-const so that the dictionary can be moved out.
    if (auto* result = std::get_if<BundleDictionary>(&value)) return std::move(*result);
    return std::nullopt;
}

ExpressionValue DefaultExpressionSolver::Solve(std::string_view expression,
                                               const VariableCallback& variableCallback,
                                               const FunctionCallback& functionCallback) const {
    ExpressionValue value = Evaluate(expression, variableCallback, functionCallback).Value;
    if (std::holds_alternative<std::int64_t>(value) || std::holds_alternative<bool>(value) ||
        std::holds_alternative<BundleDictionary>(value)) {
        return value;
    }
    // Any other alternative becomes the default value, just as a failure does.
    return {};
}

}  // namespace Orvex::Qbx
