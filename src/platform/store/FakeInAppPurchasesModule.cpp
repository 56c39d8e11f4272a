/*
 * Simulates the Java side of an in-app store behind a FakeJavaBridge, using its own threads as
 * Java threads. Static calls arrive in OnStatic, which updates the product and purchase tables
 * under mutex_ and queues callbacks instead of making them. Work takes the queue in order, one
 * callback at a time, and invokes the registered delegate with the lock released. Deliver, Fail,
 * Cancel and similar controls act on the same tables and queue. Callbacks reach a delegate only
 * after its provider has been constructed and then registered.
 */
#include "platform/store/FakeInAppPurchasesModule.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Platform::Store {

namespace Module = InAppPurchasesModule;
using Java::As;
using Java::JavaArgs;
using Java::JavaException;
using Java::JavaObjectPtr;
using Java::JavaValue;
using Java::StringArray;

namespace {

// Tells a missing argument from a Java null: with one null argument, index 0 gives an empty string
// and index 1 throws.
std::string StringArg(const JavaArgs& args, std::size_t index) {
    if (index >= args.size()) throw JavaException("Missing argument");
    if (std::holds_alternative<std::monostate>(args[index])) return {};
    return As<std::string>(args[index]);
}

StringArray ArrayArg(const JavaArgs& args, std::size_t index) {
    if (index >= args.size()) throw JavaException("Missing argument");
    if (std::holds_alternative<std::monostate>(args[index])) return {};
    return As<StringArray>(args[index]);
}

// Separators go by position, so an empty id still keeps its place; no ids give an empty string.
std::string Join(const std::vector<std::string>& ids) {
    std::string flat;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) flat += Module::FlatListSeparator;
        flat += ids[i];
    }
    return flat;
}

// The answer object of performPurchase: an enumeration constant.
JavaObjectPtr RequestAnswer(std::int32_t ordinal) {
    auto answer = std::make_shared<Java::FakeJavaObject>("com.orvex.inapppurchases.PurchaseRequestResult");
    answer->SetMethod(Module::Ordinal, [ordinal](const JavaArgs&) -> JavaValue { return ordinal; });
    return answer;
}

}  // namespace

FakeInAppPurchasesModule::FakeInAppPurchasesModule(Java::FakeJavaBridge& java, int threadCount)
    : java_(java) {
    java_.DefineStatics(Module::EntryClass, [this](const std::string& methodName, const JavaArgs& args) {
        return OnStatic(methodName, args);
    });
    java_.DefineConstructor(Module::GoogleProviderClass,
                            [this](const JavaArgs& args) { return NewProvider(args); });
    // A count of zero or less still starts one worker, as otherwise nothing would empty the queue.
    const int count = std::max(1, threadCount);
    // Held over the whole loop: each new worker first locks mutex_, so none runs a callback before
    // all thread ids are listed and marked. Work divides by the size of that list.
    std::lock_guard lock(mutex_);
    for (int i = 0; i < count; ++i) {
        threads_.emplace_back([this, i] { Work(i); });
        threadIds_.push_back(threads_.back().get_id());
        java_.MarkJavaThread(threadIds_.back());
    }
}

FakeInAppPurchasesModule::~FakeInAppPurchasesModule() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that a worker about to sleep cannot miss it. Callbacks not yet
        // started are dropped; one already running finishes before its thread is joined.
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    for (std::thread::id id : threadIds_) java_.UnmarkJavaThread(id);
    // The handlers set by the constructor capture this, so they are replaced by ones that throw
    // before the object goes.
    java_.DefineStatics(Module::EntryClass, [](const std::string&, const JavaArgs&) -> JavaValue {
        throw JavaException("The store module is gone");
    });
    java_.DefineConstructor(Module::GoogleProviderClass, [](const JavaArgs&) -> JavaObjectPtr {
        throw JavaException("The store module is gone");
    });
}

JavaObjectPtr FakeInAppPurchasesModule::NewProvider(const JavaArgs& args) {
    if (args.size() != 2) throw JavaException("GoogleProvider(activity, delegate) takes two arguments");
    auto delegate = As<Java::JavaProxyPtr>(args[1]);
    if (!delegate || delegate->JavaInterface() != Module::DelegateInterface) {
        throw JavaException(std::string("GoogleProvider needs a ") + Module::DelegateInterface);
    }
    auto provider = std::make_shared<Java::FakeJavaObject>(Module::GoogleProviderClass);
    std::lock_guard lock(mutex_);
    // Only remembers which delegate belongs to the provider. Nothing is delivered to it until
    // registerProvider names this same object.
    providers_.emplace_back(provider, std::move(delegate));
    return provider;
}

