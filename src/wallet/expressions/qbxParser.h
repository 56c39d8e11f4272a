/*
 * Turns a list of tokens into a typed parse tree for one expression. The caller builds the parser
 * from a lexer or from ready tokens and calls start_expression, which descends through the binary
 * levels, the prefix operator and the postfix lookup to a primary, and from there back into whole
 * expressions. The rule operations share one cursor, so each carries on where the one before it
 * stopped. The finished tree belongs to the caller; the accessors on its nodes only lend pointers
 * into it, valid while the tree lives. A visitor then reads the tree through Accept.
 */
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "wallet/expressions/QbxParseTree.h"
#include "wallet/expressions/QbxToken.h"
#include "wallet/expressions/qbxLexer.h"

namespace Orvex::Qbx {

// Declared here without its members because Accept needs no more than a reference to it. Its
// header comes in at the end of this one, once the node classes nested in the parser are defined.
template <class TResult>
class IqbxVisitor;

// The recursive-descent parser of the expression language. Each rule
// operation parses its rule at the current token and returns its node; a
// token that fits no alternative, or differs from the token a rule requires,
// throws ParseCanceledException at once (no recovery). Optional tails are
// taken whenever their first token comes next.
//
// Every binary level is right-recursive, so a chain of one level's operators
// groups to the right (10-3-2 is 10-(3-2)); equality binds looser than
// ordering; at most one prefix operator, tighter than the binary ones and
// looser than a postfix lookup; the conditional stands only where a whole
// expression does.
//
// Nesting is capped: a parse that would go deeper than MaxRuleDepth rule
// levels (a chain of binary operators nests one level per operator) is
// cancelled, so that the parse, the evaluation and the tree's teardown stay
// within a small, fixed stack.
class qbxParser : public qbxTokens {
public:
    // Even a lone number takes 11 levels: the start rule, the expression and its nine terms. Each
    // whole expression nested directly in a primary adds 10 more, so 50 such nestings reach 1 + 51
    // * 10 = 511 and still fit, while one more does not. Dotted names, parameter lists and
    // dictionary entries nest one level per further element and draw on the same limit.
    static constexpr std::size_t MaxRuleDepth = 512;

    // The indices run from 0 without gaps because RuleNames is an array in this order with
    // RuleCount elements. A new rule therefore needs its own index, a larger RuleCount, and a name
    // at the matching place.
    enum Rule : std::size_t {
        RuleStart_expression = 0,
        RuleExpression = 1,
        RuleExpression_term = 2,
        RuleExpression_term2 = 3,
        RuleExpression_term3 = 4,
        RuleExpression_term4 = 5,
        RuleExpression_term5 = 6,
        RuleExpression_term6 = 7,
        RuleExpression_term7 = 8,
        RuleExpression_term8 = 9,
        RuleExpression_term9 = 10,
        RuleBinary_operator_precedence1 = 11,
        RuleBinary_operator_precedence2 = 12,
        RuleBinary_operator_precedence3 = 13,
        RuleBinary_operator_precedence4 = 14,
        RuleBinary_operator_precedence5 = 15,
        RuleBinary_operator_precedence6 = 16,
        RuleUnary_operator = 17,
        RuleVariable_identifier = 18,
        RuleFunction_identifier = 19,
        RuleFunction_parameters_wrap = 20,
        RuleFunction_parameters = 21,
        RuleFunction_parameter = 22,
        RuleBundle_dictionary = 23,
        RuleBundle_dictionary_entries = 24,
        RuleBundle_dictionary_entry = 25,
        RuleBundle_dictionary_key = 26,
        // Not a rule but the number of rules, one more than the last index.
        RuleCount = 27,
    };

    // Base of the node classes: the visitor dispatch by rule.
    class Context : public ParserRuleContext {
    public:
        // Calls the visitor's operation for this node's rule.
        template <class TResult>
        TResult Accept(IqbxVisitor<TResult>& visitor) const;
    };

    // Ties a node class to its rule at compile time. Index serves code that knows the node's type,
    // and RuleIndex gives the same number through a base pointer, so the two cannot disagree.
    template <std::size_t RuleIndexValue>
    class RuleContext : public Context {
    public:
        static constexpr std::size_t Index = RuleIndexValue;
        [[nodiscard]] std::size_t RuleIndex() const noexcept override { return Index; }
    };

