/*
 * Connects parse tree nodes to typed visitors by double dispatch on the rule index. A caller
 * passes a visitor to a node's Accept, which reads RuleIndex(), casts the node to that rule's
 * context type and returns what the matching visitor operation gives. Accept handles just the one
 * node: descending into children is left to the visitor's operations, which can call Accept on
 * them in whatever order they need. The interface and the switch must cover the same rules, so a
 * change to the grammar's rules touches both.
 */
#pragma once

#include "wallet/expressions/qbxParser.h"

namespace Orvex::Qbx {

// A walk over a parse tree with one operation per grammar rule, in rule
// order, each returning a TResult. A node's Accept calls the operation of
// its rule.
template <class TResult>
class IqbxVisitor {
public:
    // Lets a visitor be destroyed through a pointer to this interface.
    virtual ~IqbxVisitor() = default;

    // Contexts arrive as const references to the nodes themselves, so an operation reads the tree
    // without copying or changing it. The operations are not const, which leaves a visitor free to
    // keep state of its own between calls.
    virtual TResult VisitStart_expression(const qbxParser::Start_expressionContext& context) = 0;
    virtual TResult VisitExpression(const qbxParser::ExpressionContext& context) = 0;
    virtual TResult VisitExpression_term(const qbxParser::Expression_termContext& context) = 0;
    virtual TResult VisitExpression_term2(const qbxParser::Expression_term2Context& context) = 0;
    virtual TResult VisitExpression_term3(const qbxParser::Expression_term3Context& context) = 0;
    virtual TResult VisitExpression_term4(const qbxParser::Expression_term4Context& context) = 0;
    virtual TResult VisitExpression_term5(const qbxParser::Expression_term5Context& context) = 0;
    virtual TResult VisitExpression_term6(const qbxParser::Expression_term6Context& context) = 0;
    virtual TResult VisitExpression_term7(const qbxParser::Expression_term7Context& context) = 0;
    virtual TResult VisitExpression_term8(const qbxParser::Expression_term8Context& context) = 0;
    virtual TResult VisitExpression_term9(const qbxParser::Expression_term9Context& context) = 0;
    // The operator rules are visited as nodes of their own, apart from their operands. In the
    // evaluating visitor their result is an OperatorToken carrying the token type, not a value, so
    // it has to be unpacked before it can be applied to the operands.
    virtual TResult VisitBinary_operator_precedence1(
        const qbxParser::Binary_operator_precedence1Context& context) = 0;
    virtual TResult VisitBinary_operator_precedence2(
        const qbxParser::Binary_operator_precedence2Context& context) = 0;
    virtual TResult VisitBinary_operator_precedence3(
        const qbxParser::Binary_operator_precedence3Context& context) = 0;
    virtual TResult VisitBinary_operator_precedence4(
        const qbxParser::Binary_operator_precedence4Context& context) = 0;
    virtual TResult VisitBinary_operator_precedence5(
        const qbxParser::Binary_operator_precedence5Context& context) = 0;
    virtual TResult VisitBinary_operator_precedence6(
        const qbxParser::Binary_operator_precedence6Context& context) = 0;
    virtual TResult VisitUnary_operator(const qbxParser::Unary_operatorContext& context) = 0;
    // For names, the evaluating visitor's result type has QualifiedName, which keeps a name apart
    // from a text value: both are strings underneath, but text is an ExpressionValue.
    virtual TResult VisitVariable_identifier(const qbxParser::Variable_identifierContext& context) = 0;
    virtual TResult VisitFunction_identifier(const qbxParser::Function_identifierContext& context) = 0;
    virtual TResult VisitFunction_parameters_wrap(
        const qbxParser::Function_parameters_wrapContext& context) = 0;
    virtual TResult VisitFunction_parameters(const qbxParser::Function_parametersContext& context) = 0;
    virtual TResult VisitFunction_parameter(const qbxParser::Function_parameterContext& context) = 0;
    // The dictionary rules nest from the whole literal down to a key. VisitResult has a separate
    // record for a key, an entry and a list of entries, so partial results can travel upwards
    // before a dictionary value is built from them.
    virtual TResult VisitBundle_dictionary(const qbxParser::Bundle_dictionaryContext& context) = 0;
    virtual TResult VisitBundle_dictionary_entries(
        const qbxParser::Bundle_dictionary_entriesContext& context) = 0;
    virtual TResult VisitBundle_dictionary_entry(
        const qbxParser::Bundle_dictionary_entryContext& context) = 0;
    virtual TResult VisitBundle_dictionary_key(const qbxParser::Bundle_dictionary_keyContext& context) = 0;
};

// A member template cannot be virtual, so the node's own type is found with a switch over
// RuleIndex() instead of an override in each context class. The definition needs the complete
// IqbxVisitor and must be visible where it is instantiated, so code that calls Accept has to
// include this header.
template <class TResult>
TResult qbxParser::Context::Accept(IqbxVisitor<TResult>& visitor) const {
    // The static_casts below are unchecked: each relies on RuleIndex() naming the node's real
    // context type, and a mismatch would be undefined behaviour. For example, a node whose index
    // is RuleExpression_term2 is cast to Expression_term2Context and handed to
    // VisitExpression_term2. When a case is added, its label, cast and operation must name the
    // same rule.
    switch (RuleIndex()) {
        case RuleStart_expression:
            return visitor.VisitStart_expression(static_cast<const Start_expressionContext&>(*this));
        case RuleExpression:
            return visitor.VisitExpression(static_cast<const ExpressionContext&>(*this));
        case RuleExpression_term:
            return visitor.VisitExpression_term(static_cast<const Expression_termContext&>(*this));
        case RuleExpression_term2:
            return visitor.VisitExpression_term2(static_cast<const Expression_term2Context&>(*this));
        case RuleExpression_term3:
            return visitor.VisitExpression_term3(static_cast<const Expression_term3Context&>(*this));
        case RuleExpression_term4:
            return visitor.VisitExpression_term4(static_cast<const Expression_term4Context&>(*this));
        case RuleExpression_term5:
            return visitor.VisitExpression_term5(static_cast<const Expression_term5Context&>(*this));
        case RuleExpression_term6:
            return visitor.VisitExpression_term6(static_cast<const Expression_term6Context&>(*this));
        case RuleExpression_term7:
            return visitor.VisitExpression_term7(static_cast<const Expression_term7Context&>(*this));
        case RuleExpression_term8:
            return visitor.VisitExpression_term8(static_cast<const Expression_term8Context&>(*this));
        case RuleExpression_term9:
            return visitor.VisitExpression_term9(static_cast<const Expression_term9Context&>(*this));
        case RuleBinary_operator_precedence1:
            return visitor.VisitBinary_operator_precedence1(
                static_cast<const Binary_operator_precedence1Context&>(*this));
        case RuleBinary_operator_precedence2:
            return visitor.VisitBinary_operator_precedence2(
                static_cast<const Binary_operator_precedence2Context&>(*this));
        case RuleBinary_operator_precedence3:
            return visitor.VisitBinary_operator_precedence3(
                static_cast<const Binary_operator_precedence3Context&>(*this));
        case RuleBinary_operator_precedence4:
            return visitor.VisitBinary_operator_precedence4(
                static_cast<const Binary_operator_precedence4Context&>(*this));
        case RuleBinary_operator_precedence5:
            return visitor.VisitBinary_operator_precedence5(
                static_cast<const Binary_operator_precedence5Context&>(*this));
        case RuleBinary_operator_precedence6:
            return visitor.VisitBinary_operator_precedence6(
                static_cast<const Binary_operator_precedence6Context&>(*this));
        case RuleUnary_operator:
            return visitor.VisitUnary_operator(static_cast<const Unary_operatorContext&>(*this));
        case RuleVariable_identifier:
            return visitor.VisitVariable_identifier(static_cast<const Variable_identifierContext&>(*this));
        case RuleFunction_identifier:
            return visitor.VisitFunction_identifier(static_cast<const Function_identifierContext&>(*this));
        case RuleFunction_parameters_wrap:
            return visitor.VisitFunction_parameters_wrap(
                static_cast<const Function_parameters_wrapContext&>(*this));
        case RuleFunction_parameters:
            return visitor.VisitFunction_parameters(static_cast<const Function_parametersContext&>(*this));
        case RuleFunction_parameter:
            return visitor.VisitFunction_parameter(static_cast<const Function_parameterContext&>(*this));
        case RuleBundle_dictionary:
            return visitor.VisitBundle_dictionary(static_cast<const Bundle_dictionaryContext&>(*this));
        case RuleBundle_dictionary_entries:
            return visitor.VisitBundle_dictionary_entries(
                static_cast<const Bundle_dictionary_entriesContext&>(*this));
        case RuleBundle_dictionary_entry:
            return visitor.VisitBundle_dictionary_entry(
                static_cast<const Bundle_dictionary_entryContext&>(*this));
        case RuleBundle_dictionary_key:
            return visitor.VisitBundle_dictionary_key(
                static_cast<const Bundle_dictionary_keyContext&>(*this));
    }
    // Reached when the index matches no case; the visitor is then not called at all. This requires
    // TResult to be default-constructible. For VisitResult the default is its first alternative,
    // an ExpressionValue, which itself defaults to std::monostate, so the caller receives "no
    // value" and no exception. A rule added without a case here would still compile and end up on
    // this line.
    return TResult{};
}

}  // namespace Orvex::Qbx
