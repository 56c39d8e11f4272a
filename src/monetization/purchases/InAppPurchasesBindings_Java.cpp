/*
 * Translates between C++ values and the store module's Java values, in both directions. Outgoing
 * operations pack their arguments into Java values and pass through CallModule, and the answers
 * are unpacked by small helpers that turn null into a zero or empty value. Incoming callbacks
 * arrive in Invoke, which picks the delegate method by name, converts its arguments and forwards
 * them to the listener on the calling thread. Create joins the two directions by giving the proxy
 * to the store provider it registers, so it comes before any callback.
 */
#include "monetization/purchases/InAppPurchasesBindings_Java.h"

#include <utility>

#include "platform/log/Log.h"

namespace Orvex::InAppPurchasing {

namespace Module = Platform::Store::InAppPurchasesModule;
using Platform::Java::As;
using Platform::Java::JavaArgs;
using Platform::Java::JavaException;
using Platform::Java::JavaObjectPtr;
using Platform::Java::JavaValue;
using Platform::Java::StringArray;

namespace {

// A Java String argument; null reads as the empty text.
std::string StringArg(const JavaArgs& args, std::size_t index) {
    // The bounds check comes first because an argument that is missing is an error, while one that
    // is present but null is accepted below.
    if (index >= args.size()) throw JavaException("Missing argument of a delegate method");
    if (std::holds_alternative<std::monostate>(args[index])) return {};
    return As<std::string>(args[index]);
}

// Keeps null apart from an empty text, which StringArg merges; FlatStringToList then decides what
// each means.
std::optional<std::string> OptionalStringArg(const JavaArgs& args, std::size_t index) {
    if (index >= args.size()) throw JavaException("Missing argument of a delegate method");
    if (std::holds_alternative<std::monostate>(args[index])) return std::nullopt;
    return As<std::string>(args[index]);
}

JavaObjectPtr ObjectArg(const JavaArgs& args, std::size_t index) {
    if (index >= args.size()) throw JavaException("Missing argument of a delegate method");
    return As<JavaObjectPtr>(args[index]);
}

// An absent list becomes an empty array, so the module is handed an array in every position.
StringArray ToArray(const ProductIds& ids) { return ids.value_or(StringArray{}); }

// An absent text goes out as the null value, while a present but empty text still goes out as a
// text.
JavaValue StringOrNull(const std::optional<std::string>& text) {
    if (!text) return {};
    return *text;
}

// The module's answers: a null where a primitive was due reads as its zero.
bool ToBool(const JavaValue& value) {
    // A null answer to RegisterProducts therefore counts as a request that was not accepted.
    return std::holds_alternative<std::monostate>(value) ? false : As<bool>(value);
}
double ToDouble(const JavaValue& value) {
    // A null price reads as 0.0, which a caller cannot tell from a real price of zero.
    return std::holds_alternative<std::monostate>(value) ? 0.0 : As<double>(value);
}
std::string ToString(const JavaValue& value) {
    return std::holds_alternative<std::monostate>(value) ? std::string() : As<std::string>(value);
}

// A String field of a record; null reads as the empty text.
std::string StringField(const Platform::Java::JavaObject& object, const char* fieldName) {
    return ToString(object.Get(fieldName));
}

}  // namespace

// In the initialiser list the name listener means the parameter, so the move empties the parameter
// and fills the member.
InAppPurchasesBindings_Java::InAppPurchasesBindings_Java(
    Platform::Java::IJavaBridge& java, std::shared_ptr<InAppPurchasesListener_Java> listener)
    : JavaProxy(ProviderDelegate),
      java_(java),
      javaInAppPurchases(InAppPurchasesClass),
      listener(std::move(listener)) {}

std::shared_ptr<InAppPurchasesBindings_Java> InAppPurchasesBindings_Java::Create(
    Platform::Java::IJavaBridge& java, JavaObjectPtr activity,
    std::shared_ptr<InAppPurchasesListener_Java> listener) {
    // The constructor is private, so make_shared cannot reach it. The shared_ptr must own the
    // object before shared_from_this is called on it below, or that call throws.
    std::shared_ptr<InAppPurchasesBindings_Java> proxy(
        new InAppPurchasesBindings_Java(java, std::move(listener)));
    // The provider gets a proxy that already has its listener, and it is registered only
    // afterwards, so a callback that follows finds everything in place.
    JavaObjectPtr provider =
        java.NewObject(GoogleProviderClass, {std::move(activity), proxy->shared_from_this()});
    (void)proxy->CallModule(Module::RegisterProvider, {std::move(provider)});
    return proxy;
}

JavaValue InAppPurchasesBindings_Java::CallModule(const char* methodName, JavaArgs args) {
    return java_.CallStatic(javaInAppPurchases, methodName, args);
}

// Names are compared one by one, and an unknown name throws even without a listener. With a null
// listener a known callback is dropped, mostly before its arguments are looked at. Surplus
// arguments are ignored.
JavaValue InAppPurchasesBindings_Java::Invoke(const std::string& methodName, const JavaArgs& args) {
    if (methodName == Module::PurchaseComplete) {
        // The listener is called even when the conversion gives no record, so it must handle an
        // absent transaction.
        if (listener) listener->OnPurchaseComplete(ConvertToTransaction(ObjectArg(args, 0)));
    } else if (methodName == Module::PurchaseFailed) {
        // The error code is read straight from args[1] without a helper's bounds check, so the
        // count is checked here for all three arguments.
        if (args.size() < 3) throw JavaException("Missing argument of a delegate method");
        if (listener)
            listener->OnPurchaseFailed(StringArg(args, 0), As<std::int32_t>(args[1]), StringArg(args, 2));
    } else if (methodName == Module::PurchaseCancelled) {
        if (listener) listener->OnPurchaseCancelled(StringArg(args, 0));
    } else if (methodName == Module::PurchaseRestored) {
        if (listener) listener->OnPurchaseRestored(ConvertToTransaction(ObjectArg(args, 0)));
    } else if (methodName == Module::RegisterProductsComplete) {
        // A null argument still reaches the listener, as an empty list.
        if (listener) listener->OnRegisterProductsComplete(FlatStringToList(OptionalStringArg(args, 0)));
    } else if (methodName == Module::RegisterProductsFailed) {
        if (listener) listener->OnRegisterProductsFailed(FlatStringToList(OptionalStringArg(args, 0)));
    } else if (methodName == Module::RestorePurchasesComplete) {
        if (listener) listener->OnRestorePurchasesComplete();
    } else if (methodName == Module::RestorePurchasesFailed) {
        if (listener) listener->OnRestorePurchasesFailed(StringArg(args, 0));
    } else if (methodName == Module::FinishPurchaseComplete) {
        if (listener) listener->OnFinishPurchaseComplete(StringArg(args, 0));
    } else if (methodName == Module::FinishPurchaseFailed) {
        if (listener) listener->OnFinishPurchaseFailed(StringArg(args, 0), StringArg(args, 1));
    } else {
        throw JavaException("No method " + methodName + " in " + ProviderDelegate);
    }
    return {};
}

// The three lists have the same type and are told apart by position alone, so a swapped order
// would compile and register products under the wrong kind.
bool InAppPurchasesBindings_Java::RegisterProducts(const ProductIds& nonConsumableProductIds,
                                                   const ProductIds& consumableProductIds,
                                                   const ProductIds& subscriptionProductIds) {
    return ToBool(CallModule(
        Module::RegisterProducts,
        {ToArray(nonConsumableProductIds), ToArray(consumableProductIds), ToArray(subscriptionProductIds)}));
}

void InAppPurchasesBindings_Java::ForceUpdate() { (void)CallModule(Module::ForceUpdate, {}); }

PurchaseRequestResult InAppPurchasesBindings_Java::PerformPurchase(
    const std::string& productId, const std::optional<std::string>& applicationUsername) {
    // The answer is a Java object, so a second call asks it for its ordinal. The number is cast
    // directly to PurchaseRequestResult, which means both sides must list their constants in the
    // same order.
    const JavaObjectPtr answer = As<JavaObjectPtr>(
        CallModule(Module::PerformPurchase, {productId, StringOrNull(applicationUsername)}));
    if (!answer) return PurchaseRequestResult::Error;
    const auto ordinal = As<std::int32_t>(answer->Call(Module::Ordinal, {}));
    // Casting is limited to the range from OK to Error; a constant outside it becomes Error
    // instead of an enum value no caller knows.
    if (ordinal < static_cast<std::int32_t>(PurchaseRequestResult::OK) ||
        ordinal > static_cast<std::int32_t>(PurchaseRequestResult::Error)) {
        return PurchaseRequestResult::Error;
    }
    return static_cast<PurchaseRequestResult>(ordinal);
}

void InAppPurchasesBindings_Java::RestorePurchases() { (void)CallModule(Module::RestorePurchases, {}); }

double InAppPurchasesBindings_Java::GetPrice(const std::string& productId) {
    return ToDouble(CallModule(Module::GetPrice, {productId}));
}

std::string InAppPurchasesBindings_Java::GetCurrencyCode(const std::string& productId) {
    return ToString(CallModule(Module::GetCurrencyCode, {productId}));
}

std::string InAppPurchasesBindings_Java::GetPriceString(const std::string& productId) {
    return ToString(CallModule(Module::GetPriceString, {productId}));
}

// Only the TransactionId crosses to Java. The outcome comes back later through Invoke, as
// FinishPurchaseComplete or FinishPurchaseFailed.
void InAppPurchasesBindings_Java::FinishTransaction(const Transaction& transaction) {
    (void)CallModule(Module::FinishTransaction, {transaction.TransactionId});
}

std::optional<InAppPurchases::Transaction> InAppPurchasesBindings_Java::ConvertToTransaction(
    const JavaObjectPtr& object) {
    if (!object) return std::nullopt;
    // A purchase of no product cannot be validated or granted.
    std::string productId = StringField(*object, Module::ProductIdField);
    // A null product id was already turned into an empty text by StringField, so this one test
    // covers both. Unlike a null object, this case is logged.
    if (productId.empty()) {
        Platform::Log::Error(RecordWithoutProductIdError);
        return std::nullopt;
    }
    InAppPurchases::Transaction record;
    // Text fields that are null end up empty here without an error, so a record can come out with
    // an empty token, signature or order id.
    record.token = StringField(*object, Module::TokenField);
    record.productId = std::move(productId);
    record.receiptData = StringField(*object, Module::ReceiptDataField);
    record.signature = StringField(*object, Module::SignatureField);
    record.orderId = StringField(*object, Module::OrderIdField);
    // Numbers and flags are read with their exact type and do not pass through the null-tolerant
    // helpers used for the texts.
    record.purchaseDate = object->Get<double>(Module::PurchaseDateField);
    record.subscriptionExpirationDate = object->Get<double>(Module::SubscriptionExpirationDateField);
    record.isRestore = object->Get<bool>(Module::IsRestoreField);
    record.isPendingPayment = object->Get<bool>(Module::IsPendingPaymentField);
    return record;
}

// Writing S for the separator, "aSSb" is cut at 1 and at 2 and gives "a", an empty id and "b".
std::vector<std::string> InAppPurchasesBindings_Java::FlatStringToList(
    const std::optional<std::string>& flatList) {
    std::vector<std::string> ids;
    if (!flatList || flatList->empty()) return ids;
    std::string::size_type start = 0;
    while (true) {
        const auto separator = flatList->find(FLAT_LIST_SEPARATOR, start);
        if (separator == std::string::npos) {
            // The last piece has no separator after it. When the text ends with one, start equals
            // the length, which substr accepts, and the last id is empty.
            ids.push_back(flatList->substr(start));
            return ids;
        }
        ids.push_back(flatList->substr(start, separator - start));
        start = separator + 1;
    }
}

}  // namespace Orvex::InAppPurchasing