JavaValue FakeInAppPurchasesModule::OnStatic(const std::string& methodName, const JavaArgs& args) {
    // Held for the whole call, as Queue, NewPurchase and ByToken need it. Workers need it too, so
    // callbacks queued here cannot start before the call ends.
    std::unique_lock lock(mutex_);
    if (methodName == Module::RegisterProvider) {
        const JavaObjectPtr provider = As<JavaObjectPtr>(args.at(0));
        for (const auto& [known, delegate] : providers_) {
            // Compares object identity. Registering another known provider replaces the delegate,
            // while an unknown one leaves the present delegate in place.
            if (known == provider) {
                delegate_ = delegate;
                return true;
            }
        }
        return false;
    }
    if (methodName == Module::RegisterProducts) {
        if (args.size() != 3) throw JavaException("registerProducts takes three arrays");
        // A refusal queues no callback and does not use up a failure set by FailNextRegister.
        if (!registerAccepted_) return false;
        std::vector<std::string> asked;
        for (std::size_t i = 0; i < 3; ++i) {
            for (std::string& id : ArrayArg(args, i)) {
                // Ids of the first and third arrays are durable, those of the second are not: {a},
                // {b}, {c} makes a and c durable. The id is copied here because the next line
                // moves it away.
                if (i != 1) durableProducts_.insert(id);
                asked.push_back(std::move(id));
            }
        }
        if (std::exchange(failNextRegister_, false)) {
            Queue(Module::RegisterProductsFailed, {Join(asked)});
        } else {
            std::vector<std::string> known;
            for (const std::string& id : asked) {
                // Only ids known from AddProduct are reported: asking for a, b and c when b was
                // not added reports a and c. A failure names all the asked ids instead.
                if (products_.contains(id)) known.push_back(id);
            }
            Queue(Module::RegisterProductsComplete, {Join(known)});
        }
        return true;
    }
    if (methodName == Module::ForceUpdate) {
        ++forceUpdates_;
        for (const Purchase& purchase : purchases_) {
            // Owned purchases are delivered again on each call, as completed rather than restored,
            // until they are finished.
            if (purchase.state == PurchaseState::Owned) QueueDelivery(purchase, false);
        }
        return {};
    }
    if (methodName == Module::PerformPurchase) {
        const std::string productId = StringArg(args, 0);
        std::optional<std::string> accountId;
        if (args.size() > 1 && !std::holds_alternative<std::monostate>(args[1]))
            accountId = As<std::string>(args[1]);
        // Only answer 0 creates a purchase. With any other ordinal the caller gets just the answer
        // object and no callback follows.
        if (purchaseAnswer_ == 0) {
            Purchase& purchase = NewPurchase(productId, std::move(accountId));
            if (autoDeliver_) {
                purchase.state = PurchaseState::Owned;
                QueueDelivery(purchase, false);
            }
        }
        return RequestAnswer(purchaseAnswer_);
    }
    if (methodName == Module::RestorePurchases) {
        if (auto error = std::exchange(nextRestoreError_, std::nullopt)) {
            Queue(Module::RestorePurchasesFailed, {*error});
            return {};
        }
        for (const Purchase& purchase : purchases_) {
            const bool durable = durableProducts_.contains(purchase.productId);
            // An owned purchase is restored whatever its kind, a finished one only if its product
            // is durable; a finished consumable stays gone.
            if (purchase.state == PurchaseState::Owned ||
                (purchase.state == PurchaseState::Finished && durable)) {
                QueueDelivery(purchase, true);
            }
        }
        // Queued last, so it runs after the restored purchases queued above.
        Queue(Module::RestorePurchasesComplete, {});
        return {};
    }
    if (methodName == Module::GetPrice || methodName == Module::GetCurrencyCode ||
        methodName == Module::GetPriceString) {
        auto found = products_.find(StringArg(args, 0));
        // An unknown product gives a price of 0.0 and empty texts, not an exception.
        if (methodName == Module::GetPrice) return found == products_.end() ? 0.0 : found->second.price;
        if (found == products_.end()) return std::string();
        return methodName == Module::GetCurrencyCode ? found->second.currencyCode : found->second.priceString;
    }
    if (methodName == Module::FinishTransaction) {
        const std::string token = StringArg(args, 0);
        // Recorded before the checks, so failed and repeated requests are listed too.
        finishRequests_.push_back(token);
        Purchase* purchase = ByToken(token);
        // A token that is unknown or not yet delivered fails with an empty product id, and leaves
        // an error set by FailNextFinish for a later request. That error, when used, leaves the
        // purchase's state as it was, so it can be finished again.
        if (purchase == nullptr || purchase->state == PurchaseState::Requested) {
            Queue(Module::FinishPurchaseFailed, {std::string(), std::string("Unknown purchase token")});
        } else if (auto error = std::exchange(nextFinishError_, std::nullopt)) {
            Queue(Module::FinishPurchaseFailed, {purchase->productId, *error});
        } else if (purchase->state == PurchaseState::Finished &&
                   !durableProducts_.contains(purchase->productId)) {
            // A consumable can be finished once. A durable purchase skips this branch and
            // completes again each time.
            Queue(Module::FinishPurchaseFailed,
                  {purchase->productId, std::string("Purchase already consumed")});
        } else {
            purchase->state = PurchaseState::Finished;
            Queue(Module::FinishPurchaseComplete, {purchase->productId});
        }
        return {};
    }
    if (methodName == Module::IsProductInHistory) {
        const std::string productId = StringArg(args, 0);
        // Owned and finished purchases count, requests do not. Failed and cancelled ones were
        // erased, so they leave no trace.
        return std::any_of(purchases_.begin(), purchases_.end(), [&](const Purchase& purchase) {
            return purchase.productId == productId && purchase.state != PurchaseState::Requested;
        });
    }
    throw JavaException("No method " + methodName + " in " + Module::EntryClass);
}

