#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Orvex::Qbx {

// The token types of the expression language, in the order of the lexer's
// rules (a longest match that two kinds complete goes to the lower number).
// qbxLexer and qbxParser derive from this so that their users can write
// qbxParser::ADD.
struct qbxTokens {
    enum Type : int {
        EndOfInput = -1,
        NOT = 1,
        AND = 2,
        OR = 3,
        EQUAL = 4,
        NOT_EQUAL = 5,
        GREATER = 6,
        GREATER_OR_EQUAL = 7,
        LOWER = 8,
        LOWER_OR_EQUAL = 9,
        IF = 10,
        THEN = 11,
        ELSE = 12,
        ADD = 13,
        SUBTRACT = 14,
        MULTIPLY = 15,
        DIVIDE = 16,
        MODULO = 17,
        LEFT_PARENTHESIS = 18,
        RIGHT_PARENTHESIS = 19,
        LEFT_BRACKET = 20,
        RIGHT_BRACKET = 21,
        LEFT_BRACE = 22,
        RIGHT_BRACE = 23,
        DOUBLE_QUOTE = 24,
        COMMA = 25,
        COLON = 26,
        FUNCTION_NAMESPACE = 27,
        VARIABLE_NAMESPACE = 28,
        RESERVED_WORD = 29,
        BASIC_IDENTIFIER = 30,
        NUMBER = 31,
        STRING = 32,
    };
    static constexpr int MaxTokenType = STRING;
};

// One token: its type, the characters it matched and the positions of its
// first and last character in the text being lexed (the end-of-input token
// has empty text and both positions at the text's length).
struct Token {
    int Type = qbxTokens::EndOfInput;
    std::string Text;
    std::size_t StartIndex = 0;
    std::size_t StopIndex = 0;
};

// The names of the token types, shared by lexer and parser. Built into the
// program: nothing is created per lexer, parser or solve.
class QbxVocabulary {
public:
    // The spelling between single quotes for types 1 to 28 ("'+'", "'::'",
    // "'and'"); empty for the other types.
    [[nodiscard]] static std::string_view LiteralName(int type) noexcept;
    // The type's name ("ADD", "BASIC_IDENTIFIER", "EOF" for the end of input);
    // empty for a number that is no token type.
    [[nodiscard]] static std::string_view SymbolicName(int type) noexcept;
};

}  // namespace Orvex::Qbx
