/*
 * Gives tests an in-memory shop to run wallet code against: entities with fixed answers, a
 * catalogue that holds them, and a backend whose replies are set through public fields. A test
 * adds transactions to the catalogue, sets the backend's fields, runs the code under test, then
 * reads the backend's counter and recorded arguments. Entities are held by shared pointers, so an
 * object a test keeps is the one the catalogue hands out. The backend returns tasks that are
 * already complete, so no frames pass inside it. Errors are turned into short strings for plain
 * comparison.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/Time.h"
#include "platform/tasks/Task.h"
#include "wallet/ConfigurationEntities.h"
#include "wallet/IQbxDataModelEntityProvider.h"
#include "wallet/IQbxServiceBackend.h"
#include "wallet/ProductPropertyContainer.h"

// A catalogue built in code and a scriptable wallet backend, for the tests
// of the wallet service, its payload and the facade.
namespace ServiceTest {

using namespace Orvex::Qbx;

class Product final : public ConfigurationBaseEntity, public IProduct {
public:
    Product(std::string name, Text type) : name_(std::move(name)), type_(std::move(type)) {}
    [[nodiscard]] const std::string& Name() const override { return name_; }
    [[nodiscard]] const Text& Type() const override { return type_; }
    [[nodiscard]] const Text& ExternalId() const override { return none_; }
    [[nodiscard]] const Text& AnalyticsTag() const override { return none_; }

private:
    std::string name_;
    Text type_;
    // The accessors return a reference, so the default value they give has to live in the object;
    // a reference to a temporary would dangle.
    Text none_;
};

class Property final : public ConfigurationBaseEntity, public IProperty {
public:
    explicit Property(std::string name) : name_(std::move(name)) {}
    [[nodiscard]] const std::string& Name() const override { return name_; }

private:
    std::string name_;
};

class Bundle final : public ConfigurationBaseEntity, public IBundle {
public:
    explicit Bundle(std::string name) : name_(std::move(name)) {}
    [[nodiscard]] const std::string& Name() const override { return name_; }
    [[nodiscard]] const ProductPropertyValueContainer& ProductPropertyValues() const override {
        return values;
    }
    // Filled by the catalogue after the bundle is built and handed out by reference, so a later
    // change shows to whoever holds the bundle.
    ValueContainer values;

private:
    std::string name_;
};

class ProductCost final : public ConfigurationBaseEntity, public IProductCost {
public:
    explicit ProductCost(std::string name) : name_(std::move(name)) {}
    [[nodiscard]] const std::string& Name() const override { return name_; }
    [[nodiscard]] const ProductPropertyValueContainer& ProductPropertyValues() const override {
        return values;
    }
    ValueContainer values;

private:
    std::string name_;
};

class InAppPurchase final : public ConfigurationBaseEntity, public IInAppPurchase {
public:
    InAppPurchase(std::string name, InAppPurchaseType type, double amount)
        : type(type), amount(amount), name_(std::move(name)) {}
    [[nodiscard]] const std::string& Name() const override { return name_; }
    [[nodiscard]] InAppPurchaseType Type() const override { return type; }
    [[nodiscard]] BundlePtr DefaultBundle() const override { return nullptr; }
    [[nodiscard]] double GetAmount() const override { return amount; }
    // The currency is ignored and the answer is 0; the price a test sets is seen through GetAmount
    // alone.
    [[nodiscard]] double GetAmountForCurrency(const std::string&) const override { return 0; }
    // Type() reads this field at each call, so a test can change it after the transaction is
    // already in the catalogue.
    InAppPurchaseType type;
    double amount;

private:
    std::string name_;
};

// Links a transaction to its store product: from the transaction, Cost() leads here and
// InAppPurchase() to the same object that AddStore returned to the test.
class InAppCost final : public ConfigurationBaseEntity, public IInAppPurchaseCost {
public:
    InAppCost(std::string name, InAppPurchasePtr inApp) : name_(std::move(name)), inApp_(std::move(inApp)) {}
    [[nodiscard]] const std::string& Name() const override { return name_; }
    [[nodiscard]] InAppPurchasePtr InAppPurchase() const override { return inApp_; }

private:
    std::string name_;
    InAppPurchasePtr inApp_;
};

// Name, bundle and cost are fixed at construction. The tag and the three expressions share one
// default value, so a test transaction sets no condition and no override.
class Transaction final : public ConfigurationBaseEntity, public ITransaction {
public:
    Transaction(std::string name, BundlePtr bundle, CostPtr cost)
        : name_(std::move(name)), bundle_(std::move(bundle)), cost_(std::move(cost)) {}
    [[nodiscard]] const std::string& Name() const override { return name_; }
    [[nodiscard]] BundlePtr Bundle() const override { return bundle_; }
    [[nodiscard]] CostPtr Cost() const override { return cost_; }
    [[nodiscard]] const Text& AnalyticsTag() const override { return none_; }
    [[nodiscard]] const Text& ConditionExpression() const override { return none_; }
    [[nodiscard]] const Text& BundleOverrideExpression() const override { return none_; }
    [[nodiscard]] const Text& CostOverrideExpression() const override { return none_; }
    // The entity sets no limit of its own; a test plays a reached limit through the backend's
    // limitReached.
    [[nodiscard]] std::optional<std::int32_t> ClaimsLimit() const override { return std::nullopt; }

private:
    std::string name_;
    BundlePtr bundle_;
    CostPtr cost_;
    Text none_;
};

// (product, property, value) triples of a bundle or a cost.
using Triples = std::vector<std::tuple<std::string, std::string, std::int64_t>>;

// Products "coins" and "gems" (type "currency"), "card_a" and "card_b"
// (type "card"); properties "amount" and "level". Add transactions with the
// builders; look-ups by unknown names give null.
class Catalogue final : public IQbxDataModelEntityProvider {
public:
    Catalogue() {
        // Each pair deduces to two const char pointers, and the braced list needs that common
        // type: a std::string in just one of them would stop it compiling.
        for (auto [name, type] : {std::pair{"coins", "currency"}, std::pair{"gems", "currency"},
                                  std::pair{"card_a", "card"}, std::pair{"card_b", "card"}})
            products.push_back(std::make_shared<Product>(name, type));
        properties = {std::make_shared<Property>("amount"), std::make_shared<Property>("level")};
    }

    // A transaction giving `gives` for a product cost of `costs`.
    TransactionPtr AddSoft(const std::string& name, const Triples& gives, const Triples& costs) {
        // The cost and the bundle take their names from the transaction: a transaction "starter"
        // gets "starter_cost" here and "starter_bundle" in Add.
        auto cost = std::make_shared<ProductCost>(name + "_cost");
        Fill(cost->values, costs);
        return Add(name, gives, cost);
    }
    // A transaction sold by the store product `inAppName`; the in-app
    // purchase is returned so a test can change its type.
    std::shared_ptr<InAppPurchase> AddStore(const std::string& name, const std::string& inAppName,
                                            InAppPurchaseType type = InAppPurchaseType::Consumable,
                                            double amount = 4.99,
                                            const Triples& gives = {{"gems", "amount", 100}}) {
        // The test and the cost share this one object, so setting its type or amount through the
        // returned pointer changes what the code under test reads next.
        auto inApp = std::make_shared<InAppPurchase>(inAppName, type, amount);
        Add(name, gives, std::make_shared<InAppCost>(name + "_cost", inApp));
        return inApp;
    }
    // The common end of both builders, also usable with a cost of the test's own. It lists the
    // bundle and the transaction so that both can be found by name. Nothing checks for a repeated
    // name: the second entry is listed, but look-ups keep giving the first.
    TransactionPtr Add(const std::string& name, const Triples& gives, CostPtr cost) {
        auto bundle = std::make_shared<Bundle>(name + "_bundle");
        Fill(bundle->values, gives);
        bundles.push_back(bundle);
        auto transaction = std::make_shared<Transaction>(name, bundle, std::move(cost));
        transactions.push_back(transaction);
        return transaction;
    }

    // Resolves both names through the catalogue, so they must be among those the constructor made;
    // an unknown name passes null on as the product or the property.
    ValuePtr<IProductPropertyValue> Value(const std::string& product, const std::string& property,
                                          std::int64_t value) {
        return std::make_shared<DefaultProductPropertyValue>(GetProduct(product), GetProperty(property),
                                                             value);
    }

    std::vector<ProductPtr> Products() override { return products; }
    std::vector<BundlePtr> Bundles() override { return bundles; }
    std::vector<TransactionPtr> Transactions() override { return transactions; }
    // Purchases made by AddStore are not listed here, and GetInAppPurchase gives null for them
    // too; they are reached through their transaction's cost.
    std::vector<InAppPurchasePtr> InAppPurchases() override { return {}; }
    std::vector<PropertyPtr> Properties() override { return properties; }
    ProductPtr GetProduct(const Text& name) override { return Find(products, name); }
    BundlePtr GetBundle(const Text& name) override { return Find(bundles, name); }
    TransactionPtr GetTransaction(const Text& name) override { return Find(transactions, name); }
    InAppPurchasePtr GetInAppPurchase(const Text&) override { return nullptr; }
    PropertyPtr GetProperty(const Text& name) override { return Find(properties, name); }
    PropertyPtr GetAmountProperty() override { return GetProperty("amount"); }

    // The getters above return copies of these lists, so a list taken earlier does not grow when a
    // transaction is added, though its entries are the same shared objects.
    std::vector<ProductPtr> products;
    std::vector<PropertyPtr> properties;
    std::vector<BundlePtr> bundles;
    std::vector<TransactionPtr> transactions;

private:
    // Walks the list in the order of insertion and returns the first entry whose name is exactly
    // equal, case included. A name without a value gives null before it is dereferenced.
    template <class E>
    static E Find(const std::vector<E>& entities, const Text& name) {
        if (!name.has_value()) return nullptr;
        for (const E& entity : entities) {
            if (entity->Name() == *name) return entity;
        }
        return nullptr;
    }
    void Fill(ValueContainer& into, const Triples& triples) {
        for (const auto& [product, property, value] : triples) into.SetValue(Value(product, property, value));
    }
};

// A backend scripted per call. Soft purchases succeed at once with
// `softChanges` unless `holdSoft`; validations answer `validations` in
// order, then Validated, each call noting the game time it came at.
class Backend final : public IQbxServiceBackend {
public:
    bool CanPerformTransaction(const TransactionPtr&, TransactionErrorPtr& error) override {
        // Written whatever the answer is, so a refusal needs both fields set: canPerform to false
        // and canPerformError to the reason. With the defaults the caller's error becomes null.
        error = canPerformError;
        return canPerform;
    }
    bool HasTransactionReachedLimit(const TransactionPtr&) override { return limitReached; }
    Platform::Task<QbxUpdate> ProcessSoftPurchaseTransaction(
        TransactionPtr transaction, std::optional<AssociatedData> associatedData) override {
        // Counted before the result is built. The call does not look at canPerform or
        // limitReached, so a purchase that gets this far succeeds even when those fields say no.
        ++softCalls;
        return Platform::Task<QbxUpdate>::FromResult(
            QbxUpdate(std::make_shared<const TransactionResult>(std::move(transaction), true, nullptr),
                      std::move(associatedData), softChanges, std::nullopt));
    }
    Platform::Task<ProcessInAppPurchaseTransactionResult> ProcessInAppPurchaseTransaction(
        TransactionPtr transaction, Orvex::InAppPurchasing::Transaction purchase,
        std::optional<AssociatedData>) override {
        // The three records grow together, so the same index in each describes one call: entry 1
        // of the frames belongs to entry 1 of the transactions and of the purchases.
        validationFrames.push_back(Platform::Time::FrameCount());
        validatedTransactions.push_back(transaction);
        validatedPurchases.push_back(std::move(purchase));
        ProcessInAppPurchaseTransactionResult answer = ProcessInAppPurchaseTransactionResult::Validated;
        // Each call uses up one queued answer. With a single answer queued, the first call gets it
        // and the second gets Validated, so a test of retries queues just the answers that come
        // before success.
        if (!validations.empty()) {
            answer = validations.front();
            validations.pop_front();
        }
        return Platform::Task<ProcessInAppPurchaseTransactionResult>::FromResult(answer);
    }
    std::optional<QbxUpdate> ProcessInAppPurchaseSuccess(const TransactionPtr&,
                                                         const Orvex::InAppPurchasing::Transaction&,
                                                         const std::optional<AssociatedData>&) override {
        // Returned as a copy and not cleared, so each success gives the same update until the test
        // changes it; by default there is none.
        return successUpdate;
    }
    std::optional<QbxUpdate> ProcessInAppPurchaseFailure(const TransactionPtr&,
                                                         const std::optional<std::string>&,
                                                         const std::optional<AssociatedData>&, std::int32_t,
                                                         const std::string&) override {
        return std::nullopt;
    }
    std::optional<QbxUpdate> ProcessInAppPurchaseCancellation(const TransactionPtr&,
                                                              const std::optional<std::string>&,
                                                              const std::optional<AssociatedData>&) override {
        return std::nullopt;
    }
    bool ProcessesInAppPurchaseTransactions() override { return processesReceipts; }
    void RequestWalletState() override {}

    bool canPerform = true;
    TransactionErrorPtr canPerformError;
    bool limitReached = false;
    bool processesReceipts = true;
    // Null until a test sets it, in which case a soft purchase succeeds with no changes attached.
    std::shared_ptr<const ProductPropertyValueChanges> softChanges;
    std::optional<QbxUpdate> successUpdate;
    std::deque<ProcessInAppPurchaseTransactionResult> validations;

    int softCalls = 0;
    // The frame of each validation asked for.
    std::vector<std::int64_t> validationFrames;
    std::vector<TransactionPtr> validatedTransactions;
    std::vector<Orvex::InAppPurchasing::Transaction> validatedPurchases;
};

// The error's family and type as "General/2", "PreInApp/1", "InApp/5 99 text"; "none" for null.
inline std::string Describe(const TransactionErrorPtr& error) {
    // The null check comes first because the casts below need an object to look at; a null error
    // is the normal result of a success.
    if (error == nullptr) return "none";
    // The casts are tried in order and the first match names the family. The digits are the
    // enumerators' values, so renumbering an error enum changes the strings that tests compare
    // with.
    if (auto* e = dynamic_cast<const GeneralTransactionError*>(error.get()))
        return "General/" + std::to_string(static_cast<int>(e->Type));
    if (auto* e = dynamic_cast<const PreInAppPurchaseTransactionError*>(error.get()))
        return "PreInApp/" + std::to_string(static_cast<int>(e->Type));
    if (auto* e = dynamic_cast<const SoftPurchaseTransactionError*>(error.get()))
        return "Soft/" + std::to_string(static_cast<int>(e->Type));
    // This family also carries a code and an optional message. Type 5 with code 99 and no message
    // gives "InApp/5 99 -", so the missing text still shows.
    if (auto* e = dynamic_cast<const InAppPurchaseTransactionError*>(error.get()))
        return "InApp/" + std::to_string(static_cast<int>(e->Type)) + " " + std::to_string(e->Code) + " " +
               e->Message.value_or("-");
    // An error of a family not tried above still gives a string, distinct from "none".
    return "other";
}

}  // namespace ServiceTest
