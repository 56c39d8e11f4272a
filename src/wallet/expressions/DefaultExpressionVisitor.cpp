/*
 * Computes the value of a parsed expression by walking its tree. Visit methods return a variant
 * that holds a value or a helper such as an operator token, qualified name, key or list; the
 * parent node unpacks the alternative it expects. Operands are evaluated first, then their kinds
 * are checked, then the arithmetic, logic or dictionary code runs. Names are resolved through the
 * two host callbacks or the built-in std:: functions, and those results are normalised before use.
 * Rule violations are thrown as ParseCanceledException through one helper, so no partial result is
 * returned.
 */
#include "wallet/expressions/DefaultExpressionVisitor.h"

#include <array>
#include <charconv>
#include <chrono>
#include <limits>
#include <type_traits>

#include "platform/util/Exceptions.h"
#include "platform/util/WallClock.h"
#include "wallet/expressions/ParseCanceledException.h"
#include "wallet/expressions/QbxToken.h"

namespace Orvex::Qbx {
namespace {

using OperandType = DefaultExpressionVisitor::OperandType;
using T = qbxTokens;

// This value has no positive counterpart in 64 bits, so dividing it by -1 or negating it must be
// caught before the operation.
constexpr std::int64_t MinNumber = std::numeric_limits<std::int64_t>::min();
// A function name that starts with this prefix goes to the built-in functions and is not offered
// to the host's function callback.
constexpr std::string_view StandardPrefix = "std::";
// 0001-01-01 00:00:00 and 9999-12-31 23:59:59 UTC in Unix seconds.
constexpr std::int64_t MinTimestamp = -62'135'596'800;
constexpr std::int64_t MaxTimestamp = 253'402'300'799;

// Being noreturn lets value-returning functions end in a call to it without a return statement.
// The cause stays null for the evaluator's own rules and carries the inner exception when a host
// callback or an argument range check failed.
[[noreturn]] void Fail(const std::string& message, std::exception_ptr cause = nullptr) {
    throw ParseCanceledException(message, std::move(cause));
}

// Covers just the three kinds that operators can work on; GetTypeName also names strings, opaque
// values, nulls and the other integer widths.
std::string_view KindName(OperandType kind) noexcept {
    switch (kind) {
        case OperandType::Number:
            return "Number";
        case OperandType::Boolean:
            return "Boolean";
        case OperandType::BundleDictionary:
            return "BundleDictionary";
    }
    return "Unknown";
}

// The kinds each operator accepts, built once: bit (1 << kind).
constexpr unsigned Bit(OperandType kind) noexcept { return 1u << static_cast<unsigned>(kind); }

// Indexed by token type. An entry left at zero accepts no kind, so a token that is not a binary
// operator is refused. BundleDictionary has no bit here, so dictionaries cannot be compared even
// with the equality operators. The static local is built at the first call, and C++ makes that
// initialisation thread-safe.
const std::array<unsigned, T::MaxTokenType + 1>& BinaryOperationTypes() {
    static const std::array<unsigned, T::MaxTokenType + 1> table = [] {
        std::array<unsigned, T::MaxTokenType + 1> kinds{};
        kinds[T::OR] = kinds[T::AND] = Bit(OperandType::Boolean);
        kinds[T::EQUAL] = kinds[T::NOT_EQUAL] = Bit(OperandType::Number) | Bit(OperandType::Boolean);
        // Ordering and arithmetic take Numbers only, so comparing two Booleans with a greater-than
        // operator fails, while testing them for equality works.
        for (int type : {T::GREATER, T::GREATER_OR_EQUAL, T::LOWER, T::LOWER_OR_EQUAL, T::ADD, T::SUBTRACT,
                         T::MULTIPLY, T::DIVIDE, T::MODULO}) {
            kinds[static_cast<std::size_t>(type)] = Bit(OperandType::Number);
        }
        return kinds;
    }();
    return table;
}

// Kept apart from the binary table because ADD and SUBTRACT are token types that serve as both
// signs and binary operators. A new unary operator needs an entry here and a case in the matching
// PerformUnary method.
const std::array<unsigned, T::MaxTokenType + 1>& UnaryOperationTypes() {
    static const std::array<unsigned, T::MaxTokenType + 1> table = [] {
        std::array<unsigned, T::MaxTokenType + 1> kinds{};
        kinds[T::NOT] = Bit(OperandType::Boolean);
        kinds[T::ADD] = kinds[T::SUBTRACT] = Bit(OperandType::Number);
        return kinds;
    }();
    return table;
}

bool Accepts(const std::array<unsigned, T::MaxTokenType + 1>& table, int operatorType,
             OperandType kind) noexcept {
    // The bounds test comes before the index, so a token type outside the table counts as not
    // accepted instead of reading past the array.
    if (operatorType < 0 || operatorType > T::MaxTokenType) return false;
    return (table[static_cast<std::size_t>(operatorType)] & Bit(kind)) != 0;
}

// A NUMBER token's digits (with the minus sign read before them, when
// `signedText` has one) as a Number; `digits` names it in the failure.
std::int64_t ReadInteger(std::string_view signedText, std::string_view digits) {
    std::int64_t value = 0;
    // std::from_chars accepts a leading minus but no plus sign or blanks, and it ignores the
    // locale.
    const auto [end, error] =
        std::from_chars(signedText.data(), signedText.data() + signedText.size(), value);
    // Both tests are needed: the error code reports empty or out-of-range input, while the end
    // pointer catches text that was read only in part. Without a minus, 9223372036854775807 is
    // accepted and 9223372036854775808 fails.
    if (error != std::errc() || end != signedText.data() + signedText.size()) {
        Fail("Cannot parse integer value: " + std::string(digits));
    }
    return value;
}

// Builds the message only; the caller passes it to Fail. The operands are the original ones, since
// a wrapped result would tell the reader nothing.
std::string Overflow(std::int64_t left, std::string_view op, std::int64_t right) {
    return "Overflow on arithmetic operation: " + std::to_string(left) + " " + std::string(op) + " " +
           std::to_string(right);
}

// Returns a pointer into the given value, valid as long as that value lives, or null for any other
// alternative. It does not convert: a Boolean or a 32-bit integer also gives null, which is why
// host integers are widened in ToEvaluationValue first.
const std::int64_t* AsNumber(const ExpressionValue& value) noexcept {
    return std::get_if<std::int64_t>(&value);
}

}  // namespace

ExpressionValue DefaultExpressionVisitor::Evaluate(const qbxParser::Start_expressionContext& tree) {
    return ValueOf(tree);
}

// Use this just for nodes whose visit yields an ExpressionValue. On an operator, name, key or list
// node std::get would throw std::bad_variant_access, which is not a parse-cancelled failure.
ExpressionValue DefaultExpressionVisitor::ValueOf(const qbxParser::Context& context) {
    return std::get<ExpressionValue>(context.Accept(*this));
}

DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::VisitStart_expression(
    const qbxParser::Start_expressionContext& context) {
    return ValueOf(*context.expression());
}

DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::VisitExpression(
    const qbxParser::ExpressionContext& context) {
    // Without an IF token the node is a plain pass-through to its single term.
    if (context.IF() == nullptr) return ValueOf(*context.expression_term());
    // All three parts, always, in this order.
    const ExpressionValue condition = ValueOf(*context.expression_term());
    // The branch that is not chosen still runs, including its callbacks, and can fail the whole
    // expression: with a true condition and 1 / 0 as the else part, the result is a division by
    // zero failure.
    const ExpressionValue thenValue = ValueOf(*context.expression(0));
    const ExpressionValue elseValue = ValueOf(*context.expression(1));
    return PerformTernaryOperation(condition, thenValue, elseValue);
}

// Shared by the six binary levels. The right operand is a node of the caller's own level, so a
// chain groups from the right: 10 - 3 - 2 is evaluated as 10 - (3 - 2), which gives 9.
DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::BinaryLevel(const qbxParser::Context& left,
                                                                            const qbxParser::Context* op,
                                                                            const qbxParser::Context* right) {
    ExpressionValue leftValue = ValueOf(left);
    // No operator at this level means the value passes up unchanged and unchecked, so a string or
    // opaque value can travel through the levels until something uses it. `right` is not read in
    // this case.
    if (op == nullptr) return leftValue;
    const int operatorType = std::get<OperatorToken>(op->Accept(*this)).Type;
    // The right side is evaluated before the operator is applied, so AND and OR do not
    // short-circuit: a false left side does not hide a failure on the right.
    const ExpressionValue rightValue = ValueOf(*right);
    return PerformBinaryOperation(leftValue, operatorType, rightValue);
}

// Level 1 is nearest the root and binds loosest. Each level takes its left operand from the next
// one, down to level 7 with the unary operators, so changing an operator's level changes how it
// binds.
DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::VisitExpression_term(
    const qbxParser::Expression_termContext& c) {
    return BinaryLevel(*c.expression_term2(), c.binary_operator_precedence1(), c.expression_term());
}
DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::VisitExpression_term2(
    const qbxParser::Expression_term2Context& c) {
    return BinaryLevel(*c.expression_term3(), c.binary_operator_precedence2(), c.expression_term2());
}
DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::VisitExpression_term3(
    const qbxParser::Expression_term3Context& c) {
    return BinaryLevel(*c.expression_term4(), c.binary_operator_precedence3(), c.expression_term3());
}
DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::VisitExpression_term4(
    const qbxParser::Expression_term4Context& c) {
    return BinaryLevel(*c.expression_term5(), c.binary_operator_precedence4(), c.expression_term4());
}
DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::VisitExpression_term5(
    const qbxParser::Expression_term5Context& c) {
    return BinaryLevel(*c.expression_term6(), c.binary_operator_precedence5(), c.expression_term5());
}
DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::VisitExpression_term6(
    const qbxParser::Expression_term6Context& c) {
    return BinaryLevel(*c.expression_term7(), c.binary_operator_precedence6(), c.expression_term6());
}

DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::VisitExpression_term7(
    const qbxParser::Expression_term7Context& context) {
    const qbxParser::Unary_operatorContext* unary = context.unary_operator();
    const qbxParser::Expression_term8Context& operand = *context.expression_term8();
    // The operand is a level 8 node, so a dictionary key lookup is applied before the sign or
    // negation in front of it.
    if (unary == nullptr) return ValueOf(operand);
    const int operatorType = std::get<OperatorToken>(unary->Accept(*this)).Type;
    // A minus before a bare literal reads a signed literal.
    if (operatorType == T::SUBTRACT && operand.bundle_dictionary_key() == nullptr) {
        // The smallest Number can be written only this way: 9223372036854775808 does not fit as a
        // positive literal, but read together with its minus it is exactly the minimum. With
        // parentheses around the digits the operand is no longer a bare literal, so the digits are
        // read alone and fail.
        if (const TerminalNode* number = operand.expression_term9()->NUMBER()) {
            const std::string& digits = number->Symbol().Text;
            const NegativeValueContainer negative{ReadInteger("-" + digits, digits)};
            return ExpressionValue{negative.Value};
        }
    }
    // Operands other than a negated bare literal are evaluated first and then checked and negated
    // as values.
    return PerformUnaryOperation(ValueOf(operand), operatorType);
}

DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::VisitExpression_term8(
    const qbxParser::Expression_term8Context& context) {
    ExpressionValue value = ValueOf(*context.expression_term9());
    const qbxParser::Bundle_dictionary_keyContext* key = context.bundle_dictionary_key();
    // The key is optional; when it is present the value before it must be a dictionary, otherwise
    // the lookup fails.
    if (key == nullptr) return value;
    return BundleDictionaryLookup(value, std::get<BundleDictionaryKey>(key->Accept(*this)));
}

DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::VisitExpression_term9(
    const qbxParser::Expression_term9Context& context) {
    // The alternatives are tested one after another through accessors that give null when absent;
    // what remains at the end is a nested expression.
    if (const TerminalNode* number = context.NUMBER()) {
        const std::string& digits = number->Symbol().Text;
        return ExpressionValue{ReadInteger(digits, digits)};
    }
    if (const auto* variable = context.variable_identifier()) {
        return GetVariableValue(std::get<QualifiedName>(variable->Accept(*this)).Text);
    }
    if (const auto* function = context.function_identifier()) {
        const std::string name = std::get<QualifiedName>(function->Accept(*this)).Text;
        // Arguments are evaluated before the function name is looked up, so a failing argument is
        // reported ahead of an unknown function.
        const ArgumentList arguments =
            std::get<ArgumentList>(context.function_parameters_wrap()->Accept(*this));
        return GetFunctionValue(name, arguments.Values);
    }
    if (const auto* dictionary = context.bundle_dictionary()) return ValueOf(*dictionary);
    // A reserved word in operand position is looked up as a variable under its own text, so the
    // variable callback must know such names.
    if (const TerminalNode* reserved = context.RESERVED_WORD())
        return GetVariableValue(reserved->Symbol().Text);
    return ValueOf(*context.expression());
}

// The operator visits return a token type, not a value. BinaryLevel and the unary level unpack it
// as OperatorToken, so these nodes must not be passed to ValueOf.
DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::VisitBinary_operator_precedence1(
    const qbxParser::Binary_operator_precedence1Context& context) {
    return OperatorToken{GetValidOperatorType(context)};
}
DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::VisitBinary_operator_precedence2(
    const qbxParser::Binary_operator_precedence2Context& context) {
    return OperatorToken{GetValidOperatorType(context)};
}
DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::VisitBinary_operator_precedence3(
    const qbxParser::Binary_operator_precedence3Context& context) {
    return OperatorToken{GetValidOperatorType(context)};
}
DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::VisitBinary_operator_precedence4(
    const qbxParser::Binary_operator_precedence4Context& context) {
    return OperatorToken{GetValidOperatorType(context)};
}
DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::VisitBinary_operator_precedence5(
    const qbxParser::Binary_operator_precedence5Context& context) {
    return OperatorToken{GetValidOperatorType(context)};
}
DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::VisitBinary_operator_precedence6(
    const qbxParser::Binary_operator_precedence6Context& context) {
    return OperatorToken{GetValidOperatorType(context)};
}
DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::VisitUnary_operator(
    const qbxParser::Unary_operatorContext& context) {
    return OperatorToken{GetValidOperatorType(context)};
}

DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::VisitVariable_identifier(
    const qbxParser::Variable_identifierContext& context) {
    std::string name = context.BASIC_IDENTIFIER()->Symbol().Text;
    // The rule nests its remainder to the right; the loop flattens it into one dotted name.
    // Identifiers a, b and c become a.b.c, and that full text is what the variable callback
    // receives.
    for (const auto* rest = context.variable_identifier(); rest != nullptr;
         rest = rest->variable_identifier()) {
        name += "." + rest->BASIC_IDENTIFIER()->Symbol().Text;
    }
    return QualifiedName{std::move(name)};
}

DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::VisitFunction_identifier(
    const qbxParser::Function_identifierContext& context) {
    std::string name = context.BASIC_IDENTIFIER()->Symbol().Text;
    // Joined with a double colon, so std and date become std::date, the form that GetFunctionValue
    // compares with StandardPrefix.
    for (const auto* rest = context.function_identifier(); rest != nullptr;
         rest = rest->function_identifier()) {
        name += "::" + rest->BASIC_IDENTIFIER()->Symbol().Text;
    }
    return QualifiedName{std::move(name)};
}

DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::VisitFunction_parameters_wrap(
    const qbxParser::Function_parameters_wrapContext& context) {
    const qbxParser::Function_parametersContext* parameters = context.function_parameters();
    // A call with empty parentheses has no parameters node. It must still give an ArgumentList,
    // because the caller unpacks that alternative.
    if (parameters == nullptr) return ArgumentList{};
    return parameters->Accept(*this);
}

DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::VisitFunction_parameters(
    const qbxParser::Function_parametersContext& context) {
    ArgumentList arguments;
    // Walks the right-nested list from its head, so arguments are evaluated and stored in the
    // order they were written, and so are the callbacks they trigger.
    for (const auto* list = &context; list != nullptr; list = list->function_parameters()) {
        arguments.Values.push_back(ValueOf(*list->function_parameter()));
    }
    return arguments;
}

DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::VisitFunction_parameter(
    const qbxParser::Function_parameterContext& context) {
    // String literals are read here and not among the operands, so they occur just as direct
    // function arguments.
    if (const TerminalNode* text = context.STRING()) {
        const std::string& quoted = text->Symbol().Text;
        // Drops the first and last characters, the quotes, and leaves the rest as it is, with no
        // escape handling. A token of 5 characters gives substr(1, 3). The token must be at least
        // two characters long.
        return ExpressionValue{quoted.substr(1, quoted.size() - 2)};
    }
    return ValueOf(*context.expression());
}

DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::VisitBundle_dictionary(
    const qbxParser::Bundle_dictionaryContext& context) {
    // Every entry is evaluated before any is added.
    const EntryList entries = std::get<EntryList>(context.bundle_dictionary_entries()->Accept(*this));
    BundleDictionary dictionary;
    // As evaluation is already complete, a failing value in a later entry is reported before a
    // duplicate or negative entry earlier in the literal.
    for (const BundleDictionaryEntry& entry : entries.Entries) AddEntryToBundleDictionary(dictionary, entry);
    return ExpressionValue{std::move(dictionary)};
}

DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::VisitBundle_dictionary_entries(
    const qbxParser::Bundle_dictionary_entriesContext& context) {
    EntryList entries;
    for (const auto* list = &context; list != nullptr; list = list->bundle_dictionary_entries()) {
        // Appends in written order, which is also the order in which duplicates are detected
        // later.
        entries.Entries.push_back(
            std::get<BundleDictionaryEntry>(list->bundle_dictionary_entry()->Accept(*this)));
    }
    return entries;
}

DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::VisitBundle_dictionary_entry(
    const qbxParser::Bundle_dictionary_entryContext& context) {
    BundleDictionaryKey key = std::get<BundleDictionaryKey>(context.bundle_dictionary_key()->Accept(*this));
    const ExpressionValue value = ValueOf(*context.expression());
    // Just the 64-bit Number alternative counts, so a Boolean such as true is refused here and not
    // stored as 1.
    const std::int64_t* number = AsNumber(value);
    if (number == nullptr)
        Fail("Value for Bundle Dictionary is not an integer (Type: " + GetTypeName(value) + ")");
    return BundleDictionaryEntry{std::move(key), *number};
}

DefaultExpressionVisitor::VisitResult DefaultExpressionVisitor::VisitBundle_dictionary_key(
    const qbxParser::Bundle_dictionary_keyContext& context) {
    // The first identifier is the product and the second the property. Literal entries and lookups
    // share this rule, so swapping the two would affect both.
    return BundleDictionaryKey{context.BASIC_IDENTIFIER(0)->Symbol().Text,
                               context.BASIC_IDENTIFIER(1)->Symbol().Text};
}

// Operations.

ExpressionValue DefaultExpressionVisitor::PerformBinaryOperation(const ExpressionValue& left,
                                                                 int operatorType,
                                                                 const ExpressionValue& right) {
    // Strings, opaque values and nulls fail here, the left operand first, before the operator is
    // considered.
    const OperandType leftKind = GetOperandType(left);
    const OperandType rightKind = GetOperandType(right);
    CheckIfValidBinaryOperation(leftKind, operatorType, rightKind);
    // After the check both operands have the same kind, and it is Number or Boolean because no
    // operator accepts a dictionary. That is why the std::get calls on both paths cannot throw.
    if (leftKind == OperandType::Number) {
        return PerformBinaryNumericOperation(std::get<std::int64_t>(left), operatorType,
                                             std::get<std::int64_t>(right));
    }
    return PerformBinaryBooleanOperation(std::get<bool>(left), operatorType, std::get<bool>(right));
}

ExpressionValue DefaultExpressionVisitor::PerformUnaryOperation(const ExpressionValue& value,
                                                                int operatorType) {
    const OperandType kind = GetOperandType(value);
    // Must run before the dispatch: a dictionary is a valid operand kind but would otherwise reach
    // std::get<bool> and throw std::bad_variant_access.
    CheckIfValidUnaryOperation(kind, operatorType);
    if (kind == OperandType::Number)
        return PerformUnaryNumericOperation(std::get<std::int64_t>(value), operatorType);
    return PerformUnaryBooleanOperation(std::get<bool>(value), operatorType);
}

ExpressionValue DefaultExpressionVisitor::PerformTernaryOperation(const ExpressionValue& condition,
                                                                  const ExpressionValue& thenValue,
                                                                  const ExpressionValue& elseValue) {
    // The kinds of both branches are computed only for their check, so a string in the unchosen
    // branch also fails. The branches may differ in kind from each other, for example a Number and
    // a Boolean.
    const OperandType conditionKind = GetOperandType(condition);
    (void)GetOperandType(thenValue);
    (void)GetOperandType(elseValue);
    CheckIfValidTernaryOperation(conditionKind);
    return std::get<bool>(condition) ? thenValue : elseValue;
}

void DefaultExpressionVisitor::CheckIfValidBinaryOperation(OperandType left, int operatorType,
                                                           OperandType right) {
    // The mismatch is tested first, so a Number combined with a Boolean under AND reports
    // different types and not an incompatible operator.
    if (left != right) {
        Fail("Cannot perform binary operation (" + GetOperatorName(operatorType) +
             ") with operands of different types (" + std::string(KindName(left)) + " and " +
             std::string(KindName(right)) + ")");
    }
    if (!Accepts(BinaryOperationTypes(), operatorType, left)) {
        Fail("Binary operator " + GetOperatorName(operatorType) + " is incompatible with operand type " +
             std::string(KindName(left)));
    }
}

void DefaultExpressionVisitor::CheckIfValidUnaryOperation(OperandType operand, int operatorType) {
    if (!Accepts(UnaryOperationTypes(), operatorType, operand)) {
        Fail("Unary operator " + GetOperatorName(operatorType) + " is incompatible with operand type " +
             std::string(KindName(operand)));
    }
}

void DefaultExpressionVisitor::CheckIfValidTernaryOperation(OperandType condition) {
    // There is no conversion from Number, so a condition of 1 or 0 fails.
    if (condition != OperandType::Boolean) {
        Fail("Left operand type of ternary operation must be boolean (is " +
             std::string(KindName(condition)) + ")");
    }
}

// Maps the wider set of value alternatives to the three operand kinds. Integers other than 64-bit
// signed also fail, so values from the host must go through ToEvaluationValue before they reach an
// operator.
DefaultExpressionVisitor::OperandType DefaultExpressionVisitor::GetOperandType(const ExpressionValue& value) {
    if (std::holds_alternative<std::int64_t>(value)) return OperandType::Number;
    if (std::holds_alternative<bool>(value)) return OperandType::Boolean;
    if (std::holds_alternative<BundleDictionary>(value)) return OperandType::BundleDictionary;
    Fail("Invalid operand type (" + GetTypeName(value) + ")");
}

std::string DefaultExpressionVisitor::GetOperatorName(int operatorType) {
    const std::string_view literal = QbxVocabulary::LiteralName(operatorType);
    // Token types without fixed text get a numeric label, so the failure message still identifies
    // the operator.
    if (literal.empty()) return "type " + std::to_string(operatorType);
    return std::string(literal);
}

std::string DefaultExpressionVisitor::GetTypeName(const ExpressionValue& value) {
    return std::visit(
        [](const auto& held) -> std::string {
            using Held = std::decay_t<decltype(held)>;
            // Boolean needs its own branch before the generic integer one, which would name it as
            // an unsigned integer by its size.
            if constexpr (std::is_same_v<Held, bool>) {
                return "Boolean";
            } else if constexpr (std::is_same_v<Held, BundleDictionary>) {
                return "BundleDictionary";
            } else if constexpr (std::is_same_v<Held, std::string>) {
                return "String";
            } else if constexpr (std::is_same_v<Held, OpaqueValue>) {
                // An opaque value may come without a type name; the fallback keeps the message
                // readable.
                return held.TypeName.empty() ? "Object" : held.TypeName;
            } else if constexpr (std::is_same_v<Held, std::monostate>) {
                return "Null";
            } else if constexpr (std::is_same_v<Held, std::int64_t>) {
                return "Number";
            } else {
                // The remaining alternatives are integers, named by sign and width: a signed
                // 4-byte value gives Int32 and an unsigned 8-byte value gives UInt64.
                return (std::is_signed_v<Held> ? "Int" : "UInt") + std::to_string(sizeof(Held) * 8);
            }
        },
        value);
}

// Host values.

ExpressionValue DefaultExpressionVisitor::ToEvaluationValue(ExpressionValue value) {
    // Brings host and function results to the forms the evaluator works with: integers become
    // 64-bit signed Numbers and dictionaries are validated. A new integer alternative in the value
    // type must be covered here, or operators will refuse it.
    return std::visit(
        [&value](auto& held) -> ExpressionValue {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, std::uint64_t>) {
                // A plain cast would turn large unsigned values negative. 9223372036854775807
                // passes and 9223372036854775808 fails.
                if (held > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                    Fail("Integer value out of range for a Number: " + std::to_string(held));
                }
                return static_cast<std::int64_t>(held);
            } else if constexpr (std::is_integral_v<Held> && !std::is_same_v<Held, bool>) {
                // The other integer widths fit without loss. Boolean is excluded in the condition
                // because C++ counts it as an integral type, and true would become the Number 1.
                return static_cast<std::int64_t>(held);
            } else if constexpr (std::is_same_v<Held, BundleDictionary>) {
                // Dictionaries from outside a literal have not been through
                // AddEntryToBundleDictionary, so the same limits are enforced here.
                CheckIfValidBundleDictionary(held);
                // `held` refers into `value`, so it must not be used once `value` has been moved.
                return std::move(value);
            } else {
                // Booleans, strings and opaque values pass unchanged. The last two can still be
                // handed to a function but fail when an operator meets them.
                return std::move(value);
            }
        },
        value);
}

