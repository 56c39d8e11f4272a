/*
 * Runs one expression per request through the generic solver, handing it two stored callbacks for
 * the names in the text. The callbacks route a name to the wallet's or the default bundle's
 * dictionary, to the functions handler, or to the host. Dictionaries are built on first mention
 * and kept in members, so each request clears them before the solver runs.
 */
#include "wallet/QbxExpressionSolvers.h"

namespace Orvex::Qbx {
namespace {

constexpr std::string_view CurrentName = "_current";
constexpr std::string_view DefaultName = "_default";

ExpressionValue AsValue(const std::optional<BundleDictionary>& dictionary) {
    if (!dictionary) return {};
    return *dictionary;
}

}  // namespace

// Both callbacks capture this, so a copy would call into the solver it was copied from; that is
// why the class cannot be copied. They read the host's callbacks when called, so one set after
// construction still takes effect.
QbxExpressionSolverBase::QbxExpressionSolverBase(const IExpressionSolver* expressionSolver, IWallet* wallet,
                                                 IBundleDictionaryHandler* bundleDictionaryHandler,
                                                 const IQbxFunctionsHandler* functionsHandler)
    : expressionSolver(expressionSolver),
      wallet(wallet),
      bundleDictionaryHandler(bundleDictionaryHandler),
      functionsHandler(functionsHandler),
      internalVariableFetchCallback([this](const std::string& name) { return FetchVariable(name); }),
      internalFunctionCallCallback(
          [this](const std::string& name, const std::vector<ExpressionValue>& arguments) {
              return CallFunction(name, arguments);
          }) {}

ExpressionValue QbxExpressionSolverBase::CurrentVariable() {
    // A successful conversion is kept for later mentions; after none, the next mention converts
    // again.
    if (!walletBundleDictionary && wallet != nullptr && bundleDictionaryHandler != nullptr) {
        walletBundleDictionary =
            bundleDictionaryHandler->ConvertToBundleDictionary(wallet->GetValues(nullptr, nullptr));
    }
    return AsValue(walletBundleDictionary);
}

ExpressionValue QbxExpressionSolverBase::FetchVariable(const std::string& name) {
    // The built-in names are matched before the host's callback, so a host cannot redefine them.
    if (name == CurrentName) return CurrentVariable();
    if (name == DefaultName) return DefaultVariable();
    if (variableFetchCallback) return variableFetchCallback(name);
    return {};
}

ExpressionValue QbxExpressionSolverBase::CallFunction(const std::string& name,
                                                      const std::vector<ExpressionValue>& arguments) {
    if (functionsHandler != nullptr && functionsHandler->IsQbxFunction(name)) {
        return functionsHandler->CallQbxFunction(name, arguments);
    }
    if (functionCallCallback) return functionCallCallback(name, arguments);
    return {};
}

std::optional<bool> DefaultConditionExpressionSolver::SolveConditionExpression(
    std::string_view conditionExpression) {
    // Cleared before the null test, so WalletBundleDictionary shows nothing of an earlier request
    // even without a solver.
    walletBundleDictionary.reset();
    if (expressionSolver == nullptr) return std::nullopt;
    return expressionSolver->SolveBoolean(conditionExpression, internalVariableFetchCallback,
                                          internalFunctionCallCallback);
}

std::optional<ProductPropertyValues> DefaultBundleExpressionSolver::SolveBundleExpression(
    std::string_view bundleExpression, std::optional<ProductPropertyValues> defaultBundle) {
    defaultBundleDictionary.reset();
    walletBundleDictionary.reset();
    // Must be stored before the solver runs, because DefaultVariable reads it from inside the
    // callback.
    this->defaultBundle = std::move(defaultBundle);
    if (expressionSolver == nullptr) return std::nullopt;
    std::optional<BundleDictionary> dictionary = expressionSolver->SolveBundleDictionary(
        bundleExpression, internalVariableFetchCallback, internalFunctionCallCallback);
    // Tested after the evaluation, so without a handler the expression still runs and its result
    // is dropped.
    if (bundleDictionaryHandler == nullptr) return std::nullopt;
    return bundleDictionaryHandler->ConvertFromBundleDictionary(dictionary);
}

ExpressionValue DefaultBundleExpressionSolver::DefaultVariable() {
    if (!defaultBundleDictionary && defaultBundle && bundleDictionaryHandler != nullptr) {
        defaultBundleDictionary = bundleDictionaryHandler->ConvertToBundleDictionary(defaultBundle);
    }
    return AsValue(defaultBundleDictionary);
}

}  // namespace Orvex::Qbx
