#pragma once

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "monetization/purchases/InAppPurchasesBindingsListener.h"
#include "wallet/IInAppPurchasesService.h"

namespace Orvex::InAppPurchasing {

class InAppPurchasesBindings_Java;

// The purchase service's way into the phone's native store module, and the
// module's way back (to sListener).
//
// Set-up happens on first use of any operation (the purchase service's
// constructor causes it), on the main thread, through the Java VM installed
// in Platform::Java::JavaInterop at that moment: the current activity is read,
// the proxy of the module's delegate interface is made and the module's phone
// store provider is created over it and registered. The set-up and the
// listener last until the engine is destroyed; the next engine's first use
// sets up anew.
//
// Every call into the module goes through WrapJniThreadAction and may come
// from any thread: the main thread, a module thread inside one of its
// callbacks (nested calls run there directly), or another thread (attached to
// the VM for the call and detached afterwards).
class InAppPurchasesBindings {
public:
    InAppPurchasesBindings() = delete;

    // Who receives the module's callbacks; a callback arriving while it is
    // null is dropped. The listener outlives every callback it may receive
    // (clear it, and let the module's threads finish, before destroying it).
    static void setListener(InAppPurchasesBindingsListener* listener);
    [[nodiscard]] static InAppPurchasesBindingsListener* sListener();

    // Asks the store to register products; an absent list is sent empty.
    // True when the module accepted the request (its answer follows as
    // OnRegisterProductsComplete or OnRegisterProductsFailed).
    [[nodiscard]] static bool RegisterProducts(const ProductIds& nonConsumableProductIds,
                                               const ProductIds& consumableProductIds,
                                               const ProductIds& subscriptionProductIds);
    static void ForceUpdate();
    // Starts a store purchase for the account (absent: nobody signed in).
    // An answer the module cannot give (no answer, an unknown ordinal) is Error.
    [[nodiscard]] static PurchaseRequestResult PerformPurchase(
        const std::string& productId, const std::optional<std::string>& applicationUsername);
    static void RestorePurchases();
    // The store's local price, currency code and formatted price of a product.
    [[nodiscard]] static double GetPrice(const std::string& productId);
    [[nodiscard]] static std::string GetCurrencyCode(const std::string& productId);
    [[nodiscard]] static std::string GetPriceString(const std::string& productId);
    // Asks the store to acknowledge or consume the purchase (by its
    // TransactionId, the purchase token); answered by OnFinishPurchaseComplete
    // or OnFinishPurchaseFailed.
    static void FinishTransaction(const Transaction& transaction);
    // No effect on this platform.
    static void SetProductStorePromotionOrder(const std::vector<std::string>& productIds);
    static void SetProductStoreVisibility(const std::vector<ProductVisibility>& productsVisibility);
    // Not offered on this platform: false, and nothing follows.
    [[nodiscard]] static bool FetchProductStorePromotionOrder();
    [[nodiscard]] static bool FetchProductStoreVisibility();

    // The number of module callbacks running on each thread, under their lock.
    static void PushJavaToNativeCall(std::thread::id threadId);
    // Never goes below 0.
    static void PopJavaToNativeCall(std::thread::id threadId);
    [[nodiscard]] static bool IsOnJavaToNativeCall(std::thread::id threadId);

    // Runs `call` where the VM can serve it: directly on the main thread and
    // on a thread inside a module callback; on any other thread after
    // attaching it to the VM, detaching it afterwards only when the attach
    // succeeded (the call runs even when it failed). Answers the call's result.
    template <class Call>
    static std::invoke_result_t<Call&> WrapJniThreadAction(Call&& call) {
        const AttachScope scope;
        return call();
    }

private:
    // Attaches the calling thread for its lifetime when it needs it.
    class AttachScope {
    public:
        AttachScope();
        AttachScope(const AttachScope&) = delete;
        AttachScope& operator=(const AttachScope&) = delete;
        ~AttachScope();

    private:
        bool detach_ = false;
    };

    // The proxy, set up on first use.
    static std::shared_ptr<InAppPurchasesBindings_Java> sJavaBindings();
};

}  // namespace Orvex::InAppPurchasing
