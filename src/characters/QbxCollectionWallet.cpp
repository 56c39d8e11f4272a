/*
 * Answers the collection's wallet questions by forwarding each call to the static QbxHelper
 * functions, keeping no state of its own, so code holding the wallet object needn't depend on the
 * helper.
 */
#include "characters/QbxCollectionWallet.h"

#include "wallet/QbxHelper.h"

namespace Corvalis::Characters {

using Orvex::Qbx::QbxHelper;

std::int64_t QbxCollectionWallet::GetProductPropertyValueInWallet(const std::string& productId,
                                                                  const std::string& propertyId) const {
    return QbxHelper::GetProductPropertyValueInWallet(productId, propertyId);
}

std::int64_t QbxCollectionWallet::GetTransactionProperty(const std::string& transactionId,
                                                         const std::string& propertyId) const {
    return QbxHelper::GetTransactionProperty(transactionId, propertyId);
}

std::int64_t QbxCollectionWallet::GetTransactionCostProductAmount(const std::string& productId,
                                                                  const std::string& transactionId) const {
    return QbxHelper::GetTransactionCostProductAmount(productId, transactionId);
}

bool QbxCollectionWallet::HasEnoughCurrency(const std::string& transactionId) const {
    // The helper also reports which currency is short and by how much. Both are dropped here, as
    // the caller gets only yes or no.
    std::string currencyProductId;
    std::int64_t currencyMissingAmount = 0;
    return QbxHelper::HasEnoughCurrency(transactionId, currencyProductId, currencyMissingAmount);
}

// The currency and shortfall must come from the caller, since HasEnoughCurrency doesn't pass them
// on.
void QbxCollectionWallet::SendNotEnoughCurrencyEvent(const std::string& currencyProductId,
                                                     std::int64_t currencyMissingAmount) {
    QbxHelper::SendNotEnoughCurrencyEvent(currencyProductId, currencyMissingAmount);
}

}  // namespace Corvalis::Characters
