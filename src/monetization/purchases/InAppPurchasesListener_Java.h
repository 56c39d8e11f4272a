#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "monetization/purchases/InAppPurchases.h"

namespace Orvex::InAppPurchasing {

// The receiving side of the store module's callbacks, after the proxy has
// converted the Java arguments: one operation per Java delegate method, on
// the Java thread that called it. A record is absent when Java passed null.
class InAppPurchasesListener_Java {
public:
    virtual ~InAppPurchasesListener_Java() = default;

    virtual void OnPurchaseComplete(const std::optional<InAppPurchases::Transaction>& transaction) = 0;
    virtual void OnPurchaseFailed(const std::string& productId, std::int32_t errorCode,
                                  const std::string& errorMessage) = 0;
    virtual void OnPurchaseCancelled(const std::string& productId) = 0;
    virtual void OnPurchaseRestored(const std::optional<InAppPurchases::Transaction>& transaction) = 0;
    virtual void OnRegisterProductsComplete(const std::vector<std::string>& registeredProductIds) = 0;
    virtual void OnRegisterProductsFailed(const std::vector<std::string>& failedProductIds) = 0;
    virtual void OnRestorePurchasesComplete() = 0;
    virtual void OnRestorePurchasesFailed(const std::string& error) = 0;
    virtual void OnFinishPurchaseComplete(const std::string& productId) = 0;
    virtual void OnFinishPurchaseFailed(const std::string& productId, const std::string& error) = 0;
};

}  // namespace Orvex::InAppPurchasing
