/*
 * Builds the result of a store purchase, filling its price fields in the constructor body from two
 * independent sources: the store service and the transaction's cost.
 */
#include "wallet/QbxResults.h"

namespace Orvex::Qbx {

InAppPurchaseTransactionResult::InAppPurchaseTransactionResult(
    TransactionPtr transaction, InAppPurchasing::Transaction inAppPurchaseTransaction, bool success,
    TransactionErrorPtr error)
    : TransactionResult(std::move(transaction), success, std::move(error)),
      InAppPurchaseTransaction(std::move(inAppPurchaseTransaction)) {
    // Read from the member, because the parameter of the same type was moved from above.
    FillPrices(InAppPurchaseTransaction->ProductId);
}

InAppPurchaseTransactionResult::InAppPurchaseTransactionResult(
    TransactionPtr transaction, const std::optional<std::string>& inAppPurchaseProductId, bool success,
    TransactionErrorPtr error)
    : TransactionResult(std::move(transaction), success, std::move(error)) {
    FillPrices(inAppPurchaseProductId);
}

void InAppPurchaseTransactionResult::FillPrices(const std::optional<std::string>& productId) {
    // Without a product id or a store service the local fields stay empty, yet the default price
    // is still looked up below.
    if (productId.has_value()) {
        if (InAppPurchasing::IInAppPurchasesService* store =
                InAppPurchasing::InAppPurchasesService::Implementation()) {
            LocalPrice = store->PriceForProduct(*productId);
            LocalCurrencyCode = store->CurrencyCodeForProduct(*productId);
        }
    }
    if (Transaction == nullptr) return;
    const CostPtr cost = Transaction->Cost();
    // `cost` keeps the object alive while this raw pointer is used; a null cost or one of another
    // kind gives null here.
    const auto* inAppCost = dynamic_cast<const IInAppPurchaseCost*>(cost.get());
    if (inAppCost == nullptr) return;
    if (InAppPurchasePtr inApp = inAppCost->InAppPurchase()) DefaultPrice = inApp->GetAmount();
}

}  // namespace Orvex::Qbx