void FakeInAppPurchasesModule::Queue(std::string method, JavaArgs args) {
    queue_.push_back({std::move(method), std::move(args)});
    // Workers and WaitIdle sleep on the same condition and only the worker whose turn it is may go
    // on, so waking a single thread could wake the wrong one.
    changed_.notify_all();
}

FakeInAppPurchasesModule::Purchase& FakeInAppPurchasesModule::NewPurchase(
    const std::string& productId, std::optional<std::string> accountId) {
    // One counter serves all products. With prefix "t" and number 3 the token is "t3", the order
    // id "GPA.0000-t3" and the signature "signature-t3".
    const int number = nextPurchase_++;
    Purchase purchase;
    purchase.token = tokenPrefix_ + std::to_string(number);
    purchase.productId = productId;
    purchase.orderId = "GPA.0000-" + tokenPrefix_ + std::to_string(number);
    purchase.receiptData = "{\"orderId\":\"" + purchase.orderId + "\",\"productId\":\"" + productId +
                           "\",\"purchaseToken\":\"" + purchase.token + "\"}";
    purchase.signature = "signature-" + purchase.token;
    purchase.accountId = std::move(accountId);
    purchase.purchaseDate = purchaseDate_;
    purchases_.push_back(std::move(purchase));
    // Refers into a vector: the caller must be done with it before purchases_ grows or shrinks.
    return purchases_.back();
}

// Purchases are appended as they are made, so the first match is the oldest. Two requests for one
// product are thus answered in order.
FakeInAppPurchasesModule::Purchase* FakeInAppPurchasesModule::OldestRequested(const std::string& productId) {
    for (Purchase& purchase : purchases_) {
        if (purchase.productId == productId && purchase.state == PurchaseState::Requested) return &purchase;
    }
    return nullptr;
}

FakeInAppPurchasesModule::Purchase* FakeInAppPurchasesModule::ByToken(const std::string& token) {
    for (Purchase& purchase : purchases_) {
        if (purchase.token == token) return &purchase;
    }
    return nullptr;
}