ExpressionValue DefaultExpressionVisitor::GetVariableValue(const std::string& name) const {
    // A missing callback matters only when a variable is actually read; expressions without
    // variables evaluate without one.
    if (!variableCallback)
        Fail("Cannot get value for variable named " + name + " (variable callback not provided)");
    ExpressionValue value;
    try {
        value = variableCallback(name);
    } catch (...) {
        // Whatever the host throws becomes a parse-cancelled failure with the original as its
        // cause. std::current_exception gives that original only while the handler is active.
        Fail("Exception thrown from when getting value for variable named " + name, std::current_exception());
    }
    // This check and the conversion stand outside the try block, so their failures keep their own
    // message and are not wrapped as an exception from the callback.
    if (IsNone(value)) Fail("Null value found for variable named " + name);
    return ToEvaluationValue(std::move(value));
}

ExpressionValue DefaultExpressionVisitor::GetFunctionValue(
    const std::string& name, const std::vector<ExpressionValue>& arguments) const {
    ExpressionValue value;
    if (name.starts_with(StandardPrefix)) {
        // A std:: name that is not built in fails; it does not fall back to the host. Failures of
        // built-in functions are also not wrapped, unlike those of the callback below.
        value = GetStandardFunctionValue(name.substr(StandardPrefix.size()), arguments);
    } else {
        if (!functionCallback)
            Fail("Cannot call function named " + name + " (function callback not provided)");
        try {
            value = functionCallback(name, arguments);
        } catch (...) {
            Fail("Exception thrown from function named " + name, std::current_exception());
        }
    }
    // The null check and the conversion apply to built-in results too, so a merged dictionary is
    // validated again before it is used.
    if (IsNone(value)) Fail("Null value returned from function named " + name);
    return ToEvaluationValue(std::move(value));
}

