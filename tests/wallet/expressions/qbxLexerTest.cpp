/*
 * Checks qbxLexer by running short texts through it and comparing complete results: the tokens,
 * their positions and the debug lines about characters it drops. The first test walks a table of
 * texts and reads all tokens at once under a fresh log capture; the second pulls tokens one by one
 * and looks at their indexes. Dropped text yields no token, so the log is where these tests look
 * for it. The last test pins the names given to token types and lexer rules.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/LogCapture.h"
#include "wallet/expressions/qbxLexer.h"

namespace Orvex::Qbx {
namespace {

using L = qbxLexer;
using Tokens = std::vector<std::pair<int, std::string>>;

// In each row the token texts and the dropped runs, put back in order, give the whole input again;
// a new row should account for its characters in the same way.
struct LexCase {
    std::string text;
    Tokens tokens;                     // without the end-of-input token
    std::vector<std::string> dropped;  // the debug lines, in order
};

// The offset counts bytes from 0, not letters: a two-byte character at the start of a text is
// reported as two runs of one byte, at 0 and at 1.
std::string Dropped(const std::string& run, std::size_t at) {
    return "[qbxLexer] dropped '" + run + "' at " + std::to_string(at);
}

TEST(qbxLexer, SplitsTextIntoLongestTokensAndDropsWhatNoTokenTakes) {
    // Each step takes the longest token that fits: >>= gives > and >=, as no token starts with >>,
    // and ::: gives :: and then a colon. In a_1 the a is taken, but the underscore needs a letter
    // after it, so _1 is dropped as one run at 1 and its digit never becomes a NUMBER.
    const std::vector<LexCase> cases = {
        {"1+2", {{L::NUMBER, "1"}, {L::ADD, "+"}, {L::NUMBER, "2"}}, {}},
        {"1 \t+\n2",
         {{L::NUMBER, "1"}, {L::ADD, "+"}, {L::NUMBER, "2"}},
         {Dropped(" ", 1), Dropped("\t", 2), Dropped("\n", 4)}},
        {"a b", {{L::BASIC_IDENTIFIER, "a"}, {L::BASIC_IDENTIFIER, "b"}}, {Dropped(" ", 1)}},
        // A keyword wins a tie with an identifier; a longer identifier wins.
        {"if iffy if_x IF",
         {{L::IF, "if"},
          {L::BASIC_IDENTIFIER, "iffy"},
          {L::BASIC_IDENTIFIER, "if_x"},
          {L::BASIC_IDENTIFIER, "IF"}},
         {Dropped(" ", 2), Dropped(" ", 7), Dropped(" ", 12)}},
        {"not and or then else",
         {{L::NOT, "not"}, {L::AND, "and"}, {L::OR, "or"}, {L::THEN, "then"}, {L::ELSE, "else"}},
         {Dropped(" ", 3), Dropped(" ", 7), Dropped(" ", 10), Dropped(" ", 15)}},
        {"==!=>>=<<=",
         {{L::EQUAL, "=="},
          {L::NOT_EQUAL, "!="},
          {L::GREATER, ">"},
          {L::GREATER_OR_EQUAL, ">="},
          {L::LOWER, "<"},
          {L::LOWER_OR_EQUAL, "<="}},
         {}},
        {"-*/%()[]{},:::.",
         {{L::SUBTRACT, "-"},
          {L::MULTIPLY, "*"},
          {L::DIVIDE, "/"},
          {L::MODULO, "%"},
          {L::LEFT_PARENTHESIS, "("},
          {L::RIGHT_PARENTHESIS, ")"},
          {L::LEFT_BRACKET, "["},
          {L::RIGHT_BRACKET, "]"},
          {L::LEFT_BRACE, "{"},
          {L::RIGHT_BRACE, "}"},
          {L::COMMA, ","},
          {L::FUNCTION_NAMESPACE, "::"},
          {L::COLON, ":"},
          {L::VARIABLE_NAMESPACE, "."}},
         {}},
        {"_defaultx _current",
         {{L::RESERVED_WORD, "_default"}, {L::BASIC_IDENTIFIER, "x"}, {L::RESERVED_WORD, "_current"}},
         {Dropped(" ", 9)}},
        // Numbers: no leading zero, no point.
        {"007", {{L::NUMBER, "0"}, {L::NUMBER, "0"}, {L::NUMBER, "7"}}, {}},
        {"10 1.5",
         {{L::NUMBER, "10"}, {L::NUMBER, "1"}, {L::VARIABLE_NAMESPACE, "."}, {L::NUMBER, "5"}},
         {Dropped(" ", 2)}},
        {"99999999999999999999999", {{L::NUMBER, "99999999999999999999999"}}, {}},
        // Identifiers hold no digit and never two underscores in a row.
        {"coins2", {{L::BASIC_IDENTIFIER, "coins"}, {L::NUMBER, "2"}}, {}},
        {"gem_pack", {{L::BASIC_IDENTIFIER, "gem_pack"}}, {}},
        {"gem__pack", {{L::BASIC_IDENTIFIER, "gem"}, {L::BASIC_IDENTIFIER, "pack"}}, {Dropped("__", 3)}},
        {"a_1", {{L::BASIC_IDENTIFIER, "a"}}, {Dropped("_1", 1)}},
        {"a_", {{L::BASIC_IDENTIFIER, "a"}}, {Dropped("_", 1)}},
        // A begun token that cannot complete goes with the character that
        // stopped it, or to the end.
        {"_defx1", {{L::NUMBER, "1"}}, {Dropped("_defx", 0)}},
        {"_defa", {}, {Dropped("_defa", 0)}},
        {"a!b", {{L::BASIC_IDENTIFIER, "a"}}, {Dropped("!b", 1)}},
        {"a=b", {{L::BASIC_IDENTIFIER, "a"}}, {Dropped("=b", 1)}},
        {"a=", {{L::BASIC_IDENTIFIER, "a"}}, {Dropped("=", 1)}},
        {"$x#@", {{L::BASIC_IDENTIFIER, "x"}}, {Dropped("$", 0), Dropped("#", 2), Dropped("@", 3)}},
        {"\xc3\xa9t\xc3\xa9",
         {{L::BASIC_IDENTIFIER, "t"}},
         {Dropped("\xc3", 0), Dropped("\xa9", 1), Dropped("\xc3", 3), Dropped("\xa9", 4)}},
        // Strings: no escapes; an unterminated one is a lone double quote.
        {"\"a b\"\"\"", {{L::STRING, "\"a b\""}, {L::STRING, "\"\""}}, {}},
        {"\"line\nbreak\"", {{L::STRING, "\"line\nbreak\""}}, {}},
        {"f(\"ab",
         {{L::BASIC_IDENTIFIER, "f"},
          {L::LEFT_PARENTHESIS, "("},
          {L::DOUBLE_QUOTE, "\""},
          {L::BASIC_IDENTIFIER, "ab"}},
         {}},
        {"", {}, {}},
    };
    for (const LexCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Created before the lexer and anew for each row, so it holds the lines of this run alone.
        CorvaTest::LogCapture log;
        qbxLexer lexer(c.text);
        const std::vector<Token> all = lexer.GetAllTokens();
        // Asserted because back() on an empty vector is undefined; even an empty text has to yield
        // the end-of-input token.
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all.back().Type, L::EndOfInput);
        Tokens got;
        // Stops before the last token, which was checked above. Token texts are compared as
        // written, so a STRING keeps its quotes.
        for (std::size_t i = 0; i + 1 < all.size(); ++i) got.emplace_back(all[i].Type, all[i].Text);
        EXPECT_EQ(got, c.tokens);
        EXPECT_EQ(log.Texts(Platform::LogLevel::Debug), c.dropped);
        // The total equals the number of debug lines only if nothing was logged at another level.
        EXPECT_EQ(log.Records().size(), c.dropped.size());
    }
}

