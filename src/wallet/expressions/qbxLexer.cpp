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

// The fixed spellings (types 1 to 28): the state is the count of characters
// matched. The reserved words: the same count, times 4, plus a bit per word
// still matching.
int StepSpelling(int type, int state, char c) noexcept {
    const std::string_view spelling = Spellings[static_cast<std::size_t>(type - 1)];
    const auto matched = static_cast<std::size_t>(state);
    return matched < spelling.size() && spelling[matched] == c ? state + 1 : Dead;
}

int StepReservedWord(int state, char c) noexcept {
    const auto matched = static_cast<std::size_t>(state >> 2);
    const int words = state == 0 ? 0b11 : (state & 0b11);
    int still = 0;
    for (std::size_t word = 0; word < ReservedWords.size(); ++word) {
        const bool wasMatching = (words & (1 << word)) != 0;
        if (wasMatching && matched < ReservedWords[word].size() && ReservedWords[word][matched] == c) {
            still |= 1 << word;
        }
    }
    return still == 0 ? Dead : static_cast<int>((matched + 1) << 2) | still;
}

// BASIC_IDENTIFIER: 1 = in a run of letters (complete), 2 = after an
// underscore. NUMBER: 1 = a lone 0 (complete, nothing may follow), 2 = a
// number from 1 to 9 on (complete). STRING: 1 = inside, 2 = closed.
int Step(int type, int state, char c) noexcept {
    if (type < qbxTokens::RESERVED_WORD) return StepSpelling(type, state, c);
    switch (type) {
        case qbxTokens::RESERVED_WORD:
            return StepReservedWord(state, c);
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

bool IsComplete(int type, int state) noexcept {
    if (type < qbxTokens::RESERVED_WORD) {
        return static_cast<std::size_t>(state) == Spellings[static_cast<std::size_t>(type - 1)].size();
    }
    switch (type) {
        case qbxTokens::RESERVED_WORD:
            return static_cast<std::size_t>(state >> 2) == ReservedWords[0].size();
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

namespace {

// The kinds that can begin with each character and their states after it,
// in type order: built once, so each token starts with only its candidates.
struct Live {
    int type;
    int state;
};
struct FirstStep {
    std::array<Live, qbxTokens::MaxTokenType> kinds{};
    std::size_t count = 0;
};

const std::array<FirstStep, 256>& FirstSteps() {
    static const std::array<FirstStep, 256> table = [] {
        std::array<FirstStep, 256> steps{};
        for (std::size_t byte = 0; byte < steps.size(); ++byte) {
            for (int type = 1; type <= qbxTokens::MaxTokenType; ++type) {
                const int state = Step(type, 0, static_cast<char>(byte));
                if (state != Dead) steps[byte].kinds[steps[byte].count++] = {type, state};
            }
        }
        return steps;
    }();
    return table;
}

}  // namespace

Token qbxLexer::NextToken() {
    while (position_ < text_.size()) {
        const FirstStep& first = FirstSteps()[static_cast<unsigned char>(text_[position_])];
        std::array<Live, MaxTokenType> live = first.kinds;
        std::size_t liveCount = first.count;
        std::size_t end = position_ + 1;  // one past the last character read
        int bestType = 0;
        std::size_t bestLength = 0;
        for (std::size_t i = 0; i < liveCount && bestLength == 0; ++i) {
            if (IsComplete(live[i].type, live[i].state)) {
                bestType = live[i].type;
                bestLength = 1;
            }
        }
        while (liveCount > 0 && end < text_.size()) {
            const char c = text_[end];
            ++end;
            std::size_t kept = 0;
            for (std::size_t i = 0; i < liveCount; ++i) {
                const int state = Step(live[i].type, live[i].state, c);
                if (state == Dead) continue;
                live[kept++] = {live[i].type, state};
                // Types are tried in order, so a tie on length keeps the lower one.
                if (end - position_ > bestLength && IsComplete(live[i].type, state)) {
                    bestType = live[i].type;
                    bestLength = end - position_;
                }
            }
            liveCount = kept;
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