ExpressionValue DefaultExpressionVisitor::GetStandardFunctionValue(
    const std::string& name, const std::vector<ExpressionValue>& arguments) {
    // Names are compared exactly, including case, and without the prefix.
    if (name == "date") return GetStandardDateFunctionValue(arguments);
    if (name == "dateComponent") return GetStandardDateComponentFunctionValue(arguments);
    if (name == "between") return GetStandardBetweenFunctionValue(arguments);
    if (name == "merge") return GetStandardMergeFunctionValue(arguments);
    Fail("No standard function named " + name + " found");
}

ExpressionValue DefaultExpressionVisitor::GetStandardDateFunctionValue(
    const std::vector<ExpressionValue>& arguments) {
    using namespace std::chrono;
    if (arguments.empty()) {
        // With no arguments the result is the current UTC time. Flooring drops the fraction of a
        // second, so the Number counts whole seconds since the Unix epoch.
        return static_cast<std::int64_t>(
            floor<seconds>(Platform::WallClock::UtcNow()).time_since_epoch().count());
    }
    if (arguments.size() > 6) Fail("Too many parameters for std::date");
    // year, month, day, hour, minute, second; missing trailing parts default.
    std::array<std::int64_t, 6> parts{1, 1, 1, 0, 0, 0};
    // Given arguments overwrite the defaults from the left, so a single year 2024 means 2024-01-01
    // 00:00:00. Parameter numbers in the messages start at 0.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::int64_t* number = AsNumber(arguments[i]);
        if (number == nullptr) Fail("Parameter " + std::to_string(i) + " for std::date is not an integer");
        if (*number < std::numeric_limits<std::int32_t>::min() ||
            *number > std::numeric_limits<std::int32_t>::max()) {
            Fail("Invalid parameter for std::date",
                 std::make_exception_ptr(Platform::ArgumentOutOfRangeException(
                     "Parameter " + std::to_string(i) +
                     " does not fit a 32-bit integer: " + std::to_string(*number))));
        }
        parts[i] = *number;
    }
    // These limits make the int casts below lossless. Hour 24 and second 60 are refused, not
    // carried into the next day or minute.
    const bool inRange = parts[0] >= 1 && parts[0] <= 9999 && parts[1] >= 1 && parts[1] <= 12 &&
                         parts[2] >= 1 && parts[2] <= 31 && parts[3] >= 0 && parts[3] <= 23 &&
                         parts[4] >= 0 && parts[4] <= 59 && parts[5] >= 0 && parts[5] <= 59;
    const year_month_day date =
        inRange ? year{static_cast<int>(parts[0])} / static_cast<int>(parts[1]) / static_cast<int>(parts[2])
                : year_month_day{};
    // The range test allows day 31 in every month; ok() settles the real calendar. 2023-02-29
    // passes the ranges but fails here, while 2024-02-29 is accepted.
    if (!inRange || !date.ok()) {
        Fail("Invalid parameter for std::date",
             std::make_exception_ptr(Platform::ArgumentOutOfRangeException(
                 "The parts do not form a valid UTC date and time (year 1 to 9999)")));
    }
    // For 1970, 1, 2, 3 the date gives one day, 86400 seconds, and the hour adds 10800, so the
    // result is 97200.
    const sys_seconds instant = sys_days{date} + hours{parts[3]} + minutes{parts[4]} + seconds{parts[5]};
    return static_cast<std::int64_t>(instant.time_since_epoch().count());
}

