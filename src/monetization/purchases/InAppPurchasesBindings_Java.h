#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "monetization/purchases/InAppPurchases.h"
#include "monetization/purchases/InAppPurchasesListener_Java.h"
#include "platform/java/IJavaBridge.h"
#include "platform/store/InAppPurchasesModule.h"
#include "wallet/IInAppPurchasesService.h"

namespace Orvex::InAppPurchasing {

// The proxy between this client and the store module: it implements the
// module's delegate interface (the module calls it on its own threads and it
// forwards, converted, to its listener) and makes the static calls into the
// module's entry class. Calls into the module are made by the caller's
// thread as it is; InAppPurchasesBindings wraps them for the VM.
class InAppPurchasesBindings_Java final : public Platform::Java::JavaProxy,
                                          public std::enable_shared_from_this<InAppPurchasesBindings_Java> {
public:
    static constexpr const char* ProviderDelegate = Platform::Store::InAppPurchasesModule::DelegateInterface;
    static constexpr const char* InAppPurchasesClass = Platform::Store::InAppPurchasesModule::EntryClass;
    static constexpr const char* GoogleProviderClass =
        Platform::Store::InAppPurchasesModule::GoogleProviderClass;
    static constexpr const char* TransactionClass = Platform::Store::InAppPurchasesModule::TransactionClass;
    static constexpr char FLAT_LIST_SEPARATOR = Platform::Store::InAppPurchasesModule::FlatListSeparator;

    // Makes the proxy, creates the phone store provider over (activity,
    // proxy) and registers it with the module (its answer is not used). The
    // VM and the listener outlive the proxy.
    [[nodiscard]] static std::shared_ptr<InAppPurchasesBindings_Java> Create(
        Platform::Java::IJavaBridge& java, Platform::Java::JavaObjectPtr activity,
        std::shared_ptr<InAppPurchasesListener_Java> listener);

    // One delegate method called by the module; answers null. A method the
    // delegate interface does not have throws JavaException.
    Platform::Java::JavaValue Invoke(const std::string& methodName,
                                     const Platform::Java::JavaArgs& args) override;

    [[nodiscard]] bool RegisterProducts(const ProductIds& nonConsumableProductIds,
                                        const ProductIds& consumableProductIds,
                                        const ProductIds& subscriptionProductIds);
    void ForceUpdate();
    [[nodiscard]] PurchaseRequestResult PerformPurchase(
        const std::string& productId, const std::optional<std::string>& applicationUsername);
    void RestorePurchases();
    [[nodiscard]] double GetPrice(const std::string& productId);
    [[nodiscard]] std::string GetCurrencyCode(const std::string& productId);
    [[nodiscard]] std::string GetPriceString(const std::string& productId);
    void FinishTransaction(const Transaction& transaction);

    static constexpr const char* RecordWithoutProductIdError =
        "[InAppPurchases] A store purchase record without a product id was refused";

    // The module's record read from its Java object by the nine field names;
    // absent for a null object, and for a record whose product id is null or
    // empty (logged as RecordWithoutProductIdError: the purchase is left to the
    // store, which reports it again later). Throws JavaException for a
    // missing field.
    [[nodiscard]] static std::optional<InAppPurchases::Transaction> ConvertToTransaction(
        const Platform::Java::JavaObjectPtr& object);
    // An absent or empty text gives no ids; otherwise every piece between
    // separators is an id, empty pieces included, in order.
    [[nodiscard]] static std::vector<std::string> FlatStringToList(
        const std::optional<std::string>& flatList);

private:
    InAppPurchasesBindings_Java(Platform::Java::IJavaBridge& java,
                                std::shared_ptr<InAppPurchasesListener_Java> listener);

    Platform::Java::JavaValue CallModule(const char* methodName, Platform::Java::JavaArgs args);

    Platform::Java::IJavaBridge& java_;
    // The handle of the module's entry class.
    const std::string javaInAppPurchases;
    const std::shared_ptr<InAppPurchasesListener_Java> listener;
};

}  // namespace Orvex::InAppPurchasing
