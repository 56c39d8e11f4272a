/*
 * Parses short expressions and checks the shape of the resulting tree, the texts that are accepted
 * or refused, and the limit on nesting. Parse chains lexer and parser and hands back the root;
 * Find then descends to the node a test is about, and NodeText turns its parts into comparable
 * strings. Operator precedence shows as depth, since each level of expression_term nodes wraps the
 * next tighter one. Refused input shows as a ParseCanceledException leaving Parse.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "wallet/expressions/ParseCanceledException.h"
#include "wallet/expressions/qbxBaseVisitor.h"
#include "wallet/expressions/qbxLexer.h"
#include "wallet/expressions/qbxParser.h"

namespace Orvex::Qbx {
namespace {

using P = qbxParser;

// Lexer and parser are gone when this returns, yet the tests go on to read node texts and tokens,
// so the tree must not depend on either of them. The caller has to keep the returned root alive
// while it uses pointers into it.
std::unique_ptr<P::Start_expressionContext> Parse(const std::string& text) {
    CorvaTest::LogCapture log;  // the lexer's reports of dropped blanks
    qbxLexer lexer(text);
    qbxParser parser(lexer);
    return parser.start_expression();
}

// Walks down the single-child levels from the root to the first node of
// the wanted class.
template <class TContext>
const TContext* Find(const ParserRuleContext& node) {
    // The node itself is tried before its children, so the outermost match wins: in 10-3-2 the
    // first Expression_term5Context found spans the whole text, not the 3-2 inside it.
    if (const auto* found = dynamic_cast<const TContext*>(&node)) return found;
    for (const auto& child : node.Children()) {
        // Token leaves are not rule contexts; the cast gives null for them and they are skipped.
        if (const auto* context = dynamic_cast<const ParserRuleContext*>(child.get())) {
            // A child's whole subtree is searched before its next sibling, so among separate
            // matches the leftmost is returned.
            if (const TContext* found = Find<TContext>(*context)) return found;
        }
    }
    return nullptr;
}

// A missing child becomes a readable mismatch instead of a null dereference. The text is the
// tokens joined without the dropped blanks, so b and c reads as bandc, while blanks inside a
// STRING stay.
std::string NodeText(const ParseTree* node) { return node ? node->GetText() : "<absent>"; }

TEST(qbxParser, BinaryLevelsGroupToTheRight) {
    {
        // The tree says 10-(3-2), which comes to 9 when worked out node by node, where grouping to
        // the left would give 5. Code that evaluates these trees has to know this.
        const auto tree = Parse("10-3-2");
        const auto* sum = Find<P::Expression_term5Context>(*tree);
        ASSERT_NE(sum, nullptr);
        EXPECT_EQ(NodeText(sum->expression_term6()), "10");
        ASSERT_NE(sum->binary_operator_precedence5(), nullptr);
        EXPECT_NE(sum->binary_operator_precedence5()->SUBTRACT(), nullptr);
        EXPECT_EQ(sum->binary_operator_precedence5()->ADD(), nullptr);
        EXPECT_EQ(NodeText(sum->expression_term5()), "3-2");
        EXPECT_EQ(NodeText(sum->expression_term5()->expression_term5()), "2");
    }
    {
        // Division and modulo share one level and group to the right too: 8/(4%3) is 8/1, while
        // (8/4)%3 would be 2.
        const auto tree = Parse("8/4%3");
        const auto* product = Find<P::Expression_term6Context>(*tree);
        EXPECT_EQ(NodeText(product->expression_term7()), "8");
        EXPECT_NE(product->binary_operator_precedence6()->DIVIDE(), nullptr);
        EXPECT_EQ(NodeText(product->expression_term6()), "4%3");
        EXPECT_NE(product->expression_term6()->binary_operator_precedence6()->MODULO(), nullptr);
    }
    {
        const auto tree = Parse("a or b and c");
        const auto* either = Find<P::Expression_termContext>(*tree);
        EXPECT_EQ(NodeText(either->expression_term2()), "a");
        EXPECT_NE(either->binary_operator_precedence1()->OR(), nullptr);
        EXPECT_EQ(NodeText(either->expression_term()), "bandc");
        EXPECT_NE(either->expression_term()->expression_term2()->binary_operator_precedence2()->AND(),
                  nullptr);
    }
    {
        // Equality binds looser than ordering.
        const auto tree = Parse("a==b<c");
        const auto* equality = Find<P::Expression_term3Context>(*tree);
        EXPECT_EQ(NodeText(equality->expression_term4()), "a");
        EXPECT_NE(equality->binary_operator_precedence3()->EQUAL(), nullptr);
        const auto* right = equality->expression_term3();
        // A level without an operator still has its node, with a null operator and a single
        // operand; that is why the ordering operator is found one level further down.
        EXPECT_EQ(right->binary_operator_precedence3(), nullptr);
        EXPECT_NE(right->expression_term4()->binary_operator_precedence4()->LOWER(), nullptr);
    }
}

TEST(qbxParser, PrefixOperatorsBindBetweenBinaryOperatorsAndLookups) {
    {
        // not a and b is (not a) and b.
        const auto tree = Parse("not a and b");
        const auto* both = Find<P::Expression_term2Context>(*tree);
        EXPECT_EQ(NodeText(both->expression_term3()), "nota");
        EXPECT_EQ(NodeText(both->expression_term2()), "b");
    }
    {
        // The lookup hangs below the prefix, so the minus applies to the value found under the
        // key, not to x.
        const auto tree = Parse("-x[coins,amount]");
        const auto* prefixed = Find<P::Expression_term7Context>(*tree);
        ASSERT_NE(prefixed->unary_operator(), nullptr);
        EXPECT_NE(prefixed->unary_operator()->SUBTRACT(), nullptr);
        const auto* lookup = prefixed->expression_term8();
        EXPECT_EQ(NodeText(lookup->expression_term9()), "x");
        ASSERT_NE(lookup->bundle_dictionary_key(), nullptr);
        EXPECT_EQ(NodeText(lookup->bundle_dictionary_key()->BASIC_IDENTIFIER(0)), "coins");
        EXPECT_EQ(NodeText(lookup->bundle_dictionary_key()->BASIC_IDENTIFIER(1)), "amount");
        // An index past the last identifier gives null, not an error.
        EXPECT_EQ(lookup->bundle_dictionary_key()->BASIC_IDENTIFIER(2), nullptr);
    }
    {
        // 2--3 is 2-(-3).
        const auto tree = Parse("2--3");
        const auto* difference = Find<P::Expression_term5Context>(*tree);
        EXPECT_EQ(NodeText(difference->expression_term6()), "2");
        // The search starts at the right operand; from the root it would find the
        // Expression_term7Context of the 2 first.
        const auto* negated = Find<P::Expression_term7Context>(*difference->expression_term5());
        EXPECT_NE(negated->unary_operator()->SUBTRACT(), nullptr);
        EXPECT_EQ(NodeText(negated->expression_term8()), "3");
    }
}

TEST(qbxParser, ConditionalsNamesCallsAndDictionariesHaveTheirParts) {
    {
        // The condition is an expression_term and the branches are full expressions, so the else
        // branch takes in all of 2+3.
        const auto tree = Parse("if a then 1 else 2+3");
        const auto* conditional = tree->expression();
        ASSERT_NE(conditional->IF(), nullptr);
        EXPECT_NE(conditional->THEN(), nullptr);
        EXPECT_NE(conditional->ELSE(), nullptr);
        EXPECT_EQ(NodeText(conditional->expression_term()), "a");
        EXPECT_EQ(NodeText(conditional->expression(0)), "1");
        EXPECT_EQ(NodeText(conditional->expression(1)), "2+3");
    }
    {
        // There is no separate else-if form: the second conditional is simply the else branch of
        // the first.
        const auto tree = Parse("if a then 1 else if b then 2 else 3");
        EXPECT_NE(tree->expression()->expression(1)->IF(), nullptr);
        EXPECT_EQ(NodeText(tree->expression()->expression(1)->expression(1)), "3");
    }
    {
        // Each name node holds its first identifier and a nested node for the rest, so a.b.c is a
        // followed by b.c.
        const auto tree = Parse("a.b.c");
        const auto* name = Find<P::Variable_identifierContext>(*tree);
        EXPECT_EQ(NodeText(name->BASIC_IDENTIFIER()), "a");
        EXPECT_EQ(NodeText(name->variable_identifier()), "b.c");
        EXPECT_EQ(NodeText(name->variable_identifier()->variable_identifier()->BASIC_IDENTIFIER()), "c");
    }
    {
        const auto tree = Parse("a::b::c()");
        const auto* call = Find<P::Expression_term9Context>(*tree);
        EXPECT_EQ(NodeText(call->function_identifier()), "a::b::c");
        EXPECT_EQ(NodeText(call->function_identifier()->function_identifier()), "b::c");
        ASSERT_NE(call->function_parameters_wrap(), nullptr);
        // Empty parentheses leave the wrap in place with no parameters in it.
        EXPECT_EQ(call->function_parameters_wrap()->function_parameters(), nullptr);
        EXPECT_EQ(call->variable_identifier(), nullptr);
    }
    {
        const auto tree = Parse("f(\"x y\", 1+2)");
        const auto* parameters = Find<P::Function_parametersContext>(*tree);
        // A string is a parameter of its own and not part of an expression, which is why a lone
        // string and f("a"+1) are refused further down.
        EXPECT_EQ(NodeText(parameters->function_parameter()->STRING()), "\"x y\"");
        EXPECT_EQ(parameters->function_parameter()->expression(), nullptr);
        EXPECT_EQ(NodeText(parameters->function_parameters()->function_parameter()->expression()), "1+2");
        EXPECT_EQ(parameters->function_parameters()->function_parameters(), nullptr);
    }
    {
        // Entries nest like parameters: the first entry, then a node with the remaining ones. The
        // comma inside a key does not end an entry.
        const auto tree = Parse("{[coins,amount]:10,[gems,amount]:_current[gems,amount]+1}");
        const auto* entries = Find<P::Bundle_dictionary_entriesContext>(*tree);
        EXPECT_EQ(NodeText(entries->bundle_dictionary_entry()->bundle_dictionary_key()), "[coins,amount]");
        EXPECT_EQ(NodeText(entries->bundle_dictionary_entry()->expression()), "10");
        const auto* second = entries->bundle_dictionary_entries()->bundle_dictionary_entry();
        EXPECT_EQ(NodeText(second->expression()), "_current[gems,amount]+1");
        EXPECT_NE(Find<P::Expression_term9Context>(*second->expression())->RESERVED_WORD(), nullptr);
    }
}

TEST(qbxParser, NodesKnowTheirRuleParentAndTokens) {
    const auto tree = Parse("1 + 22");
    EXPECT_EQ(tree->RuleIndex(), P::RuleStart_expression);
    EXPECT_EQ(tree->Parent(), nullptr);
    ASSERT_NE(tree->EndOfInputToken(), nullptr);
    const auto* sum = Find<P::Expression_term5Context>(*tree);
    EXPECT_EQ(sum->RuleIndex(), 6u);
    EXPECT_EQ(sum->Start()->Text, "1");
    EXPECT_EQ(sum->Stop()->Text, "22");
    // Positions refer to the source text, blanks included: in 1 + 22 the last token starts at 4.
    EXPECT_EQ(sum->Stop()->StartIndex, 4u);
    EXPECT_EQ(sum->Parent()->RuleIndex(), P::RuleExpression_term4);
    EXPECT_EQ(sum->binary_operator_precedence5()->Parent(), sum);
    EXPECT_EQ(sum->binary_operator_precedence5()->RuleIndex(), P::RuleBinary_operator_precedence5);
    ASSERT_EQ(qbxParser::RuleNames().size(), 27u);
    EXPECT_EQ(qbxParser::RuleNames()[P::RuleExpression_term9], "expression_term9");
    EXPECT_EQ(qbxParser::RuleNames()[P::RuleBundle_dictionary_key], "bundle_dictionary_key");
}

// A base visitor that counts the tokens below a node: the defaults visit
// every child and keep the last result.
class TokenCounter final : public qbxBaseVisitor<int> {
public:
    // Returns the running count, so the last leaf visited carries the total. As the base class
    // keeps the last result, that number comes out at the root.
    int VisitTerminal(const TerminalNode&) override { return ++count; }
    int count = 0;
};

TEST(qbxParser, BaseVisitorWalksEveryChild) {
    const auto tree = Parse("f(1, {[a,b]:2})[a,b]");
    TokenCounter counter;
    // The call up to its closing parenthesis has 14 tokens and the lookup key 5; the end of input
    // makes 20.
    EXPECT_EQ(tree->Accept(counter), 20);  // 19 tokens and the end of input
}

TEST(qbxParser, AcceptsTheLanguageAndCancelsAtTheFirstError) {
    // Some texts pass only because the lexer drops characters first: a_1, a!b and a=b all reach
    // the parser as a lone a, and x$ as x. A prefix operator takes no second one directly, hence
    // -(-5) with parentheses, and not a == b reads as (not a)==b.
    const std::vector<std::string> valid = {
        "-(-5)",
        "2--3",
        "(if a then 1 else 2)+1",
        "f()",
        "f ()",
        "a_1",
        "x$",
        "a!b",
        "a=b",
        "_current[coins,amount]",
        "{[coins,amount]:10}",
        "f(\"a b\", 1+2)",
        "f(\"\")",
        "a::b::c(1)",
        "not a == b",
        "if a then if b then 1 else 2 else 3",
    };
    for (const std::string& text : valid) {
        SCOPED_TRACE(text);
        EXPECT_NO_THROW((void)Parse(text));
    }
    // Several texts fail because of how they split into tokens: 007 is three numbers, coins2 a
    // name and a number, gem__pack two names, and IF an ordinary identifier. Others break the
    // grammar: calls take names joined by :: only, one lookup may follow a value, and a dictionary
    // needs an entry.
    const std::vector<std::string> invalid = {
        "--5",
        "not not a",
        "1+if a then 1 else 2",
        "IF a THEN 1 ELSE 2",
        "if a then 1",
        "a b",
        "007",
        "1.5",
        "coins2",
        "gem__pack",
        "a.b()",
        "a::b",
        "a.b::c()",
        "a::b.c()",
        "f(,)",
        "f(1,)",
        "\"ab\"",
        "f(\"a\"+1)",
        "f(\"ab",
        "{}",
        "[coins,amount]",
        "a[b,c][d,e]",
        "1 2",
        "(1",
        "_default.x",
        "{[a,b]:1,}",
        "{[a,1]:1}",
        "if a then 1 else",
        "",
        "+",
        "f(1)(2)",
    };
    for (const std::string& text : invalid) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)Parse(text), ParseCanceledException);
    }
}

TEST(qbxParser, NestingBeyondTheDepthCapIsCancelled) {
    // Counts numbers, not operators: chain(3) is 1+1+1, with two plus signs.
    const auto chain = [](std::size_t terms) {
        std::string text = "1";
        for (std::size_t i = 1; i < terms; ++i) text += "+1";
        return text;
    };
    // A chain nests one level per operator below the ten levels of its
    // first term: 502 terms reach the cap exactly.
    EXPECT_NO_THROW((void)Parse(chain(502)));
    try {
        (void)Parse(chain(503));
        // Reached only when Parse returned without throwing.
        FAIL() << "no cancel";
    } catch (const ParseCanceledException& cancel) {
        EXPECT_STREQ(cancel.what(), "Expression nested deeper than 512 rule levels");
    }
    // The parentheses balance, so nothing but the depth can cancel this one. Each pair leads back
    // to a full expression and so costs several levels, not one as an operator does.
    EXPECT_THROW((void)Parse(std::string(1000, '(') + "1" + std::string(1000, ')')), ParseCanceledException);
}

}  // namespace
}  // namespace Orvex::Qbx
