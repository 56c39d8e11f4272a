#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/tasks/Task.h"
#include "wallet/Entities.h"
#include "wallet/IBaseEntity.h"
#include "wallet/ProductPropertyContainer.h"
#include "wallet/QbxResults.h"

namespace Orvex::Qbx {

// The facade's events, published on the global event bus.
class QbxHelperEvents {
public:
    QbxHelperEvents() = delete;

    // The player lacks `Amount` units of the currency product `ProductId`.
    struct OnNotEnoughCurrencyEvent {
        OnNotEnoughCurrencyEvent(std::string productId, std::int64_t amount)
            : ProductId(std::move(productId)), Amount(amount) {}
        std::string ProductId;
        std::int64_t Amount;
    };
};

// Called once with the outcome of PerformTransaction.
using TransactionCompletedCallback = std::function<void(const TransactionResultPtr& result)>;

// What the game asks of the wallet, through the holders QbxService,
// QbxDataModelEntityProvider and Wallet (QbxHolders.h). Unknown names give
// null, 0, "" or false; nothing is logged. A call that needs an unset
// holder throws InvalidOperationException naming it (PerformTransaction
// reports it as a failed result instead). Amounts are the values of the
// catalogue's "amount" property; values whose product is absent are
// skipped. Main thread only.
class QbxHelper {
public:
    using Values = ValueCollection<IProductPropertyValue>;
    using ValueList = std::vector<ValuePtr<IProductPropertyValue>>;

    QbxHelper() = delete;

    // Look-ups in the catalogue.
    [[nodiscard]] static ProductPtr GetProduct(const Text& productId);
    [[nodiscard]] static PropertyPtr GetProperty(const Text& propertyId);
    [[nodiscard]] static TransactionPtr GetTransaction(const Text& transactionId);
    [[nodiscard]] static BundlePtr GetBundle(const Text& bundleId);
    // In the ids' order; unknown ids are skipped.
    [[nodiscard]] static std::vector<TransactionPtr> GetTransactions(
        const std::vector<std::string>& transactionIds);
    [[nodiscard]] static std::vector<ProductPtr> GetProductsOfType(const Text& type);

    // Wallet queries.
    [[nodiscard]] static ValueList GetProductPropertyValuesInWalletForType(const Text& type);
    // The values of products of the type with a value above 0, in order.
    [[nodiscard]] static ValueList FilterProductPropertyValuesInCollectionForType(const Values& values,
                                                                                  const Text& type);
    [[nodiscard]] static std::int64_t GetProductPropertyValueInWallet(const Text& productID,
                                                                      const Text& propertyID);
    [[nodiscard]] static bool HasProduct(const Text& productId);
    [[nodiscard]] static bool HasProduct(const ProductPtr& product);
    [[nodiscard]] static std::int64_t GetProductAmountInWallet(const Text& productId);
    [[nodiscard]] static std::int64_t GetProductAmountInWallet(const ProductPtr& product);
    // Each value's product name, repeated Value times (values of the type only).
    [[nodiscard]] static std::vector<std::string> GetProductIdsForTypeFromProductPropertyValues(
        const Values& values, const Text& type);
    // The names of GetProductIdsForTypeFromProductPropertyValues, in value
    // order, cut to at most `cap` (a value is a count the server sets, so
    // callers bound the list one request per name makes). TValues is a
    // ValueCollection of values or of value changes.
    struct CappedProductIds {
        std::vector<std::string> ids;
        // Whether units were left out for the cap.
        bool cut = false;
    };
    template <class TValues>
    [[nodiscard]] static CappedProductIds GetCappedProductIdsForType(const TValues& values, const Text& type,
                                                                     std::size_t cap);

