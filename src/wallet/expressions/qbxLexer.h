#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "wallet/expressions/QbxToken.h"

namespace Orvex::Qbx {

// Splits an expression text into tokens, one at a time, until the
// end-of-input token (which it then gives again on every call).
//
// Each token is the longest text that some token kind completes from the
// current position; when two kinds complete the same longest text, the lower
// type wins (so if is IF, iffy an identifier). When no text completes, the
// characters from the current position through the one at which the last
// kind gave up (through the end when the text ends first) are dropped and the
// run is reported on the log facade at debug level; blanks, tabs and line
// breaks go this way, so they only separate tokens.
//
// The lexer borrows the text: the caller keeps it alive while lexing.
class qbxLexer : public qbxTokens {
public:
    explicit qbxLexer(std::string_view text) noexcept : text_(text) {}

    [[nodiscard]] Token NextToken();
    // Every remaining token, the end-of-input token last.
    [[nodiscard]] std::vector<Token> GetAllTokens();

    // The lexer's rule names: the 32 token names in type order.
    [[nodiscard]] static const std::array<std::string_view, MaxTokenType>& RuleNames() noexcept;

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

}  // namespace Orvex::Qbx