ExpressionValue DefaultExpressionVisitor::GetStandardDateComponentFunctionValue(
    const std::vector<ExpressionValue>& arguments) {
    using namespace std::chrono;
    if (arguments.size() != 2) Fail("Invalid number of parameters for std::dateComponent");
    const auto* component = std::get_if<std::string>(&arguments[0]);
    if (component == nullptr) Fail("Parameter 0 for std::dateComponent is not a string");
    const std::int64_t* timestamp = AsNumber(arguments[1]);
    if (timestamp == nullptr) Fail("Parameter 1 for std::dateComponent is not an integer");
    // Keeps the year within 1 to 9999, the same span that std::date can produce, so its results
    // are accepted here.
    if (*timestamp < MinTimestamp || *timestamp > MaxTimestamp) {
        Fail("Invalid timestamp " + std::to_string(*timestamp) + " for std::dateComponent",
             std::make_exception_ptr(Platform::ArgumentOutOfRangeException(
                 "The timestamp is outside 0001-01-01 00:00:00 to 9999-12-31 23:59:59 UTC")));
    }
    const sys_seconds instant{seconds{*timestamp}};
    // Rounds towards the earlier day, which matters before 1970: timestamp -1 belongs to
    // 1969-12-31, and the remainder is 86399 seconds, or 23:59:59. Rounding towards zero would
    // give 1970-01-01 and a negative time of day.
    const sys_days dayStart = floor<days>(instant);
    const year_month_day date{dayStart};
    const hh_mm_ss<seconds> time{instant - dayStart};
    if (*component == "year") return static_cast<std::int64_t>(static_cast<int>(date.year()));
    if (*component == "month") return static_cast<std::int64_t>(static_cast<unsigned>(date.month()));
    if (*component == "day") return static_cast<std::int64_t>(static_cast<unsigned>(date.day()));
    if (*component == "hour") return static_cast<std::int64_t>(time.hours().count());
    if (*component == "minute") return static_cast<std::int64_t>(time.minutes().count());
    if (*component == "second") return static_cast<std::int64_t>(time.seconds().count());
    // Reached after the timestamp was checked, so a call with both arguments wrong reports the
    // timestamp.
    Fail("Unknown date component " + *component);
}

