#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/events/EventDispatcher.h"
#include "platform/engine/Object.h"
#include "platform/routines/Enumerator.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "ui/UICanvasBasedUIComponent.h"

namespace Platform {
class Button;
class GameObject;
}  // namespace Platform

namespace Corvalis::UI {

enum class TransactionFailType { ERROR = 0, INSUFFICIENT_FUNDS = 1 };

// The pending-purchase events on the text-keyed bus; arguments [0] the
// wallet transaction id, [1] value changes, [2] context data, and for the
// failure [3] its TransactionFailType (ERROR when absent).
inline constexpr const char* TransactionPendingSuccessEvent = "TransactionPendingSuccessEvent";
inline constexpr const char* TransactionPendingCancelledEvent = "TransactionPendingCancelledEvent";
inline constexpr const char* TransactionPendingFailEvent = "TransactionPendingFailEvent";

// The readable part of such an argument array.
struct EventArgumentsWrapper {
    std::string TransactionId;  // empty when [0] is absent or not text
    TransactionFailType FailType = TransactionFailType::ERROR;

    [[nodiscard]] static EventArgumentsWrapper From(const Orvex::Core::ObjectArray& args);
};

struct PendingPurchaseSetupInfo {
    PendingPurchaseSetupInfo() = default;
    PendingPurchaseSetupInfo(std::string transactionId, std::function<void()> startCallback, float startDelay)
        : TransactionId(std::move(transactionId)), StartCallback(std::move(startCallback)), StartDelay(startDelay) {}

    std::string TransactionId;
    std::function<void()> StartCallback;  // may be empty
    float StartDelay = 0;
};

// A popup waiting for the outcome of one wallet transaction: it shows the
// pending title and body, starts the purchase after the start delay, offers
// the exit button after `timeout`, swaps in the error or insufficient-funds
// pair (with the exit button) on a failure, and hands success and
// cancellation to the derived popup. Only events of its own transaction
// count, handled on the main thread whatever thread publishes them. Its subscriptions end with
// its object. The display objects are set in the template (held weakly).
class PendingPurchasePopup : public Orvex::UI::UICanvasBasedUIComponent {
public:
    static constexpr float DefaultTimeout = 3;

    Platform::Handle<Platform::Button> exitButton;
    float timeout = DefaultTimeout;
    Platform::Handle<Platform::GameObject> pendingTitleObject, pendingBodyObject;
    Platform::Handle<Platform::GameObject> errorTitleObject, errorBodyObject;
    Platform::Handle<Platform::GameObject> insufficientFundsTitleObject, insufficientFundsBodyObject;

    virtual void Setup(const PendingPurchaseSetupInfo& setupInfo);
    [[nodiscard]] virtual Platform::Task<void> SetupAsync(const PendingPurchaseSetupInfo& setupInfo);
    virtual void ExitPopupCallback() = 0;
    virtual void TransactionSuccessActions(const EventArgumentsWrapper& args) = 0;
    virtual void TransactionErrorActions(const EventArgumentsWrapper& args);
    virtual void TransactionInsufficientFundsActions(const EventArgumentsWrapper& args);

    [[nodiscard]] const std::string& transactionId() const noexcept { return transactionId_; }
    [[nodiscard]] Platform::GameObject* currentActiveTitleObject() const { return currentTitle_.Get(); }
    [[nodiscard]] Platform::GameObject* currentActiveBodyObject() const { return currentBody_.Get(); }

protected:
    void OnDestroy() override;
    // Shows the pair (hiding the one shown before).
    void ShowPair(const Platform::Handle<Platform::GameObject>& title, const Platform::Handle<Platform::GameObject>& body);
    void EnableExitButton();

private:
    static Platform::Enumerator AfterSeconds(Platform::Handle<PendingPurchasePopup> popup, float seconds,
                                             std::function<void(PendingPurchasePopup&)> action);
    void OnEvent(const std::string& key, const Orvex::Core::ObjectArray& args);

    std::string transactionId_;
    Platform::Handle<Platform::GameObject> currentTitle_, currentBody_;
    Platform::Subscription success_, cancelled_, failed_, exitClick_;
    std::shared_ptr<int> alive_;
};

}  // namespace Corvalis::UI
