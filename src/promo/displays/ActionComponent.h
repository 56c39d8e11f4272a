#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/util/EventSource.h"
#include "promo/displays/IOfferDependent.h"
#include "promo/displays/OfferReference.h"
#include "promo/displays/PromoLayoutSeams.h"
#include "promo/engine/OfferConfig.h"
#include "ui/widgets/ReloadableComponent.h"

namespace Orvex::PromoSystem {

class IPromotionComponent;
class Offer;

// A button of an offer's layout that runs one of the offer's actions and
// shows how often it has been used against its limit.
//
// The button is the one on the component's own node, taken each time the
// component is enabled; its click runs ExecuteAction. Once it has an offer
// the component follows the action's count through the promotion event
// "ActionSuccess_" + offer name + "_" + action id (the subscription made
// when the offer was taken; it ends when the component is destroyed or takes
// another offer). At the limit the button is made non-interactable
// (`disableOnLimit`) and/or its node destroyed (`destroyOnLimit`); a limit
// of 0 never blocks. A reload applies `isInteractable` last, over the
// action's own validity; a button that `disableOnLimit` has disabled stays
// disabled.
//
// Borrowed: the promotion component that shows the layout outlives it (it
// destroys its layouts before it goes). Main thread only.
class ActionComponent : public UI::ReloadableComponent, public IOfferDependent, public IActionComponent {
public:
    static constexpr std::string_view ActionSuccessEventPrefix = "ActionSuccess_";

    // Set in the layout (or, for the two with setters, by a set).
    std::string actionId;
    Platform::Handle<Platform::UiText> textLimit;
    bool disableOnLimit = false;
    bool destroyOnLimit = false;
    std::string separator = "/";
    bool isInteractable = true;

    // Raised with the offer just before its action runs.
    Platform::EventSource<Offer&> OnBeforeActionExecution;

    ActionComponent() = default;
    ~ActionComponent() override;

    [[nodiscard]] const std::string& ActionID() const noexcept { return actionId; }
    [[nodiscard]] Platform::Button* Button() const noexcept { return button_.Get(); }
    [[nodiscard]] Offer* CurrentOffer() const { return offer_.Get(); }

    // Setters for sets.
    void SetActionId(std::string value) { actionId = std::move(value); }
    void SetIsInteractable(bool value) { isInteractable = value; }

    // Takes the offer: false (and nothing taken) when there is none or the
    // component's node is not active in the hierarchy.
    bool SetOffer(Offer* newOffer) override;
    void SetPromotionComponent(IPromotionComponent* component) override { promotionComponent_ = component; }
    // The action id of the configuration; then the offer it names, when the
    // promotion system holds one.
    void SetupData(const ActionConfig& actionConfig);
    // Nothing without an offer or a promotion component. A missing action
    // logs "Action with Action ID <id> doesn't exist.".
    void ExecuteAction();
    // Count, limit text and button state. A missing action logs "Did not
    // find an action with actionId: '<id>'" and changes nothing.
    void UpdateOnActionSuccess();

    [[nodiscard]] Platform::Task<bool> ReloadComponentAsync() override;
    // SetActionId, SetIsInteractable.
    [[nodiscard]] const UI::ReloadableSetters& Setters() const override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    // UpdateOnActionSuccess; true when the limit has disabled the button.
    bool ApplyActionState();
    [[nodiscard]] bool FindAction(Offer& offer, ActionConfig& action) const;

    Platform::Handle<Platform::Button> button_;
    Platform::Subscription clickSubscription_;
    OfferReference offer_;
    IPromotionComponent* promotionComponent_ = nullptr;
};

}  // namespace Orvex::PromoSystem
