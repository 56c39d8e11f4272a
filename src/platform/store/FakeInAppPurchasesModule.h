#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/java/FakeJavaBridge.h"
#include "platform/store/InAppPurchasesModule.h"

namespace Platform::Store {

// Plays the phone's native store module in tests, inside a FakeJavaBridge:
// it defines the module's entry class and phone store provider there, keeps
// a catalogue of store products and the purchases made, and calls the
// registered delegate back on its own threads (Java threads, attached to the
// VM), one callback at a time, in the order the calls and the test's
// scripting asked for them. Callbacks are spread round-robin over the
// module's threads, so consecutive callbacks may come from different threads.
//
// Its promises: a purchase is delivered (purchaseComplete or purchaseRestored)
// before its token is known to the client, and every finishTransaction is
// answered by exactly one finishPurchaseComplete or finishPurchaseFailed.
//
// A purchase is requested (performPurchase answered OK) until the test
// delivers, fails or cancels it; owned once delivered, until it is finished;
// finished afterwards. forceUpdate reports every owned purchase again
// (purchaseComplete); restorePurchases reports every owned purchase and every
// finished one of a product registered as non-consumable or subscription
// (purchaseRestored, its record's isRestore set), then restorePurchasesComplete.
//
// Thread-safe. The bridge outlives the module; destroying the module stops
// its threads after the callback running, dropping the ones still queued.
class FakeInAppPurchasesModule {
public:
    struct Product {
        std::string id;
        double price = 0;
        std::string currencyCode;
        std::string priceString;
    };
    enum class PurchaseState { Requested, Owned, Finished };
    struct Purchase {
        std::string token;
        std::string productId;
        std::string orderId;
        std::string receiptData;
        std::string signature;
        // The account id given to performPurchase (absent when null).
        std::optional<std::string> accountId;
        // Seconds since 1970-01-01 00:00:00 UTC; negative means none.
        double purchaseDate = -1;
        bool isPendingPayment = false;
        PurchaseState state = PurchaseState::Requested;
    };
    // One callback made (or dropped for want of a registered delegate).
    struct Callback {
        std::string method;
        Java::JavaArgs args;
        std::thread::id thread;
        bool delivered = false;
    };

    explicit FakeInAppPurchasesModule(Java::FakeJavaBridge& java, int threadCount = 2);
    FakeInAppPurchasesModule(const FakeInAppPurchasesModule&) = delete;
    FakeInAppPurchasesModule& operator=(const FakeInAppPurchasesModule&) = delete;
    ~FakeInAppPurchasesModule();

    // ---- scripting ---------------------------------------------------------
    // A product the store sells; registration accepts exactly the known ids.
    void AddProduct(Product product);
    // The answer of later registerProducts calls (true by default).
    void SetRegisterAccepted(bool accepted);
    // The next accepted registration reports registerProductsFailed with the
    // ids asked for.
    void FailNextRegister();
    // The ordinal later performPurchase answers carry (0, OK, by default);
    // a purchase is kept only when it is 0.
    void SetPurchaseAnswer(std::int32_t ordinal);
    // While set, a purchase answered OK is delivered at once.
    void SetAutoDeliver(bool autoDeliver);
    // The purchase date later records carry (seconds; negative: none).
    void SetPurchaseDate(double seconds);
    // Tokens are this prefix and a counter ("token-1", ...); a test that
    // plays a restart gives the second module another prefix.
    void SetTokenPrefix(std::string prefix);
    // The next finishTransaction is answered finishPurchaseFailed with `error`.
    void FailNextFinish(std::string error);
    // The next restorePurchases ends in restorePurchasesFailed with `error`.
    void FailNextRestore(std::string error);

    // ---- the store's side --------------------------------------------------
    // The oldest requested purchase of the product is delivered; answers its
    // token. Throws std::logic_error when none is requested.
    std::string Deliver(const std::string& productId);
    // The oldest requested purchase of the product fails or is cancelled.
    void Fail(const std::string& productId, std::int32_t errorCode, const std::string& errorMessage);
    void Cancel(const std::string& productId);
    // An owned purchase left from an earlier run; answers its token. It is
    // reported by forceUpdate, restorePurchases or Redeliver.
    std::string AddOwnedPurchase(const std::string& productId);
    // Reports an owned purchase again (purchaseComplete).
    void Redeliver(const std::string& token);

    // Blocks until every queued callback has run. Not on a module thread.
    void WaitIdle();

    // ---- observation -------------------------------------------------------
    [[nodiscard]] std::vector<Callback> Callbacks() const;
    // The method names of the callbacks made, in order.
    [[nodiscard]] std::vector<std::string> CallbackNames() const;
    [[nodiscard]] std::vector<Purchase> Purchases() const;
    [[nodiscard]] std::optional<Purchase> FindPurchase(const std::string& token) const;
    // The tokens of every finishTransaction call, in order.
    [[nodiscard]] std::vector<std::string> FinishRequests() const;
    // The module's threads.
    [[nodiscard]] std::vector<std::thread::id> ThreadIds() const;
    // What delegate calls threw, in order (a sound client throws nothing).
    [[nodiscard]] std::vector<std::string> Errors() const;
    [[nodiscard]] int ForceUpdates() const;

private:
    Java::JavaValue OnStatic(const std::string& methodName, const Java::JavaArgs& args);
    Java::JavaObjectPtr NewProvider(const Java::JavaArgs& args);

    // Under mutex_.
    void Queue(std::string method, Java::JavaArgs args);
    Purchase& NewPurchase(const std::string& productId, std::optional<std::string> accountId);
    Purchase* OldestRequested(const std::string& productId);
    Purchase* ByToken(const std::string& token);
    [[nodiscard]] Java::JavaObjectPtr Record(const Purchase& purchase, bool isRestore) const;
    void QueueDelivery(const Purchase& purchase, bool isRestore);

    void Work(int index);

    Java::FakeJavaBridge& java_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Product> products_;
    std::set<std::string> durableProducts_;
    bool registerAccepted_ = true;
    bool failNextRegister_ = false;
    std::int32_t purchaseAnswer_ = 0;
    bool autoDeliver_ = false;
    double purchaseDate_ = 0;
    std::string tokenPrefix_ = "token-";
    int nextPurchase_ = 1;
    std::optional<std::string> nextFinishError_;
    std::optional<std::string> nextRestoreError_;
    std::vector<Purchase> purchases_;
    std::vector<std::string> finishRequests_;
    int forceUpdates_ = 0;

    std::vector<std::pair<Java::JavaObjectPtr, Java::JavaProxyPtr>> providers_;
    Java::JavaProxyPtr delegate_;

    struct Pending {
        std::string method;
        Java::JavaArgs args;
    };
    std::deque<Pending> queue_;
    bool running_ = false;
    int turn_ = 0;
    bool stopping_ = false;
    std::vector<Callback> callbacks_;
    std::vector<std::string> errors_;
    std::vector<std::thread> threads_;
    std::vector<std::thread::id> threadIds_;
};

}  // namespace Platform::Store
