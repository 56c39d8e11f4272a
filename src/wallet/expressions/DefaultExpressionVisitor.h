#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "wallet/expressions/ExpressionValue.h"
#include "wallet/expressions/qbxBaseVisitor.h"
#include "wallet/expressions/qbxParser.h"

namespace Orvex::Qbx {

// The value kinds and the records the evaluating visitor passes between its
// rule operations (nested in the visitor through inheritance).
struct DefaultExpressionVisitorTypes {
    enum class OperandType { Number = 0, Boolean = 1, BundleDictionary = 2 };

    struct BundleDictionaryKey {
        std::string ProductId;
        std::string PropertyId;
    };
    struct BundleDictionaryEntry {
        BundleDictionaryKey Key;
        std::int64_t Value = 0;
    };
    // A number literal read together with the minus sign before it, so that
    // the smallest Number can be written; it is a Number before any operator
    // sees it.
    struct NegativeValueContainer {
        std::int64_t Value = 0;
    };
    // What an operator rule gives: its token type.
    struct OperatorToken {
        int Type = 0;
    };
    // A variable's or function's full name, joined with "." or "::".
    struct QualifiedName {
        std::string Text;
    };
    struct ArgumentList {
        std::vector<ExpressionValue> Values;
    };
    struct EntryList {
        std::vector<BundleDictionaryEntry> Entries;
    };

