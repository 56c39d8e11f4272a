/*
 * Keeps a button and its limit text in step with one action of an offer, and runs that action on a
 * click. Taking an offer, the success event and a reload all go through ApplyActionState, which
 * looks the action up afresh and writes its count and validity to the widgets. The event
 * subscription is filed under the component itself, so taking another offer can replace it without
 * keeping a token.
 */
#include "promo/displays/ActionComponent.h"

#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "promo/engine/ActionManager.h"
#include "promo/engine/Offer.h"
#include "promo/engine/PromoEventDispatcher.h"
#include "promo/engine/PromoSystem.h"

namespace Orvex::PromoSystem {

// The event callback holds a bare `this`, so the subscription must end here even when OnDestroy
// has not run.
ActionComponent::~ActionComponent() { PromoEventDispatcher::Instance().RemoveSubscriber(this); }

const UI::ReloadableSetters& ActionComponent::Setters() const {
    static const UI::ReloadableSetters setters =
        UI::ReloadableSetters(ReloadableComponent::Setters())
            .Add("SetActionId", &ActionComponent::SetActionId)
            .Add("SetIsInteractable", &ActionComponent::SetIsInteractable);
    return setters;
}

void ActionComponent::OnEnable() {
    Platform::Button* button = GetComponent<Platform::Button>();
    // Enabling again with the same button keeps the click subscription; only a different button,
    // or none, replaces it.
    if (button != button_.Get()) {
        button_ = button;
        clickSubscription_ = button != nullptr ? button->SubscribeClick([this] { ExecuteAction(); })
                                               : Platform::Subscription();
    }
    ReloadableComponent::OnEnable();
    if (offer_) UpdateOnActionSuccess();
}

void ActionComponent::OnDestroy() {
    clickSubscription_.Reset();
    PromoEventDispatcher::Instance().RemoveSubscriber(this);
}

bool ActionComponent::SetOffer(Offer* newOffer) {
    if (newOffer == nullptr || !GetGameObject()->ActiveInHierarchy()) return false;
    offer_ = OfferReference(newOffer);
    UpdateOnActionSuccess();
    PromoEventDispatcher::Bus& bus = PromoEventDispatcher::Instance();
    // The old subscription goes first, or the previous offer's event would still reach this
    // component. The new event name is built from the present actionId: offer "Starter" and action
    // "buy" give "ActionSuccess_Starter_buy".
    bus.RemoveSubscriber(this);
    bus.AddSubscriber(
        std::string(ActionSuccessEventPrefix) + newOffer->OfferName() + "_" + actionId,
        [this](const std::string&, const std::any&) { UpdateOnActionSuccess(); }, this);
    return true;
}

void ActionComponent::SetupData(const ActionConfig& actionConfig) {
    // The id is set before SetOffer, which uses it both to find the action and to name the event.
    actionId = actionConfig.ActionId;
    if (Offer* named = PromoSystem::Instance().GetOffer(actionConfig.OfferName)) SetOffer(named);
}

void ActionComponent::UpdateOnActionSuccess() { (void)ApplyActionState(); }

bool ActionComponent::ApplyActionState() {
    Offer* offer = offer_.Get();
    if (offer == nullptr) return false;
    ActionConfig action;
    if (!FindAction(*offer, action)) {
        Platform::Log::Error("Did not find an action with actionId: '" + actionId + "'");
        return false;
    }
    const std::int32_t count = offer->GetActionCount(actionId);
    if (Platform::UiText* text = textLimit.Get()) {
        text->SetText(std::to_string(count) + separator + std::to_string(action.ActionLimit));
    }
    Platform::Button* button = button_.Get();
    if (button != nullptr) button->SetInteractable(ActionManager::IsActionValid(action));
    // With a limit of 3, a count of 2 returns here and a count of 3 goes on. The disabling below
    // must follow the validity check above, which would otherwise overwrite it.
    if (action.ActionLimit == 0 || count < action.ActionLimit) return false;
    if (disableOnLimit && button != nullptr) button->SetInteractable(false);
    if (destroyOnLimit) Platform::Object::Destroy(GetGameObject());
    return disableOnLimit;
}

bool ActionComponent::FindAction(Offer& offer, ActionConfig& action) const {
    return offer.Config() != nullptr && offer.Config()->GetAction(actionId, action);
}

Platform::Task<bool> ActionComponent::ReloadComponentAsync() {
    SetIsReady(false);
    const bool disabledByLimit = ApplyActionState();
    if (Platform::Button* button = button_.Get()) button->SetInteractable(isInteractable && !disabledByLimit);
    SetIsReady(true);
    return Platform::Task<bool>::FromResult(true);
}

void ActionComponent::ExecuteAction() {
    Offer* offer = offer_.Get();
    if (offer == nullptr || promotionComponent_ == nullptr) return;
    ActionConfig action;
    if (!FindAction(*offer, action)) {
        Platform::Log::Error("Action with Action ID " + actionId + " doesn't exist.");
        return;
    }
    // `action` was filled in before the event, so a listener that changes actionId does not change
    // which action runs.
    OnBeforeActionExecution.Raise(*offer);
    ActionManager::ExecuteAction(action, *offer, promotionComponent_);
}

}  // namespace Orvex::PromoSystem
