/*
 * Supplies a depth-first walk over the parse tree for visitors that care about a few rules. Each
 * rule's operation falls through to one shared loop, which sends rule children back through
 * `Accept` with this visitor and token children to the token hook, so an override takes effect at
 * whatever depth its rule occurs. The walk keeps no state of its own; results travel up as return
 * values.
 */
#pragma once

#include "wallet/expressions/IqbxVisitor.h"

namespace Orvex::Qbx {

// The visitor with every operation defaulted: it visits the node's children
// in order and returns the last child's result (TResult{} for a token child
// and for a node without children). A visitor overrides what it needs.
template <class TResult>
class qbxBaseVisitor : public IqbxVisitor<TResult> {
public:
    // The parser ends this node with the end-of-input token, so the default walks the expression
    // but returns what `VisitTerminal` gives for that last token. A visitor that wants the
    // expression's value has to override this.
    TResult VisitStart_expression(const qbxParser::Start_expressionContext& context) override {
        return VisitChildren(context);
    }
    // For an if expression the default visits the condition and both branches, then returns the
    // else branch's result; choosing a branch takes an override.
    TResult VisitExpression(const qbxParser::ExpressionContext& context) override {
        return VisitChildren(context);
    }
    TResult VisitExpression_term(const qbxParser::Expression_termContext& context) override {
        return VisitChildren(context);
    }
    TResult VisitExpression_term2(const qbxParser::Expression_term2Context& context) override {
        return VisitChildren(context);
    }
    // With an operator present, the right operand's result replaces those of the left operand and
    // the operator; without one, the single operand's result passes through. The other binary
    // levels behave alike.
    TResult VisitExpression_term3(const qbxParser::Expression_term3Context& context) override {
        return VisitChildren(context);
    }
    TResult VisitExpression_term4(const qbxParser::Expression_term4Context& context) override {
        return VisitChildren(context);
    }
    TResult VisitExpression_term5(const qbxParser::Expression_term5Context& context) override {
        return VisitChildren(context);
    }
    TResult VisitExpression_term6(const qbxParser::Expression_term6Context& context) override {
        return VisitChildren(context);
    }
    TResult VisitExpression_term7(const qbxParser::Expression_term7Context& context) override {
        return VisitChildren(context);
    }
    TResult VisitExpression_term8(const qbxParser::Expression_term8Context& context) override {
        return VisitChildren(context);
    }
    // A parenthesised expression ends in its ")" token, so here too the inner result gives way to
    // the token's.
    TResult VisitExpression_term9(const qbxParser::Expression_term9Context& context) override {
        return VisitChildren(context);
    }
    TResult VisitBinary_operator_precedence1(
        const qbxParser::Binary_operator_precedence1Context& context) override {
        return VisitChildren(context);
    }
    TResult VisitBinary_operator_precedence2(
        const qbxParser::Binary_operator_precedence2Context& context) override {
        return VisitChildren(context);
    }
    TResult VisitBinary_operator_precedence3(
        const qbxParser::Binary_operator_precedence3Context& context) override {
        return VisitChildren(context);
    }
    TResult VisitBinary_operator_precedence4(
        const qbxParser::Binary_operator_precedence4Context& context) override {
        return VisitChildren(context);
    }
    TResult VisitBinary_operator_precedence5(
        const qbxParser::Binary_operator_precedence5Context& context) override {
        return VisitChildren(context);
    }
    TResult VisitBinary_operator_precedence6(
        const qbxParser::Binary_operator_precedence6Context& context) override {
        return VisitChildren(context);
    }
    TResult VisitUnary_operator(const qbxParser::Unary_operatorContext& context) override {
        return VisitChildren(context);
    }
    TResult VisitVariable_identifier(const qbxParser::Variable_identifierContext& context) override {
        return VisitChildren(context);
    }
    TResult VisitFunction_identifier(const qbxParser::Function_identifierContext& context) override {
        return VisitChildren(context);
    }
    TResult VisitFunction_parameters_wrap(
        const qbxParser::Function_parameters_wrapContext& context) override {
        return VisitChildren(context);
    }
    TResult VisitFunction_parameters(const qbxParser::Function_parametersContext& context) override {
        return VisitChildren(context);
    }
    TResult VisitFunction_parameter(const qbxParser::Function_parameterContext& context) override {
        return VisitChildren(context);
    }
    TResult VisitBundle_dictionary(const qbxParser::Bundle_dictionaryContext& context) override {
        return VisitChildren(context);
    }
    TResult VisitBundle_dictionary_entries(
        const qbxParser::Bundle_dictionary_entriesContext& context) override {
        return VisitChildren(context);
    }
    TResult VisitBundle_dictionary_entry(const qbxParser::Bundle_dictionary_entryContext& context) override {
        return VisitChildren(context);
    }
    TResult VisitBundle_dictionary_key(const qbxParser::Bundle_dictionary_keyContext& context) override {
        return VisitChildren(context);
    }

    // Virtual, so one override changes the walk for every rule not overridden itself. `TResult`
    // must be default constructible and assignable.
    virtual TResult VisitChildren(const ParserRuleContext& node) {
        TResult result{};
        for (const auto& child : node.Children()) {
            if (child->IsTerminal()) {
                result = VisitTerminal(static_cast<const TerminalNode&>(*child));
            } else {
                // The cast relies on each rule node below being a `qbxParser::Context`; a node of
                // another class in the tree would make it undefined behaviour.
                result = static_cast<const qbxParser::Context&>(*child).Accept(*this);
            }
        }
        return result;
    }
    virtual TResult VisitTerminal(const TerminalNode&) { return TResult{}; }
};

}  // namespace Orvex::Qbx