// Copies the values, so a queued record keeps them even if the purchase changes or is erased
// before the callback runs. The account id is not passed on.
JavaObjectPtr FakeInAppPurchasesModule::Record(const Purchase& purchase, bool isRestore) const {
    auto record = std::make_shared<Java::FakeJavaObject>(Module::TransactionClass);
    record->SetField(Module::TokenField, purchase.token);
    record->SetField(Module::ProductIdField, purchase.productId);
    record->SetField(Module::ReceiptDataField, purchase.receiptData);
    record->SetField(Module::SignatureField, purchase.signature);
    record->SetField(Module::OrderIdField, purchase.orderId);
    record->SetField(Module::PurchaseDateField, purchase.purchaseDate);
    record->SetField(Module::SubscriptionExpirationDateField, -1.0);
    record->SetField(Module::IsRestoreField, isRestore);
    record->SetField(Module::IsPendingPaymentField, purchase.isPendingPayment);
    return record;
}

void FakeInAppPurchasesModule::QueueDelivery(const Purchase& purchase, bool isRestore) {
    Queue(isRestore ? Module::PurchaseRestored : Module::PurchaseComplete, {Record(purchase, isRestore)});
}

void FakeInAppPurchasesModule::AddProduct(Product product) {
    std::lock_guard lock(mutex_);
    // The key gets its own copy, so the stored product keeps its id. Adding an id again replaces
    // the earlier product.
    std::string id = product.id;
    products_[std::move(id)] = std::move(product);
}

void FakeInAppPurchasesModule::SetRegisterAccepted(bool accepted) {
    std::lock_guard lock(mutex_);
    registerAccepted_ = accepted;
}

void FakeInAppPurchasesModule::FailNextRegister() {
    std::lock_guard lock(mutex_);
    failNextRegister_ = true;
}

void FakeInAppPurchasesModule::SetPurchaseAnswer(std::int32_t ordinal) {
    std::lock_guard lock(mutex_);
    purchaseAnswer_ = ordinal;
}

void FakeInAppPurchasesModule::SetAutoDeliver(bool autoDeliver) {
    std::lock_guard lock(mutex_);
    // Affects later purchases only; those already requested still need Deliver, Fail or Cancel.
    autoDeliver_ = autoDeliver;
}

void FakeInAppPurchasesModule::SetPurchaseDate(double seconds) {
    std::lock_guard lock(mutex_);
    // NewPurchase stamps this on purchases made from now on; existing ones keep their date.
    purchaseDate_ = seconds;
}

void FakeInAppPurchasesModule::SetTokenPrefix(std::string prefix) {
    std::lock_guard lock(mutex_);
    tokenPrefix_ = std::move(prefix);
}

void FakeInAppPurchasesModule::FailNextFinish(std::string error) {
    std::lock_guard lock(mutex_);
    nextFinishError_ = std::move(error);
}

void FakeInAppPurchasesModule::FailNextRestore(std::string error) {
    std::lock_guard lock(mutex_);
    nextRestoreError_ = std::move(error);
}

std::string FakeInAppPurchasesModule::Deliver(const std::string& productId) {
    std::lock_guard lock(mutex_);
    Purchase* purchase = OldestRequested(productId);
    if (purchase == nullptr) throw std::logic_error("No purchase of " + productId + " is requested");
    purchase->state = PurchaseState::Owned;
    QueueDelivery(*purchase, false);
    return purchase->token;
}

void FakeInAppPurchasesModule::Fail(const std::string& productId, std::int32_t errorCode,
                                    const std::string& errorMessage) {
    std::lock_guard lock(mutex_);
    Purchase* purchase = OldestRequested(productId);
    if (purchase == nullptr) throw std::logic_error("No purchase of " + productId + " is requested");
    // The pointer's distance from the start is the index, such as 2 for the third purchase. After
    // the erase it no longer refers to this purchase, so the callback is built from the
    // parameters.
    purchases_.erase(purchases_.begin() + (purchase - purchases_.data()));
    Queue(Module::PurchaseFailed, {productId, errorCode, errorMessage});
}

void FakeInAppPurchasesModule::Cancel(const std::string& productId) {
    std::lock_guard lock(mutex_);
    Purchase* purchase = OldestRequested(productId);
    if (purchase == nullptr) throw std::logic_error("No purchase of " + productId + " is requested");
    purchases_.erase(purchases_.begin() + (purchase - purchases_.data()));
    Queue(Module::PurchaseCancelled, {productId});
}

