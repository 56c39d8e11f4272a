#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "wallet/IInAppPurchasesService.h"

namespace Orvex::InAppPurchasing {

// What the store bridge reports, implemented by the purchase service.
//
// Contract: called by InAppPurchasesBindings on the store module's threads,
// one callback at a time per module thread, in the order the module reports;
// the implementation hands anything touching game state to the main thread.
// A callback may call back into InAppPurchasesBindings on its own thread (that
// thread is not attached to the VM again). A delivered purchase arrives before
// its finish can be asked; each FinishTransaction is answered by exactly one
// OnFinishPurchaseComplete or OnFinishPurchaseFailed naming its product.
class InAppPurchasesBindingsListener {
public:
    virtual ~InAppPurchasesBindingsListener() = default;

    // The product ids the store accepted (may include ids not asked for).
    virtual void OnRegisterProductsComplete(const std::vector<std::string>& registeredProductIds) = 0;
    virtual void OnRegisterProductsFailed(const std::vector<std::string>& failedProductIds) = 0;
    // A purchase delivered by the store (a GooglePlayTransaction on this
    // platform, UserData absent; never null); the listener may attach its
    // data to it.
    virtual void OnPurchaseProcessComplete(std::shared_ptr<Transaction> transaction) = 0;
    virtual void OnPurchaseProcessFailed(const std::string& productId, std::int32_t errorCode,
                                         const std::string& errorMessage) = 0;
    virtual void OnPurchaseProcessCancelled(const std::string& productId) = 0;
    // A purchase reported by a restore or again by the store (IsRestore set).
    virtual void OnPurchaseProcessRestored(std::shared_ptr<Transaction> transaction) = 0;
    virtual void OnRestorePurchasesComplete() = 0;
    virtual void OnRestorePurchasesFailed(const std::string& error) = 0;
    virtual void OnFinishPurchaseComplete(const std::string& productId) = 0;
    virtual void OnFinishPurchaseFailed(const std::string& productId, const std::string& error) = 0;
};

}  // namespace Orvex::InAppPurchasing
