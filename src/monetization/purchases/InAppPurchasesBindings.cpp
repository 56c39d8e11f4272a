/*
 * Forwards store requests to one shared Java-side bridge and holds the listener pointer that store
 * events go to. The bridge is built on first use, and each forwarding call takes its own reference
 * to it before running the Java call through WrapJniThreadAction. A per-thread count of
 * Java-to-native calls tells AttachScope which threads to leave alone. All of this state is
 * process-wide and is emptied by an engine teardown hook, after which the next use builds a new
 * bridge.
 */
#include "monetization/purchases/InAppPurchasesBindings.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "monetization/purchases/BindingsListener.h"
#include "monetization/purchases/InAppPurchasesBindings_Java.h"
#include "platform/engine/Engine.h"
#include "platform/java/IJavaBridge.h"

namespace Orvex::InAppPurchasing {

namespace {

// Each mutex guards the member declared below it. The listener is atomic, so it can be read
// without taking either lock.
struct BindingsState {
    std::atomic<InAppPurchasesBindingsListener*> listener{nullptr};

    std::mutex setUpMutex;
    std::shared_ptr<InAppPurchasesBindings_Java> javaBindings;

    std::mutex sJavaToNativeThreadIdsMapLock;
    std::map<std::thread::id, int> sJavaToNativeThreadIdsMap;
};

// A function-local static is built on first call, so the state exists even when it is reached
// during static initialisation.
BindingsState& State() {
    static BindingsState state;
    return state;
}

// Initialising this constant is what registers the hook. The hook clears the listener before it
// drops the bridge, and a call already in progress keeps the bridge alive through its own shared
// pointer.
const bool inAppPurchasesBindingsResetRegistered = [] {
    Platform::Engine::RegisterTeardownHook([] {
        BindingsState& state = State();
        state.listener.store(nullptr);
        {
            std::lock_guard lock(state.setUpMutex);
            state.javaBindings.reset();
        }
        std::lock_guard lock(state.sJavaToNativeThreadIdsMapLock);
        state.sJavaToNativeThreadIdsMap.clear();
    });
    return true;
}();

// The main thread of the running engine is attached to the VM for good; with
// no engine there is no main thread to tell apart, and no thread is attached.
bool IsBackgroundThread() {
    const Platform::Engine* engine = Platform::Engine::TryCurrent();
    return engine != nullptr && !engine->IsMainThread();
}

}  // namespace

// A background thread that is inside a Java-to-native call already belongs to the VM and still has
// Java frames below it. Detaching it here would break the return to Java, so such a thread leaves
// before detach_ is set.
InAppPurchasesBindings::AttachScope::AttachScope() {
    if (!IsBackgroundThread() || IsOnJavaToNativeCall(std::this_thread::get_id())) return;
    detach_ = Platform::Java::JavaInterop::Current().AttachCurrentThread() == Platform::Java::JavaAttachOk;
}

// Detaching acts on the calling thread, so a scope must end on the thread that opened it.
InAppPurchasesBindings::AttachScope::~AttachScope() {
    if (detach_) Platform::Java::JavaInterop::Current().DetachCurrentThread();
}

std::shared_ptr<InAppPurchasesBindings_Java> InAppPurchasesBindings::sJavaBindings() {
    (void)inAppPurchasesBindingsResetRegistered;
    BindingsState& state = State();
    // The lock is held through creation, so two threads racing on first use share one bridge. The
    // mutex is not recursive: nothing run during creation may call sJavaBindings again on this
    // thread.
    std::lock_guard lock(state.setUpMutex);
    if (!state.javaBindings) {
        state.javaBindings = WrapJniThreadAction([] {
            Platform::Java::IJavaBridge& java = Platform::Java::JavaInterop::Current();
            Platform::Java::JavaObjectPtr activity = java.CurrentActivity();
            return InAppPurchasesBindings_Java::Create(java, std::move(activity),
                                                       std::make_shared<BindingsListener>());
        });
    }
    return state.javaBindings;
}

// The bridge is built before the pointer is stored, even when the listener is null. The pointer is
// not owned, so it must be replaced before its object is destroyed.
void InAppPurchasesBindings::setListener(InAppPurchasesBindingsListener* listener) {
    (void)sJavaBindings();
    State().listener.store(listener);
}

// Null until a listener is set, and again after teardown.
InAppPurchasesBindingsListener* InAppPurchasesBindings::sListener() { return State().listener.load(); }

// Non-consumable ids come first here, while the service's RegisterProducts takes consumable ids
// first. Both lists have the same type, so the compiler does not catch a swap.
bool InAppPurchasesBindings::RegisterProducts(const ProductIds& nonConsumableProductIds,
                                              const ProductIds& consumableProductIds,
                                              const ProductIds& subscriptionProductIds) {
    // Fetched before the wrapped action, so setUpMutex is already released while the Java call
    // runs.
    const auto java = sJavaBindings();
    return WrapJniThreadAction([&] {
        return java->RegisterProducts(nonConsumableProductIds, consumableProductIds, subscriptionProductIds);
    });
}

void InAppPurchasesBindings::ForceUpdate() {
    const auto java = sJavaBindings();
    WrapJniThreadAction([&] { java->ForceUpdate(); });
}

PurchaseRequestResult InAppPurchasesBindings::PerformPurchase(
    const std::string& productId, const std::optional<std::string>& applicationUsername) {
    const auto java = sJavaBindings();
    return WrapJniThreadAction([&] { return java->PerformPurchase(productId, applicationUsername); });
}

void InAppPurchasesBindings::RestorePurchases() {
    const auto java = sJavaBindings();
    WrapJniThreadAction([&] { java->RestorePurchases(); });
}

double InAppPurchasesBindings::GetPrice(const std::string& productId) {
    const auto java = sJavaBindings();
    return WrapJniThreadAction([&] { return java->GetPrice(productId); });
}

std::string InAppPurchasesBindings::GetCurrencyCode(const std::string& productId) {
    const auto java = sJavaBindings();
    return WrapJniThreadAction([&] { return java->GetCurrencyCode(productId); });
}

std::string InAppPurchasesBindings::GetPriceString(const std::string& productId) {
    const auto java = sJavaBindings();
    return WrapJniThreadAction([&] { return java->GetPriceString(productId); });
}

// Returns no result: the listener learns the outcome by product id, not by transaction id.
void InAppPurchasesBindings::FinishTransaction(const Transaction& transaction) {
    const auto java = sJavaBindings();
    WrapJniThreadAction([&] { java->FinishTransaction(transaction); });
}

void InAppPurchasesBindings::SetProductStorePromotionOrder(const std::vector<std::string>&) {}

void InAppPurchasesBindings::SetProductStoreVisibility(const std::vector<ProductVisibility>&) {}

// Refuses without touching the bridge, so a fetch request never causes it to be built.
bool InAppPurchasesBindings::FetchProductStorePromotionOrder() { return false; }

bool InAppPurchasesBindings::FetchProductStoreVisibility() { return false; }

// A count is kept instead of a flag because calls can nest on one thread. Two pushes give 2, the
// first pop leaves 1 and the thread still counts as inside Java, and the second pop removes the
// entry.
void InAppPurchasesBindings::PushJavaToNativeCall(std::thread::id threadId) {
    BindingsState& state = State();
    std::lock_guard lock(state.sJavaToNativeThreadIdsMapLock);
    ++state.sJavaToNativeThreadIdsMap[threadId];
}

void InAppPurchasesBindings::PopJavaToNativeCall(std::thread::id threadId) {
    BindingsState& state = State();
    std::lock_guard lock(state.sJavaToNativeThreadIdsMapLock);
    auto found = state.sJavaToNativeThreadIdsMap.find(threadId);
    // Teardown may clear the map between a push and its pop, so a missing entry is ignored.
    if (found == state.sJavaToNativeThreadIdsMap.end()) return;
    if (--found->second <= 0) state.sJavaToNativeThreadIdsMap.erase(found);
}

bool InAppPurchasesBindings::IsOnJavaToNativeCall(std::thread::id threadId) {
    BindingsState& state = State();
    std::lock_guard lock(state.sJavaToNativeThreadIdsMapLock);
    auto found = state.sJavaToNativeThreadIdsMap.find(threadId);
    return found != state.sJavaToNativeThreadIdsMap.end() && found->second > 0;
}

}  // namespace Orvex::InAppPurchasing