ExpressionValue DefaultExpressionVisitor::GetStandardBetweenFunctionValue(
    const std::vector<ExpressionValue>& arguments) {
    if (arguments.size() != 3) Fail("Invalid number of parameters for std::between");
    std::array<std::int64_t, 3> numbers{};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::int64_t* number = AsNumber(arguments[i]);
        if (number == nullptr) Fail("Parameter " + std::to_string(i) + " for std::between is not an integer");
        numbers[i] = *number;
    }
    const auto [value, low, high] = numbers;
    if (low > high) Fail("Parameter 1 for std::between must not be higher than Parameter 2");
    // The general test includes the low bound and excludes the high one, so equal bounds would
    // match nothing; here they mean equality. For bounds 5 and 10, the value 5 is true and 10 is
    // false; for bounds 5 and 5, the value 5 is true.
    if (low == high) return value == low;
    return low <= value && value < high;
}

ExpressionValue DefaultExpressionVisitor::GetStandardMergeFunctionValue(
    const std::vector<ExpressionValue>& arguments) {
    if (arguments.size() != 2) Fail("Invalid number of parameters for std::merge");
    // Both types are checked before either argument is unpacked, so the std::get calls below
    // cannot throw.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (!std::holds_alternative<BundleDictionary>(arguments[i])) {
            Fail("Parameter " + std::to_string(i) + " for std::merge is not a bundle dictionary");
        }
    }
    BundleDictionary into = std::get<BundleDictionary>(arguments[0]);
    const BundleDictionary& from = std::get<BundleDictionary>(arguments[1]);
    // With one side empty there is nothing to combine, and the other dictionary is returned as it
    // is.
    if (into.Empty()) return from;
    if (from.Empty()) return into;
    // By index and with the count taken first: `from` may be `into` itself,
    // or share property maps with it.
    const std::size_t productCount = from.Products().size();
    for (std::size_t p = 0; p < productCount; ++p) {
        // The pair is copied and not bound by reference, so the ID and the map pointer stay valid
        // whatever the writes to `into` do to its product list.
        const auto [productId, properties] = from.Products()[p];
        const BundleDictionary::PropertyMapPointer target = into.FindProduct(productId);
        if (!target) {
            // A product that the first dictionary lacks is taken over with its whole property map
            // in one step.
            into.SetProduct(productId, properties);
            continue;
        }
        // A null map has nothing to add. When both sides hold the same map the result is already
        // complete, and skipping it avoids writing to a map while iterating over it.
        if (!properties || target == properties) continue;
        // Runs for each property of the second dictionary, including those the first one already
        // has; there is no duplicate check as in a literal.
        for (const auto& [propertyId, value] : properties->Entries()) target->Set(propertyId, value);
    }
    return into;
}

