#pragma once

#include <memory>

#include "monetization/purchases/InAppPurchases.h"
#include "monetization/purchases/InAppPurchasesListener_Java.h"
#include "wallet/IInAppPurchasesService.h"

namespace Orvex::InAppPurchasing {

// Forwards the module's callbacks to InAppPurchasesBindings::sListener when
// it is set (dropping them otherwise), counting each as running on its
// thread meanwhile so that nested calls into the module are not attached
// again. Purchase records become GooglePlayTransactions; a null record
// (nothing delivered) is dropped.
class BindingsListener final : public InAppPurchasesListener_Java {
public:
    void OnPurchaseComplete(const std::optional<InAppPurchases::Transaction>& transaction) override;
    void OnPurchaseFailed(const std::string& productId, std::int32_t errorCode,
                          const std::string& errorMessage) override;
    void OnPurchaseCancelled(const std::string& productId) override;
    void OnPurchaseRestored(const std::optional<InAppPurchases::Transaction>& transaction) override;
    void OnRegisterProductsComplete(const std::vector<std::string>& registeredProductIds) override;
    void OnRegisterProductsFailed(const std::vector<std::string>& failedProductIds) override;
    void OnRestorePurchasesComplete() override;
    void OnRestorePurchasesFailed(const std::string& error) override;
    void OnFinishPurchaseComplete(const std::string& productId) override;
    void OnFinishPurchaseFailed(const std::string& productId, const std::string& error) override;

    // The system's transaction of a module record: its receipt from the
    // purchase data and signature, dates from non-negative seconds (UTC;
    // none for NaN, infinite or past 9999-12-31),
    // the token as TransactionId, UserData absent.
    [[nodiscard]] static std::shared_ptr<GooglePlayTransaction> BuildGooglePlayTransaction(
        const InAppPurchases::Transaction& record);
};

}  // namespace Orvex::InAppPurchasing
