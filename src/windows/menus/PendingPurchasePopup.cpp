/*
 * Runs a popup through the outcome of one wallet transaction. Setup shows the pending pair,
 * subscribes to the three transaction events and starts two timers, one for the start callback and
 * one for the exit button. Events are moved to the main thread, filtered by transaction id in
 * OnEvent and turned into a text swap, a success action or a close. Timers and event handlers hold
 * the popup through a weak handle, so they do nothing once it is gone.
 */
#include "windows/menus/PendingPurchasePopup.h"

#include <exception>

#include "core/runtime/MainThreadDispatcher.h"
#include "core/runtime/RoutineRunner.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"

namespace Corvalis::UI {

// The subscriptions are in place before the start callback can run, as that callback waits in a
// routine for StartDelay; an outcome the purchase publishes therefore finds its listener.
void PendingPurchasePopup::Setup(const PendingPurchaseSetupInfo& setupInfo) {
    for (auto* object : {errorTitleObject.Get(), errorBodyObject.Get(), insufficientFundsTitleObject.Get(),
                         insufficientFundsBodyObject.Get()})
        if (object != nullptr) object->SetActive(false);
    if (Platform::Button* button = exitButton.Get()) button->GetGameObject()->SetActive(false);
    SwapActiveTitleAndBodyObjects(pendingTitleObject, pendingBodyObject);

    auto& bus = Orvex::Core::EventDispatcher<>::GlobalInstance();
    Platform::Handle<PendingPurchasePopup> self(this);
    auto handler = [self](const std::string& key, const Orvex::Core::ObjectArray& args) {
        Orvex::Core::MainThreadDispatcher::Invoke(
            [self, key, args] {
                // The handle is resolved inside the dispatched action, not when the event is
                // published, because the popup may be destroyed between the two.
                if (PendingPurchasePopup* popup = self.Get()) popup->OnEvent(key, args);
            },
            true);
    };
    failed_ = bus.Subscribe(TransactionPendingFailEvent, handler);
    cancelled_ = bus.Subscribe(TransactionPendingCancelledEvent, handler);
    success_ = bus.Subscribe(TransactionPendingSuccessEvent, handler);
    transactionId_ = setupInfo.TransactionId;

    (void)Orvex::Framework::Routines::RoutineRunner::StartRoutine(
        AfterSeconds(self, setupInfo.StartDelay, [start = setupInfo.StartCallback](PendingPurchasePopup&) {
            if (start) start();
        }));
    (void)Orvex::Framework::Routines::RoutineRunner::StartRoutine(
        AfterSeconds(self, timeout, [](PendingPurchasePopup& popup) { popup.EnableExitButton(); }));
}

Platform::Task<void> PendingPurchasePopup::SetupAsync(const PendingPurchaseSetupInfo& setupInfo) {
    Setup(setupInfo);
    return Platform::Task<void>::CompletedTask();
}

void PendingPurchasePopup::TransactionErrorActions(const EventArgumentsWrapper&) {
    SwapActiveTitleAndBodyObjects(errorTitleObject, errorBodyObject);
    // When the time-out has already shown the button, this switches it off so that
    // EnableExitButton activates it anew.
    if (Platform::Button* button = exitButton.Get()) button->GetGameObject()->SetActive(false);
    EnableExitButton();
}

void PendingPurchasePopup::TransactionInsufficientFundsActions(const EventArgumentsWrapper&) {
    SwapActiveTitleAndBodyObjects(insufficientFundsTitleObject, insufficientFundsBodyObject);
    if (Platform::Button* button = exitButton.Get()) button->GetGameObject()->SetActive(false);
    EnableExitButton();
}

// The click listener captures a bare `this`, so it must be released here, before the popup's
// memory goes.
void PendingPurchasePopup::OnDestroy() {
    success_ = {};
    cancelled_ = {};
    failed_ = {};
    exitClick_ = {};
    UICanvasBasedUIComponent::OnDestroy();
}

// The old pair is hidden before the new one is shown, so passing the pair that is already current
// leaves it visible. Empty handles are skipped but still become current.
void PendingPurchasePopup::SwapActiveTitleAndBodyObjects(const Platform::Handle<Platform::GameObject>& title,
                                                         const Platform::Handle<Platform::GameObject>& body) {
    if (auto* shown = currentBody_.Get()) shown->SetActive(false);
    if (auto* shown = currentTitle_.Get()) shown->SetActive(false);
    currentTitle_ = title;
    currentBody_ = body;
    if (auto* object = body.Get()) object->SetActive(true);
    if (auto* object = title.Get()) object->SetActive(true);
}

void PendingPurchasePopup::EnableExitButton() {
    Platform::Button* button = exitButton.Get();
    if (button == nullptr) return;
    // Both the timer and a fail event can get here. With the default time-out, a failure after 1
    // second binds the click, and the timer at 3 seconds finds it active and merely shows the
    // button again.
    if (!exitClick_.IsActive()) exitClick_ = button->SubscribeClick([this] { ExitPopupCallback(); });
    button->GetGameObject()->SetActive(true);
}

// The handle and the action are taken by value because they must last across the wait. If the
// popup is destroyed first, the action is dropped, and that includes the purchase's start
// callback.
Platform::Enumerator PendingPurchasePopup::AfterSeconds(Platform::Handle<PendingPurchasePopup> popup,
                                                        float seconds,
                                                        std::function<void(PendingPurchasePopup&)> action) {
    co_yield Platform::WaitForSeconds{seconds};
    if (PendingPurchasePopup* alive = popup.Get()) action(*alive);
}

void PendingPurchasePopup::OnEvent(const std::string& key, const Orvex::Core::ObjectArray& args) {
    EventArgumentsWrapper wrapper;
    try {
        wrapper = EventArgumentsWrapper::From(args);
    } catch (const std::exception& error) {
        Platform::Log::Error(std::string("[PendingPurchasePopup] Ignored ") + key + ": " + error.what());
        return;
    }
    // An empty id matches nothing, even an event whose own id is empty.
    if (transactionId_.empty() || wrapper.TransactionId != transactionId_) return;
    if (key == TransactionPendingSuccessEvent) {
        TransactionSuccessActions(wrapper);
    } else if (key == TransactionPendingCancelledEvent) {
        ExitPopupCallback();
    } else if (wrapper.FailType == TransactionFailType::INSUFFICIENT_FUNDS) {
        // With success and cancelled ruled out, the key is the fail event, and its fail type picks
        // the text.
        TransactionInsufficientFundsActions(wrapper);
    } else if (wrapper.FailType == TransactionFailType::ERROR) {
        TransactionErrorActions(wrapper);
    }
}

}  // namespace Corvalis::UI