// Dictionaries.

ExpressionValue DefaultExpressionVisitor::BundleDictionaryLookup(const ExpressionValue& value,
                                                                 const BundleDictionaryKey& key) {
    const auto* dictionary = std::get_if<BundleDictionary>(&value);
    if (dictionary == nullptr)
        Fail("Incorrect type for bundle dictionary (Type: " + GetTypeName(value) + ")");
    const std::string where = "(Product Id: " + key.ProductId + " Property Id: " + key.PropertyId + ")";
    const BundleDictionary::PropertyMapPointer properties = dictionary->FindProduct(key.ProductId);
    // An absent product or property is a failure and not an amount of 0, so an expression cannot
    // mistake a missing entry for a stored zero.
    if (!properties) Fail("Product not found on Bundle Dictionary: " + where);
    const std::int64_t* amount = properties->Find(key.PropertyId);
    if (amount == nullptr) Fail("Property not found on Bundle Dictionary: " + where);
    return *amount;
}

void DefaultExpressionVisitor::AddEntryToBundleDictionary(BundleDictionary& dictionary,
                                                          const BundleDictionaryEntry& entry) {
    const std::string where =
        "(Product Id: " + entry.Key.ProductId + " Property Id: " + entry.Key.PropertyId + ")";
    // The key is the pair, so one product may appear in several entries with different properties;
    // only a repeated pair fails. This is tested before the sign, so a repeated negative entry
    // reports the duplicate.
    if (dictionary.Find(entry.Key.ProductId, entry.Key.PropertyId) != nullptr) {
        Fail("Duplicate key in Bundle Dictionary " + where);
    }
    // Zero is allowed. CheckIfValidBundleDictionary applies the same lower limit to dictionaries
    // that did not come from a literal.
    if (entry.Value < 0) Fail("Bundle Dictionary value must not be lower than 0 " + where);
    dictionary.Set(entry.Key.ProductId, entry.Key.PropertyId, entry.Value);
}

