#pragma once

#include <functional>
#include <string>
#include <utility>

#include "core/events/EventDispatcher.h"
#include "platform/engine/Object.h"
#include "platform/routines/Enumerator.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "ui/UICanvasBasedUIComponent.h"
#include "windowscore/PendingPurchaseEvents.h"

namespace Platform {
class Button;
class GameObject;
}  // namespace Platform

namespace Corvalis::UI {

// What a pending-purchase popup is opened with: the wallet transaction it
// waits for, the action that starts the purchase (may be empty) and the
// delay before that action runs, in seconds of the engine's scaled clock.
struct PendingPurchaseSetupInfo {
    PendingPurchaseSetupInfo() = default;
    PendingPurchaseSetupInfo(std::string transactionId, std::function<void()> startCallback, float startDelay)
        : TransactionId(std::move(transactionId)),
          StartCallback(std::move(startCallback)),
          StartDelay(startDelay) {}

    std::string TransactionId;
    std::function<void()> StartCallback;
    float StartDelay = 0;
};

// A popup waiting for the outcome of one wallet transaction.
//
// States: pending (from Setup: the pending title and body, the exit button
// hidden until `timeout` seconds of the engine's scaled clock have passed),
// error or insufficient funds (a fail event of its transaction: that title
// and body, the exit button shown at once; a later fail event moves between
// the two), closed (the cancelled event, the derived popup's success
// actions, or the exit button, each through ExitPopupCallback). It waits
// without limit; the time-out only offers the way out.
//
// It listens, from Setup until it is destroyed, to the three pending
// events (windowscore/PendingPurchaseEvents.h). They may be published on
// any thread; every reaction runs on the main thread (at once when already
// there) and only while the popup is alive. Events of another transaction,
// and fail events of an unknown fail type, change nothing. An event whose
// arguments cannot be read is logged and ignored.
//
// The display objects and the exit button come from the template; the
// popup holds them weakly.
class PendingPurchasePopup : public Orvex::UI::UICanvasBasedUIComponent {
public:
    static constexpr float DefaultTimeout = 3;

    Platform::Handle<Platform::Button> exitButton;
    // Seconds from Setup until the exit button is offered.
    float timeout = DefaultTimeout;
    Platform::Handle<Platform::GameObject> pendingTitleObject, pendingBodyObject;
    Platform::Handle<Platform::GameObject> errorTitleObject, errorBodyObject;
    Platform::Handle<Platform::GameObject> insufficientFundsTitleObject, insufficientFundsBodyObject;

    // Shows the pending pair, subscribes to the events, takes the
    // transaction, runs the start callback after the start delay and offers
    // the exit button after `timeout`. Main thread, once per opening.
    virtual void Setup(const PendingPurchaseSetupInfo& setupInfo);
    // Setup, then an already completed task.
    [[nodiscard]] virtual Platform::Task<void> SetupAsync(const PendingPurchaseSetupInfo& setupInfo);
    // Closes the popup.
    virtual void ExitPopupCallback() = 0;
    virtual void TransactionSuccessActions(const EventArgumentsWrapper& args) = 0;
    // The error pair, and the exit button at once.
    virtual void TransactionErrorActions(const EventArgumentsWrapper& args);
    // The insufficient-funds pair, and the exit button at once.
    virtual void TransactionInsufficientFundsActions(const EventArgumentsWrapper& args);

    [[nodiscard]] const std::string& transactionId() const noexcept { return transactionId_; }
    [[nodiscard]] Platform::GameObject* currentActiveTitleObject() const { return currentTitle_.Get(); }
    [[nodiscard]] Platform::GameObject* currentActiveBodyObject() const { return currentBody_.Get(); }

protected:
    void OnDestroy() override;
    // Hides the current body and title, makes the given pair current and
    // shows its body, then its title.
    void SwapActiveTitleAndBodyObjects(const Platform::Handle<Platform::GameObject>& title,
                                       const Platform::Handle<Platform::GameObject>& body);
    // Binds the exit button's click to ExitPopupCallback (once, however often
    // this runs) and shows the button.
    void EnableExitButton();

private:
    static Platform::Enumerator AfterSeconds(Platform::Handle<PendingPurchasePopup> popup, float seconds,
                                             std::function<void(PendingPurchasePopup&)> action);
    void OnEvent(const std::string& key, const Orvex::Core::ObjectArray& args);

    std::string transactionId_;
    Platform::Handle<Platform::GameObject> currentTitle_, currentBody_;
    Platform::Subscription success_, cancelled_, failed_, exitClick_;
};

}  // namespace Corvalis::UI