    // The node classes refer to one another in a circle, from an expression down its terms to a
    // primary and back to an expression, so no order of definitions would do without these
    // declarations. Accessors that return a child node are only declared in the classes below, as
    // the child's class may still be incomplete there.
    class ExpressionContext;
    class Expression_termContext;
    class Expression_term2Context;
    class Expression_term3Context;
    class Expression_term4Context;
    class Expression_term5Context;
    class Expression_term6Context;
    class Expression_term7Context;
    class Expression_term8Context;
    class Expression_term9Context;
    class Binary_operator_precedence1Context;
    class Binary_operator_precedence2Context;
    class Binary_operator_precedence3Context;
    class Binary_operator_precedence4Context;
    class Binary_operator_precedence5Context;
    class Binary_operator_precedence6Context;
    class Unary_operatorContext;
    class Variable_identifierContext;
    class Function_identifierContext;
    class Function_parameters_wrapContext;
    class Function_parametersContext;
    class Function_parameterContext;
    class Bundle_dictionaryContext;
    class Bundle_dictionary_entriesContext;
    class Bundle_dictionary_entryContext;
    class Bundle_dictionary_keyContext;

    // The root of the tree. The end of input is part of the rule, so tokens left over after a
    // complete expression cancel the parse instead of being ignored.
    class Start_expressionContext final : public RuleContext<RuleStart_expression> {
    public:
        [[nodiscard]] const ExpressionContext* expression() const noexcept;
        [[nodiscard]] const TerminalNode* EndOfInputToken() const noexcept { return GetToken(EndOfInput, 0); }
    };

    // Either a lone term or a conditional. The condition is a term and the branches are whole
    // expressions, so another conditional can stand directly in a branch but in the condition only
    // inside a primary.
    class ExpressionContext final : public RuleContext<RuleExpression> {
    public:
        // The whole term, or the conditional's condition.
        [[nodiscard]] const Expression_termContext* expression_term() const noexcept;
        // The token type is qualified here and in the accessors below because the accessor has the
        // same name: a plain IF inside it would find the member function and not the constant.
        [[nodiscard]] const TerminalNode* IF() const noexcept { return GetToken(qbxTokens::IF, 0); }
        [[nodiscard]] const TerminalNode* THEN() const noexcept { return GetToken(qbxTokens::THEN, 0); }
        [[nodiscard]] const TerminalNode* ELSE() const noexcept { return GetToken(qbxTokens::ELSE, 0); }
        // 0: the then-branch, 1: the else-branch.
        [[nodiscard]] const ExpressionContext* expression(std::size_t i) const noexcept;
    };

