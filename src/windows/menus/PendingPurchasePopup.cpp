#include "windows/menus/PendingPurchasePopup.h"

#include <any>

#include "core/runtime/MainThreadDispatcher.h"
#include "core/runtime/RoutineRunner.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"

namespace Corvalis::UI {

EventArgumentsWrapper EventArgumentsWrapper::From(const Orvex::Core::ObjectArray& args) {
    EventArgumentsWrapper wrapper;
    if (!args.empty()) {
        if (const auto* id = std::any_cast<std::string>(&args[0])) wrapper.TransactionId = *id;
    }
    if (args.size() >= 4) {
        if (const auto* type = std::any_cast<TransactionFailType>(&args[3])) wrapper.FailType = *type;
        else if (const auto* code = std::any_cast<int>(&args[3]); code != nullptr && *code == 1)
            wrapper.FailType = TransactionFailType::INSUFFICIENT_FUNDS;
    }
    return wrapper;
}

void PendingPurchasePopup::Setup(const PendingPurchaseSetupInfo& setupInfo) {
    transactionId_ = setupInfo.TransactionId;
    for (auto* object : {errorTitleObject.Get(), errorBodyObject.Get(), insufficientFundsTitleObject.Get(),
                         insufficientFundsBodyObject.Get()})
        if (object != nullptr) object->SetActive(false);
    if (Platform::Button* button = exitButton.Get()) {
        button->GetGameObject()->SetActive(false);
        exitClick_ = button->SubscribeClick([this] { ExitPopupCallback(); });
    }
    ShowPair(pendingTitleObject, pendingBodyObject);
    auto& bus = Orvex::Core::EventDispatcher<>::GlobalInstance();
    // Outcomes may be published from any thread; they are handled on the
    // main thread, and only while this popup is alive.
    alive_ = std::make_shared<int>(0);
    auto handler = [this, alive = std::weak_ptr<int>(alive_)](const std::string& key,
                                                              const Orvex::Core::ObjectArray& args) {
        Orvex::Core::MainThreadDispatcher::Invoke(
            [this, alive, key, args] {
                if (alive.lock() != nullptr) OnEvent(key, args);
            },
            true);
    };
    success_ = bus.Subscribe(TransactionPendingSuccessEvent, handler);
    cancelled_ = bus.Subscribe(TransactionPendingCancelledEvent, handler);
    failed_ = bus.Subscribe(TransactionPendingFailEvent, handler);
    Platform::Handle<PendingPurchasePopup> self(this);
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
    ShowPair(errorTitleObject, errorBodyObject);
    EnableExitButton();
}

void PendingPurchasePopup::TransactionInsufficientFundsActions(const EventArgumentsWrapper&) {
    ShowPair(insufficientFundsTitleObject, insufficientFundsBodyObject);
    EnableExitButton();
}

void PendingPurchasePopup::OnDestroy() {
    success_ = {};
    cancelled_ = {};
    failed_ = {};
    exitClick_ = {};
    alive_.reset();
    UICanvasBasedUIComponent::OnDestroy();
}

void PendingPurchasePopup::ShowPair(const Platform::Handle<Platform::GameObject>& title,
                                    const Platform::Handle<Platform::GameObject>& body) {
    if (auto* shown = currentTitle_.Get()) shown->SetActive(false);
    if (auto* shown = currentBody_.Get()) shown->SetActive(false);
    currentTitle_ = title;
    currentBody_ = body;
    if (auto* object = title.Get()) object->SetActive(true);
    if (auto* object = body.Get()) object->SetActive(true);
}

void PendingPurchasePopup::EnableExitButton() {
    if (Platform::Button* button = exitButton.Get()) button->GetGameObject()->SetActive(true);
}

Platform::Enumerator PendingPurchasePopup::AfterSeconds(Platform::Handle<PendingPurchasePopup> popup, float seconds,
                                                        std::function<void(PendingPurchasePopup&)> action) {
    co_yield Platform::WaitForSeconds{seconds};
    if (PendingPurchasePopup* alive = popup.Get()) action(*alive);
}

void PendingPurchasePopup::OnEvent(const std::string& key, const Orvex::Core::ObjectArray& args) {
    const EventArgumentsWrapper wrapper = EventArgumentsWrapper::From(args);
    if (transactionId_.empty() || wrapper.TransactionId != transactionId_) return;
    if (key == TransactionPendingSuccessEvent) {
        TransactionSuccessActions(wrapper);
    } else if (key == TransactionPendingCancelledEvent) {
        ExitPopupCallback();
    } else if (wrapper.FailType == TransactionFailType::INSUFFICIENT_FUNDS) {
        TransactionInsufficientFundsActions(wrapper);
    } else {
        TransactionErrorActions(wrapper);
    }
}

}  // namespace Corvalis::UI
