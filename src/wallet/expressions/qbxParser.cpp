/*
 * Turns a token list into a parse tree by recursive descent, one method per grammar rule. Each
 * method reads ahead by one token, or two to tell a call from a variable, consumes what its rule
 * needs and returns a finished node that the caller attaches. Operator precedence comes from the
 * chain of term rules, the loosest operator at the top. All methods share the read position and
 * the depth count, and the first mismatch or too deep a nesting throws, which frees the partial
 * tree and leaves the position where it was.
 */
#include "wallet/expressions/qbxParser.h"

#include <algorithm>
#include <string>

#include "wallet/expressions/ParseCanceledException.h"

namespace Orvex::Qbx {
namespace {

// One name per rule, looked up by position. An entry left out would still compile: the later names
// would shift by one and the last would be empty.
constexpr std::array<std::string_view, qbxParser::RuleCount> Names = {
    "start_expression",
    "expression",
    "expression_term",
    "expression_term2",
    "expression_term3",
    "expression_term4",
    "expression_term5",
    "expression_term6",
    "expression_term7",
    "expression_term8",
    "expression_term9",
    "binary_operator_precedence1",
    "binary_operator_precedence2",
    "binary_operator_precedence3",
    "binary_operator_precedence4",
    "binary_operator_precedence5",
    "binary_operator_precedence6",
    "unary_operator",
    "variable_identifier",
    "function_identifier",
    "function_parameters_wrap",
    "function_parameters",
    "function_parameter",
    "bundle_dictionary",
    "bundle_dictionary_entries",
    "bundle_dictionary_entry",
    "bundle_dictionary_key",
};

// Linear search; the operator lists hold at most four types.
bool OneOf(int type, std::initializer_list<int> types) noexcept {
    return std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace

// Counts the rule levels entered; one level too many cancels the parse
// before the rule reads anything.
class qbxParser::DepthGuard {
public:
    // The check comes before the increment because a constructor that throws gets no destructor
    // call; the count thus stays balanced. An `==` test is enough as the depth moves one step at a
    // time. The limit also bounds the call stack, since the rules recurse natively.
    explicit DepthGuard(qbxParser& parser) : parser_(parser) {
        if (parser_.depth_ == MaxRuleDepth) {
            throw ParseCanceledException("Expression nested deeper than " + std::to_string(MaxRuleDepth) +
                                         " rule levels");
        }
        ++parser_.depth_;
    }
    // Runs during unwinding too, so a failed parse brings the count back to where it stood.
    ~DepthGuard() { --parser_.depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    qbxParser& parser_;
};

// Drains the lexer at once. The tokens own their text, so parsing no longer needs the lexer or the
// characters it borrows. Text the lexer dropped leaves no trace here.
qbxParser::qbxParser(qbxLexer& lexer) : qbxParser(lexer.GetAllTokens()) {}

qbxParser::qbxParser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {
    // Guarantees that the list is never empty and ends with the end-of-input token, on which
    // `LookAhead`, `Match` and `SyntaxError` rely when they index it unchecked. The added token
    // sits just past the last one: after a token whose `StopIndex` is 4, both its positions are 5.
    if (tokens_.empty() || tokens_.back().Type != EndOfInput) {
        const std::size_t end = tokens_.empty() ? 0 : tokens_.back().StopIndex + 1;
        tokens_.push_back(Token{EndOfInput, {}, end, end});
    }
}

const std::array<std::string_view, qbxParser::RuleCount>& qbxParser::RuleNames() noexcept { return Names; }

int qbxParser::LookAhead(std::size_t offset) const noexcept {
    // Looking past the end yields the last token, end of input, so `LookAhead(1)` needs no check
    // when a name is the final real token.
    return tokens_[std::min(position_ + offset, tokens_.size() - 1)].Type;
}

void qbxParser::Match(ParserRuleContext& context, int type) {
    if (LookAhead() != type) SyntaxError();
    // Copies the token into the tree, which therefore outlives the parser.
    context.AddToken(tokens_[position_]);
    // Staying on the end-of-input token keeps `position_` a valid index even after the whole input
    // has matched.
    if (type != EndOfInput) ++position_;
}

// Never returns; callers depend on that and have no code for carrying on. For "1 + )" the message
// names position 4 and ")". The end of input has no text to quote, so it gets a message without a
// position.
void qbxParser::SyntaxError() const {
    const Token& token = tokens_[position_];
    if (token.Type == EndOfInput) throw ParseCanceledException("Syntax error: unexpected end of input");
    throw ParseCanceledException("Syntax error at " + std::to_string(token.StartIndex) + ": unexpected '" +
                                 token.Text + "'");
}

// Parses one precedence level: an operand of the next tighter level, then optionally an operator
// and the rest of this same level. Recursing into `same` makes chains nest to the right: "1 - 2 -
// 3" becomes 1, "-", and a node holding "2 - 3". Whoever reads the tree must walk that chain to
// group from the left. Each further operand also adds a rule level, so a long chain counts against
// `MaxRuleDepth` as nesting does.
template <class TContext, class TNext, class TOperator>
std::unique_ptr<TContext> qbxParser::BinaryLevel(std::unique_ptr<TNext> (qbxParser::*next)(),
                                                 std::unique_ptr<TOperator> (qbxParser::*op)(),
                                                 std::unique_ptr<TContext> (qbxParser::*same)(),
                                                 std::initializer_list<int> operators) {
    DepthGuard guard(*this);
    auto context = std::make_unique<TContext>();
    // The operand is parsed in full before it is attached, since `AdoptContext` copies its first
    // and last token at that moment.
    context->AddContext((this->*next)());
    // An operator of another level ends this one without an error. In "2 * 3 + 4" the multiplying
    // level stops at "+", and the adding level above picks it up.
    if (OneOf(LookAhead(), operators)) {
        context->AddContext((this->*op)());
        context->AddContext((this->*same)());
    }
    return context;
}

std::unique_ptr<qbxParser::Start_expressionContext> qbxParser::start_expression() {
    DepthGuard guard(*this);
    auto context = std::make_unique<Start_expressionContext>();
    context->AddContext(expression());
    // Rejects leftovers: "1 2" parses 1 as an expression and then fails here on the 2.
    Match(*context, EndOfInput);
    return context;
}

std::unique_ptr<qbxParser::ExpressionContext> qbxParser::expression() {
    DepthGuard guard(*this);
    auto context = std::make_unique<ExpressionContext>();
    if (LookAhead() == IF) {
        Match(*context, IF);
        // The condition is an `expression_term`, so an if inside a condition needs parentheses, as
        // does one used as an operand.
        context->AddContext(expression_term());
        Match(*context, THEN);
        context->AddContext(expression());
        // The else part is mandatory, so nested ifs pair up without ambiguity. The last branch
        // reaches as far as it can: in "if a then 1 else 2 + 3" it is "2 + 3".
        Match(*context, ELSE);
        context->AddContext(expression());
    } else {
        context->AddContext(expression_term());
    }
    return context;
}

// The binary levels take no guard of their own, as `BinaryLevel` already counts one level for
// each. A plain operand still passes through ten rules from `expression` to `expression_term9`, so
// every pair of parentheses adds ten levels of depth.
std::unique_ptr<qbxParser::Expression_termContext> qbxParser::expression_term() {
    return BinaryLevel(&qbxParser::expression_term2, &qbxParser::binary_operator_precedence1,
                       &qbxParser::expression_term, {OR});
}

std::unique_ptr<qbxParser::Expression_term2Context> qbxParser::expression_term2() {
    return BinaryLevel(&qbxParser::expression_term3, &qbxParser::binary_operator_precedence2,
                       &qbxParser::expression_term2, {AND});
}

// Equality binds looser than the ordering comparisons: "a < b == c" compares the outcome of "a <
// b" with c.
std::unique_ptr<qbxParser::Expression_term3Context> qbxParser::expression_term3() {
    return BinaryLevel(&qbxParser::expression_term4, &qbxParser::binary_operator_precedence3,
                       &qbxParser::expression_term3, {EQUAL, NOT_EQUAL});
}

std::unique_ptr<qbxParser::Expression_term4Context> qbxParser::expression_term4() {
    return BinaryLevel(&qbxParser::expression_term5, &qbxParser::binary_operator_precedence4,
                       &qbxParser::expression_term4, {GREATER, GREATER_OR_EQUAL, LOWER, LOWER_OR_EQUAL});
}

std::unique_ptr<qbxParser::Expression_term5Context> qbxParser::expression_term5() {
    return BinaryLevel(&qbxParser::expression_term6, &qbxParser::binary_operator_precedence5,
                       &qbxParser::expression_term5, {ADD, SUBTRACT});
}

std::unique_ptr<qbxParser::Expression_term6Context> qbxParser::expression_term6() {
    return BinaryLevel(&qbxParser::expression_term7, &qbxParser::binary_operator_precedence6,
                       &qbxParser::expression_term6, {MULTIPLY, DIVIDE, MODULO});
}

std::unique_ptr<qbxParser::Expression_term7Context> qbxParser::expression_term7() {
    DepthGuard guard(*this);
    auto context = std::make_unique<Expression_term7Context>();
    // At most one prefix operator is taken: "--1" fails at the second "-". It binds tighter than
    // any binary operator, so "not a == b" reads as "(not a) == b".
    if (OneOf(LookAhead(), {NOT, ADD, SUBTRACT})) context->AddContext(unary_operator());
    context->AddContext(expression_term8());
    return context;
}

std::unique_ptr<qbxParser::Expression_term8Context> qbxParser::expression_term8() {
    DepthGuard guard(*this);
    auto context = std::make_unique<Expression_term8Context>();
    context->AddContext(expression_term9());
    // The key belongs to the operand before a prefix operator applies, so "-a[b,c]" negates the
    // keyed value. One key is the limit: a second "[" directly after it is left over and ends in a
    // syntax error.
    if (LookAhead() == LEFT_BRACKET) context->AddContext(bundle_dictionary_key());
    return context;
}

// The alternatives are told apart by their first token. A string is not among them, so strings are
// refused as operands and accepted solely as whole function parameters.
std::unique_ptr<qbxParser::Expression_term9Context> qbxParser::expression_term9() {
    DepthGuard guard(*this);
    auto context = std::make_unique<Expression_term9Context>();
    switch (LookAhead()) {
        case NUMBER:
            Match(*context, NUMBER);
            break;
        case BASIC_IDENTIFIER:
            // A name joined by "::", or one followed by "(", is a call.
            if (OneOf(LookAhead(1), {FUNCTION_NAMESPACE, LEFT_PARENTHESIS})) {
                // A name with "::" is committed to being a call: "a::b" without a parameter list
                // fails in `function_parameters_wrap`.
                context->AddContext(function_identifier());
                context->AddContext(function_parameters_wrap());
            } else {
                // Dotted names end up here, so "a.b(1)" is read as the variable "a.b" and the "("
                // after it becomes a syntax error.
                context->AddContext(variable_identifier());
            }
            break;
        case LEFT_BRACE:
            context->AddContext(bundle_dictionary());
            break;
        case RESERVED_WORD:
            Match(*context, RESERVED_WORD);
            break;
        case LEFT_PARENTHESIS:
            Match(*context, LEFT_PARENTHESIS);
            // Starts again from the loosest level, which lets an if or any operator stand inside
            // the parentheses.
            context->AddContext(expression());
            Match(*context, RIGHT_PARENTHESIS);
            break;
        default:
            SyntaxError();
    }
    return context;
}

// Wraps a single operator token in its own node. The list must agree with the one the calling
// level tests: a type accepted there but missing here would turn a valid operator into a syntax
// error.
template <class TContext>
std::unique_ptr<TContext> qbxParser::OperatorRule(std::initializer_list<int> operators) {
    DepthGuard guard(*this);
    auto context = std::make_unique<TContext>();
    if (!OneOf(LookAhead(), operators)) SyntaxError();
    Match(*context, LookAhead());
    return context;
}

std::unique_ptr<qbxParser::Binary_operator_precedence1Context> qbxParser::binary_operator_precedence1() {
    return OperatorRule<Binary_operator_precedence1Context>({OR});
}

std::unique_ptr<qbxParser::Binary_operator_precedence2Context> qbxParser::binary_operator_precedence2() {
    return OperatorRule<Binary_operator_precedence2Context>({AND});
}

std::unique_ptr<qbxParser::Binary_operator_precedence3Context> qbxParser::binary_operator_precedence3() {
    return OperatorRule<Binary_operator_precedence3Context>({EQUAL, NOT_EQUAL});
}

std::unique_ptr<qbxParser::Binary_operator_precedence4Context> qbxParser::binary_operator_precedence4() {
    return OperatorRule<Binary_operator_precedence4Context>(
        {GREATER, GREATER_OR_EQUAL, LOWER, LOWER_OR_EQUAL});
}

std::unique_ptr<qbxParser::Binary_operator_precedence5Context> qbxParser::binary_operator_precedence5() {
    return OperatorRule<Binary_operator_precedence5Context>({ADD, SUBTRACT});
}

std::unique_ptr<qbxParser::Binary_operator_precedence6Context> qbxParser::binary_operator_precedence6() {
    return OperatorRule<Binary_operator_precedence6Context>({MULTIPLY, DIVIDE, MODULO});
}

// "+" and "-" also occur as binary operators; the rule that reads them, not the token type,
// settles which is meant.
std::unique_ptr<qbxParser::Unary_operatorContext> qbxParser::unary_operator() {
    return OperatorRule<Unary_operatorContext>({NOT, ADD, SUBTRACT});
}

std::unique_ptr<qbxParser::Variable_identifierContext> qbxParser::variable_identifier() {
    DepthGuard guard(*this);
    auto context = std::make_unique<Variable_identifierContext>();
    Match(*context, BASIC_IDENTIFIER);
    if (LookAhead() == VARIABLE_NAMESPACE) {
        Match(*context, VARIABLE_NAMESPACE);
        // Each segment nests in the one before: "a.b.c" gives a node for a holding one for b,
        // which holds one for c. A trailing "." fails because a name must follow.
        context->AddContext(variable_identifier());
    }
    return context;
}

std::unique_ptr<qbxParser::Function_identifierContext> qbxParser::function_identifier() {
    DepthGuard guard(*this);
    auto context = std::make_unique<Function_identifierContext>();
    Match(*context, BASIC_IDENTIFIER);
    if (LookAhead() == FUNCTION_NAMESPACE) {
        Match(*context, FUNCTION_NAMESPACE);
        // The same right nesting as in `variable_identifier`, joined by "::".
        context->AddContext(function_identifier());
    }
    return context;
}

std::unique_ptr<qbxParser::Function_parameters_wrapContext> qbxParser::function_parameters_wrap() {
    DepthGuard guard(*this);
    auto context = std::make_unique<Function_parameters_wrapContext>();
    Match(*context, LEFT_PARENTHESIS);
    // An empty list "f()" gets no `function_parameters` node at all, so its absence means zero
    // parameters.
    if (LookAhead() != RIGHT_PARENTHESIS) context->AddContext(function_parameters());
    Match(*context, RIGHT_PARENTHESIS);
    return context;
}

std::unique_ptr<qbxParser::Function_parametersContext> qbxParser::function_parameters() {
    DepthGuard guard(*this);
    auto context = std::make_unique<Function_parametersContext>();
    context->AddContext(function_parameter());
    if (LookAhead() == COMMA) {
        Match(*context, COMMA);
        // After a comma another parameter is required, so "f(1,)" fails at the ")".
        context->AddContext(function_parameters());
    }
    return context;
}

std::unique_ptr<qbxParser::Function_parameterContext> qbxParser::function_parameter() {
    DepthGuard guard(*this);
    auto context = std::make_unique<Function_parameterContext>();
    // A string must be the whole parameter: in a call with "\"x\" + 1" the "+" is neither a comma
    // nor ")" and fails. The token text keeps its double quotes.
    if (LookAhead() == STRING) {
        Match(*context, STRING);
    } else {
        context->AddContext(expression());
    }
    return context;
}

std::unique_ptr<qbxParser::Bundle_dictionaryContext> qbxParser::bundle_dictionary() {
    DepthGuard guard(*this);
    auto context = std::make_unique<Bundle_dictionaryContext>();
    Match(*context, LEFT_BRACE);
    // At least one entry is needed; "{}" fails at the "}", where the entry's "[" is expected.
    context->AddContext(bundle_dictionary_entries());
    Match(*context, RIGHT_BRACE);
    return context;
}

std::unique_ptr<qbxParser::Bundle_dictionary_entriesContext> qbxParser::bundle_dictionary_entries() {
    DepthGuard guard(*this);
    auto context = std::make_unique<Bundle_dictionary_entriesContext>();
    context->AddContext(bundle_dictionary_entry());
    if (LookAhead() == COMMA) {
        Match(*context, COMMA);
        context->AddContext(bundle_dictionary_entries());
    }
    return context;
}

std::unique_ptr<qbxParser::Bundle_dictionary_entryContext> qbxParser::bundle_dictionary_entry() {
    DepthGuard guard(*this);
    auto context = std::make_unique<Bundle_dictionary_entryContext>();
    // An entry reads as "[a,b]: 1", its key in the same form that `expression_term8` accepts after
    // an operand.
    context->AddContext(bundle_dictionary_key());
    Match(*context, COLON);
    context->AddContext(expression());
    return context;
}

std::unique_ptr<qbxParser::Bundle_dictionary_keyContext> qbxParser::bundle_dictionary_key() {
    DepthGuard guard(*this);
    auto context = std::make_unique<Bundle_dictionary_keyContext>();
    Match(*context, LEFT_BRACKET);
    // Exactly two plain names, told apart in the tree by their order as tokens. Numbers, strings
    // and reserved words are refused.
    Match(*context, BASIC_IDENTIFIER);
    Match(*context, COMMA);
    Match(*context, BASIC_IDENTIFIER);
    Match(*context, RIGHT_BRACKET);
    return context;
}

// Accessors: children found by kind.
using P = qbxParser;

// Like the accessors below, searches direct children alone and gives null when there is none of
// that kind.
const P::ExpressionContext* P::Start_expressionContext::expression() const noexcept {
    return GetRuleContext<ExpressionContext>(0);
}
// The condition of an if, or the entire expression when there is no if.
const P::Expression_termContext* P::ExpressionContext::expression_term() const noexcept {
    return GetRuleContext<Expression_termContext>(0);
}
// Index 0 is the then branch and 1 the else branch. Both are null for an expression without an if,
// which tells the two forms apart.
const P::ExpressionContext* P::ExpressionContext::expression(std::size_t i) const noexcept {
    return GetRuleContext<ExpressionContext>(i);
}
const P::Expression_term2Context* P::Expression_termContext::expression_term2() const noexcept {
    return GetRuleContext<Expression_term2Context>(0);
}
const P::Binary_operator_precedence1Context* P::Expression_termContext::binary_operator_precedence1()
    const noexcept {
    return GetRuleContext<Binary_operator_precedence1Context>(0);
}
// The remainder of the chain to the right of the operator. It and the operator are present or
// absent together, at this and every other binary level.
const P::Expression_termContext* P::Expression_termContext::expression_term() const noexcept {
    return GetRuleContext<Expression_termContext>(0);
}
const P::Expression_term3Context* P::Expression_term2Context::expression_term3() const noexcept {
    return GetRuleContext<Expression_term3Context>(0);
}
const P::Binary_operator_precedence2Context* P::Expression_term2Context::binary_operator_precedence2()
    const noexcept {
    return GetRuleContext<Binary_operator_precedence2Context>(0);
}
const P::Expression_term2Context* P::Expression_term2Context::expression_term2() const noexcept {
    return GetRuleContext<Expression_term2Context>(0);
}
const P::Expression_term4Context* P::Expression_term3Context::expression_term4() const noexcept {
    return GetRuleContext<Expression_term4Context>(0);
}
const P::Binary_operator_precedence3Context* P::Expression_term3Context::binary_operator_precedence3()
    const noexcept {
    return GetRuleContext<Binary_operator_precedence3Context>(0);
}
const P::Expression_term3Context* P::Expression_term3Context::expression_term3() const noexcept {
    return GetRuleContext<Expression_term3Context>(0);
}
const P::Expression_term5Context* P::Expression_term4Context::expression_term5() const noexcept {
    return GetRuleContext<Expression_term5Context>(0);
}
const P::Binary_operator_precedence4Context* P::Expression_term4Context::binary_operator_precedence4()
    const noexcept {
    return GetRuleContext<Binary_operator_precedence4Context>(0);
}
const P::Expression_term4Context* P::Expression_term4Context::expression_term4() const noexcept {
    return GetRuleContext<Expression_term4Context>(0);
}
const P::Expression_term6Context* P::Expression_term5Context::expression_term6() const noexcept {
    return GetRuleContext<Expression_term6Context>(0);
}
const P::Binary_operator_precedence5Context* P::Expression_term5Context::binary_operator_precedence5()
    const noexcept {
    return GetRuleContext<Binary_operator_precedence5Context>(0);
}
const P::Expression_term5Context* P::Expression_term5Context::expression_term5() const noexcept {
    return GetRuleContext<Expression_term5Context>(0);
}
const P::Expression_term7Context* P::Expression_term6Context::expression_term7() const noexcept {
    return GetRuleContext<Expression_term7Context>(0);
}
const P::Binary_operator_precedence6Context* P::Expression_term6Context::binary_operator_precedence6()
    const noexcept {
    return GetRuleContext<Binary_operator_precedence6Context>(0);
}
const P::Expression_term6Context* P::Expression_term6Context::expression_term6() const noexcept {
    return GetRuleContext<Expression_term6Context>(0);
}
// Null when the operand has no prefix operator.
const P::Unary_operatorContext* P::Expression_term7Context::unary_operator() const noexcept {
    return GetRuleContext<Unary_operatorContext>(0);
}
const P::Expression_term8Context* P::Expression_term7Context::expression_term8() const noexcept {
    return GetRuleContext<Expression_term8Context>(0);
}
const P::Expression_term9Context* P::Expression_term8Context::expression_term9() const noexcept {
    return GetRuleContext<Expression_term9Context>(0);
}
const P::Bundle_dictionary_keyContext* P::Expression_term8Context::bundle_dictionary_key() const noexcept {
    return GetRuleContext<Bundle_dictionary_keyContext>(0);
}
// In a finished tree this, the function pair, the dictionary and the expression exclude one
// another. If all are null, the node holds a single number or reserved word token.
const P::Variable_identifierContext* P::Expression_term9Context::variable_identifier() const noexcept {
    return GetRuleContext<Variable_identifierContext>(0);
}
const P::Function_identifierContext* P::Expression_term9Context::function_identifier() const noexcept {
    return GetRuleContext<Function_identifierContext>(0);
}
const P::Function_parameters_wrapContext* P::Expression_term9Context::function_parameters_wrap()
    const noexcept {
    return GetRuleContext<Function_parameters_wrapContext>(0);
}
const P::Bundle_dictionaryContext* P::Expression_term9Context::bundle_dictionary() const noexcept {
    return GetRuleContext<Bundle_dictionaryContext>(0);
}
const P::ExpressionContext* P::Expression_term9Context::expression() const noexcept {
    return GetRuleContext<ExpressionContext>(0);
}
// The next segment of a dotted name, null at the last one.
const P::Variable_identifierContext* P::Variable_identifierContext::variable_identifier() const noexcept {
    return GetRuleContext<Variable_identifierContext>(0);
}
const P::Function_identifierContext* P::Function_identifierContext::function_identifier() const noexcept {
    return GetRuleContext<Function_identifierContext>(0);
}
const P::Function_parametersContext* P::Function_parameters_wrapContext::function_parameters()
    const noexcept {
    return GetRuleContext<Function_parametersContext>(0);
}
const P::Function_parameterContext* P::Function_parametersContext::function_parameter() const noexcept {
    return GetRuleContext<Function_parameterContext>(0);
}
// The parameters after the comma, null at the last; following it from node to node visits them in
// input order.
const P::Function_parametersContext* P::Function_parametersContext::function_parameters() const noexcept {
    return GetRuleContext<Function_parametersContext>(0);
}
// Null when the parameter is a string, which is then the node's token child.
const P::ExpressionContext* P::Function_parameterContext::expression() const noexcept {
    return GetRuleContext<ExpressionContext>(0);
}
const P::Bundle_dictionary_entriesContext* P::Bundle_dictionaryContext::bundle_dictionary_entries()
    const noexcept {
    return GetRuleContext<Bundle_dictionary_entriesContext>(0);
}
const P::Bundle_dictionary_entryContext* P::Bundle_dictionary_entriesContext::bundle_dictionary_entry()
    const noexcept {
    return GetRuleContext<Bundle_dictionary_entryContext>(0);
}
// The entries after the comma, chained like the function parameters and null at the last.
const P::Bundle_dictionary_entriesContext* P::Bundle_dictionary_entriesContext::bundle_dictionary_entries()
    const noexcept {
    return GetRuleContext<Bundle_dictionary_entriesContext>(0);
}
const P::Bundle_dictionary_keyContext* P::Bundle_dictionary_entryContext::bundle_dictionary_key()
    const noexcept {
    return GetRuleContext<Bundle_dictionary_keyContext>(0);
}
const P::ExpressionContext* P::Bundle_dictionary_entryContext::expression() const noexcept {
    return GetRuleContext<ExpressionContext>(0);
}

}  // namespace Orvex::Qbx