    // The six binary levels: the next level's term, then optionally the
    // level's operator and this level's term as right operand.
    class Expression_termContext final : public RuleContext<RuleExpression_term> {
    public:
        // The left operand, or the level's whole content when no operator follows. A node is made
        // for the level in both cases, so a visitor has to pass through it even when there is
        // nothing to combine.
        [[nodiscard]] const Expression_term2Context* expression_term2() const noexcept;
        [[nodiscard]] const Binary_operator_precedence1Context* binary_operator_precedence1() const noexcept;
        // The right operand is of this same level and not the next one, which is what makes the
        // chain group to the right. It belongs with the operator: the two are present together or
        // not at all.
        [[nodiscard]] const Expression_termContext* expression_term() const noexcept;
    };
    // Binds tighter than the OR level above it: in a OR b AND c the outer node's right operand
    // holds b AND c as one term of this level.
    class Expression_term2Context final : public RuleContext<RuleExpression_term2> {
    public:
        [[nodiscard]] const Expression_term3Context* expression_term3() const noexcept;
        [[nodiscard]] const Binary_operator_precedence2Context* binary_operator_precedence2() const noexcept;
        [[nodiscard]] const Expression_term2Context* expression_term2() const noexcept;
    };
    // Its operands are ordering terms, so a < b == c < d compares the results of the two
    // orderings, as (a < b) == (c < d).
    class Expression_term3Context final : public RuleContext<RuleExpression_term3> {
    public:
        [[nodiscard]] const Expression_term4Context* expression_term4() const noexcept;
        [[nodiscard]] const Binary_operator_precedence3Context* binary_operator_precedence3() const noexcept;
        [[nodiscard]] const Expression_term3Context* expression_term3() const noexcept;
    };
    // A chain is accepted here too: a < b < c parses as a < (b < c), with the second comparison as
    // the right operand.
    class Expression_term4Context final : public RuleContext<RuleExpression_term4> {
    public:
        [[nodiscard]] const Expression_term5Context* expression_term5() const noexcept;
        [[nodiscard]] const Binary_operator_precedence4Context* binary_operator_precedence4() const noexcept;
        [[nodiscard]] const Expression_term4Context* expression_term4() const noexcept;
    };
    // The grouping matters for subtraction: 10-3-2 has 10 on the left and 3-2 on the right, which
    // gives 9, where grouping to the left would give 5. An evaluator that follows the tree gets
    // the first result.
    class Expression_term5Context final : public RuleContext<RuleExpression_term5> {
    public:
        [[nodiscard]] const Expression_term6Context* expression_term6() const noexcept;
        [[nodiscard]] const Binary_operator_precedence5Context* binary_operator_precedence5() const noexcept;
        [[nodiscard]] const Expression_term5Context* expression_term5() const noexcept;
    };
    // The tightest binary level. Its three operators share one precedence and also group to the
    // right, so 8/4*2 is 8/(4*2), which is 1 and not 4.
    class Expression_term6Context final : public RuleContext<RuleExpression_term6> {
    public:
        [[nodiscard]] const Expression_term7Context* expression_term7() const noexcept;
        [[nodiscard]] const Binary_operator_precedence6Context* binary_operator_precedence6() const noexcept;
        [[nodiscard]] const Expression_term6Context* expression_term6() const noexcept;
    };

    // An optional prefix operator and its operand. The operand is the next level and not this one,
    // so a second prefix operator cannot follow the first directly; it needs a nested expression.
    class Expression_term7Context final : public RuleContext<RuleExpression_term7> {
    public:
        [[nodiscard]] const Unary_operatorContext* unary_operator() const noexcept;
        [[nodiscard]] const Expression_term8Context* expression_term8() const noexcept;
    };

    // A primary with an optional lookup key behind it. As this level lies below the prefix
    // operator, a minus before a lookup negates the value found and not the thing searched. There
    // is room for one key only, so lookups do not chain.
    class Expression_term8Context final : public RuleContext<RuleExpression_term8> {
    public:
        [[nodiscard]] const Expression_term9Context* expression_term9() const noexcept;
        [[nodiscard]] const Bundle_dictionary_keyContext* bundle_dictionary_key() const noexcept;
    };

    // Holds exactly one alternative: a number, a variable, a function call, a dictionary, a
    // reserved word or a nested expression. A call fills two accessors, the function's name and
    // its parameter wrap. Variable and function names both begin with BASIC_IDENTIFIER, so the
    // first token alone cannot tell the two apart.
    class Expression_term9Context final : public RuleContext<RuleExpression_term9> {
    public:
        [[nodiscard]] const TerminalNode* NUMBER() const noexcept { return GetToken(qbxTokens::NUMBER, 0); }
        [[nodiscard]] const Variable_identifierContext* variable_identifier() const noexcept;
        [[nodiscard]] const Function_identifierContext* function_identifier() const noexcept;
        [[nodiscard]] const Function_parameters_wrapContext* function_parameters_wrap() const noexcept;
        [[nodiscard]] const Bundle_dictionaryContext* bundle_dictionary() const noexcept;
        [[nodiscard]] const TerminalNode* RESERVED_WORD() const noexcept {
            return GetToken(qbxTokens::RESERVED_WORD, 0);
        }
        // The way back to the top rule: inside it the loosest operators and the conditional are
        // allowed again, whatever level surrounds the primary.
        [[nodiscard]] const ExpressionContext* expression() const noexcept;
    };

