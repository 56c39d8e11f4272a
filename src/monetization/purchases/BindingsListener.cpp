/*
 * Receives the Java module's purchase callbacks and passes them to the listener registered in
 * InAppPurchasesBindings, on the thread they came in on. Each callback goes through ToListener,
 * which looks up the listener and marks the thread as being inside a Java call until the forward
 * returns. Purchase records are converted on the way, inside that marked span.
 */
#include "monetization/purchases/BindingsListener.h"

#include <thread>

#include "core/runtime/UnixTimeHelper.h"
#include "monetization/purchases/InAppPurchasesBindings.h"

namespace Orvex::InAppPurchasing {

namespace {

// Counts a callback as running on the calling thread while it forwards.
class JavaToNativeCall {
public:
    // The thread id is kept so that the destructor pops exactly what was pushed here; a copy would
    // pop the same entry twice, hence the deleted copy operations.
    JavaToNativeCall() : thread_(std::this_thread::get_id()) {
        InAppPurchasesBindings::PushJavaToNativeCall(thread_);
    }
    JavaToNativeCall(const JavaToNativeCall&) = delete;
    JavaToNativeCall& operator=(const JavaToNativeCall&) = delete;
    ~JavaToNativeCall() { InAppPurchasesBindings::PopJavaToNativeCall(thread_); }

private:
    const std::thread::id thread_;
};

// Reads the listener once, so the null test and the call use the same pointer. The forward runs
// before this returns, which is why the callers' lambdas may capture their arguments by reference.
template <class Forward>
void ToListener(Forward&& forward) {
    InAppPurchasesBindingsListener* listener = InAppPurchasesBindings::sListener();
    if (listener == nullptr) return;
    // Must stay a named local: its scope spans the forward, and its destructor also pops when the
    // listener throws.
    const JavaToNativeCall call;
    forward(*listener);
}

// Negative seconds mean none; so do NaN, infinities and times past the
// calendar's end, which the module has no business sending.
std::optional<Core::DateTime> DateOf(double seconds) {
    // Written as a negated comparison because every comparison with NaN is false: NaN >= 0 fails
    // and gives no date, as -1 does, while 0 passes and becomes 1970-01-01.
    if (!(seconds >= 0)) return std::nullopt;
    return Core::UnixTimeHelper::TryToDateTime(seconds, Core::DateTimeKind::Utc);
}

}  // namespace

std::shared_ptr<GooglePlayTransaction> BindingsListener::BuildGooglePlayTransaction(
    const InAppPurchases::Transaction& record) {
    auto receipt = std::make_shared<GooglePlayReceipt>(record.receiptData, record.signature);
    return std::make_shared<GooglePlayTransaction>(
        record.productId, record.token, record.orderId, record.isRestore, record.isPendingPayment,
        DateOf(record.purchaseDate), DateOf(record.subscriptionExpirationDate), std::move(receipt));
}

void BindingsListener::OnPurchaseComplete(const std::optional<InAppPurchases::Transaction>& transaction) {
    // Tested before forwarding because the lambda dereferences the record unconditionally.
    if (!transaction) return;
    ToListener([&](InAppPurchasesBindingsListener& listener) {
        listener.OnPurchaseProcessComplete(BuildGooglePlayTransaction(*transaction));
    });
}

void BindingsListener::OnPurchaseFailed(const std::string& productId, std::int32_t errorCode,
                                        const std::string& errorMessage) {
    ToListener([&](InAppPurchasesBindingsListener& listener) {
        listener.OnPurchaseProcessFailed(productId, errorCode, errorMessage);
    });
}

void BindingsListener::OnPurchaseCancelled(const std::string& productId) {
    ToListener(
        [&](InAppPurchasesBindingsListener& listener) { listener.OnPurchaseProcessCancelled(productId); });
}

void BindingsListener::OnPurchaseRestored(const std::optional<InAppPurchases::Transaction>& transaction) {
    if (!transaction) return;
    ToListener([&](InAppPurchasesBindingsListener& listener) {
        listener.OnPurchaseProcessRestored(BuildGooglePlayTransaction(*transaction));
    });
}

void BindingsListener::OnRegisterProductsComplete(const std::vector<std::string>& registeredProductIds) {
    ToListener([&](InAppPurchasesBindingsListener& listener) {
        listener.OnRegisterProductsComplete(registeredProductIds);
    });
}

void BindingsListener::OnRegisterProductsFailed(const std::vector<std::string>& failedProductIds) {
    ToListener([&](InAppPurchasesBindingsListener& listener) {
        listener.OnRegisterProductsFailed(failedProductIds);
    });
}

void BindingsListener::OnRestorePurchasesComplete() {
    ToListener([](InAppPurchasesBindingsListener& listener) { listener.OnRestorePurchasesComplete(); });
}

void BindingsListener::OnRestorePurchasesFailed(const std::string& error) {
    ToListener([&](InAppPurchasesBindingsListener& listener) { listener.OnRestorePurchasesFailed(error); });
}

void BindingsListener::OnFinishPurchaseComplete(const std::string& productId) {
    ToListener(
        [&](InAppPurchasesBindingsListener& listener) { listener.OnFinishPurchaseComplete(productId); });
}

void BindingsListener::OnFinishPurchaseFailed(const std::string& productId, const std::string& error) {
    ToListener(
        [&](InAppPurchasesBindingsListener& listener) { listener.OnFinishPurchaseFailed(productId, error); });
}

}  // namespace Orvex::InAppPurchasing
