#pragma once

// The phone's native store module (a Java library) as this client sees it:
// its entry class with static calls, the provider of the phone store, the
// delegate interface it calls back through, and its purchase record. Only
// the names, argument orders and units are fixed here; the module's inner
// working is its own.
//
// Static calls of EntryClass (arguments in this order):
//   RegisterProvider(provider) -> boolean
//   RegisterProducts(String[] nonConsumableIds, String[] consumableIds, String[] subscriptionIds) -> boolean
//   accepted ForceUpdate(), RestorePurchases() -> void PerformPurchase(productId, accountId) -> an
//   enumeration object; its "ordinal" method gives the request result GetPrice(productId) -> double;
//   GetCurrencyCode(productId), GetPriceString(productId) -> String FinishTransaction(String token) -> void
//   IsProductInHistory(productId) -> boolean
// The provider is created as new GoogleProviderClass(activity, delegate).
//
// Delegate callbacks, on the module's own threads (attached to the VM):
//   purchaseComplete(record), purchaseFailed(productId, int errorCode, errorMessage),
//   purchaseCancelled(productId), purchaseRestored(record), registerProductsComplete(flat ids),
//   registerProductsFailed(flat ids), restorePurchasesComplete(), restorePurchasesFailed(error),
//   finishPurchaseComplete(productId), finishPurchaseFailed(productId, error).
// Flat id lists are ids joined by FlatListSeparator. The module promises that
// a purchase is delivered (purchaseComplete or purchaseRestored) before its
// finish can be asked, and that each FinishTransaction is followed by exactly
// one finishPurchaseComplete or finishPurchaseFailed.
namespace Platform::Store::InAppPurchasesModule {

inline constexpr const char* EntryClass = "com.orvex.inapppurchases.InAppPurchases";
inline constexpr const char* DelegateInterface = "com.orvex.inapppurchases.ProviderDelegate";
inline constexpr const char* GoogleProviderClass = "com.orvex.inapppurchases.providers.GoogleProvider";
inline constexpr const char* TransactionClass = "com.orvex.inapppurchases.Transaction";
inline constexpr char FlatListSeparator = '|';

// Static methods of EntryClass.
inline constexpr const char* RegisterProvider = "registerProvider";
inline constexpr const char* RegisterProducts = "registerProducts";
inline constexpr const char* ForceUpdate = "forceUpdate";
inline constexpr const char* PerformPurchase = "performPurchase";
inline constexpr const char* RestorePurchases = "restorePurchases";
inline constexpr const char* GetPrice = "getPrice";
inline constexpr const char* GetCurrencyCode = "getCurrencyCode";
inline constexpr const char* GetPriceString = "getPriceString";
inline constexpr const char* FinishTransaction = "finishTransaction";
inline constexpr const char* IsProductInHistory = "isProductInHistory";
// The method of PerformPurchase's answer giving the request result (int).
inline constexpr const char* Ordinal = "ordinal";

// Methods of DelegateInterface.
inline constexpr const char* PurchaseComplete = "purchaseComplete";
inline constexpr const char* PurchaseFailed = "purchaseFailed";
inline constexpr const char* PurchaseCancelled = "purchaseCancelled";
inline constexpr const char* PurchaseRestored = "purchaseRestored";
inline constexpr const char* RegisterProductsComplete = "registerProductsComplete";
inline constexpr const char* RegisterProductsFailed = "registerProductsFailed";
inline constexpr const char* RestorePurchasesComplete = "restorePurchasesComplete";
inline constexpr const char* RestorePurchasesFailed = "restorePurchasesFailed";
inline constexpr const char* FinishPurchaseComplete = "finishPurchaseComplete";
inline constexpr const char* FinishPurchaseFailed = "finishPurchaseFailed";

// Fields of a TransactionClass record. Dates are seconds since 1970-01-01
// 00:00:00 UTC (double); a negative date means none.
inline constexpr const char* TokenField = "_token";
inline constexpr const char* ProductIdField = "_productId";
inline constexpr const char* ReceiptDataField = "_receiptData";
inline constexpr const char* SignatureField = "_signature";
inline constexpr const char* OrderIdField = "_orderId";
inline constexpr const char* PurchaseDateField = "_purchaseDate";
inline constexpr const char* SubscriptionExpirationDateField = "_subscriptionExpirationDate";
inline constexpr const char* IsRestoreField = "_isRestore";
inline constexpr const char* IsPendingPaymentField = "_isPendingPayment";

}  // namespace Platform::Store::InAppPurchasesModule