    // Operator nodes hold a single token. In the classes with several accessors, the one that
    // finds its token tells which operator was written.
    class Binary_operator_precedence1Context final : public RuleContext<RuleBinary_operator_precedence1> {
    public:
        [[nodiscard]] const TerminalNode* OR() const noexcept { return GetToken(qbxTokens::OR, 0); }
    };
    class Binary_operator_precedence2Context final : public RuleContext<RuleBinary_operator_precedence2> {
    public:
        [[nodiscard]] const TerminalNode* AND() const noexcept { return GetToken(qbxTokens::AND, 0); }
    };
    class Binary_operator_precedence3Context final : public RuleContext<RuleBinary_operator_precedence3> {
    public:
        [[nodiscard]] const TerminalNode* EQUAL() const noexcept { return GetToken(qbxTokens::EQUAL, 0); }
        [[nodiscard]] const TerminalNode* NOT_EQUAL() const noexcept {
            return GetToken(qbxTokens::NOT_EQUAL, 0);
        }
    };
    class Binary_operator_precedence4Context final : public RuleContext<RuleBinary_operator_precedence4> {
    public:
        [[nodiscard]] const TerminalNode* LOWER() const noexcept { return GetToken(qbxTokens::LOWER, 0); }
        [[nodiscard]] const TerminalNode* GREATER() const noexcept { return GetToken(qbxTokens::GREATER, 0); }
        [[nodiscard]] const TerminalNode* LOWER_OR_EQUAL() const noexcept {
            return GetToken(qbxTokens::LOWER_OR_EQUAL, 0);
        }
        [[nodiscard]] const TerminalNode* GREATER_OR_EQUAL() const noexcept {
            return GetToken(qbxTokens::GREATER_OR_EQUAL, 0);
        }
    };
    class Binary_operator_precedence5Context final : public RuleContext<RuleBinary_operator_precedence5> {
    public:
        [[nodiscard]] const TerminalNode* ADD() const noexcept { return GetToken(qbxTokens::ADD, 0); }
        [[nodiscard]] const TerminalNode* SUBTRACT() const noexcept {
            return GetToken(qbxTokens::SUBTRACT, 0);
        }
    };
    class Binary_operator_precedence6Context final : public RuleContext<RuleBinary_operator_precedence6> {
    public:
        [[nodiscard]] const TerminalNode* MULTIPLY() const noexcept {
            return GetToken(qbxTokens::MULTIPLY, 0);
        }
        [[nodiscard]] const TerminalNode* DIVIDE() const noexcept { return GetToken(qbxTokens::DIVIDE, 0); }
        [[nodiscard]] const TerminalNode* MODULO() const noexcept { return GetToken(qbxTokens::MODULO, 0); }
    };

    // ADD and SUBTRACT are the same token types as in the fifth binary level; the position
    // decides. In the tokens 3, SUBTRACT, SUBTRACT, 2 the first minus follows an operand and is
    // binary, while the second stands where an operand must begin and is a prefix.
    class Unary_operatorContext final : public RuleContext<RuleUnary_operator> {
    public:
        [[nodiscard]] const TerminalNode* NOT() const noexcept { return GetToken(qbxTokens::NOT, 0); }
        [[nodiscard]] const TerminalNode* ADD() const noexcept { return GetToken(qbxTokens::ADD, 0); }
        [[nodiscard]] const TerminalNode* SUBTRACT() const noexcept {
            return GetToken(qbxTokens::SUBTRACT, 0);
        }
    };

    // One part of a dotted name, nested from the front: a.b.c is a node for a, holding one for b,
    // holding one for c. The full name has to be gathered by walking down the chain.
    class Variable_identifierContext final : public RuleContext<RuleVariable_identifier> {
    public:
        [[nodiscard]] const TerminalNode* BASIC_IDENTIFIER() const noexcept {
            return GetToken(qbxTokens::BASIC_IDENTIFIER, 0);
        }
        // The rest of the name after the ".".
        [[nodiscard]] const Variable_identifierContext* variable_identifier() const noexcept;
    };

    // Built like the dotted name but joined with "::", so the last node of the chain holds the
    // function's own name and the nodes before it hold the qualifiers.
    class Function_identifierContext final : public RuleContext<RuleFunction_identifier> {
    public:
        [[nodiscard]] const TerminalNode* BASIC_IDENTIFIER() const noexcept {
            return GetToken(qbxTokens::BASIC_IDENTIFIER, 0);
        }
        // The rest of the name after the "::".
        [[nodiscard]] const Function_identifierContext* function_identifier() const noexcept;
    };

