#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "wallet/expressions/ExpressionValue.h"

namespace Orvex::Qbx {

// Evaluates an expression text with a request's host callbacks. Every
// operation parses the text afresh and yields none when the text is empty or
// blank, does not parse, fails to evaluate, or gives a value of another kind
// than the operation asks for; none of these is an error towards the caller,
// and nothing is logged. Implementations keep no state and serve any thread;
// the callbacks run synchronously on the calling thread.
class IExpressionSolver {
public:
    virtual ~IExpressionSolver() = default;

    [[nodiscard]] virtual std::optional<bool> SolveBoolean(
        std::string_view expression, const VariableCallback& variableCallback,
        const FunctionCallback& functionCallback) const = 0;
    [[nodiscard]] virtual std::optional<std::int64_t> SolveInteger(
        std::string_view expression, const VariableCallback& variableCallback,
        const FunctionCallback& functionCallback) const = 0;
    [[nodiscard]] virtual std::optional<BundleDictionary> SolveBundleDictionary(
        std::string_view expression, const VariableCallback& variableCallback,
        const FunctionCallback& functionCallback) const = 0;
    // A Number (std::int64_t), a Boolean (bool) or a bundle dictionary;
    // otherwise none (std::monostate).
    [[nodiscard]] virtual ExpressionValue Solve(std::string_view expression,
                                                const VariableCallback& variableCallback,
                                                const FunctionCallback& functionCallback) const = 0;
};

}  // namespace Orvex::Qbx
