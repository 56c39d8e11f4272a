#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "wallet/expressions/ExpressionValue.h"
#include "wallet/expressions/IExpressionSolver.h"
#include "wallet/expressions/ParseCanceledException.h"

namespace Orvex::Qbx {

// What one evaluation came to: the raw value (none when the text is blank or
// the evaluation failed) and, on failure, the parse-cancelled failure with
// its message and cause.
struct SolveOutcome {
    ExpressionValue Value;
    std::optional<ParseCanceledException> Failure;
};

// The solver of the expression language. Each request trims the text,
// lexes and parses it (a first token that does not begin the trimmed text
// fails with "Expression not fully matched"), evaluates the tree with a new
// DefaultExpressionVisitor and filters the value by kind. Parse-cancelled
// failures give none; any other exception reaches the caller.
//
// Expression texts come from downloaded configuration, so a trimmed text
// longer than MaxExpressionLength characters fails as parse-cancelled before
// it is lexed, and the parser cancels a parse nested deeper than
// qbxParser::MaxRuleDepth rule levels.
class DefaultExpressionSolver final : public IExpressionSolver {
public:
    static constexpr std::size_t MaxExpressionLength = 16'384;

    [[nodiscard]] std::optional<bool> SolveBoolean(std::string_view expression,
                                                   const VariableCallback& variableCallback,
                                                   const FunctionCallback& functionCallback) const override;
    [[nodiscard]] std::optional<std::int64_t> SolveInteger(
        std::string_view expression, const VariableCallback& variableCallback,
        const FunctionCallback& functionCallback) const override;
    [[nodiscard]] std::optional<BundleDictionary> SolveBundleDictionary(
        std::string_view expression, const VariableCallback& variableCallback,
        const FunctionCallback& functionCallback) const override;
    [[nodiscard]] ExpressionValue Solve(std::string_view expression, const VariableCallback& variableCallback,
                                        const FunctionCallback& functionCallback) const override;

    // The request before its filter, with the failure the public operations
    // drop: what a test or a diagnostic tool reads.
    [[nodiscard]] static SolveOutcome Evaluate(std::string_view expression,
                                               const VariableCallback& variableCallback,
                                               const FunctionCallback& functionCallback);
};

}  // namespace Orvex::Qbx
