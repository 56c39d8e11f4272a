/*
 * Answers questions about products, bundles, costs and holdings, and starts purchases, fetching
 * the catalogue, the wallet and the service anew at each use. Overloads that take ids look them up
 * in the catalogue and leave the handling of a null object to the overload that takes objects.
 * Amount questions first narrow a container to one property and then search the result by product
 * name. A purchase goes from the affordability check through PerformTransaction to the
 * RunTransaction coroutine, which reports the outcome to a callback.
 */
#include "wallet/QbxHelper.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "core/events/GlobalEventDispatcher.h"
#include "platform/util/Exceptions.h"
#include "wallet/QbxHolders.h"

namespace Orvex::Qbx {

namespace {

using Values = QbxHelper::Values;
using ValueList = QbxHelper::ValueList;

IQbxDataModelEntityProvider& Catalogue() { return QbxDataModelEntityProvider::Required(); }
IWallet& HeldWallet() { return Wallet::Required(); }

// A value without a product is of no type, so after a true answer the caller may read Product()
// without a further null test.
bool IsOfType(const ValuePtr<IProductPropertyValue>& value, const Text& type) {
    return value != nullptr && value->Product() != nullptr && value->Product()->Type() == type;
}

// The held value of the pair, 0 when none.
std::int64_t Held(const ProductPtr& product, const PropertyPtr& property) {
    const ValuePtr<IProductPropertyValue> held = HeldWallet().GetValue(product, property);
    return held != nullptr ? held->Value() : 0;
}

// The container's values of the amount property; empty without one.
Values AmountValues(const ProductPropertyValueContainer& values) {
    const PropertyPtr amount = Catalogue().GetAmountProperty();
    // A null argument to GetValues means no filter, as in the whole-wallet reads, so a missing
    // amount property must stop here; otherwise levels and other properties would be returned as
    // amounts.
    if (amount == nullptr) return Values();
    return values.GetValues(nullptr, amount);
}

// The result points into the cost object and does not own it. The caller's `keep` holds that
// object, so it must live as long as the pointer is used. No cost, or a cost of another kind,
// gives null from the dynamic_cast.
const IProductCost* ProductCostOf(const TransactionPtr& transaction, CostPtr& keep) {
    if (transaction == nullptr) return nullptr;
    keep = transaction->Cost();
    return dynamic_cast<const IProductCost*>(keep.get());
}

}  // namespace

ProductPtr QbxHelper::GetProduct(const Text& productId) { return Catalogue().GetProduct(productId); }
PropertyPtr QbxHelper::GetProperty(const Text& propertyId) { return Catalogue().GetProperty(propertyId); }
TransactionPtr QbxHelper::GetTransaction(const Text& transactionId) {
    return Catalogue().GetTransaction(transactionId);
}
BundlePtr QbxHelper::GetBundle(const Text& bundleId) { return Catalogue().GetBundle(bundleId); }

std::vector<TransactionPtr> QbxHelper::GetTransactions(const std::vector<std::string>& transactionIds) {
    std::vector<TransactionPtr> found;
    for (const std::string& id : transactionIds) {
        // Ids that find nothing are left out, so the result can be shorter than the input and its
        // positions need not match. A repeated id gives a repeated transaction.
        if (TransactionPtr transaction = GetTransaction(id)) found.push_back(std::move(transaction));
    }
    return found;
}

std::vector<ProductPtr> QbxHelper::GetProductsOfType(const Text& type) {
    std::vector<ProductPtr> products;
    // The pointers are moved out of the list, so Products() has to hand back a list of its own;
    // moving from the catalogue's own storage would leave null entries in it.
    for (ProductPtr& product : Catalogue().Products()) {
        if (product->Type() == type) products.push_back(std::move(product));
    }
    return products;
}

ValueList QbxHelper::GetProductPropertyValuesInWalletForType(const Text& type) {
    return FilterProductPropertyValuesInCollectionForType(HeldWallet().GetValues(nullptr, nullptr), type);
}

ValueList QbxHelper::FilterProductPropertyValuesInCollectionForType(const Values& values, const Text& type) {
    ValueList filtered;
    for (const auto& value : values) {
        // The test is per value, not per product: a character with "amount" 1 and "level" 0 stays
        // in the list with its amount alone.
        if (IsOfType(value, type) && value->Value() > 0) filtered.push_back(value);
    }
    return filtered;
}

std::int64_t QbxHelper::GetProductPropertyValueInWallet(const Text& productID, const Text& propertyID) {
    return Held(GetProduct(productID), GetProperty(propertyID));
}

bool QbxHelper::HasProduct(const Text& productId) { return HasProduct(GetProduct(productId)); }

bool QbxHelper::HasProduct(const ProductPtr& product) {
    if (product == nullptr) return false;
    const ValuePtr<IProductPropertyValue> amount = HeldWallet().GetAmountValue(product);
    // A record in the wallet is not enough to own the product: with an amount of 0 the answer is
    // false.
    return amount != nullptr && amount->Value() > 0;
}

std::int64_t QbxHelper::GetProductAmountInWallet(const Text& productId) {
    return GetProductAmountInWallet(GetProduct(productId));
}

std::int64_t QbxHelper::GetProductAmountInWallet(const ProductPtr& product) {
    if (product == nullptr) return 0;
    const ValuePtr<IProductPropertyValue> amount = HeldWallet().GetAmountValue(product);
    return amount != nullptr ? amount->Value() : 0;
}

std::vector<std::string> QbxHelper::GetProductIdsForTypeFromProductPropertyValues(const Values& values,
                                                                                  const Text& type) {
    std::vector<std::string> ids;
    for (const auto& value : values) {
        if (!IsOfType(value, type)) continue;
        // The id is repeated as often as the value says: 3 gives three entries, 0 or less gives
        // none. The property is not looked at, so pass amounts; a "level" of 5 would also add five
        // entries. The list grows with the value, which matters for large currency amounts.
        for (std::int64_t i = 0; i < value->Value(); ++i) ids.push_back(value->Product()->Name());
    }
    return ids;
}

std::optional<Values> QbxHelper::GetBundleProductAmounts(const BundlePtr& bundle) {
    if (bundle == nullptr) return std::nullopt;
    // A bundle without amounts gives an empty collection, while no bundle gives none.
    // GetProductValueFromPropertyCollection answers 0 for both, so ask here when the difference
    // matters.
    return AmountValues(bundle->ProductPropertyValues());
}

std::optional<Values> QbxHelper::GetBundleProductAmounts(const Text& bundleId) {
    return GetBundleProductAmounts(GetBundle(bundleId));
}

std::int64_t QbxHelper::GetBundleProductAmount(const Text& productId, const Text& bundleId) {
    return GetBundleProductAmount(GetProduct(productId), GetBundle(bundleId));
}

std::int64_t QbxHelper::GetBundleProductAmount(const ProductPtr& product, const BundlePtr& bundle) {
    return GetProductValueFromPropertyCollection(product, GetBundleProductAmounts(bundle));
}

std::int64_t QbxHelper::GetProductValueFromPropertyCollection(const ProductPtr& product,
                                                              const std::optional<Values>& values) {
    if (!values.has_value() || product == nullptr) return 0;
    for (const auto& value : *values) {
        // Products are compared by name, so two different objects for the same product match. The
        // first match is returned and nothing is summed: coins 50 followed by coins 20 gives 50.
        // The property is not checked, which is why callers narrow the collection to one property
        // beforehand.
        if (value != nullptr && value->Product() != nullptr && value->Product()->Name() == product->Name())
            return value->Value();
    }
    return 0;
}

std::optional<Values> QbxHelper::GetTransactionBundleProductValuesForProperty(
    const TransactionPtr& transaction, const PropertyPtr& property) {
    if (transaction == nullptr) return std::nullopt;
    const BundlePtr bundle = transaction->Bundle();
    if (bundle == nullptr) return std::nullopt;
    return bundle->ProductPropertyValues().GetValues(nullptr, property);
}

std::int64_t QbxHelper::GetTransactionBundleProductValueForProperty(const Text& productId,
                                                                    const Text& transactionId,
                                                                    const Text& propertyId) {
    return GetTransactionBundleProductValueForProperty(GetProduct(productId), GetTransaction(transactionId),
                                                       GetProperty(propertyId));
}

std::int64_t QbxHelper::GetTransactionBundleProductValueForProperty(const ProductPtr& product,
                                                                    const TransactionPtr& transaction,
                                                                    const PropertyPtr& property) {
    return GetProductValueFromPropertyCollection(
        product, GetTransactionBundleProductValuesForProperty(transaction, property));
}

std::optional<Values> QbxHelper::GetTransactionCostProductAmounts(const TransactionPtr& transaction) {
    CostPtr cost;
    const IProductCost* productCost = ProductCostOf(transaction, cost);
    // None tells the caller that the transaction has no product cost at all;
    // GetTransactionCostProductAmount turns that into 0.
    if (productCost == nullptr) return std::nullopt;
    return AmountValues(productCost->ProductPropertyValues());
}

std::optional<Values> QbxHelper::GetTransactionCostProductAmounts(const Text& transactionId) {
    return GetTransactionCostProductAmounts(GetTransaction(transactionId));
}

std::int64_t QbxHelper::GetTransactionCostProductAmount(const Text& productId, const Text& transactionId) {
    return GetTransactionCostProductAmount(GetProduct(productId), GetTransaction(transactionId));
}

std::int64_t QbxHelper::GetTransactionCostProductAmount(const ProductPtr& product,
                                                        const TransactionPtr& transaction) {
    return GetProductValueFromPropertyCollection(product, GetTransactionCostProductAmounts(transaction));
}

std::int64_t QbxHelper::GetTransactionProperty(const Text& transactionId, const Text& propertyId) {
    const TransactionPtr transaction = GetTransaction(transactionId);
    const PropertyPtr property = GetProperty(propertyId);
    CostPtr cost;
    const IProductCost* productCost = ProductCostOf(transaction, cost);
    // The property must be tested before GetValues, where null would lift the filter and let a
    // value of some other property be returned.
    if (productCost == nullptr || property == nullptr) return 0;
    const Values values = productCost->ProductPropertyValues().GetValues(nullptr, property);
    // This is the first value on the cost side, whichever product it belongs to. For a cost of 100
    // coins and 5 gems, "amount" gives 100 if the coins are listed first.
    return values.empty() ? 0 : values[0]->Value();
}

bool QbxHelper::IsTransactionOfSingleTypeOnly(const TransactionPtr& transaction, const Text& type) {
    if (transaction == nullptr) return false;
    const BundlePtr bundle = transaction->Bundle();
    if (bundle == nullptr) return false;
    for (const ProductPtr& product : bundle->ProductPropertyValues().Products()) {
        if (product->Type() != type) return false;
    }
    // A bundle without products also gets here, since the loop finds nothing that speaks against
    // the type.
    return true;
}

std::vector<std::string> QbxHelper::GetTransactionProductIds(const Text& transactionId) {
    std::vector<std::string> ids;
    const TransactionPtr transaction = GetTransaction(transactionId);
    if (transaction == nullptr) return ids;
    const BundlePtr bundle = transaction->Bundle();
    if (bundle == nullptr) return ids;
    // The ids come from the container's products and not from its values, so an amount of 3 does
    // not repeat an id as GetProductIdsForTypeFromProductPropertyValues does.
    for (const ProductPtr& product : bundle->ProductPropertyValues().Products())
        ids.push_back(product->Name());
    return ids;
}

std::string QbxHelper::GetSinglePriceForTransaction(const Text& transactionId) {
    const TransactionPtr transaction = GetTransaction(transactionId);
    if (transaction == nullptr) return "";
    const CostPtr cost = transaction->Cost();
    // Tested first, so a cost that implements both interfaces would show its in-app price. With no
    // cost, both casts give null and the text stays empty.
    if (const auto* inAppCost = dynamic_cast<const IInAppPurchaseCost*>(cost.get()))
        return GetIAPPriceFromCost(*inAppCost);
    if (const auto* productCost = dynamic_cast<const IProductCost*>(cost.get()))
        return GetSingleCurrencyPriceFromCost(*productCost);
    return "";
}

std::string QbxHelper::GetIAPPriceFromCost(const IInAppPurchaseCost& inAppCost) {
    const InAppPurchasePtr inApp = RequireInAppPurchase(inAppCost);
    std::string price;
    // The service's price text wins whenever it has one for this name; the computation below is
    // the fallback.
    if (QbxService::Required().TryGetRealPriceStringForProduct(inApp->Name(), price)) return price;
    // Rounded in single precision, as the shop has always shown it; nearbyint
    // rounds halves to even under the default rounding mode.
    const float amount = static_cast<float>(inApp->GetAmount());
    // 4.99 becomes about 499 and rounds to 499, and the division gives the float nearest to 4.99.
    // An exact half shows the rounding to even: 0.125 becomes 12.5, then 12, then 0.12.
    const float cents = std::nearbyint(amount * 100.0f);
    const float rounded = cents / 100.0f;
    char text[64];
    // Writes the shortest text that reads back as the same float, independent of the locale and
    // without padding: 4.99 gives "4.99", but 2.5 gives "2.5" and 5 gives "5". No terminating zero
    // is written, so the string must be cut at the returned pointer.
    const auto written = std::to_chars(text, text + sizeof(text), rounded);
    return std::string(text, written.ptr) + "$";
}

std::string QbxHelper::GetSingleCurrencyPriceFromCost(const IProductCost& cost) {
    const auto& values = cost.ProductPropertyValues();
    const ProductCollection<IProductPropertyValue> products = values.Products();
    // A cost without products shows this literal word, whereas a first product without an amount
    // value gives an empty text.
    if (products.empty()) return "Price";
    const PropertyPtr amount = Catalogue().GetAmountProperty();
    // One currency is shown: for 100 coins and 5 gems, the product listed first decides, and the
    // other is not mentioned.
    const ValuePtr<IProductPropertyValue> value = values.GetValue(products[0], amount);
    return value != nullptr ? std::to_string(value->Value()) : "";
}

ValuePtr<IProductPropertyValue> QbxHelper::GetMissingProductInWalletForTransaction(
    const TransactionPtr& transaction) {
    CostPtr cost;
    const IProductCost* productCost = ProductCostOf(transaction, cost);
    // Null means that nothing is missing. A cost that is not paid in products has nothing to
    // compare with the wallet, so HasEnoughCurrency answers true for it.
    if (productCost == nullptr) return nullptr;
    const auto& values = productCost->ProductPropertyValues();
    for (const ProductPtr& product : values.Products()) {
        for (const auto& costValue : values.GetValues(product, nullptr)) {
            // Every property of the cost is compared, so a required "level" is tested like an
            // amount. Holding exactly the cost is enough: 100 held against 100 passes, 3 held
            // against 5 does not. The returned value is the cost entry, here 5, and not the
            // shortfall of 2.
            if (Held(product, costValue->Property()) < costValue->Value()) return costValue;
        }
    }
    return nullptr;
}

bool QbxHelper::HasEnoughCurrency(const TransactionPtr& transaction, std::string& currencyProductId,
                                  std::int64_t& currencyMissingAmount) {
    const ValuePtr<IProductPropertyValue> missing = GetMissingProductInWalletForTransaction(transaction);
    // Both outputs are written on this path too, so values left from an earlier call do not
    // survive.
    if (missing == nullptr) {
        currencyMissingAmount = 0;
        currencyProductId.clear();
        return true;
    }
    // The wallet is read again because the search returns just the cost entry. With 5 required and
    // 3 held, the missing amount is 2. On overflow the builtin stores the wrapped difference,
    // which the clamp then replaces. Further shortfalls in the same cost are not reported.
    const std::int64_t held = Held(missing->Product(), missing->Property());
    // held < Value, so the difference is positive; it can exceed the 64-bit
    // range only for a very negative held value.
    if (__builtin_sub_overflow(missing->Value(), held, &currencyMissingAmount))
        currencyMissingAmount = std::numeric_limits<std::int64_t>::max();
    currencyProductId = missing->Product()->Name();
    return false;
}

bool QbxHelper::HasEnoughCurrency(const Text& transactionId, std::string& currencyProductId,
                                  std::int64_t& currencyMissingAmount) {
    return HasEnoughCurrency(GetTransaction(transactionId), currencyProductId, currencyMissingAmount);
}

Platform::Task<void> QbxHelper::PerformTransaction(const Text& transactionId,
                                                   TransactionCompletedCallback onTransactionCompleted,
                                                   const Text& placement, const Text& context) {
    // This function is not a coroutine, so a missing callback throws at the call itself, before
    // any task exists.
    if (!onTransactionCompleted) throw Platform::ArgumentNullException("onTransactionCompleted");
    return RunTransaction(transactionId, std::move(onTransactionCompleted),
                          AssociatedData(context, placement));
}

// The parameters are taken by value because the coroutine can outlive the caller's arguments; a
// reference to a temporary id would dangle after the wait.
Platform::Task<void> QbxHelper::RunTransaction(Text transactionId,
                                               TransactionCompletedCallback onTransactionCompleted,
                                               AssociatedData associatedData) {
    const auto failed = [] { return std::make_shared<const TransactionResult>(nullptr, false, nullptr); };
    // An absent or empty id is reported as a failed result through the callback, without asking
    // the catalogue or the service.
    if (!transactionId.has_value() || transactionId->empty()) {
        onTransactionCompleted(failed());
        co_return;
    }
    TransactionResultPtr result;
    // Lookup, start and wait are all covered, so a throw from any of them becomes a failed result.
    // The callback runs after the block, so an exception of its own is not mistaken for a failed
    // transaction.
    try {
        TransactionPtr transaction = GetTransaction(transactionId);
        Platform::Task<QbxUpdate> started =
            QbxService::Required().StartTransaction(std::move(transaction), associatedData);
        const QbxUpdate update = co_await started;
        // Kept in the outer variable because the update ends with this block, before the callback
        // is called.
        result = update.TransactionResult;
    } catch (...) {
        result = nullptr;
    }
    // A result-less update (not made by the service) counts as a failure too.
    onTransactionCompleted(result != nullptr ? result : failed());
}

Platform::Task<bool> QbxHelper::CheckIfEnoughCurrencyAndPerformTransaction(
    const Text& transactionId, TransactionCompletedCallback callback, const Text& placement,
    const Text& context) {
    std::string currencyProductId;
    std::int64_t currencyMissingAmount = 0;
    if (!HasEnoughCurrency(GetTransaction(transactionId), currencyProductId, currencyMissingAmount)) {
        // The callback is not called on this path; the shortage is told by the event and the false
        // result.
        SendNotEnoughCurrencyEvent(currencyProductId, currencyMissingAmount);
        return Platform::Task<bool>::FromResult(false);
    }
    // The transaction is looked up again from its id in RunTransaction; the one checked above is
    // not passed on. A missing callback is noticed here, so with too little currency it goes
    // unreported.
    Platform::Task<void> performed =
        PerformTransaction(transactionId, std::move(callback), placement, context);
    // True means that the purchase was carried through to its callback, not that it succeeded,
    // since RunTransaction turns a failure into a result. GetResult has no value to give; it is
    // called so that an exception held by the task is passed on instead of being answered with
    // true.
    return performed.ContinueWith([](const Platform::Task<void>& task) {
        task.GetResult();
        return true;
    });
}

Platform::Task<RegisterResult> QbxHelper::RegisterInAppPurchases() {
    IQbxService& service = QbxService::Required();
    // The catalogue's transactions are handed over whatever their kind of cost; no selection is
    // made here.
    return service.RegisterInAppSkus(Catalogue().Transactions());
}

// The amount is the shortfall and not the price: 2 when 3 of 5 are held. It comes from
// HasEnoughCurrency, so it is positive and at most the 64-bit maximum.
void QbxHelper::SendNotEnoughCurrencyEvent(const std::string& currencyProductId,
                                           std::int64_t currencyMissingAmount) {
    Core::GlobalEventDispatcher::Publish(
        QbxHelperEvents::OnNotEnoughCurrencyEvent(currencyProductId, currencyMissingAmount));
}

}  // namespace Orvex::Qbx