std::string FakeInAppPurchasesModule::AddOwnedPurchase(const std::string& productId) {
    std::lock_guard lock(mutex_);
    Purchase& purchase = NewPurchase(productId, std::nullopt);
    // No callback is queued: the purchase first shows up through a forced update, a restore or
    // Redeliver.
    purchase.state = PurchaseState::Owned;
    return purchase.token;
}

void FakeInAppPurchasesModule::Redeliver(const std::string& token) {
    std::lock_guard lock(mutex_);
    Purchase* purchase = ByToken(token);
    // A requested purchase has to go through Deliver first, and a finished one is not delivered
    // again.
    if (purchase == nullptr || purchase->state != PurchaseState::Owned) {
        throw std::logic_error("No owned purchase has token " + token);
    }
    QueueDelivery(*purchase, false);
}

void FakeInAppPurchasesModule::WaitIdle() {
    std::unique_lock lock(mutex_);
    // The queue is already empty while its last callback runs, hence the running_ test. Calling
    // this from inside a callback would wait for ever, as running_ is cleared only after that
    // callback returns.
    changed_.wait(lock, [this] { return stopping_ || (queue_.empty() && !running_); });
}

void FakeInAppPurchasesModule::Work(int index) {
    std::unique_lock lock(mutex_);
    while (true) {
        // Workers take strict turns, and running_ keeps a second callback from starting before the
        // first has ended, so the queue order holds across threads.
        changed_.wait(lock, [&] { return stopping_ || (!queue_.empty() && !running_ && turn_ == index); });
        if (stopping_) return;
        Pending next = std::move(queue_.front());
        queue_.pop_front();
        running_ = true;
        // With three workers, turn 2 is followed by turn 0.
        turn_ = (turn_ + 1) % static_cast<int>(threadIds_.size());
        // The copy keeps the delegate alive if registerProvider replaces it during the call.
        const Java::JavaProxyPtr delegate = delegate_;
        // The delegate may call back into the store on this thread, and OnStatic would then lock
        // mutex_ again.
        lock.unlock();
        std::optional<std::string> error;
        if (delegate) {
            try {
                (void)delegate->Invoke(next.method, next.args);
            } catch (const std::exception& failure) {
                // Kept as text for Errors(); an exception leaving the thread function would end
                // the process.
                error = next.method + ": " + failure.what();
            }
        }
        lock.lock();
        // Added only after the delegate has returned. Without a delegate the callback is still
        // recorded, marked as not delivered, and is not kept for a later one.
        callbacks_.push_back(
            {std::move(next.method), std::move(next.args), std::this_thread::get_id(), delegate != nullptr});
        if (error) errors_.push_back(std::move(*error));
        running_ = false;
        changed_.notify_all();
    }
}

std::vector<FakeInAppPurchasesModule::Callback> FakeInAppPurchasesModule::Callbacks() const {
    std::lock_guard lock(mutex_);
    // A copy made under the lock, since workers may append while the caller reads.
    return callbacks_;
}

std::vector<std::string> FakeInAppPurchasesModule::CallbackNames() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const Callback& callback : callbacks_) names.push_back(callback.method);
    return names;
}

std::vector<FakeInAppPurchasesModule::Purchase> FakeInAppPurchasesModule::Purchases() const {
    std::lock_guard lock(mutex_);
    return purchases_;
}

std::optional<FakeInAppPurchasesModule::Purchase> FakeInAppPurchasesModule::FindPurchase(
    const std::string& token) const {
    std::lock_guard lock(mutex_);
    for (const Purchase& purchase : purchases_) {
        if (purchase.token == token) return purchase;
    }
    return std::nullopt;
}

std::vector<std::string> FakeInAppPurchasesModule::FinishRequests() const {
    std::lock_guard lock(mutex_);
    return finishRequests_;
}

// Filled in worker order by the constructor, so entry 1 is the thread that runs when turn_ is 1.
std::vector<std::thread::id> FakeInAppPurchasesModule::ThreadIds() const {
    std::lock_guard lock(mutex_);
    return threadIds_;
}

std::vector<std::string> FakeInAppPurchasesModule::Errors() const {
    std::lock_guard lock(mutex_);
    return errors_;
}

// Counts calls, not deliveries: a forced update with nothing owned counts as well.
int FakeInAppPurchasesModule::ForceUpdates() const {
    std::lock_guard lock(mutex_);
    return forceUpdates_;
}

}  // namespace Platform::Store
