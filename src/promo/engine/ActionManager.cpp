/*
 * Carries an offer's action from the click to its consequences. ExecuteAction checks the limit and
 * the hook, sends the click event and runs the method; Success and Fail go straight to
 * ProcessActionInfo, while Delayed parks the action in one process-wide table until NotifySuccess
 * arrives with the same method name and parameter. Running or settling an action saves what it
 * changed, whereas RemoveActionsForOffer and ClearWaitingActions change memory only.
 * LoadWaitingActions has to fill the table before outcomes from an earlier session can be matched.
 */
#include "promo/engine/ActionManager.h"

#include <exception>

#include "platform/log/Log.h"
#include "promo/engine/ActionDelegate.h"
#include "promo/engine/IPromotionComponent.h"
#include "promo/engine/Offer.h"
#include "promo/engine/PromoAnalytics.h"
#include "promo/engine/PromoEventDispatcher.h"
#include "promo/engine/PromoManager.h"
#include "promo/engine/PromoStorage.h"
#include "promo/engine/PromoSystem.h"

namespace Orvex::PromoSystem {

namespace {

// Function-local static, so the table is built on first use; the static methods below share this
// one instance.
WaitingActions& Waiting() {
    static WaitingActions actions;
    return actions;
}

OfferAnalyticsIds IdsOf(const OfferConfig& config) {
    return {config.offerId, config.familyId, config.subFamilyId};
}

}  // namespace

void WaitingActions::Add(const std::string& key, WaitingAction action) {
    map_.insert_or_assign(key, std::move(action));
}

bool WaitingActions::Remove(const std::string& key) { return map_.erase(key) > 0; }

// The pointer reaches into the map and dies with its entry, so a caller that may remove the entry
// has to copy it first, as NotifySuccess does.
const WaitingAction* WaitingActions::TryGetValue(const std::string& key) const {
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : &it->second;
}

void WaitingActions::Clear() {
    map_.clear();
    keys.clear();
    values.clear();
}

// Add and Remove touch the map alone, so the lists are stale until this runs; SaveWaitingActions
// calls it before handing the table to storage.
void WaitingActions::OnBeforeSerialize() {
    keys.clear();
    values.clear();
    for (const auto& [key, action] : map_) {
        keys.push_back(key);
        values.push_back(action);
    }
}

void WaitingActions::OnAfterSerialize() {
    map_.clear();
    // Unequal lengths would pair keys with the wrong actions or read past the shorter list, so
    // nothing is restored then.
    if (keys.empty() || values.empty() || keys.size() != values.size()) return;
    for (std::size_t i = 0; i < keys.size(); ++i) map_.insert_or_assign(keys[i], values[i]);
}

// Method "Purchase" with parameter "gems" gives "Purchase_gems". The offer is not part of the key,
// so two offers waiting on the same method and parameter share one entry.
std::string ActionManager::GenerateWaitingActionKey(std::string_view methodName, std::string_view parameter) {
    return std::string(methodName) + "_" + std::string(parameter);
}

const WaitingActions& ActionManager::GetWaitingActions() { return Waiting(); }

bool ActionManager::IsActionValid(const ActionConfig& action) {
    ::Orvex::PromoSystem::ActionDelegate* hook = PromoManager::ActionDelegate();
    return hook == nullptr || hook->IsActionValid(action);
}

void ActionManager::ExecuteAction(const ActionConfig& action, Offer& offer, IPromotionComponent* component) {
    if (component == nullptr) return;
    // A limit of 0 means unlimited. With limit 3, counts 0 to 2 pass and a count of 3 stops here,
    // before the click event.
    if (action.ActionLimit != 0 && offer.GetActionCount(action.ActionId) >= action.ActionLimit) return;
    ::Orvex::PromoSystem::ActionDelegate* hook = PromoManager::ActionDelegate();
    if (hook == nullptr || !hook->HasMethod(action.MethodName)) {
        Platform::Log::Error("ActionManager: no action method named \"" + action.MethodName + "\" (action " +
                             action.ActionId + " of " + offer.OfferName() + ")");
        return;
    }
    // Sent before the method runs, so the click is reported even when the action then fails or is
    // delayed.
    if (component->ShouldSendAnalyticsEvents()) {
        PromoAnalytics::SendClickEvent(
            ActionAnalyticsInfo{action.ActionId, ActionDelegate::MapActionTypeName(action.MethodName),
                                action.Parameter},
            InteractionType::Action, IdsOf(*offer.Config()), component->GetMainDisplayType(true).GetName(),
            component->DisplayGenerationType());
    }
    // Starts as Fail so that a std::exception from the hook, caught below, takes the failure path.
    ActionResult result = ActionResult::Fail;
    try {
        result = hook->Execute(action.MethodName, ActionParameters{&offer, action.Parameter});
    } catch (const std::exception& error) {
        Platform::Log::Error("ActionManager: action " + action.ActionId + " failed: " + error.what());
    }
    switch (result) {
        case ActionResult::Success:
            ProcessActionInfo(offer, action, component, true);
            break;
        case ActionResult::Fail:
            ProcessActionInfo(offer, action, component, false);
            break;
        case ActionResult::Delayed: {
            const std::string key = GenerateWaitingActionKey(action.MethodName, action.Parameter);
            // The first entry stays: a repeat with the same key is neither stored nor saved.
            if (Waiting().ContainsKey(key)) return;
            Waiting().Add(key, WaitingAction{action, component->GetMainDisplayType(false)});
            SaveWaitingActions();
            break;
        }
    }
}

void ActionManager::ProcessActionInfo(Offer& offer, const ActionConfig& action,
                                      IPromotionComponent* component, bool success) {
    const std::string suffix = offer.OfferName() + "_" + action.ActionId;
    if (success) {
        offer.IncreaseActionCount(action.ActionId);
        bool dismiss = action.ActionDismissesVisual;
        bool deactivate = false;
        bool kill = false;
        // Compared after the increase and with ==, so with limit 3 it is the success that brings
        // the count to 3 that publishes the limit event and applies the Limit flags.
        if (offer.GetActionCount(action.ActionId) == action.ActionLimit) {
            dismiss = dismiss || action.LimitDismissesVisual;
            deactivate = action.LimitDeactivatesOffer;
            kill = action.LimitKillsOffer;
            PromoEventDispatcher::PublishPromoEvent("ActionLimitReached_" + suffix);
        }
        // The component can be null here when a delayed outcome finds none for its stored display
        // type.
        offer.OnActionSuccess(dismiss, deactivate, kill, component);
    }
    PromoEventDispatcher::PublishPromoEvent((success ? "ActionSuccess_" : "ActionFailure_") + suffix);
    // Runs last, after the count and the offer's consequences, and on failure too.
    PromoSystem::Instance().SaveCampaignData(offer.Config()->campaignId);
}

void ActionManager::NotifySuccess(const std::string& methodName, const std::string& parameter, bool success) {
    const std::string key = GenerateWaitingActionKey(methodName, parameter);
    const WaitingAction* waiting = Waiting().TryGetValue(key);
    if (waiting == nullptr) return;
    // Copied because the removal below, or code reached through ProcessActionInfo, might erase the
    // entry that waiting points to.
    const WaitingAction action = *waiting;
    IPromotionComponent* component = nullptr;
    const auto& components = PromoSystem::Instance().ComponentPerDisplayType();
    if (auto it = components.find(action.DisplayType); it != components.end()) component = it->second;
    if (Offer* offer = PromoSystem::Instance().GetOffer(action.ActionConfig.OfferName)) {
        ProcessActionInfo(*offer, action.ActionConfig, component, success);
    } else {
        // The offer is gone, so its waiting entries all go, this one included; the Remove that
        // follows then finds nothing and returns false.
        RemoveActionsForOffer(action.ActionConfig.OfferName);
    }
    Waiting().Remove(key);
    SaveWaitingActions();
}

void ActionManager::RemoveActionsForOffer(const std::string& offerName) {
    // Keys are gathered first because erasing an entry inside the range-for would invalidate the
    // iterator it stands on.
    std::vector<std::string> keys;
    for (const auto& [key, action] : Waiting().Entries()) {
        if (action.ActionConfig.OfferName == offerName) keys.push_back(key);
    }
    for (const std::string& key : keys) Waiting().Remove(key);
}

void ActionManager::SaveWaitingActions() {
    Waiting().OnBeforeSerialize();
    PromoSystem::Instance().Storage().SaveWaitingActions(Waiting());
}

void ActionManager::LoadWaitingActions() {
    IPromoStorage& storage = PromoSystem::Instance().Storage();
    if (auto stored = storage.LoadWaitingActions()) {
        Waiting() = std::move(*stored);
        Waiting().OnAfterSerialize();
        return;
    }
    // With nothing stored in the current form, the table starts empty and takes over the legacy
    // list. Those entries carry no display type and get InvalidValue; if two share a key, the
    // later one wins.
    Waiting() = WaitingActions{};
    if (auto legacy = storage.LoadLegacyWaitingActions()) {
        for (const ActionConfig& action : *legacy) {
            Waiting().Add(GenerateWaitingActionKey(action.MethodName, action.Parameter),
                          WaitingAction{action, DisplayType(DisplayType::InvalidValue)});
        }
        storage.DeleteLegacyWaitingActions();
        SaveWaitingActions();
    }
}

// The stored copy stays as it is until the next SaveWaitingActions.
void ActionManager::ClearWaitingActions() { Waiting().Clear(); }

}  // namespace Orvex::PromoSystem
