/*
 * Answers service calls with empty, false or already completed results, so a flow that waits on
 * them carries on without a screen or a server. The level-up, ad, account-deletion and view calls
 * leave a record that their accessors report; the wallet keeps none. Only the ad SDK answers
 * later, through the current synchronization context.
 */
#include "app/headless/HeadlessServices.h"

#include "platform/tasks/SynchronizationContext.h"

namespace Corvalis::Headless {

void HeadlessLevelUpManager::TriggerAnimationIfAvailable(std::uint32_t level, std::function<void()> onClose) {
    // Recorded before the callback, so a callback that reads Levels() already finds this level.
    levels.push_back(level);
    if (onClose) onClose();
}

void HeadlessAdMediationSdk::Init(const std::string&, const std::vector<Platform::Ads::AdUnit>&) {
    ++initializations_;
    // Without a current context the call is still counted, but no completion is raised.
    std::shared_ptr<Platform::SynchronizationContext> context = Platform::SynchronizationContext::Current();
    if (!context) return;
    // The SDK owns self_, so once it is destroyed lock() gives null and the posted call does
    // nothing.
    context->Post([weak = std::weak_ptr<HeadlessAdMediationSdk*>(self_)] {
        if (auto self = weak.lock()) (*self)->Events().initializationCompleted.Raise();
    });
}

Platform::Task<bool> HeadlessAccountDeletion::ShowAccountDeletionWarningPopupIfScheduled() {
    ++checks;
    return Platform::Task<bool>::FromResult(false);
}

Platform::Task<void> HeadlessQbxViewContainer::Open(std::string, const google::protobuf::Message&) {
    ++opened;
    return Platform::Task<void>::CompletedTask();
}

Platform::Task<void> HeadlessQbxViewContainer::Open(Orvex::Qbx::QbxUpdate) {
    ++opened;
    return Platform::Task<void>::CompletedTask();
}

Platform::Task<void> HeadlessQbxViewContainer::Open(
    Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValue>) {
    ++opened;
    return Platform::Task<void>::CompletedTask();
}

namespace Qbx = Orvex::Qbx;

Platform::Subscription HeadlessWallet::OnChanged(Qbx::OnWalletChangedEventHandler) { return {}; }

Qbx::ValuePtr<Qbx::IProductPropertyValue> HeadlessWallet::GetValue(const Qbx::ProductPtr&,
                                                                   const Qbx::PropertyPtr&) const {
    return nullptr;
}

Qbx::ValueCollection<Qbx::IProductPropertyValue> HeadlessWallet::GetValues(const Qbx::ProductPtr&,
                                                                           const Qbx::PropertyPtr&) const {
    return {};
}

Qbx::ValuePtr<Qbx::IProductPropertyValue> HeadlessWallet::GetAmountValue(const Qbx::ProductPtr&) const {
    return nullptr;
}

Qbx::ValueCollection<Qbx::IProductPropertyValue> HeadlessWallet::GetAmountValues() const {
    return GetValues(nullptr, nullptr);
}

// A null cost is refused and an empty one accepted; a collection with a single value is refused
// whatever its amount.
bool HeadlessWallet::CanAfford(const Qbx::ValueCollection<Qbx::IProductPropertyValue>* costValues) const {
    return costValues != nullptr && costValues->empty();
}

}  // namespace Corvalis::Headless
