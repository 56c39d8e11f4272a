/*
 * Moves an offer between NotStarted, WaitStartTrigger, Active, WaitWakeUpTrigger and Killed.
 * SetCurrentTimestamp brings in the time, checks the end dates, refreshes the enabled switch and
 * hands the time to the triggers the current state listens to. A trigger that fires calls its
 * handler, which asks for the next state, and SetOfferState does the work of entering it: arming
 * triggers, telling the promotion system and storing the offer. A display in focus holds up
 * deactivation through focusedCount and shouldCloseFocusedOfferDisplay. An offer restored from
 * storage gets its configuration and handlers from SetConfigAfterLoad.
 */
#include "promo/engine/Offer.h"

#include <algorithm>
#include <array>

#include "platform/log/Log.h"
#include "promo/engine/ActionManager.h"
#include "promo/engine/PromoDelegates.h"
#include "promo/engine/PromoEventDispatcher.h"
#include "promo/engine/PromoManager.h"
#include "promo/engine/PromoSystem.h"
#include "promo/engine/triggers/TriggerUtils.h"

namespace Orvex::PromoSystem {

namespace {

void Enable(Trigger* trigger) { TriggerUtils::SetEnabled(trigger, true); }
void Disable(Trigger* trigger) { TriggerUtils::SetEnabled(trigger, false); }
// Enabling comes before the time. Handlers such as OnStartTrigger ignore a trigger that is not
// enabled, so one fired by the new time would be lost in the other order.
void Arm(Trigger* trigger, std::int64_t t) {
    Enable(trigger);
    TriggerUtils::SetTimestamp(trigger, t);
}
void SoftReset(Trigger* trigger) {
    if (trigger != nullptr) trigger->SoftResetTrigger();
}
void FullReset(Trigger* trigger) { TriggerUtils::Reset(trigger); }

PromoSystem& System() { return PromoSystem::Instance(); }

void PublishNow(const std::string& eventName) { PromoEventDispatcher::PublishPromoEvent(eventName); }

}  // namespace

Offer::Offer() = default;

// The config must not be null. The trigger callbacks capture this, so the offer has to stay at its
// address while its triggers live.
Offer::Offer(std::shared_ptr<OfferConfig> config) : config_(std::move(config)) {
    StartTimestamp = config_->startDate;
    EndTimestamp = config_->endDate;
    EndOfActivationTimestamp = config_->endOfActivationDate;
    isAuto = config_->isAuto;
    isVisible = config_->isVisible;
    IsEnabled = config_->isEnabled;
    OfferPriority = config_->badgePriority;
    BuildTriggers();
    BuildDismissTrigger();
}

// The focus subscriptions are made with this offer as owner. Without the removal a later dismissal
// event would call into a destroyed object.
Offer::~Offer() { PromoEventDispatcher::Instance().RemoveSubscriber(this); }

const std::string& Offer::OfferName() const {
    // Gives the returned reference something lasting to point to while there is no config.
    static const std::string none;
    return config_ ? config_->offerName : none;
}

std::string Offer::OfferId() const { return config_ ? config_->OfferId() : std::string(); }

OfferAnalyticsIds Offer::AnalyticsIds() const {
    if (!config_) return {};
    return {config_->offerId, config_->familyId, config_->subFamilyId};
}

// A trigger without a configuration stays null, and that has a meaning of its own: an offer
// without a StartTrigger becomes active at once, and one without a WakeUpTrigger goes straight
// back to waiting for its start.
void Offer::BuildTriggers() {
    auto build = [this](const std::shared_ptr<TriggerConfig>& config, void (Offer::*handler)()) {
        std::unique_ptr<Trigger> trigger;
        if (config) trigger = config->InstantiateTrigger([this, handler] { (this->*handler)(); });
        return trigger;
    };
    StartTrigger = build(config_->startTriggerConfig, &Offer::OnStartTrigger);
    WakeUpTrigger = build(config_->wakeUpTriggerConfig, &Offer::OnWakeUpTrigger);
    BadgeEndTrigger = build(config_->badgeEndTriggerConfig, &Offer::OnBadgeEndTrigger);
    InterruptTrigger = build(config_->interruptTriggerConfig, &Offer::OnInterruptTrigger);
    ResumeTrigger = build(config_->resumeTriggerConfig, &Offer::OnResumeTrigger);
    KillTrigger = build(config_->killTriggerConfig, &Offer::OnKillTrigger);
    ResetTrigger = build(config_->resetTriggerConfig, &Offer::OnResetTrigger);
    PopupTrigger = build(config_->popupTriggerConfig, &Offer::OnPopUpTrigger);
}

void Offer::BuildDismissTrigger() {
    auto config = std::make_shared<TriggerOnEventConfig>();
    config->name = std::string(DISMISS_TRIGGER_NAME);
    config->MaxActivations = 1;
    // The offer's name is part of the event, so a dismissal published for one offer does not fire
    // the trigger of an offer with another name.
    config->activationEventConfig.EventsNames = {std::string(DISMISS_DISPLAYS_EVENT) + "_" + OfferName()};
    TriggerCallback callback = [this] { OnPopUpDismissed(); };
    // A trigger that came from storage has no config yet. It is completed in place, so the state
    // loaded with it is kept; in other cases a new trigger takes over.
    if (DismissTrigger && !DismissTrigger->GetConfig()) {
        DismissTrigger->SetConfigAfterLoad(config, std::move(callback));
    } else {
        std::unique_ptr<Trigger> built = config->InstantiateTrigger(std::move(callback));
        // The cast relies on TriggerOnEventConfig building a TriggerOnEvent.
        DismissTrigger.reset(static_cast<TriggerOnEvent*>(built.release()));
    }
}

// False has two meanings. Either the offer already had a config, which stays, or its content says
// it should not exist; in that case the new config is set but the triggers have not been given
// theirs, so the offer is not ready to run.
bool Offer::SetConfigAfterLoad(std::shared_ptr<OfferConfig> config) {
    if (config_) {
        Platform::Log::Warning("Trying to set state to an offer that already has a valid Config : " +
                               OfferName());
        return false;
    }
    config_ = std::move(config);
    // Resolved before the other properties, so that their data accesses do not run for an offer
    // that is turned down.
    config_->ProcessDataAccess("ShouldInstanceOffer");
    if (!config_->shouldInstanceOffer) return false;
    static constexpr std::array<std::string_view, 2> Names{"StoreChanges", "NotificationConfigs"};
    config_->ProcessDataAccesses(Names);
    // A stored trigger the content no longer configures is dropped: the offer
    // then goes on as one without that trigger, instead of waiting on a
    // trigger that has no configuration to fire with.
    auto attach = [this](std::unique_ptr<Trigger>& trigger,
                         const std::shared_ptr<TriggerConfig>& triggerConfig, void (Offer::*handler)()) {
        // A trigger that was not stored is not created here, even when the content configures one.
        if (!trigger) return;
        if (!triggerConfig) {
            trigger.reset();
            return;
        }
        trigger->SetConfigAfterLoad(triggerConfig, [this, handler] { (this->*handler)(); });
    };
    attach(StartTrigger, config_->startTriggerConfig, &Offer::OnStartTrigger);
    attach(BadgeEndTrigger, config_->badgeEndTriggerConfig, &Offer::OnBadgeEndTrigger);
    attach(KillTrigger, config_->killTriggerConfig, &Offer::OnKillTrigger);
    attach(ResetTrigger, config_->resetTriggerConfig, &Offer::OnResetTrigger);
    attach(PopupTrigger, config_->popupTriggerConfig, &Offer::OnPopUpTrigger);
    attach(ResumeTrigger, config_->resumeTriggerConfig, &Offer::OnResumeTrigger);
    attach(WakeUpTrigger, config_->wakeUpTriggerConfig, &Offer::OnWakeUpTrigger);
    attach(InterruptTrigger, config_->interruptTriggerConfig, &Offer::OnInterruptTrigger);
    BuildDismissTrigger();
    return true;
}

// Handlers pass on the time at which their trigger fired, not the time of the update, so that a
// late update does not stretch the offer's periods.
std::int64_t Offer::ActivationTime(const Trigger* trigger) const {
    return TriggerUtils::GetLastActivationTimestamp(trigger, CurrentTimestamp);
}

void Offer::Store() { System().SaveOfferData(*this); }

// ResetTrigger is not in the list; its handler ignores NotStarted and Killed by itself.
void Offer::ForEachLifeTrigger(bool reset) {
    for (Trigger* trigger : {StartTrigger.get(), WakeUpTrigger.get(), KillTrigger.get(), ResumeTrigger.get(),
                             BadgeEndTrigger.get(), InterruptTrigger.get(), PopupTrigger.get(),
                             static_cast<Trigger*>(DismissTrigger.get())}) {
        Disable(trigger);
        if (reset) FullReset(trigger);
    }
}

void Offer::SetOfferState(::Orvex::PromoSystem::OfferState newState, std::int64_t t, bool changedVisibility) {
    using S = ::Orvex::PromoSystem::OfferState;
    // A disabled offer does not move forward, with one exception: from NotStarted it may enter
    // WaitStartTrigger, which arms its kill and reset triggers. Going to Killed or NotStarted
    // stays possible.
    if (!IsEnabled &&
        (newState == S::WaitStartTrigger || newState == S::Active || newState == S::WaitWakeUpTrigger) &&
        OfferState != S::NotStarted) {
        return;
    }
    // Entering the current state again does nothing unless changedVisibility is set.
    // UpdateIsEnabled sets it to run the entry steps once more for an offer that was switched back
    // on.
    if (newState == OfferState && !changedVisibility) return;
    const S previous = OfferState;
    switch (newState) {
        case S::NotStarted:
            // Comes before the state changes, so when no display has focus the promotion system
            // hears of the deactivation while OfferState still holds the old state.
            RequestDeactivation();
            OfferState = S::NotStarted;
            // SetCurrentTimestamp ignores times that are not later than this one, so -1 lets the
            // next update through.
            CurrentTimestamp = -1;
            ForEachLifeTrigger(true);
            LastActivationTimestamp = -1;
            break;
        case S::WaitStartTrigger:
            // The limit itself is already too late: with 1000, entering at 999 goes on and at 1000
            // kills the offer. Zero or less means no limit.
            if (EndOfActivationTimestamp > 0 && t >= EndOfActivationTimestamp) {
                EnterState(S::Killed, t);
                return;
            }
            OfferState = S::WaitStartTrigger;
            // The kill and reset triggers span the offer's whole life. Coming back from
            // WaitWakeUpTrigger must not start them afresh.
            if (previous == S::NotStarted) {
                Arm(KillTrigger.get(), t);
                Arm(ResetTrigger.get(), t);
            }
            // A disabled offer stops here with its start and interrupt triggers unarmed. When it
            // is enabled again, this case runs once more and does the rest.
            if (!IsEnabled) {
                Store();
                return;
            }
            SetUpInterruptPair(t);
            if (!StartTrigger) {
                EnterState(S::Active, t);
            } else {
                Arm(StartTrigger.get(), t);
                Store();
            }
            break;
        case S::Active:
            // Set before the triggers are armed, because OnBadgeEndTrigger ignores a trigger that
            // fires while the offer is not Active.
            OfferState = S::Active;
            LastActivationTimestamp = t;
            // Drops a deactivation still waiting from the last active period. Otherwise dismissing
            // the old display would deactivate the offer that has just become active.
            shouldCloseFocusedOfferDisplay = false;
            // The promotion system learns that the offer is active before the popup trigger gets a
            // chance to put it on the components.
            System().OfferActivated(*this);
            Arm(PopupTrigger.get(), t);
            Arm(BadgeEndTrigger.get(), t);
            if (DeliveryDelegate* delivery = PromoManager::DeliveryDelegate())
                delivery->RequestVisualAssets(*config_);
            Store();
            break;
        case S::WaitWakeUpTrigger:
            RequestDeactivation();
            OfferState = S::WaitWakeUpTrigger;
            // Without a wake-up trigger the next round begins at the same t. If there is no start
            // trigger either, the offer is Active again at once, provided it is enabled and its
            // activation period has not ended.
            if (!WakeUpTrigger) {
                EnterState(S::WaitStartTrigger, t);
            } else {
                Arm(WakeUpTrigger.get(), t);
                SetUpInterruptPair(t);
                Store();
            }
            break;
        case S::Killed:
            RequestDeactivation();
            OfferState = S::Killed;
            // The triggers are switched off but not reset, unlike on the way to NotStarted.
            ForEachLifeTrigger(false);
            Store();
            break;
    }
}

void Offer::RequestDeactivation() {
    shouldCloseFocusedOfferDisplay = true;
    CheckDeactivation();
}

// Does the deactivation once it has been asked for and no display has focus. With two displays in
// focus, a request sets the flag and leaves it at that; the first dismissal brings the count to 1
// and changes nothing, and the second brings it to 0 and removes the actions, tells the promotion
// system and marks the displays as not shown.
void Offer::CheckDeactivation() {
    if (focusedCount != 0 || !shouldCloseFocusedOfferDisplay) return;
    // Cleared before the calls below, so that a nested check finds nothing left to do.
    shouldCloseFocusedOfferDisplay = false;
    ActionManager::RemoveActionsForOffer(OfferName());
    System().OfferDeactivated(*this);
    MarkDisplaysNotShown();
}

void Offer::MarkDisplaysNotShown() {
    if (!Displays) return;
    for (PromotionDisplay& display : *Displays) display.Shown = false;
}

// Each call needs one dismissal event for the same display to balance it. Until that comes, the
// count stays above zero and the offer cannot be deactivated.
void Offer::AddFocusedCountAndRegisterForDismissedEvent(const std::string& displayName) {
    ++focusedCount;
    PromoEventDispatcher::Instance().AddSubscriber(
        std::string(DISPLAY_GOT_DISMISSED_EVENT) + "_" + OfferName() + "_" + displayName,
        [this](const std::string& eventName, const std::any&) { OnDisplayGotDismissed(eventName); }, this);
}

void Offer::OnDisplayGotDismissed(const std::string& eventName) {
    --focusedCount;
    // Removes only the subscription for this display; those for other displays in focus stay in
    // place.
    PromoEventDispatcher::Instance().RemoveSubscriber(eventName, this);
    if (shouldCloseFocusedOfferDisplay) CheckDeactivation();
}

// The general event goes out first, then the one with the display's name, which is what
// AddFocusedCountAndRegisterForDismissedEvent listens for.
void Offer::SendGotDismissedEvents(const std::string& displayName) {
    const std::string base = std::string(DISPLAY_GOT_DISMISSED_EVENT) + "_" + OfferName();
    PublishNow(base);
    PublishNow(base + "_" + displayName);
}

void Offer::SavePendingDismissEventsDisplayType(const std::string& name) {
    PendingDismissEventsDisplayTypes.push_back(name);
}

// Removes one entry per call: clearing "A" from A, B, A leaves B, A.
void Offer::ClearPendingDismissEventsForDisplayType(const std::string& name) {
    auto it =
        std::find(PendingDismissEventsDisplayTypes.begin(), PendingDismissEventsDisplayTypes.end(), name);
    if (it != PendingDismissEventsDisplayTypes.end()) PendingDismissEventsDisplayTypes.erase(it);
}

void Offer::ProcessPendingDismissEvents() {
    if (PendingDismissEventsDisplayTypes.empty()) return;
    EnablePopUpTrigger();
    ResetDismissTrigger();
    // Works on a copy, since a listener may add or clear pending names while the events go out,
    // which would invalidate a loop over the member.
    const std::vector<std::string> names = PendingDismissEventsDisplayTypes;
    for (const std::string& name : names) SendGotDismissedEvents(name);
    PendingDismissEventsDisplayTypes.clear();
}

void Offer::EnablePopUpTrigger() {
    if (!PopupTrigger) return;
    // A limit below 1 counts as no limit. With a limit of 3, a trigger that has fired three times
    // stays off.
    if (PopupTrigger->MaxActivations() >= 1 && PopupTrigger->NumActivations >= PopupTrigger->MaxActivations())
        return;
    Enable(PopupTrigger.get());
    TriggerUtils::SetTimestamp(PopupTrigger.get(), CurrentTimestamp);
}

void Offer::OnPopUpTrigger() {
    SoftReset(PopupTrigger.get());
    if (!IsEnabled) return;
    // IsAutoDisplay turns down a display already marked as shown, so the marks must go before the
    // components get the offer again.
    MarkDisplaysNotShown();
    // Stays off until a path such as EnablePopUpTrigger switches it on again, so the offer is not
    // popped up repeatedly in the meantime.
    Disable(PopupTrigger.get());
    System().AddOfferToComponents(*this);
}

void Offer::EnableDismissTrigger() { Enable(DismissTrigger.get()); }

void Offer::ResetDismissTrigger() {
    FullReset(DismissTrigger.get());
    Disable(DismissTrigger.get());
}

void Offer::ActivatePopUpTriggerAndDeactivateDismissTrigger() {
    EnablePopUpTrigger();
    ResetDismissTrigger();
}

void Offer::OnPopUpDismissed() {
    // The components let go of the offer before the popup trigger is enabled. That trigger gets
    // the current time and may fire at once, and the offer it adds to the components would
    // otherwise be taken away again.
    for (IPromotionComponent* component : System().GetComponentsWithDisplayTypesOfOffer(*this)) {
        component->OnOfferDeactivated(*this);
    }
    ResetDismissTrigger();
    EnablePopUpTrigger();
}

// Starts the pair in the state that is not interrupted: interrupt armed, resume off.
// OnInterruptTrigger and OnResumeTrigger then swap the two, so that one of them listens at a time.
void Offer::SetUpInterruptPair(std::int64_t t) {
    if (!InterruptTrigger) return;
    IsInterrupted = false;
    Disable(ResumeTrigger.get());
    SoftReset(InterruptTrigger.get());
    Arm(InterruptTrigger.get(), t);
}

// OfferState does not change. An active offer leaves the components and its popup stops, but its
// badge end trigger stays enabled and goes on getting the time, so an interruption does not
// lengthen the active period.
void Offer::OnInterruptTrigger() {
    IsInterrupted = true;
    Disable(InterruptTrigger.get());
    System().OfferDeactivated(*this);
    Disable(PopupTrigger.get());
    SoftReset(ResumeTrigger.get());
    Arm(ResumeTrigger.get(), CurrentTimestamp);
}

void Offer::OnResumeTrigger() {
    IsInterrupted = false;
    Disable(ResumeTrigger.get());
    // An offer interrupted while waiting has nothing to show yet, so only the trigger pair changes
    // over.
    if (OfferState == ::Orvex::PromoSystem::OfferState::Active) {
        Enable(PopupTrigger.get());
        System().OfferActivated(*this);
        System().AddOfferToComponents(*this);
    }
    SoftReset(InterruptTrigger.get());
    // Armed last, so that an interruption that follows at once finds the offer fully resumed.
    Arm(InterruptTrigger.get(), CurrentTimestamp);
}

void Offer::OnStartTrigger() {
    if (!StartTrigger || !StartTrigger->Enabled ||
        OfferState != ::Orvex::PromoSystem::OfferState::WaitStartTrigger)
        return;
    if (EndOfActivationTimestamp > 0 && CurrentTimestamp >= EndOfActivationTimestamp) {
        EnterState(::Orvex::PromoSystem::OfferState::Killed, CurrentTimestamp);
        return;
    }
    // Read before the reset, which may clear it. If the trigger fired at 100 and the update came
    // at 250, the offer counts as active from 100, and a badge that lasts 50 ends at 150.
    const std::int64_t at = ActivationTime(StartTrigger.get());
    SoftReset(StartTrigger.get());
    Disable(StartTrigger.get());
    EnterState(::Orvex::PromoSystem::OfferState::Active, at);
}

void Offer::OnWakeUpTrigger() {
    if (!WakeUpTrigger || !WakeUpTrigger->Enabled) return;
    // The trigger is left as it is here, neither reset nor disabled.
    if (OfferState != ::Orvex::PromoSystem::OfferState::WaitWakeUpTrigger) {
        Platform::Log::Info("PromotionOffer " + OfferName() +
                            " WakeUpTriggerActivated: Not waiting for wake up trigger, skipping...");
        return;
    }
    const std::int64_t at = ActivationTime(WakeUpTrigger.get());
    SoftReset(WakeUpTrigger.get());
    Disable(WakeUpTrigger.get());
    EnterState(::Orvex::PromoSystem::OfferState::WaitStartTrigger, at);
}

void Offer::OnBadgeEndTrigger() {
    if (!BadgeEndTrigger || !BadgeEndTrigger->Enabled ||
        OfferState != ::Orvex::PromoSystem::OfferState::Active)
        return;
    const std::int64_t at = ActivationTime(BadgeEndTrigger.get());
    SoftReset(BadgeEndTrigger.get());
    Disable(BadgeEndTrigger.get());
    // The popup trigger belongs to one active period, so it is fully reset together with the badge
    // and not just soft reset.
    FullReset(PopupTrigger.get());
    Disable(PopupTrigger.get());
    EnterState(::Orvex::PromoSystem::OfferState::WaitWakeUpTrigger, at);
}

void Offer::OnKillTrigger() {
    if (OfferState == ::Orvex::PromoSystem::OfferState::NotStarted ||
        OfferState == ::Orvex::PromoSystem::OfferState::Killed)
        return;
    EnterState(::Orvex::PromoSystem::OfferState::Killed, ActivationTime(KillTrigger.get()));
}

void Offer::OnResetTrigger() {
    if (OfferState == ::Orvex::PromoSystem::OfferState::NotStarted ||
        OfferState == ::Orvex::PromoSystem::OfferState::Killed)
        return;
    EnterState(::Orvex::PromoSystem::OfferState::NotStarted, CurrentTimestamp);
}

void Offer::SetCurrentTimestamp(std::int64_t t) {
    // Time only moves forward: an equal or earlier time is ignored, and a killed offer takes no
    // time at all.
    if (OfferState == ::Orvex::PromoSystem::OfferState::Killed || t <= CurrentTimestamp) return;
    CurrentTimestamp = t;
    const bool waiting = OfferState == ::Orvex::PromoSystem::OfferState::NotStarted ||
                         OfferState == ::Orvex::PromoSystem::OfferState::WaitStartTrigger ||
                         OfferState == ::Orvex::PromoSystem::OfferState::WaitWakeUpTrigger;
    // The end date kills the offer in any state, the end of activation only while it waits. With
    // an end of activation of 500 and an end date of 900, an update to 600 kills a waiting offer
    // but leaves an active one running until 900. A negative end date means none.
    if ((EndTimestamp >= 0 && EndTimestamp <= t) ||
        (waiting && EndOfActivationTimestamp >= 1 && EndOfActivationTimestamp <= t)) {
        CurrentTimestamp = EndTimestamp;
        EnterState(::Orvex::PromoSystem::OfferState::Killed, t);
        return;
    }
    // The switch is refreshed first, because ProcessTime passes a disabled offer's time on to the
    // kill trigger alone.
    UpdateIsEnabled(t);
    ProcessTime(t);
}

void Offer::UpdateIsEnabled(std::int64_t t) {
    if (!config_) return;
    config_->ProcessDataAccess("IsEnabled");
    if (config_->isEnabled == IsEnabled) return;
    IsEnabled = config_->isEnabled;
    if (!IsEnabled) {
        // OfferState is kept, so that enabling the offer can take it up again. KillTrigger is left
        // out on purpose of this loop's effect: ProcessTime still feeds it, and a disabled offer
        // can be killed.
        for (Trigger* trigger :
             {StartTrigger.get(), WakeUpTrigger.get(), ResumeTrigger.get(), BadgeEndTrigger.get(),
              InterruptTrigger.get(), PopupTrigger.get(), static_cast<Trigger*>(DismissTrigger.get())}) {
            Disable(trigger);
        }
        System().OfferDeactivated(*this);
        return;
    }
    SetOfferState(OfferState, t, true);
    // Entering Active does not touch the interrupt pair, which was switched off together with the
    // offer. It is set here from IsInterrupted, so an interrupted offer goes on waiting for its
    // resume trigger.
    if (OfferState == ::Orvex::PromoSystem::OfferState::Active) {
        auto align = [t](Trigger* trigger, bool enabled) {
            if (trigger == nullptr) return;
            if (trigger->Enabled != enabled) trigger->SetEnableAndUpdate(enabled);
            trigger->SetCurrentTimestamp(t);
        };
        align(InterruptTrigger.get(), !IsInterrupted);
        align(ResumeTrigger.get(), IsInterrupted);
    }
}

// Repeats until a pass leaves the state as it was, so that one late update can take the offer
// through several states. With a start date of 100, no start trigger and an update to 250, the
// first pass makes the offer active as of 100, and the second hands 250 to its popup and badge end
// triggers.
void Offer::ProcessTime(std::int64_t t) {
    using S = ::Orvex::PromoSystem::OfferState;
    if (!IsEnabled && OfferState != S::NotStarted) {
        TriggerUtils::SetTimestamp(KillTrigger.get(), t);
        return;
    }
    auto startNotStarted = [&] {
        // A negative start date means none, and the offer starts at t. A date in the past is used
        // as it is, so the periods that follow count from the planned start.
        if (StartTimestamp <= t) EnterState(S::WaitStartTrigger, StartTimestamp < 0 ? t : StartTimestamp);
    };
    for (;;) {
        const S before = OfferState;
        if (OfferState == S::NotStarted) {
            startNotStarted();
        } else if (OfferState != S::Killed) {
            // These go first, so that a kill or a reset takes effect before the state's own
            // triggers see the time.
            for (Trigger* trigger :
                 {KillTrigger.get(), ResetTrigger.get(), InterruptTrigger.get(), ResumeTrigger.get()}) {
                TriggerUtils::SetTimestamp(trigger, t);
            }
            // Reads the state afresh, since one of the triggers above may have changed it.
            // NotStarted is possible here when the reset trigger has just fired.
            switch (OfferState) {
                case S::NotStarted:
                    startNotStarted();
                    break;
                case S::WaitStartTrigger:
                    // Waiting with no start trigger (a stored one the content
                    // dropped): such an offer starts at once.
                    if (!StartTrigger) {
                        EnterState(S::Active, t);
                    } else {
                        TriggerUtils::SetTimestamp(StartTrigger.get(), t);
                    }
                    break;
                case S::Active:
                    TriggerUtils::SetTimestamp(PopupTrigger.get(), t);
                    TriggerUtils::SetTimestamp(BadgeEndTrigger.get(), t);
                    break;
                case S::WaitWakeUpTrigger:
                    TriggerUtils::SetTimestamp(WakeUpTrigger.get(), t);
                    break;
                case S::Killed:
                    break;
            }
        }
        // A pass that goes full circle, from Active back to Active for want of wake-up and start
        // triggers, ends here as well, which keeps the loop from running on.
        if (OfferState == before) return;
    }
}

// The callback runs for both values and in any state. The components hear of the change only while
// the offer is enabled and active.
void Offer::SetIsReady(bool value) {
    isReady = value;
    if (DeliveryDelegate* delivery = PromoManager::DeliveryDelegate(); delivery != nullptr && config_) {
        if (delivery->OfferIsReadyCallback) delivery->OfferIsReadyCallback(*config_);
    }
    if (IsEnabled && OfferState == ::Orvex::PromoSystem::OfferState::Active) {
        if (value) {
            System().AddOfferToComponents(*this);
        } else {
            System().RemoveOfferFromComponents(*this);
        }
    }
}

// Returns true only when the value changed, and only then are the components touched.
bool Offer::UpdateIsVisible() {
    config_->ProcessDataAccess("IsVisible");
    if (config_->isVisible == isVisible) return false;
    isVisible = config_->isVisible;
    if (isVisible) {
        System().AddOfferToComponents(*this);
    } else {
        System().RemoveOfferFromComponents(*this);
    }
    return true;
}

void Offer::UpdateIsAuto() {
    config_->ProcessDataAccess("IsAuto");
    isAuto = config_->isAuto;
}

void Offer::UpdateOfferPriority() {
    config_->ProcessDataAccess("OfferPriority");
    OfferPriority = config_->badgePriority;
}

std::vector<PromotionDisplay> Offer::BuildDisplays() const {
    std::vector<PromotionDisplay> displays;
    for (const PromotionDisplayConfig& displayConfig : config_->displayConfigs) {
        // The first display of a type wins. Types A, B, A give displays for A and B and one error
        // line, which keeps lookups by type such as GetDisplay unambiguous.
        const bool duplicate = std::any_of(displays.begin(), displays.end(), [&](const PromotionDisplay& d) {
            return d.DisplayType == displayConfig.Type;
        });
        if (duplicate) {
            Platform::Log::Error("PromotionOffer " + OfferName() + ": a second display of display type " +
                                 std::to_string(displayConfig.Type.layoutType) + " is ignored");
            continue;
        }
        PromotionDisplay display(displayConfig, config_->OfferId());
        if (Displays) {
            for (const PromotionDisplay& old : *Displays) {
                if (old.DisplayType == display.DisplayType) {
                    // The list is built anew, so the mark is carried over by type. Without it a
                    // refresh would make displays that were already shown count as new.
                    display.Shown = old.Shown;
                    break;
                }
            }
        }
        displays.push_back(std::move(display));
    }
    return displays;
}

// With a type and an existing list only that one display is refreshed; otherwise the list is
// rebuilt. When no displays remain, Displays is reset and not left as an empty list.
void Offer::UpdateDisplayConfigs(std::optional<DisplayType> type) {
    config_->ProcessDataAccess("DisplayConfigs");
    const auto& configs = config_->displayConfigs;
    if (!type || !Displays) {
        if (configs.empty()) {
            Displays.reset();
        } else {
            Displays = BuildDisplays();
        }
        return;
    }
    if (configs.empty()) {
        Displays.reset();
        return;
    }
    auto configIt = std::find_if(configs.begin(), configs.end(),
                                 [&](const PromotionDisplayConfig& c) { return c.Type == *type; });
    auto displayIt = std::find_if(Displays->begin(), Displays->end(),
                                  [&](const PromotionDisplay& d) { return d.DisplayType == *type; });
    if (configIt != configs.end()) {
        if (displayIt != Displays->end()) {
            displayIt->SetState(*configIt, config_->OfferId());
        } else {
            // A display that is new goes to the end of the list, whatever its place in the
            // configuration.
            Displays->emplace_back(*configIt, config_->OfferId());
        }
    } else if (displayIt != Displays->end()) {
        Displays->erase(displayIt);
        if (Displays->empty()) Displays.reset();
    }
}

// The pointer leads into Displays and must not be kept across UpdateDisplayConfigs, which can
// replace or move the elements.
PromotionDisplay* Offer::GetDisplay(DisplayType type) {
    if (!Displays) return nullptr;
    for (PromotionDisplay& display : *Displays) {
        if (display.DisplayType == type) return &display;
    }
    return nullptr;
}

const Core::Json::Map* Offer::GetDisplaySetsInformation(DisplayType type) const {
    if (!config_) return nullptr;
    for (const PromotionDisplayConfig& display : config_->displayConfigs) {
        if (display.Type == type) return &display.setsData;
    }
    return nullptr;
}

bool Offer::IsAutoDisplay(DisplayType type, bool isOfferBeingShown) {
    const PromotionDisplay* display = GetDisplay(type);
    if (display == nullptr) return false;
    // A display already shown still counts as automatic while the caller says the offer is on
    // screen.
    if (display->Shown && !isOfferBeingShown) return false;
    UpdateIsAuto();
    // Offers of type Triggered are automatic whatever IsAuto resolves to.
    return isAuto || config_->offerType == ::Orvex::PromoSystem::OfferType::Triggered;
}

void Offer::UnloadOfferLayoutForDisplay(DisplayType type, bool blockLayoutUnloading) {
    if (blockLayoutUnloading) return;
    const PromotionDisplay* display = GetDisplay(type);
    DeliveryDelegate* delivery = PromoManager::DeliveryDelegate();
    if (display != nullptr && delivery != nullptr)
        delivery->UnloadLayout(config_->campaignId, display->DisplayName);
}

void Offer::OnActionSuccess(bool dismiss, bool deactivate, bool kill, IPromotionComponent* component) {
    // When several switches are set, kill goes before deactivate and deactivate before dismiss.
    if ((!dismiss && !deactivate && !kill) || !IsEnabled) return;
    auto close = [component] {
        if (component != nullptr) component->CloseDisplay();
    };
    if (kill) {
        EnterState(::Orvex::PromoSystem::OfferState::Killed, CurrentTimestamp);
        // The flag is still set only when a display in focus held up the deactivation. Closing the
        // display is what leads to the dismissal event that completes it.
        if (shouldCloseFocusedOfferDisplay) close();
        return;
    }
    if (deactivate) {
        FullReset(BadgeEndTrigger.get());
        Disable(BadgeEndTrigger.get());
        FullReset(PopupTrigger.get());
        Disable(PopupTrigger.get());
        // If the flag is set already, an earlier deactivation is waiting for the focus to go, so
        // it is enough to close the display.
        if (!shouldCloseFocusedOfferDisplay) {
            EnterState(::Orvex::PromoSystem::OfferState::WaitWakeUpTrigger, CurrentTimestamp);
            return;
        }
        close();
        return;
    }
    close();
}

std::int32_t Offer::GetActionCount(std::string_view actionId) const {
    for (const ActionInfo& info : actionInfos) {
        if (info.ActionId == actionId) return info.Count;
    }
    return 0;
}

// Looks for the id before adding it, so each action has a single entry; the first success adds it
// with a count of 1.
void Offer::IncreaseActionCount(std::string_view actionId) {
    for (ActionInfo& info : actionInfos) {
        if (info.ActionId == actionId) {
            ++info.Count;
            return;
        }
    }
    actionInfos.push_back(ActionInfo{std::string(actionId), 1});
}

// Counts down to the badge end or the end date, whichever is earlier. With a badge end of 500, an
// end date of 400 and a current time of 350 it gives 50; without an end date it gives 150. The
// result is -1 when the offer is not active, has no end or is past it.
std::int64_t Offer::GetBadgeRemainingTime() const {
    if (OfferState != ::Orvex::PromoSystem::OfferState::Active) return -1;
    std::int64_t badgeEnd = BadgeEndTrigger ? BadgeEndTrigger->TimeOfNextActivation() : -1;
    if (!BadgeEndTrigger || badgeEnd < 0 || (EndTimestamp != -1 && EndTimestamp < badgeEnd))
        badgeEnd = EndTimestamp;
    if (badgeEnd <= 0) return -1;
    const std::int64_t left = badgeEnd - CurrentTimestamp;
    return left < 0 ? -1 : left;
}

double Offer::GetEndTimestamp() const {
    if (OfferState != ::Orvex::PromoSystem::OfferState::Active || CurrentTimestamp < 0) return -1;
    const std::int64_t a = BadgeEndTrigger ? BadgeEndTrigger->TimeOfNextActivation() : -1;
    if (BadgeEndTrigger && a >= 1 && a > CurrentTimestamp) {
        if (a < EndTimestamp) return static_cast<double>(a);
        if (EndTimestamp > CurrentTimestamp) return static_cast<double>(EndTimestamp);
        return -1;
    }
    if (EndTimestamp > 0 && EndTimestamp > CurrentTimestamp) return static_cast<double>(EndTimestamp);
    return -1;
}

std::chrono::seconds Offer::GetRemainingActiveTime(double endTimestamp) const {
    if (endTimestamp < 0) endTimestamp = GetEndTimestamp();
    const double left = endTimestamp - static_cast<double>(System().CurrentTimestamp());
    return left <= 0 ? std::chrono::seconds{0} : std::chrono::seconds{static_cast<std::int64_t>(left)};
}

void Offer::Reset() {
    if (!IsEnabled || OfferState == ::Orvex::PromoSystem::OfferState::NotStarted ||
        OfferState == ::Orvex::PromoSystem::OfferState::Killed) {
        return;
    }
    isAuto = config_->isAuto;
    // The action counts are cleared only on this path; OnResetTrigger also leads to NotStarted but
    // keeps them.
    actionInfos.clear();
    EnterState(::Orvex::PromoSystem::OfferState::NotStarted, CurrentTimestamp);
}

}  // namespace Orvex::PromoSystem
