/*
 * Ties one purchase to the popup's lifetime. OpenPendingPurchasePopup enters the window and sets
 * it up with the info from MakeSetupInfo, whose start action launches the transaction through the
 * injected starter. Setup extends the heartbeat time-out and ExitPopupCallback resets it, with
 * exiting_ making sure that one set-up is closed once. The enter and exit overrides pair the popup
 * presentation through blurRequested_.
 */
#include "windows/menus/CorvaPendingPurchasePopup.h"

#include <utility>

#include "windows/menus/ShopSeams.h"
#include "windowscore/PopupPresentation.h"
#include "windowscore/Window.h"

namespace Corvalis::UI {

void CorvaPendingPurchasePopup::Inject(Platform::DiContainer& container) {
    Construct(container.TryResolve<IHeartbeatTimeout>(), container.TryResolve<IPendingPurchaseHandler>(),
              container.TryResolve<IPendingTransactionStarter>());
}

PendingPurchaseSetupInfo CorvaPendingPurchasePopup::MakeSetupInfo(const std::string& transactionId,
                                                                  const std::string& placementName,
                                                                  std::function<void()> startCallback) {
    Platform::Handle<CorvaPendingPurchasePopup> self(this);
    auto start = [self, transactionId, placementName, startCallback = std::move(startCallback)] {
        if (startCallback) startCallback();
        // The handle is looked up after startCallback has run, so a popup that went away before or
        // during it starts no transaction. startCallback itself runs either way.
        CorvaPendingPurchasePopup* popup = self.Get();
        if (popup != nullptr && popup->starter_ != nullptr)
            popup->starter_->PerformTransaction(transactionId, placementName);
    };
    return PendingPurchaseSetupInfo(transactionId, std::move(start), StartDelaySeconds);
}

Platform::Task<void> CorvaPendingPurchasePopup::OpenPendingPurchasePopup(
    std::string transactionId, std::string placementName, std::function<void()> startCallback) {
    return Window::EnterAsyncWithParameters<CorvaPendingPurchasePopup>(
        [transactionId = std::move(transactionId), placementName = std::move(placementName),
         startCallback = std::move(startCallback)](CorvaPendingPurchasePopup* popup) {
            if (popup == nullptr) return Platform::Task<void>::CompletedTask();
            return popup->SetupAsync(popup->MakeSetupInfo(transactionId, placementName, startCallback));
        },
        false);
}

void CorvaPendingPurchasePopup::Setup(const PendingPurchaseSetupInfo& setupInfo) {
    // Rearms the exit for this transaction; a flag left from an earlier one would make
    // ExitPopupCallback return at once.
    exiting_ = false;
    if (heartbeat_ != nullptr) heartbeat_->ExtendHeartbeatTimeout();
    if (handler_ != nullptr) handler_->SkipDefaultFailureBehaviourForTransaction(setupInfo.TransactionId);
    PendingPurchasePopup::Setup(setupInfo);
}

void CorvaPendingPurchasePopup::ExitPopupCallback() {
    // One way out only: a late event or a second tap while closing does nothing.
    if (exiting_) return;
    // Set before any other step, so a call that comes back in during the sound or the closing is
    // already turned away.
    exiting_ = true;
    PlayButtonInSound();
    if (heartbeat_ != nullptr) heartbeat_->ResetHeartbeatTimeout();
    if (const Window* entry = Window::PurchasePendingPopup()) (void)entry->ExitTopAsync();
}

void CorvaPendingPurchasePopup::TransactionSuccessActions(const EventArgumentsWrapper&) {
    // Checked here as well as in ExitPopupCallback, or a late success would still play the
    // purchase sound.
    if (exiting_) return;
    PlayPurchaseSound();
    ExitPopupCallback();
}

Platform::Task<void> CorvaPendingPurchasePopup::OnUIEnter() {
    blurRequested_ = BeginPopupPresentation();
    return PendingPurchasePopup::OnUIEnter();
}

Platform::Task<void> CorvaPendingPurchasePopup::OnUIExit(bool fromTopOfStack) {
    // The exchange clears the flag as it is read, so a repeated exit passes false and does not end
    // the same blur request twice.
    EndPopupPresentation(std::exchange(blurRequested_, false));
    return PendingPurchasePopup::OnUIExit(fromTopOfStack);
}

}  // namespace Corvalis::UI