void DefaultExpressionVisitor::CheckIfValidBundleDictionary(const BundleDictionary& dictionary) {
    // A dictionary without products passes, since the loop has nothing to check. A product that is
    // listed, however, needs at least one property.
    for (const auto& [productId, properties] : dictionary.Products()) {
        if (productId.empty()) Fail("Bundle Dictionary Key must not have empty Product Id");
        if (!properties || properties->Empty()) {
            Fail("Bundle Dictionary Key must not have empty Property dictionary (Product Id: " + productId +
                 ")");
        }
        for (const auto& [propertyId, value] : properties->Entries()) {
            if (propertyId.empty()) {
                Fail("Bundle Dictionary Key must not have empty Property Id (Product Id: " + productId + ")");
            }
            if (value < 0) {
                Fail("Bundle Dictionary value must not be lower than 0 (Product Id: " + productId +
                     " Property Id: " + propertyId + ")");
            }
        }
    }
}

// Arithmetic and logic.

ExpressionValue DefaultExpressionVisitor::PerformBinaryNumericOperation(std::int64_t left, int operatorType,
                                                                        std::int64_t right) {
    std::int64_t result = 0;
    switch (operatorType) {
        case T::EQUAL:
            return left == right;
        case T::NOT_EQUAL:
            return left != right;
        case T::GREATER:
            return left > right;
        case T::GREATER_OR_EQUAL:
            return left >= right;
        case T::LOWER:
            return left < right;
        case T::LOWER_OR_EQUAL:
            return left <= right;
        // The builtin returns true when the exact result does not fit. Testing afterwards would
        // not work, because signed overflow is undefined behaviour in C++.
        case T::ADD:
            if (__builtin_add_overflow(left, right, &result)) Fail(Overflow(left, "+", right));
            return result;
        case T::SUBTRACT:
            if (__builtin_sub_overflow(left, right, &result)) Fail(Overflow(left, "-", right));
            return result;
        case T::MULTIPLY:
            if (__builtin_mul_overflow(left, right, &result)) Fail(Overflow(left, "*", right));
            return result;
        case T::DIVIDE:
            if (right == 0) Fail("Division by zero!");
            // The quotient would be 9223372036854775808, one above the largest Number; in C++ this
            // division is undefined.
            if (left == MinNumber && right == -1) Fail(Overflow(left, "/", right));
            // Integer division cuts towards zero, so -7 / 2 gives -3.
            return left / right;
        case T::MODULO:
            if (right == 0) Fail("Modulo by zero!");
            // Any remainder by -1 is 0. Answering directly avoids the smallest Number modulo -1,
            // which is undefined in C++ although its mathematical result is 0.
            if (right == -1) return std::int64_t{0};
            // The remainder takes the sign of the left operand, so -7 modulo 2 gives -1.
            return left % right;
        // PerformBinaryOperation has already refused operators outside the table, so this guards
        // against the table and this switch drifting apart.
        default:
            Fail("Binary operator " + GetOperatorName(operatorType) +
                 " is incompatible with operand type Number");
    }
}