    // Bundle and cost queries. "None" results are std::nullopt.
    [[nodiscard]] static std::optional<Values> GetBundleProductAmounts(const BundlePtr& bundle);
    [[nodiscard]] static std::optional<Values> GetBundleProductAmounts(const Text& bundleId);
    [[nodiscard]] static std::int64_t GetBundleProductAmount(const Text& productId, const Text& bundleId);
    [[nodiscard]] static std::int64_t GetBundleProductAmount(const ProductPtr& product,
                                                             const BundlePtr& bundle);
    // The value of the first entry for the product (by name); 0 without one.
    [[nodiscard]] static std::int64_t GetProductValueFromPropertyCollection(
        const ProductPtr& product, const std::optional<Values>& values);
    // The bundle's values of the property; every value for a null property;
    // nothing for a null transaction or one without a bundle.
    [[nodiscard]] static std::optional<Values> GetTransactionBundleProductValuesForProperty(
        const TransactionPtr& transaction, const PropertyPtr& property);
    [[nodiscard]] static std::int64_t GetTransactionBundleProductValueForProperty(const Text& productId,
                                                                                  const Text& transactionId,
                                                                                  const Text& propertyId);
    [[nodiscard]] static std::int64_t GetTransactionBundleProductValueForProperty(
        const ProductPtr& product, const TransactionPtr& transaction, const PropertyPtr& property);
    [[nodiscard]] static std::optional<Values> GetTransactionCostProductAmounts(
        const TransactionPtr& transaction);
    [[nodiscard]] static std::optional<Values> GetTransactionCostProductAmounts(const Text& transactionId);
    [[nodiscard]] static std::int64_t GetTransactionCostProductAmount(const Text& productId,
                                                                      const Text& transactionId);
    [[nodiscard]] static std::int64_t GetTransactionCostProductAmount(const ProductPtr& product,
                                                                      const TransactionPtr& transaction);
    [[nodiscard]] static std::int64_t GetTransactionProperty(const Text& transactionId,
                                                             const Text& propertyId);
    // False for a null transaction and one without a bundle; true for an
    // empty bundle.
    [[nodiscard]] static bool IsTransactionOfSingleTypeOnly(const TransactionPtr& transaction,
                                                            const Text& type);
    // Empty for an unknown transaction and one without a bundle.
    [[nodiscard]] static std::vector<std::string> GetTransactionProductIds(const Text& transactionId);

    // Price texts for the shop.
    [[nodiscard]] static std::string GetSinglePriceForTransaction(const Text& transactionId);
    // The store's price text when the store has one; else the default US
    // price, rounded to cents (halves to even) as a 32-bit float, in its
    // shortest text with a "." whatever the device's number format, then
    // "$" ("4.99$", "5$").
    [[nodiscard]] static std::string GetIAPPriceFromCost(const IInAppPurchaseCost& inAppCost);
    // "Price" for a cost of nothing; else the first product's amount as a
    // decimal integer, "" when it has none.
    [[nodiscard]] static std::string GetSingleCurrencyPriceFromCost(const IProductCost& cost);

    // The first cost value the wallet does not cover (every property counts
    // as a minimum); null for store-paid, free and absent transactions.
    [[nodiscard]] static ValuePtr<IProductPropertyValue> GetMissingProductInWalletForTransaction(
        const TransactionPtr& transaction);
    // False with the first short product and how much is missing (capped at
    // the largest 64-bit value); else true, "" and 0.
    static bool HasEnoughCurrency(const TransactionPtr& transaction, std::string& currencyProductId,
                                  std::int64_t& currencyMissingAmount);
    static bool HasEnoughCurrency(const Text& transactionId, std::string& currencyProductId,
                                  std::int64_t& currencyMissingAmount);

    // Performs the transaction and calls `onTransactionCompleted` exactly once
    // with its result; every failure to start or wait (an empty id, an unset
    // holder, an exception) gives a result with neither transaction nor
    // error. The callback must be present (ArgumentNullException at the call).
    static Platform::Task<void> PerformTransaction(const Text& transactionId,
                                                   TransactionCompletedCallback onTransactionCompleted,
                                                   const Text& placement, const Text& context);
    // False, after publishing OnNotEnoughCurrencyEvent, when the wallet lacks
    // the cost; else performs the transaction and ends true.
    static Platform::Task<bool> CheckIfEnoughCurrencyAndPerformTransaction(
        const Text& transactionId, TransactionCompletedCallback callback, const Text& placement,
        const Text& context);
    // The service's registration of every configured store product.
    static Platform::Task<RegisterResult> RegisterInAppPurchases();
    static void SendNotEnoughCurrencyEvent(const std::string& currencyProductId,
                                           std::int64_t currencyMissingAmount);

private:
    static Platform::Task<void> RunTransaction(Text transactionId,
                                               TransactionCompletedCallback onTransactionCompleted,
                                               AssociatedData associatedData);
};

template <class TValues>
QbxHelper::CappedProductIds QbxHelper::GetCappedProductIdsForType(const TValues& values, const Text& type,
                                                                  std::size_t cap) {
    CappedProductIds capped;
    for (const auto& value : values) {
        if (value == nullptr || value->Product() == nullptr || value->Product()->Type() != type) continue;
        const std::int64_t room = static_cast<std::int64_t>(cap - capped.ids.size());
        const std::int64_t units = std::max<std::int64_t>(value->Value(), 0);
        if (units > room) capped.cut = true;
        capped.ids.insert(capped.ids.end(), static_cast<std::size_t>(std::min(units, room)),
                          value->Product()->Name());
    }
    return capped;
}

}  // namespace Orvex::Qbx
