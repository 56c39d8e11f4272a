#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace Orvex::Qbx {

// The one failure that ends a parse or an evaluation early: the parser raises
// it at the first syntax error, the evaluator for every evaluation error. A
// solve catches exactly this kind and yields no value; anything else reaches
// the solve's caller. `Cause` is the failure that led to it (a host callback's
// exception, an invalid date), or null.
class ParseCanceledException : public std::runtime_error {
public:
    explicit ParseCanceledException(const std::string& message, std::exception_ptr cause = nullptr)
        : std::runtime_error(message), cause_(std::move(cause)) {}

    [[nodiscard]] const std::exception_ptr& Cause() const noexcept { return cause_; }

private:
    std::exception_ptr cause_;
};

}  // namespace Orvex::Qbx
