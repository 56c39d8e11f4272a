/*
 * Lets a test play the server by hand against the remote backend, without opening a connection. A
 * request leaves through the send callback, which parses it, stores it with its context and
 * returns an id; the test then builds a reply with one of the message builders and hands it in
 * under that id. Replies are serialised first, so both directions pass through the wire format.
 * The effect is read back from the wallet mirror or from the text form of a change set.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ServiceTestSupport.h"
#include "qbx.proto/qbx.pb.h"
#include "support/CoreFixture.h"
#include "support/FakeInAppPurchasesService.h"
#include "wallet/QbxExpressionSolvers.h"
#include "wallet/remote/DefaultExternalWallet.h"
#include "wallet/remote/DefaultQbxServiceRemoteBackend.h"

// The remote backend over a catalogue built in code, the real wallet
// mirror, scripted expression solvers, the store fake and a send callback
// that records every request and numbers them from 1.
namespace RemoteTest {

using namespace Orvex::Qbx;
namespace pb = qbx::proto;

// A transaction whose checks a test sets.
class Checked final : public ConfigurationBaseEntity, public ITransaction {
public:
    Checked(std::string name, CostPtr cost) : name_(std::move(name)), cost_(std::move(cost)) {}
    [[nodiscard]] const std::string& Name() const override { return name_; }
    // A fresh empty bundle is made on each call, so the result is never null but two calls do not
    // give the same object.
    [[nodiscard]] BundlePtr Bundle() const override { return std::make_shared<ServiceTest::Bundle>(""); }
    [[nodiscard]] CostPtr Cost() const override { return cost_; }
    // The interface returns a reference, so an empty text must live in the object; none_ serves
    // the expressions that a test cannot set.
    [[nodiscard]] const Text& AnalyticsTag() const override { return none_; }
    [[nodiscard]] const Text& ConditionExpression() const override { return condition; }
    [[nodiscard]] const Text& BundleOverrideExpression() const override { return none_; }
    [[nodiscard]] const Text& CostOverrideExpression() const override { return costOverride; }
    [[nodiscard]] std::optional<std::int32_t> ClaimsLimit() const override { return claimsLimit; }

    // These stay public and writable because AddChecked returns the very object it put in the
    // catalogue. A test can therefore add the transaction first and set its checks afterwards.
    Text condition;
    Text costOverride;
    std::optional<std::int32_t> claimsLimit;

private:
    std::string name_;
    CostPtr cost_;
    Text none_;
};

// Ignores the expression text and gives the scripted answer. An empty answer stands for an
// expression without a verdict, and calls shows whether the backend asked at all.
class ScriptedCondition final : public IConditionExpressionSolver {
public:
    std::optional<bool> SolveConditionExpression(std::string_view) override {
        ++calls;
        return answer;
    }
    // The callbacks are stored so that the getters return what was set; this double never invokes
    // them.
    const VariableCallback& VariableFetchCallback() const override { return variables_; }
    void SetVariableFetchCallback(VariableCallback callback) override { variables_ = std::move(callback); }
    const FunctionCallback& FunctionCallCallback() const override { return functions_; }
    void SetFunctionCallCallback(FunctionCallback callback) override { functions_ = std::move(callback); }

    std::optional<bool> answer = true;
    int calls = 0;

private:
    VariableCallback variables_;
    FunctionCallback functions_;
};

// Hands out the scripted values whatever expression or starting values it is given. The answer is
// empty until a test sets it, so by default an override yields no bundle.
class ScriptedBundle final : public IBundleExpressionSolver {
public:
    std::optional<ProductPropertyValues> SolveBundleExpression(
        std::string_view, std::optional<ProductPropertyValues>) override {
        return answer;
    }
    const VariableCallback& VariableFetchCallback() const override { return variables_; }
    void SetVariableFetchCallback(VariableCallback callback) override { variables_ = std::move(callback); }
    const FunctionCallback& FunctionCallCallback() const override { return functions_; }
    void SetFunctionCallCallback(FunctionCallback callback) override { functions_ = std::move(callback); }

    std::optional<ProductPropertyValues> answer;

private:
    VariableCallback variables_;
    FunctionCallback functions_;
};

// Holds the parsed message instead of the raw bytes, so tests can check single fields, together
// with the context that travelled beside it.
struct SentRequest {
    pb::FromClient message;
    Text context;
};

// (product, property, value) triples of a wallet or an update.
using Triples = ServiceTest::Triples;

class RemoteBackendTest : public CorvaTest::CoreTest {
protected:
    RemoteBackendTest() {
        // One card_a costs 100 coins, and gems_pack is tied to a store product id, so there is one
        // transaction for each of the two purchase paths.
        catalogue.AddSoft("buy_card", {{"card_a", "amount", 1}}, {{"coins", "amount", 100}});
        catalogue.AddStore("gems_pack", "com.corva.gems");
        backend.SetSendMessageCallback([this](const std::string& bytes, const Text& context) {
            SentRequest request;
            // EXPECT is needed here because the callback returns a value, and a fatal assertion
            // works only in a function returning void.
            EXPECT_TRUE(request.message.ParseFromString(bytes));
            request.context = context;
            sent.push_back(std::move(request));
            // The id is handed out and then raised, so the request at sent[0] has id 1 and the one
            // at sent[n] has id n + 1. Tests pass that number to Receive.
            return nextId++;
        });
    }

    // A transaction with a product cost of `coins` coins, in the catalogue.
    std::shared_ptr<Checked> AddChecked(const std::string& name, std::int64_t coins) {
        // The cost is a plain product cost built from a catalogue value, so with coins = 100 the
        // transaction is affordable once the mirror holds 100 coins.
        auto cost = std::make_shared<ServiceTest::ProductCost>(name + "_cost");
        cost->values.SetValue(catalogue.Value("coins", "amount", coins));
        auto transaction = std::make_shared<Checked>(name, cost);
        catalogue.transactions.push_back(transaction);
        return transaction;
    }

    // The mirror holds exactly these values.
    void Hold(const Triples& values) {
        std::vector<ValuePtr<IProductPropertyValue>> list;
        for (const auto& [product, property, value] : values)
            list.push_back(catalogue.Value(product, property, value));
        // The values go straight into the mirror, bypassing the backend, so no request is recorded
        // and no id is used up. The mirror reports its changes through the second argument, which
        // set-up has no use for.
        const auto collection = ProductPropertyValues::Of(std::move(list));
        std::shared_ptr<const ProductPropertyValueChanges> ignored;
        wallet.Set(&collection, ignored);
    }
    [[nodiscard]] std::int64_t Held(const std::string& product, const std::string& property = "amount") {
        auto value = wallet.GetValue(catalogue.GetProduct(product), catalogue.GetProperty(property));
        // As -1 means absent, a held amount of 0 stays distinguishable from no entry.
        return value != nullptr ? value->Value() : -1;
    }

    // The id should be one the send callback returned if the message is to count as the answer to
    // a request. Serialising here makes the backend parse the message as it would real bytes.
    std::optional<QbxUpdate> Receive(std::uint64_t id, const pb::FromServer& message, Text context = {}) {
        return backend.ReceiveMessage(id, message.SerializeAsString(), context);
    }

    // The backend takes the addresses of the five members above it, so they must stay declared
    // before it: they are then built first and destroyed later.
    ServiceTest::Catalogue catalogue;
    DefaultExternalWallet wallet{&catalogue};
    ScriptedCondition condition;
    ScriptedBundle bundle;
    CorvaTest::FakeInAppPurchasesService store;
    DefaultQbxServiceRemoteBackend backend{&catalogue, &wallet, &condition, &bundle, &store};
    std::vector<SentRequest> sent;
    std::uint64_t nextId = 1;
};

// Builders of server messages.
inline void FillChanges(pb::WalletUpdate& update, const Triples& finalValues, std::int64_t delta = 0) {
    // Each triple gets a product entry of its own, even when a product repeats. The delta is the
    // same for all and 0 by default, so a reply with a final value of 100 and a delta of 0 shows
    // that the mirror follows the final value.
    for (const auto& [product, property, value] : finalValues) {
        auto* change = update.add_wallet_product_changes();
        change->set_product_id(product);
        auto* entry = change->add_changes();
        entry->set_property_id(property);
        entry->set_delta(delta);
        // The wire field is unsigned, so the values must not be negative: -1 would be sent as
        // 18446744073709551615.
        entry->set_final_value(static_cast<std::uint64_t>(value));
    }
}
inline void FillWallet(pb::Wallet& wallet, const Triples& values) {
    for (const auto& [product, property, value] : values) {
        auto* held = wallet.add_wallet_products();
        held->set_product_id(product);
        auto* entry = held->add_properties();
        entry->set_property_id(property);
        entry->set_value(static_cast<std::uint64_t>(value));
    }
}
// The wallet update is created even when there are no final values. The reply then carries an
// empty update, which is different from a reply without one.
inline pb::FromServer SoftAnswer(const std::string& id, pb::SoftPurchaseResponse::result_enum result,
                                 const Triples& finalValues = {}) {
    pb::FromServer message;
    message.mutable_soft_purchase_res()->set_soft_purchase_id(id);
    message.mutable_soft_purchase_res()->set_result(result);
    FillChanges(*message.mutable_soft_purchase_res()->mutable_wallet_update(), finalValues);
    return message;
}
inline pb::FromServer InAppAnswer(const std::string& id, pb::InappPurchaseResponse::result_enum result,
                                  const Triples& finalValues = {}) {
    pb::FromServer message;
    message.mutable_inapp_purchase_res()->set_inapp_purchase_id(id);
    message.mutable_inapp_purchase_res()->set_result(result);
    FillChanges(*message.mutable_inapp_purchase_res()->mutable_wallet_update(), finalValues);
    return message;
}
// Wallet and limited transactions are both present even for empty lists, so an empty state says
// that nothing is held and nothing claimed.
inline pb::FromServer StateMessage(const Triples& values,
                                   const std::vector<std::pair<std::string, std::uint32_t>>& claims) {
    pb::FromServer message;
    FillWallet(*message.mutable_state()->mutable_wallet(), values);
    auto* limited = message.mutable_state()->mutable_limited_transactions();
    for (const auto& [id, times] : claims) {
        auto* entry = limited->add_state();
        entry->set_transaction_id(id);
        entry->set_claimed_times(times);
    }
    return message;
}

// "product.property from->to" per change, in order; "null" for no change set.
inline std::string DescribeChanges(const std::shared_ptr<const ProductPropertyValueChanges>& changes) {
    // "null" keeps a missing change set apart from one without entries, which gives an empty text.
    // A rise from 0 to 100 gems reads "gems.amount 0->100", and further changes follow after a
    // space.
    if (changes == nullptr) return "null";
    std::string text;
    for (const auto& value : changes->GetValues(nullptr, nullptr)) {
        if (!text.empty()) text += " ";
        text += value->Product()->Name() + "." + value->Property()->Name() + " " +
                std::to_string(value->FromValue()) + "->" + std::to_string(value->Value());
    }
    return text;
}

// A store purchase of the fake store's kind, with a Google Play receipt.
inline Orvex::InAppPurchasing::Transaction StorePurchase(const std::string& transactionId,
                                                         const std::string& productId = "com.corva.gems") {
    // Receipt and signature are derived from the transaction id, so two purchases with different
    // ids also differ in both. The id is pasted into the JSON without escaping and must hold no
    // quotes or backslashes.
    Orvex::InAppPurchasing::Transaction purchase;
    purchase.ProductId = productId;
    purchase.TransactionId = transactionId;
    auto receipt = std::make_shared<Orvex::InAppPurchasing::GooglePlayReceipt>();
    receipt->Data = "{\"orderId\":\"" + transactionId + "\"}";
    receipt->Signature = "signature-" + transactionId;
    purchase.Receipt = std::move(receipt);
    return purchase;
}

}  // namespace RemoteTest