    // Stands for the call's parameter list as a whole, so a call without arguments still has this
    // node and differs from a plain name.
    class Function_parameters_wrapContext final : public RuleContext<RuleFunction_parameters_wrap> {
    public:
        // Null for an empty list.
        [[nodiscard]] const Function_parametersContext* function_parameters() const noexcept;
    };

    // A list of three parameters is three nested nodes, each with its own parameter and the
    // remainder. Walking from the outermost inwards gives the arguments in written order.
    class Function_parametersContext final : public RuleContext<RuleFunction_parameters> {
    public:
        [[nodiscard]] const Function_parameterContext* function_parameter() const noexcept;
        // The rest of the list after the ",".
        [[nodiscard]] const Function_parametersContext* function_parameters() const noexcept;
    };

    // Holds either an expression or a string. Strings appear in no other rule, so a string literal
    // can be passed to a function but cannot be an operand, a branch or a dictionary value.
    class Function_parameterContext final : public RuleContext<RuleFunction_parameter> {
    public:
        [[nodiscard]] const ExpressionContext* expression() const noexcept;
        [[nodiscard]] const TerminalNode* STRING() const noexcept { return GetToken(qbxTokens::STRING, 0); }
    };

    class Bundle_dictionaryContext final : public RuleContext<RuleBundle_dictionary> {
    public:
        [[nodiscard]] const Bundle_dictionary_entriesContext* bundle_dictionary_entries() const noexcept;
    };

    // Nested in the same way as the parameter list, one entry per node in written order. The
    // grammar does not compare keys, so a repeated key parses and is left to whoever reads the
    // tree.
    class Bundle_dictionary_entriesContext final : public RuleContext<RuleBundle_dictionary_entries> {
    public:
        [[nodiscard]] const Bundle_dictionary_entryContext* bundle_dictionary_entry() const noexcept;
        // The rest of the entries after the ",".
        [[nodiscard]] const Bundle_dictionary_entriesContext* bundle_dictionary_entries() const noexcept;
    };

    // The value is a whole expression, so it may itself be a conditional or contain another
    // dictionary.
    class Bundle_dictionary_entryContext final : public RuleContext<RuleBundle_dictionary_entry> {
    public:
        [[nodiscard]] const Bundle_dictionary_keyContext* bundle_dictionary_key() const noexcept;
        [[nodiscard]] const ExpressionContext* expression() const noexcept;
    };

    // Shared by dictionary entries and the postfix lookup, so a key has the same form where it is
    // defined and where it is looked up. Both names are tokens of one type, and only their
    // position tells them apart.
    class Bundle_dictionary_keyContext final : public RuleContext<RuleBundle_dictionary_key> {
    public:
        // 0: the product name, 1: the property name.
        [[nodiscard]] const TerminalNode* BASIC_IDENTIFIER(std::size_t i) const noexcept {
            return GetToken(qbxTokens::BASIC_IDENTIFIER, i);
        }
    };

    // Parses the tokens of `lexer`, which it reads to the end at once.
    explicit qbxParser(qbxLexer& lexer);
    // Takes ready tokens, for callers that have no lexer at hand.
    explicit qbxParser(std::vector<Token> tokens);