TEST(qbxLexer, TokensCarryTheirPositionsAndTheEndRepeats) {
    qbxLexer lexer("ab + 12");
    const Token ab = lexer.NextToken();
    const Token plus = lexer.NextToken();
    const Token twelve = lexer.NextToken();
    const Token end = lexer.NextToken();
    // StopIndex is inclusive: ab covers 0 to 1, and a single character such as the plus has both
    // indexes at 3. Dropped blanks still count towards positions.
    EXPECT_EQ(std::make_pair(ab.StartIndex, ab.StopIndex), std::make_pair(std::size_t{0}, std::size_t{1}));
    EXPECT_EQ(std::make_pair(plus.StartIndex, plus.StopIndex),
              std::make_pair(std::size_t{3}, std::size_t{3}));
    EXPECT_EQ(std::make_pair(twelve.StartIndex, twelve.StopIndex),
              std::make_pair(std::size_t{5}, std::size_t{6}));
    EXPECT_EQ(end.Type, L::EndOfInput);
    // The end token starts one past the last character, at the length of the text.
    EXPECT_EQ(end.StartIndex, 7u);
    // Reading on past the end gives the same type again instead of failing.
    EXPECT_EQ(lexer.NextToken().Type, L::EndOfInput);
}

TEST(qbxLexer, VocabularyNamesEveryType) {
    EXPECT_EQ(QbxVocabulary::LiteralName(L::ADD), "'+'");
    EXPECT_EQ(QbxVocabulary::LiteralName(L::FUNCTION_NAMESPACE), "'::'");
    EXPECT_EQ(QbxVocabulary::LiteralName(L::AND), "'and'");
    EXPECT_EQ(QbxVocabulary::LiteralName(L::DOUBLE_QUOTE), "'\"'");
    EXPECT_EQ(QbxVocabulary::LiteralName(L::VARIABLE_NAMESPACE), "'.'");
    // Types whose text varies have no literal name, and neither do the numbers 0 and 33; the
    // answer is an empty string, not an error.
    for (int type : {static_cast<int>(L::RESERVED_WORD), static_cast<int>(L::BASIC_IDENTIFIER),
                     static_cast<int>(L::NUMBER), static_cast<int>(L::STRING), 0, 33}) {
        EXPECT_EQ(QbxVocabulary::LiteralName(type), "") << type;
    }
    EXPECT_EQ(QbxVocabulary::SymbolicName(L::GREATER_OR_EQUAL), "GREATER_OR_EQUAL");
    EXPECT_EQ(QbxVocabulary::SymbolicName(L::STRING), "STRING");
    EXPECT_EQ(QbxVocabulary::SymbolicName(L::EndOfInput), "EOF");
    // Asserted before the indexing below, since operator[] does not check its range. The positions
    // count from 0, so inserting a rule shifts them.
    ASSERT_EQ(qbxLexer::RuleNames().size(), 32u);
    EXPECT_EQ(qbxLexer::RuleNames()[0], "NOT");
    EXPECT_EQ(qbxLexer::RuleNames()[28], "RESERVED_WORD");
}

}  // namespace
}  // namespace Orvex::Qbx
