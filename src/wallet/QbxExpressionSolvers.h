#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wallet/IWallet.h"
#include "wallet/QbxExpressionHandlers.h"
#include "wallet/expressions/ExpressionValue.h"
#include "wallet/expressions/IExpressionSolver.h"

namespace Orvex::Qbx {

// The transaction check's two expression solvers (a condition, and a cost
// or bundle override). They bind the generic expression solver to the
// wallet: "_current" is the wallet's values as a bundle dictionary,
// converted at most once per request and fresh in each (so std::merge into
// it never reaches the wallet, and every mention in one request sees the
// same dictionary); "qbx::" functions go to the functions handler; other
// names go to the host callbacks when set.
//
// Contract: never throws towards the caller and logs nothing: a missing
// collaborator, a text that does not parse or evaluate, a wallet or default
// bundle that cannot be converted, and a result the catalogue cannot name
// all give none. Requests keep per-request state in the solver, so they
// must not overlap, and a host callback must not start another request on
// the same solver; the transaction check calls them one at a time on the
// main thread.
class IConditionExpressionSolver {
public:
    virtual ~IConditionExpressionSolver() = default;

    [[nodiscard]] virtual std::optional<bool> SolveConditionExpression(
        std::string_view conditionExpression) = 0;

    // The host's callbacks for other variable and function names; empty by
    // default.
    [[nodiscard]] virtual const VariableCallback& VariableFetchCallback() const = 0;
    virtual void SetVariableFetchCallback(VariableCallback callback) = 0;
    [[nodiscard]] virtual const FunctionCallback& FunctionCallCallback() const = 0;
    virtual void SetFunctionCallCallback(FunctionCallback callback) = 0;
};

class IBundleExpressionSolver {
public:
    virtual ~IBundleExpressionSolver() = default;

    // "_default" is `defaultBundle` as a bundle dictionary (none when it is
    // none or cannot be converted).
    [[nodiscard]] virtual std::optional<ProductPropertyValues> SolveBundleExpression(
        std::string_view bundleExpression, std::optional<ProductPropertyValues> defaultBundle) = 0;

    [[nodiscard]] virtual const VariableCallback& VariableFetchCallback() const = 0;
    virtual void SetVariableFetchCallback(VariableCallback callback) = 0;
    [[nodiscard]] virtual const FunctionCallback& FunctionCallCallback() const = 0;
    virtual void SetFunctionCallCallback(FunctionCallback callback) = 0;
};

// What both solvers share: the collaborators, the two internal callbacks
// handed to the expression solver, and the request's wallet dictionary.
// Every collaborator is borrowed, may be null, and outlives the solver (they
// are all application-lifetime bindings).
class QbxExpressionSolverBase {
public:
    QbxExpressionSolverBase(const IExpressionSolver* expressionSolver, IWallet* wallet,
                            IBundleDictionaryHandler* bundleDictionaryHandler,
                            const IQbxFunctionsHandler* functionsHandler);
    QbxExpressionSolverBase(const QbxExpressionSolverBase&) = delete;
    QbxExpressionSolverBase& operator=(const QbxExpressionSolverBase&) = delete;
    virtual ~QbxExpressionSolverBase() = default;

    // The wallet's values as converted in the current request, if they were.
    [[nodiscard]] const std::optional<BundleDictionary>& WalletBundleDictionary() const noexcept {
        return walletBundleDictionary;
    }

protected:
    // "_default": what the subclass answers for it.
    [[nodiscard]] virtual ExpressionValue DefaultVariable() = 0;
    [[nodiscard]] ExpressionValue CurrentVariable();
    [[nodiscard]] ExpressionValue FetchVariable(const std::string& name);
    [[nodiscard]] ExpressionValue CallFunction(const std::string& name,
                                               const std::vector<ExpressionValue>& arguments);

    const IExpressionSolver* expressionSolver;
    IWallet* wallet;
    IBundleDictionaryHandler* bundleDictionaryHandler;
    const IQbxFunctionsHandler* functionsHandler;
    VariableCallback internalVariableFetchCallback;
    FunctionCallback internalFunctionCallCallback;
    VariableCallback variableFetchCallback;
    FunctionCallback functionCallCallback;
    std::optional<BundleDictionary> walletBundleDictionary;
};

// "_default" gives none in a condition, so a condition that mentions it fails.
class DefaultConditionExpressionSolver final : public QbxExpressionSolverBase,
                                               public IConditionExpressionSolver {
public:
    using QbxExpressionSolverBase::QbxExpressionSolverBase;

    [[nodiscard]] std::optional<bool> SolveConditionExpression(std::string_view conditionExpression) override;

    [[nodiscard]] const VariableCallback& VariableFetchCallback() const override {
        return variableFetchCallback;
    }
    void SetVariableFetchCallback(VariableCallback callback) override {
        variableFetchCallback = std::move(callback);
    }
    [[nodiscard]] const FunctionCallback& FunctionCallCallback() const override {
        return functionCallCallback;
    }
    void SetFunctionCallCallback(FunctionCallback callback) override {
        functionCallCallback = std::move(callback);
    }

private:
    [[nodiscard]] ExpressionValue DefaultVariable() override { return {}; }
};

class DefaultBundleExpressionSolver final : public QbxExpressionSolverBase, public IBundleExpressionSolver {
public:
    using QbxExpressionSolverBase::QbxExpressionSolverBase;

    [[nodiscard]] std::optional<ProductPropertyValues> SolveBundleExpression(
        std::string_view bundleExpression, std::optional<ProductPropertyValues> defaultBundle) override;

    [[nodiscard]] const VariableCallback& VariableFetchCallback() const override {
        return variableFetchCallback;
    }
    void SetVariableFetchCallback(VariableCallback callback) override {
        variableFetchCallback = std::move(callback);
    }
    [[nodiscard]] const FunctionCallback& FunctionCallCallback() const override {
        return functionCallCallback;
    }
    void SetFunctionCallCallback(FunctionCallback callback) override {
        functionCallCallback = std::move(callback);
    }

    // The last request's default bundle; it stays set until the next request.
    [[nodiscard]] const std::optional<ProductPropertyValues>& DefaultBundle() const noexcept {
        return defaultBundle;
    }
    // The default bundle as converted in the current request, if it was.
    [[nodiscard]] const std::optional<BundleDictionary>& DefaultBundleDictionary() const noexcept {
        return defaultBundleDictionary;
    }

private:
    [[nodiscard]] ExpressionValue DefaultVariable() override;

    std::optional<ProductPropertyValues> defaultBundle;
    std::optional<BundleDictionary> defaultBundleDictionary;
};

}  // namespace Orvex::Qbx
