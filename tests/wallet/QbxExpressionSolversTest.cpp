/*
 * Checks how wallet conditions and bundle expressions are solved, using a small fixed catalogue
 * and a wallet that counts its full reads. An expression goes through the shared expression
 * solver; the names _current and _default stand for dictionaries made from the wallet and the
 * given bundle, and a resulting dictionary is turned back into values through the catalogue. For
 * callers of the two solvers, whatever cannot be solved ends as none rather than as an exception.
 * Further tests look at state between requests, absent collaborators, and the handlers on their
 * own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WalletTestSupport.h"
#include "platform/util/Exceptions.h"
#include "support/LogCapture.h"
#include "wallet/QbxExpressionHandlers.h"
#include "wallet/QbxExpressionSolvers.h"
#include "wallet/expressions/DefaultExpressionSolver.h"

namespace Orvex::Qbx {
namespace {

using WalletTest::Dump;
using WalletTest::ProductNamed;
using WalletTest::PropertyNamed;
using WalletTest::ValueOf;
using Values = std::vector<ValuePtr<IProductPropertyValue>>;

// A catalogue of two products and two properties.
class FakeCatalogue final : public IQbxDataModelEntityProvider {
public:
    std::vector<ProductPtr> Products() override { return {gems, coins}; }
    std::vector<BundlePtr> Bundles() override { return {}; }
    std::vector<TransactionPtr> Transactions() override { return {}; }
    std::vector<InAppPurchasePtr> InAppPurchases() override { return {}; }
    std::vector<PropertyPtr> Properties() override { return {amount, level}; }
    ProductPtr GetProduct(const Text& name) override {
        if (name == "gems") return gems;
        if (name == "coins") return coins;
        return nullptr;
    }
    BundlePtr GetBundle(const Text&) override { return nullptr; }
    TransactionPtr GetTransaction(const Text&) override { return nullptr; }
    InAppPurchasePtr GetInAppPurchase(const Text&) override { return nullptr; }
    PropertyPtr GetProperty(const Text& name) override {
        if (name == "amount") return amount;
        if (name == "level") return level;
        return nullptr;
    }
    PropertyPtr GetAmountProperty() override { return amount; }

    ProductPtr gems = ProductNamed("gems");
    ProductPtr coins = ProductNamed("coins");
    PropertyPtr amount = PropertyNamed("amount");
    PropertyPtr level = PropertyNamed("level");
};

// A wallet holding fixed values that counts how often all of them are read.
class FakeWallet final : public IWallet {
public:
    [[nodiscard]] Platform::Subscription OnChanged(OnWalletChangedEventHandler) override { return {}; }
    // Single reads find nothing, so a result in these tests that depends on the wallet's values
    // has to come from GetValues.
    [[nodiscard]] ValuePtr<IProductPropertyValue> GetValue(const ProductPtr&,
                                                           const PropertyPtr&) const override {
        return nullptr;
    }
    [[nodiscard]] ValueCollection<IProductPropertyValue> GetValues(
        const ProductPtr& product, const PropertyPtr& property) const override {
        // Only a read without any filter counts as a full read. The filters are otherwise ignored
        // and every held value is returned.
        if (!product && !property) ++allValuesReads;
        return ValueCollection<IProductPropertyValue>::Of(values);
    }
    [[nodiscard]] ValuePtr<IProductPropertyValue> GetAmountValue(const ProductPtr&) const override {
        return nullptr;
    }
    [[nodiscard]] ValueCollection<IProductPropertyValue> GetAmountValues() const override { return {}; }
    [[nodiscard]] bool CanAfford(const ValueCollection<IProductPropertyValue>*) const override {
        return false;
    }

    Values values;
    mutable int allValuesReads = 0;
};

// Wires both solvers to shared collaborators. Members are constructed in declaration order and
// destroyed in reverse, so those whose addresses are handed on stand above their users. A copy
// would still point into the original object, so each test keeps its instance in place.
struct Solvers {
    // The wallet is filled after the solvers have been built with its address, which works because
    // they read it per request.
    explicit Solvers(Values held) { wallet.values = std::move(held); }

    CorvaTest::LogCapture log;  // the lexer's reports of dropped blanks
    FakeCatalogue catalogue;
    FakeWallet wallet;
    DefaultExpressionSolver expressions;
    DefaultBundleDictionaryHandler handler{&catalogue};
    DefaultQbxFunctionsHandler functions;
    DefaultConditionExpressionSolver condition{&expressions, &wallet, &handler, &functions};
    DefaultBundleExpressionSolver bundle{&expressions, &wallet, &handler, &functions};
};

// An empty list gives a present but empty bundle, which differs from std::nullopt: solving
// _default yields an empty bundle for the first and none for the second.
std::optional<ProductPropertyValues> Bundle(const Values& values) {
    return ProductPropertyValues::Of(values);
}

std::string DumpOrNone(const std::optional<ProductPropertyValues>& values) {
    return values ? Dump(*values) : "<none>";
}

TEST(DefaultConditionExpressionSolver, ConditionsOverTheWallet) {
    struct Case {
        std::string expression;
        Values wallet;
        // None means the expression could not be solved, which is kept apart from a condition that
        // is false.
        std::optional<bool> expected;
    };
    // With gems at 150 the first condition holds, with 50 it is false, and with no gems entry it
    // is none, not a comparison against zero. In the std::merge row the left side writes 1 over
    // 150 in the dictionary that the right side then reads, so 1 == 1 holds.
    const std::vector<Case> cases = {
        {"_current[gems, amount] >= 100", {ValueOf("gems", "amount", 150)}, true},
        {"_current[gems, amount] >= 100", {ValueOf("gems", "amount", 50)}, false},
        {"_current[gems, amount] >= 100", {ValueOf("coins", "amount", 500)}, std::nullopt},
        // A wallet that cannot be converted fails every mention of it.
        {"_current[coins, amount] >= 0",
         {ValueOf("coins", "amount", 1), ValueOf("gems", "amount", -1)},
         std::nullopt},
        {"_default[coins, amount] >= 0", {ValueOf("coins", "amount", 1)}, std::nullopt},
        {"std::merge(_current, {[gems, amount]: 1})[gems, amount] == _current[gems, amount]",
         {ValueOf("gems", "amount", 150)},
         true},
        {"qbx::is_server_triggered()", {}, false},
        {"not qbx::is_server_triggered()", {}, true},
        {"qbx::is_server_triggered(1)", {}, std::nullopt},
        {"qbx::other()", {}, std::nullopt},
        {"host::thing()", {}, std::nullopt},
        {"some.variable", {}, std::nullopt},
        {"", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        Solvers solvers(c.wallet);
        EXPECT_EQ(solvers.condition.SolveConditionExpression(c.expression), c.expected);
    }
}

TEST(DefaultConditionExpressionSolver, ConvertsTheWalletOncePerRequestAndAfreshInEach) {
    Solvers solvers({ValueOf("gems", "amount", 150), ValueOf("coins", "amount", 5)});
    // The merge writes into this request's dictionary, which both mentions see.
    EXPECT_EQ(
        solvers.condition.SolveConditionExpression(
            "std::merge(_current, {[gems, amount]: 1})[gems, amount] == 1 and _current[gems, amount] == 1"),
        true);
    EXPECT_EQ(solvers.wallet.allValuesReads, 1);
    // The next request converts the wallet again and sees none of it.
    EXPECT_EQ(solvers.condition.SolveConditionExpression("_current[gems, amount] == 150"), true);
    EXPECT_EQ(solvers.wallet.allValuesReads, 2);
    // The merge changed the dictionary and not the wallet. This check reads all values itself and
    // so raises the counter, which is why it follows the count checks.
    EXPECT_EQ(Dump(solvers.wallet.GetValues(nullptr, nullptr)), "gems.amount=150 coins.amount=5");
}

TEST(DefaultConditionExpressionSolver, OtherNamesGoToTheHostCallbacks) {
    Solvers solvers({});
    std::vector<std::string> functionCalls;
    solvers.condition.SetVariableFetchCallback([](const std::string& name) -> ExpressionValue {
        // An empty value marks an unknown name; it makes the condition with level.other below come
        // out as none.
        return name == "level.required" ? ExpressionValue{std::int32_t{3}} : ExpressionValue{};
    });
    solvers.condition.SetFunctionCallCallback(
        [&functionCalls](const std::string& name, const std::vector<ExpressionValue>&) -> ExpressionValue {
            functionCalls.push_back(name);
            return true;
        });
    EXPECT_EQ(solvers.condition.SolveConditionExpression("level.required == 3 and host::ready()"), true);
    // qbx functions never reach the host.
    EXPECT_EQ(solvers.condition.SolveConditionExpression("qbx::is_server_triggered()"), false);
    // Only names the qbx handler knows are kept from the host. This one is not among them, so the
    // callback answers with true; without a callback the same expression gives none.
    EXPECT_EQ(solvers.condition.SolveConditionExpression("qbx::other()"), true);
    EXPECT_EQ(functionCalls, (std::vector<std::string>{"host::ready", "qbx::other"}));
    EXPECT_EQ(solvers.condition.SolveConditionExpression("level.other == 3"), std::nullopt);
}

TEST(DefaultBundleExpressionSolver, OverridesOverTheDefaultBundle) {
    struct Case {
        std::string expression;
        Values defaults;
        std::string expected;
    };
    // None comes from an unknown product or property, a result that is no dictionary, a default
    // pair given twice, a negative default or a failing function call; no partial bundle is
    // returned. In the row that reads _current, 150 / 2 gives 75.
    const std::vector<Case> cases = {
        // The merge keeps every other part of the configured cost.
        {"std::merge(_default, {[gems, amount]: 10})",
         {ValueOf("coins", "amount", 5)},
         "coins.amount=5 gems.amount=10"},
        {"std::merge(_default, {[coins, amount]: 10})",
         {ValueOf("coins", "amount", 5), ValueOf("coins", "level", 2)},
         "coins.amount=10 coins.level=2"},
        {"{[gems, level]: _current[gems, amount] / 2}", {}, "gems.level=75"},
        {"_default", {}, ""},
        {"{[rubies, amount]: 1}", {}, "<none>"},
        {"{[gems, color]: 1}", {}, "<none>"},
        {"5", {}, "<none>"},
        {"_default", {ValueOf("coins", "amount", 5), ValueOf("coins", "amount", 6)}, "<none>"},
        {"_default", {ValueOf("coins", "amount", -5)}, "<none>"},
        {"std::merge(_default, qbx::is_server_triggered(1))", {ValueOf("coins", "amount", 5)}, "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        Solvers solvers({ValueOf("gems", "amount", 150)});
        EXPECT_EQ(DumpOrNone(solvers.bundle.SolveBundleExpression(c.expression, Bundle(c.defaults))),
                  c.expected);
    }
}

TEST(DefaultBundleExpressionSolver, RequestsShareNothing) {
    Solvers solvers({ValueOf("gems", "amount", 150)});
    const auto defaults = Bundle({ValueOf("coins", "amount", 5)});
    // Within one request a merge into _default or _current is seen by the
    // later mentions...
    EXPECT_EQ(
        DumpOrNone(solvers.bundle.SolveBundleExpression(
            "{[gems, amount]: std::merge(_default, {[gems, amount]: 10})[gems, amount] + "
            "_default[gems, amount], [gems, level]: std::merge(_current, {[gems, amount]: 1})[gems, amount] "
            "+ _current[gems, amount]}",
            defaults)),
        "gems.amount=20 gems.level=2");
    // The results above rest on evaluation from left to right. The first merge stores 10 in
    // _default, so the next read adds another 10 and gives 20; read before the merge, _default
    // would have no gems amount. The second merge lowers gems in _current from 150 to 1, giving 1
    // + 1. Both mentions of _current share one full read.
    EXPECT_EQ(solvers.wallet.allValuesReads, 1);
    // ...and by no later request.
    EXPECT_EQ(DumpOrNone(solvers.bundle.SolveBundleExpression("std::merge(_default, _current)", defaults)),
              "coins.amount=5 gems.amount=150");
    // gems is 150 and not the 1 written by the request before, since _current was converted anew.
    EXPECT_EQ(solvers.wallet.allValuesReads, 2);
    EXPECT_EQ(Dump(*defaults), "coins.amount=5");
    EXPECT_EQ(DumpOrNone(solvers.bundle.SolveBundleExpression("_default", std::nullopt)), "<none>");
    EXPECT_EQ(solvers.bundle.DefaultBundle(), std::nullopt);
}

TEST(QbxExpressionSolvers, MissingCollaboratorsGiveNone) {
    Solvers parts({ValueOf("gems", "amount", 150)});
    DefaultConditionExpressionSolver withoutSolver{nullptr, &parts.wallet, &parts.handler, &parts.functions};
    DefaultConditionExpressionSolver withoutWallet{&parts.expressions, nullptr, &parts.handler,
                                                   &parts.functions};
    DefaultConditionExpressionSolver withoutFunctions{&parts.expressions, &parts.wallet, &parts.handler,
                                                      nullptr};
    DefaultBundleExpressionSolver withoutHandler{&parts.expressions, &parts.wallet, nullptr,
                                                 &parts.functions};
    EXPECT_EQ(withoutSolver.SolveConditionExpression("1 < 2"), std::nullopt);
    EXPECT_EQ(withoutWallet.SolveConditionExpression("_current[gems, amount] > 0"), std::nullopt);
    // The wallet is needed only when _current is mentioned, so a plain comparison still works
    // without it.
    EXPECT_EQ(withoutWallet.SolveConditionExpression("1 < 2"), true);
    EXPECT_EQ(withoutFunctions.SolveConditionExpression("qbx::is_server_triggered()"), std::nullopt);
    // The handler turns the solved dictionary into a bundle, so without it even a literal that
    // needs neither wallet nor defaults gives none.
    EXPECT_EQ(DumpOrNone(withoutHandler.SolveBundleExpression("{[gems, amount]: 1}", std::nullopt)),
              "<none>");
}

TEST(DefaultBundleDictionaryHandler, ConvertsBothWays) {
    FakeCatalogue catalogue;
    DefaultBundleDictionaryHandler handler(&catalogue);
    DefaultBundleDictionaryHandler withoutCatalogue(nullptr);

    const auto flat = [&handler](const Values& values) -> std::string {
        const auto dictionary = handler.ConvertToBundleDictionary(Bundle(values));
        if (!dictionary) return "<none>";
        std::string text;
        for (const auto& [product, property, value] : dictionary->Flatten()) {
            text += product + "." + property + "=" + std::to_string(value) + " ";
        }
        return text;
    };
    // Entries are grouped by product in order of first appearance: gems.level comes last in the
    // input but moves up next to gems.amount. A value of 0 is accepted, while -1 below is not.
    EXPECT_EQ(flat({ValueOf("gems", "amount", 1), ValueOf("coins", "level", 0), ValueOf("gems", "level", 2)}),
              "gems.amount=1 gems.level=2 coins.level=0 ");
    EXPECT_EQ(flat({}), "");
    // A repeated pair is refused even when both values are equal, so neither is silently picked.
    EXPECT_EQ(flat({ValueOf("gems", "amount", 1), ValueOf("gems", "amount", 1)}), "<none>");
    EXPECT_EQ(flat({ValueOf("gems", "amount", -1)}), "<none>");
    EXPECT_EQ(flat({nullptr}), "<none>");
    EXPECT_EQ(handler.ConvertToBundleDictionary(std::nullopt), std::nullopt);

    BundleDictionary dictionary;
    dictionary.Set("coins", "amount", 3);
    dictionary.Set("gems", "level", 4);
    dictionary.Set("coins", "level", 1);
    const auto values = handler.ConvertFromBundleDictionary(dictionary);
    ASSERT_TRUE(values.has_value());
    EXPECT_EQ(Dump(*values), "coins.amount=3 coins.level=1 gems.level=4");
    EXPECT_TRUE(SameEntity((*values)[0]->Product(), catalogue.coins));
    EXPECT_EQ(handler.ConvertFromBundleDictionary(std::nullopt), std::nullopt);
    // Names have to be looked up to become entities, so this direction gives none without a
    // catalogue.
    EXPECT_EQ(withoutCatalogue.ConvertFromBundleDictionary(dictionary), std::nullopt);
    dictionary.Set("gems", "color", 1);
    // One property the catalogue does not know fails the whole conversion, although the three
    // earlier entries would still resolve.
    EXPECT_EQ(handler.ConvertFromBundleDictionary(dictionary), std::nullopt);
    EXPECT_EQ(Dump(*handler.ConvertFromBundleDictionary(BundleDictionary{})), "");
}

TEST(DefaultQbxFunctionsHandler, KnowsOnlyIsServerTriggered) {
    const DefaultQbxFunctionsHandler functions;
    EXPECT_TRUE(functions.IsQbxFunction("qbx::is_server_triggered"));
    // The match is on the full name with its qbx:: prefix; an absent prefix, another namespace or
    // a shortened name does not count.
    for (const char* name :
         {"is_server_triggered", "qbx::other", "std::is_server_triggered", "qbx::is_server"}) {
        EXPECT_FALSE(functions.IsQbxFunction(name)) << name;
    }
    const ExpressionValue triggered = functions.CallQbxFunction("qbx::is_server_triggered", {});
    ASSERT_TRUE(std::holds_alternative<bool>(triggered));
    EXPECT_FALSE(std::get<bool>(triggered));
    // A name without the prefix gives an empty value, whereas an unknown name with it throws, as
    // checked at the end.
    EXPECT_TRUE(IsNone(functions.CallQbxFunction("is_server_triggered", {})));
    // Returns the message of an ArgumentException, or a marker when nothing is thrown. Other
    // exception types pass through and fail the test.
    const auto failure = [&functions](const std::string& name,
                                      const std::vector<ExpressionValue>& arguments) {
        try {
            (void)functions.CallQbxFunction(name, arguments);
        } catch (const Platform::ArgumentException& error) {
            return std::string(error.what());
        }
        return std::string("<no failure>");
    };
    EXPECT_EQ(failure("qbx::is_server_triggered", {std::int64_t{1}}),
              "Invalid number of parameters for qbx::is_server_triggered");
    // The message names the function without its qbx:: prefix, unlike the one about the parameter
    // count.
    EXPECT_EQ(failure("qbx::other", {}), "Function other not found");
}

}  // namespace
}  // namespace Orvex::Qbx
