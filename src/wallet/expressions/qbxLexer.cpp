#include "wallet/expressions/qbxLexer.h"

#include <string>

#include "platform/log/Log.h"

namespace Orvex::Qbx {
namespace {

// Types 1 to 28 are exactly these spellings, in type order.
constexpr std::array<std::string_view, 28> Spellings = {
    "not", "and", "or", "==", "!=", ">", ">=", "<", "<=", "if", "then", "else", "+",  "-",
    "*",   "/",   "%",  "(",  ")",  "[", "]",  "{", "}",  "\"", ",",    ":",    "::", ".",
};
constexpr std::array<std::string_view, 2> ReservedWords = {"_default", "_current"};

constexpr std::array<std::string_view, qbxTokens::MaxTokenType> TokenNames = {
    "NOT",
    "AND",
    "OR",
    "EQUAL",
    "NOT_EQUAL",
    "GREATER",
    "GREATER_OR_EQUAL",
    "LOWER",
    "LOWER_OR_EQUAL",
    "IF",
    "THEN",
    "ELSE",
    "ADD",
    "SUBTRACT",
    "MULTIPLY",
    "DIVIDE",
    "MODULO",
    "LEFT_PARENTHESIS",
    "RIGHT_PARENTHESIS",
    "LEFT_BRACKET",
    "RIGHT_BRACKET",
    "LEFT_BRACE",
    "RIGHT_BRACE",
    "DOUBLE_QUOTE",
    "COMMA",
    "COLON",
    "FUNCTION_NAMESPACE",
    "VARIABLE_NAMESPACE",
    "RESERVED_WORD",
    "BASIC_IDENTIFIER",
    "NUMBER",
    "STRING",
};

// Literal names: the spellings between single quotes, made once.
const std::array<std::string, 28>& LiteralNames() {
    static const std::array<std::string, 28> names = [] {
        std::array<std::string, 28> quoted;
        for (std::size_t i = 0; i < Spellings.size(); ++i) quoted[i] = "'" + std::string(Spellings[i]) + "'";
        return quoted;
    }();
    return names;
}

constexpr bool IsLetter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// How far one token kind got while the candidate text grows by one
// character: a new state, or Dead when the kind cannot go on. State 0 is
// "nothing read yet".
constexpr int Dead = -1;

// The word kinds (types 1 to 29) go on while the candidate is a prefix of
// one of their spellings; their state is the candidate's length.
int StepWords(int type, std::string_view candidate) noexcept {
    if (type <= static_cast<int>(Spellings.size())) {
        return Spellings[type - 1].starts_with(candidate) ? static_cast<int>(candidate.size()) : Dead;
    }
    for (std::string_view word : ReservedWords) {
        if (word.starts_with(candidate)) return static_cast<int>(candidate.size());
    }
    return Dead;
}

// BASIC_IDENTIFIER: 1 = in a run of letters (complete), 2 = after an
// underscore. NUMBER: 1 = a lone 0 (complete, nothing may follow), 2 = a
// number from 1 to 9 on (complete). STRING: 1 = inside, 2 = closed.
int StepPattern(int type, int state, char c) noexcept {
    switch (type) {
        case qbxTokens::BASIC_IDENTIFIER:
            if (IsLetter(c)) return 1;
            return state == 1 && c == '_' ? 2 : Dead;
        case qbxTokens::NUMBER:
            if (state == 0) return c == '0' ? 1 : (IsDigit(c) ? 2 : Dead);
            return state == 2 && IsDigit(c) ? 2 : Dead;
        case qbxTokens::STRING:
            if (state == 0) return c == '"' ? 1 : Dead;
            if (state == 1) return c == '"' ? 2 : 1;
            return Dead;
        default:
            return Dead;
    }
}

bool IsComplete(int type, int state, std::string_view candidate) noexcept {
    if (type <= static_cast<int>(Spellings.size())) return candidate == Spellings[type - 1];
    switch (type) {
        case qbxTokens::RESERVED_WORD:
            return candidate == ReservedWords[0] || candidate == ReservedWords[1];
        case qbxTokens::BASIC_IDENTIFIER:
            return state == 1;
        case qbxTokens::NUMBER:
            return state == 1 || state == 2;
        case qbxTokens::STRING:
            return state == 2;
        default:
            return false;
    }
}

}  // namespace

std::string_view QbxVocabulary::LiteralName(int type) noexcept {
    if (type < 1 || type > static_cast<int>(Spellings.size())) return {};
    return LiteralNames()[static_cast<std::size_t>(type - 1)];
}

std::string_view QbxVocabulary::SymbolicName(int type) noexcept {
    if (type == qbxTokens::EndOfInput) return "EOF";
    if (type < 1 || type > qbxTokens::MaxTokenType) return {};
    return TokenNames[static_cast<std::size_t>(type - 1)];
}

const std::array<std::string_view, qbxTokens::MaxTokenType>& qbxLexer::RuleNames() noexcept {
    return TokenNames;
}

Token qbxLexer::NextToken() {
    while (position_ < text_.size()) {
        std::array<int, MaxTokenType + 1> states{};  // index = type; 0 unused
        int bestType = 0;
        std::size_t bestLength = 0;
        std::size_t end = position_;  // one past the last character read
        bool anyAlive = true;
        while (anyAlive && end < text_.size()) {
            const char c = text_[end];
            const std::string_view candidate = text_.substr(position_, end - position_ + 1);
            anyAlive = false;
            for (int type = 1; type <= MaxTokenType; ++type) {
                int& state = states[static_cast<std::size_t>(type)];
                if (state == Dead) continue;
                state = type <= RESERVED_WORD ? StepWords(type, candidate) : StepPattern(type, state, c);
                if (state == Dead) continue;
                anyAlive = true;
                // Types are tried in order, so a tie on length keeps the lower one.
                if (candidate.size() > bestLength && IsComplete(type, state, candidate)) {
                    bestType = type;
                    bestLength = candidate.size();
                }
            }
            ++end;
        }
        if (bestLength > 0) {
            Token token{bestType, std::string(text_.substr(position_, bestLength)), position_,
                        position_ + bestLength - 1};
            position_ += bestLength;
            return token;
        }
        // Nothing completed: `end` is one past the character that stopped the
        // last kind (or the text's end).
        const std::string_view dropped = text_.substr(position_, end - position_);
        Platform::Log::Debug("[qbxLexer] dropped '" + std::string(dropped) + "' at " +
                             std::to_string(position_));
        position_ = end;
    }
    return Token{EndOfInput, {}, text_.size(), text_.size()};
}

std::vector<Token> qbxLexer::GetAllTokens() {
    std::vector<Token> tokens;
    do {
        tokens.push_back(NextToken());
    } while (tokens.back().Type != EndOfInput);
    return tokens;
}

}  // namespace Orvex::Qbx