// Both operands are finished values by now, so the && and || here skip no part of the expression.
bool DefaultExpressionVisitor::PerformBinaryBooleanOperation(bool left, int operatorType, bool right) {
    switch (operatorType) {
        case T::AND:
            return left && right;
        case T::OR:
            return left || right;
        case T::EQUAL:
            return left == right;
        case T::NOT_EQUAL:
            return left != right;
        default:
            Fail("Binary operator " + GetOperatorName(operatorType) +
                 " is incompatible with operand type Boolean");
    }
}

std::int64_t DefaultExpressionVisitor::PerformUnaryNumericOperation(std::int64_t value, int operatorType) {
    switch (operatorType) {
        case T::ADD:
            return value;
        case T::SUBTRACT:
            // Negating the smallest Number would need 9223372036854775808, which does not fit. A
            // directly written minimum does not come this way, as its minus is read with the
            // digits.
            if (value == MinNumber)
                Fail("Overflow on arithmetic operation: -(" + std::to_string(value) + ")");
            return -value;
        default:
            Fail("Unary operator " + GetOperatorName(operatorType) +
                 " is incompatible with operand type Number");
    }
}

bool DefaultExpressionVisitor::PerformUnaryBooleanOperation(bool value, int operatorType) {
    // NOT is the one unary operator for Booleans; a plus or minus sign before a Boolean is
    // refused.
    if (operatorType != T::NOT) {
        Fail("Unary operator " + GetOperatorName(operatorType) +
             " is incompatible with operand type Boolean");
    }
    return !value;
}

int DefaultExpressionVisitor::GetValidOperatorType(const ParserRuleContext& operatorContext) {
    // Takes the type of the first token among the node's children, so the operator rules need no
    // accessor for each alternative. The static_cast relies on the IsTerminal test just before it.
    for (const auto& child : operatorContext.Children()) {
        if (child->IsTerminal()) return static_cast<const TerminalNode&>(*child).Symbol().Type;
    }
    // Reached when the node has no terminal child at all, which would otherwise leave no operator
    // type to return.
    Fail("Operator rule without an operator token");
}

}  // namespace Orvex::Qbx