    // The untyped result of a rule operation: a value for the expression
    // rules, a record for the others.
    using VisitResult =
        std::variant<ExpressionValue, BundleDictionaryKey, BundleDictionaryEntry, NegativeValueContainer,
                     OperatorToken, QualifiedName, ArgumentList, EntryList>;
};

// Evaluates a parse tree strictly: no implicit conversion, no short-circuit
// (both operands of and/or and all three parts of a conditional are
// evaluated), exact signed 64-bit arithmetic with overflow as a failure. The
// first failure throws ParseCanceledException with its fixed text (and the
// host's or the date's failure as cause); nothing is logged.
//
// Made for one request; borrows the callbacks, which the request keeps alive.
// Host values enter through the callbacks: integers are widened to Number,
// dictionaries validated, anything else passed on as it is.
class DefaultExpressionVisitor final : public DefaultExpressionVisitorTypes,
                                       public qbxBaseVisitor<DefaultExpressionVisitorTypes::VisitResult> {
public:
    DefaultExpressionVisitor(const VariableCallback& variableCallback,
                             const FunctionCallback& functionCallback) noexcept
        : variableCallback(variableCallback), functionCallback(functionCallback) {}

    // The tree's value: Number (std::int64_t), Boolean (bool), a bundle
    // dictionary, or a host's text or opaque value.
    [[nodiscard]] ExpressionValue Evaluate(const qbxParser::Start_expressionContext& tree);

    VisitResult VisitStart_expression(const qbxParser::Start_expressionContext& context) override;
    VisitResult VisitExpression(const qbxParser::ExpressionContext& context) override;
    VisitResult VisitExpression_term(const qbxParser::Expression_termContext& context) override;
    VisitResult VisitExpression_term2(const qbxParser::Expression_term2Context& context) override;
    VisitResult VisitExpression_term3(const qbxParser::Expression_term3Context& context) override;
    VisitResult VisitExpression_term4(const qbxParser::Expression_term4Context& context) override;
    VisitResult VisitExpression_term5(const qbxParser::Expression_term5Context& context) override;
    VisitResult VisitExpression_term6(const qbxParser::Expression_term6Context& context) override;
    VisitResult VisitExpression_term7(const qbxParser::Expression_term7Context& context) override;
    VisitResult VisitExpression_term8(const qbxParser::Expression_term8Context& context) override;
    VisitResult VisitExpression_term9(const qbxParser::Expression_term9Context& context) override;
    VisitResult VisitBinary_operator_precedence1(
        const qbxParser::Binary_operator_precedence1Context& context) override;
    VisitResult VisitBinary_operator_precedence2(
        const qbxParser::Binary_operator_precedence2Context& context) override;
    VisitResult VisitBinary_operator_precedence3(
        const qbxParser::Binary_operator_precedence3Context& context) override;
    VisitResult VisitBinary_operator_precedence4(
        const qbxParser::Binary_operator_precedence4Context& context) override;
    VisitResult VisitBinary_operator_precedence5(
        const qbxParser::Binary_operator_precedence5Context& context) override;
    VisitResult VisitBinary_operator_precedence6(
        const qbxParser::Binary_operator_precedence6Context& context) override;
    VisitResult VisitUnary_operator(const qbxParser::Unary_operatorContext& context) override;
    VisitResult VisitVariable_identifier(const qbxParser::Variable_identifierContext& context) override;
    VisitResult VisitFunction_identifier(const qbxParser::Function_identifierContext& context) override;
    VisitResult VisitFunction_parameters_wrap(
        const qbxParser::Function_parameters_wrapContext& context) override;
    VisitResult VisitFunction_parameters(const qbxParser::Function_parametersContext& context) override;
    VisitResult VisitFunction_parameter(const qbxParser::Function_parameterContext& context) override;
    VisitResult VisitBundle_dictionary(const qbxParser::Bundle_dictionaryContext& context) override;
    VisitResult VisitBundle_dictionary_entries(
        const qbxParser::Bundle_dictionary_entriesContext& context) override;
    VisitResult VisitBundle_dictionary_entry(
        const qbxParser::Bundle_dictionary_entryContext& context) override;
    VisitResult VisitBundle_dictionary_key(const qbxParser::Bundle_dictionary_keyContext& context) override;

    [[nodiscard]] static ExpressionValue PerformBinaryOperation(const ExpressionValue& left, int operatorType,
                                                                const ExpressionValue& right);
    [[nodiscard]] static ExpressionValue PerformUnaryOperation(const ExpressionValue& value,
                                                               int operatorType);
    [[nodiscard]] static ExpressionValue PerformTernaryOperation(const ExpressionValue& condition,
                                                                 const ExpressionValue& thenValue,
                                                                 const ExpressionValue& elseValue);
    static void CheckIfValidBinaryOperation(OperandType left, int operatorType, OperandType right);
    static void CheckIfValidUnaryOperation(OperandType operand, int operatorType);
    static void CheckIfValidTernaryOperation(OperandType condition);
    // The value's kind; text and opaque values fail "Invalid operand type (...)".
    [[nodiscard]] static OperandType GetOperandType(const ExpressionValue& value);
    // The operator's literal name ("'+'"), or "type {0}" without one.
    [[nodiscard]] static std::string GetOperatorName(int operatorType);
    // The name failure texts give a value's type: the kind's name, "String"
    // for text, an opaque value's own name.
    [[nodiscard]] static std::string GetTypeName(const ExpressionValue& value);

    [[nodiscard]] ExpressionValue GetVariableValue(const std::string& name) const;
    [[nodiscard]] ExpressionValue GetFunctionValue(const std::string& name,
                                                   const std::vector<ExpressionValue>& arguments) const;
    [[nodiscard]] static ExpressionValue GetStandardFunctionValue(
        const std::string& name, const std::vector<ExpressionValue>& arguments);
    [[nodiscard]] static ExpressionValue GetStandardDateFunctionValue(
        const std::vector<ExpressionValue>& arguments);
    [[nodiscard]] static ExpressionValue GetStandardDateComponentFunctionValue(
        const std::vector<ExpressionValue>& arguments);
    [[nodiscard]] static ExpressionValue GetStandardBetweenFunctionValue(
        const std::vector<ExpressionValue>& arguments);
    [[nodiscard]] static ExpressionValue GetStandardMergeFunctionValue(
        const std::vector<ExpressionValue>& arguments);

    [[nodiscard]] static ExpressionValue BundleDictionaryLookup(const ExpressionValue& value,
                                                                const BundleDictionaryKey& key);
    static void AddEntryToBundleDictionary(BundleDictionary& dictionary, const BundleDictionaryEntry& entry);
    static void CheckIfValidBundleDictionary(const BundleDictionary& dictionary);

    [[nodiscard]] static ExpressionValue PerformBinaryNumericOperation(std::int64_t left, int operatorType,
                                                                       std::int64_t right);
    [[nodiscard]] static bool PerformBinaryBooleanOperation(bool left, int operatorType, bool right);
    [[nodiscard]] static std::int64_t PerformUnaryNumericOperation(std::int64_t value, int operatorType);
    [[nodiscard]] static bool PerformUnaryBooleanOperation(bool value, int operatorType);
    // The token type of an operator rule: its first alternative present.
    [[nodiscard]] static int GetValidOperatorType(const ParserRuleContext& operatorContext);

private:
    // A value entering from a host callback: integers widened to Number,
    // dictionaries validated, the rest unchanged.
    [[nodiscard]] static ExpressionValue ToEvaluationValue(ExpressionValue value);
    [[nodiscard]] ExpressionValue ValueOf(const qbxParser::Context& context);
    // A binary level: the left operand, then (when an operator follows) the
    // operator and the right operand, which holds the rest of the chain.
    VisitResult BinaryLevel(const qbxParser::Context& left, const qbxParser::Context* op,
                            const qbxParser::Context* right);

    const VariableCallback& variableCallback;
    const FunctionCallback& functionCallback;
};

}  // namespace Orvex::Qbx