    // The entry point for a complete input. The cursor only moves forward and the class offers no
    // way to reset it, so parsing another input takes a new parser.
    [[nodiscard]] std::unique_ptr<Start_expressionContext> start_expression();
    // Called directly, this stops after the longest expression it can read and leaves the tokens
    // behind it unread, without requiring the end of input.
    [[nodiscard]] std::unique_ptr<ExpressionContext> expression();
    [[nodiscard]] std::unique_ptr<Expression_termContext> expression_term();
    [[nodiscard]] std::unique_ptr<Expression_term2Context> expression_term2();
    [[nodiscard]] std::unique_ptr<Expression_term3Context> expression_term3();
    [[nodiscard]] std::unique_ptr<Expression_term4Context> expression_term4();
    [[nodiscard]] std::unique_ptr<Expression_term5Context> expression_term5();
    [[nodiscard]] std::unique_ptr<Expression_term6Context> expression_term6();
    [[nodiscard]] std::unique_ptr<Expression_term7Context> expression_term7();
    [[nodiscard]] std::unique_ptr<Expression_term8Context> expression_term8();
    [[nodiscard]] std::unique_ptr<Expression_term9Context> expression_term9();
    [[nodiscard]] std::unique_ptr<Binary_operator_precedence1Context> binary_operator_precedence1();
    [[nodiscard]] std::unique_ptr<Binary_operator_precedence2Context> binary_operator_precedence2();
    [[nodiscard]] std::unique_ptr<Binary_operator_precedence3Context> binary_operator_precedence3();
    [[nodiscard]] std::unique_ptr<Binary_operator_precedence4Context> binary_operator_precedence4();
    [[nodiscard]] std::unique_ptr<Binary_operator_precedence5Context> binary_operator_precedence5();
    [[nodiscard]] std::unique_ptr<Binary_operator_precedence6Context> binary_operator_precedence6();
    [[nodiscard]] std::unique_ptr<Unary_operatorContext> unary_operator();
    [[nodiscard]] std::unique_ptr<Variable_identifierContext> variable_identifier();
    [[nodiscard]] std::unique_ptr<Function_identifierContext> function_identifier();
    [[nodiscard]] std::unique_ptr<Function_parameters_wrapContext> function_parameters_wrap();
    [[nodiscard]] std::unique_ptr<Function_parametersContext> function_parameters();
    [[nodiscard]] std::unique_ptr<Function_parameterContext> function_parameter();
    [[nodiscard]] std::unique_ptr<Bundle_dictionaryContext> bundle_dictionary();
    [[nodiscard]] std::unique_ptr<Bundle_dictionary_entriesContext> bundle_dictionary_entries();
    [[nodiscard]] std::unique_ptr<Bundle_dictionary_entryContext> bundle_dictionary_entry();
    [[nodiscard]] std::unique_ptr<Bundle_dictionary_keyContext> bundle_dictionary_key();

    // The parser's rule names, in rule-index order.
    [[nodiscard]] static const std::array<std::string_view, RuleCount>& RuleNames() noexcept;

private:
    class DepthGuard;
    // The common body of the operator rules: the current token has to be one of the listed types
    // and becomes the only child of a new TContext node.
    template <class TContext>
    std::unique_ptr<TContext> OperatorRule(std::initializer_list<int> operators);
    // The common body of the six binary levels. The fifth, for example, has expression_term6 as
    // next, binary_operator_precedence5 as op, expression_term5 as same, and ADD and SUBTRACT as
    // operators. The list decides whether a tail follows the left operand; passing the level
    // itself as same yields the grouping to the right.
    template <class TContext, class TNext, class TOperator>
    std::unique_ptr<TContext> BinaryLevel(std::unique_ptr<TNext> (qbxParser::*next)(),
                                          std::unique_ptr<TOperator> (qbxParser::*op)(),
                                          std::unique_ptr<TContext> (qbxParser::*same)(),
                                          std::initializer_list<int> operators);

    // The type of the token that lies offset places after the current one; the cursor stays where
    // it is, so a rule can choose an alternative before consuming anything.
    [[nodiscard]] int LookAhead(std::size_t offset = 0) const noexcept;
    // Adds the current token to `context` and moves on; a token of another
    // type cancels the parse.
    void Match(ParserRuleContext& context, int type);
    // Marked as never returning, so a rule can end in this call when no alternative fits, without
    // a made-up return value.
    [[noreturn]] void SyntaxError() const;

    // Kept as a complete list rather than drawn from the lexer on demand, which lets LookAhead see
    // past the current token.
    std::vector<Token> tokens_;
    // Index of the current token in tokens_, shared by all rule operations.
    std::size_t position_ = 0;
    // Counts the levels open at the moment, not the rules parsed so far: both branches of a
    // conditional start from the same depth, so only nesting uses up the limit.
    std::size_t depth_ = 0;
};

}  // namespace Orvex::Qbx

#include "wallet/expressions/IqbxVisitor.h"
