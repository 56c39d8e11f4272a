#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "promo/engine/IPromotionComponent.h"
#include "promo/engine/OfferConfig.h"
#include "promo/engine/triggers/Trigger.h"
#include "promo/engine/triggers/TriggerOnEvent.h"

namespace Orvex::PromoSystem {

enum class OfferState : std::int32_t {
    NotStarted = 0,
    WaitStartTrigger = 1,
    Active = 2,
    WaitWakeUpTrigger = 3,
    Killed = 4
};

struct ActionInfo {
    std::string ActionId;
    std::int32_t Count = 0;
    friend bool operator==(const ActionInfo&, const ActionInfo&) = default;
};

// The run-time life of one offer configuration: a five-state machine moved by
// the promotion clock and by its triggers. Main thread only. Its triggers
// call back into it, and it subscribes to the promotion bus with itself as
// owner, so it keeps its address (the promotion system holds it by pointer)
// and unsubscribes when destroyed.
class Offer {
public:
    static constexpr std::string_view DISMISS_TRIGGER_NAME = "DismissTrigger";
    static constexpr std::string_view DISMISS_DISPLAYS_EVENT = "DismissDisplays";
    static constexpr std::string_view DISPLAY_GOT_DISMISSED_EVENT = "DisplayGotDismissed";

    explicit Offer(std::shared_ptr<OfferConfig> config);
    // A stored offer before SetConfigAfterLoad: no configuration, its stored
    // fields and triggers filled in by the loader.
    Offer();
    ~Offer();
    Offer(const Offer&) = delete;
    Offer& operator=(const Offer&) = delete;

    // Re-attaches the configuration of a stored offer. Gives false when the
    // configuration now says ShouldInstanceOffer false (the offer is then not
    // to be added) or the offer had a configuration already (warned).
    bool SetConfigAfterLoad(std::shared_ptr<OfferConfig> config);

    void SetCurrentTimestamp(std::int64_t t);
    void UpdateIsEnabled(std::int64_t t);
    void UpdateOfferPriority();
    // Rebuilds (no type) or refreshes (one type) the displays from the
    // configuration. A second display configuration of one type is logged and
    // ignored: the first one counts.
    void UpdateDisplayConfigs(std::optional<DisplayType> type);
    // Re-evaluates visibility; true when it changed.
    bool UpdateIsVisible();
    void UpdateIsAuto();
    void SetIsReady(bool value);
    void ProcessPendingDismissEvents();
    // Simulation tool only.
    void Reset();

    [[nodiscard]] std::int32_t GetActionCount(std::string_view actionId) const;
    void IncreaseActionCount(std::string_view actionId);
    void OnActionSuccess(bool dismiss, bool deactivate, bool kill, IPromotionComponent* component);

    [[nodiscard]] PromotionDisplay* GetDisplay(DisplayType type);
    [[nodiscard]] const Core::Json::Map* GetDisplaySetsInformation(DisplayType type) const;
    [[nodiscard]] bool IsAutoDisplay(DisplayType type, bool isOfferBeingShown);
    void AddFocusedCountAndRegisterForDismissedEvent(const std::string& displayName);
    void SendGotDismissedEvents(const std::string& displayName);
    void EnableDismissTrigger();
    void ResetDismissTrigger();
    void ActivatePopUpTriggerAndDeactivateDismissTrigger();
    void SavePendingDismissEventsDisplayType(const std::string& name);
    void ClearPendingDismissEventsForDisplayType(const std::string& name);
    void UnloadOfferLayoutForDisplay(DisplayType type, bool blockLayoutUnloading);
    [[nodiscard]] std::int64_t GetBadgeRemainingTime() const;
    [[nodiscard]] double GetEndTimestamp() const;
    [[nodiscard]] std::chrono::seconds GetRemainingActiveTime(double endTimestamp) const;
    [[nodiscard]] bool IsOfferKilled() const noexcept {
        return OfferState == ::Orvex::PromoSystem::OfferState::Killed;
    }

    [[nodiscard]] const std::shared_ptr<OfferConfig>& Config() const noexcept { return config_; }
    [[nodiscard]] const std::string& OfferName() const;
    // The configuration's offer id; empty without a configuration.
    [[nodiscard]] std::string OfferId() const;
    // The configuration's analytics ids; none without a configuration.
    [[nodiscard]] OfferAnalyticsIds AnalyticsIds() const;
    [[nodiscard]] bool IsReady() const noexcept { return isReady; }
    [[nodiscard]] bool IsVisible() const noexcept { return isVisible; }
    [[nodiscard]] bool IsAuto() const noexcept { return isAuto; }
    [[nodiscard]] std::int32_t FocusedCount() const noexcept { return focusedCount; }
    [[nodiscard]] bool ShouldCloseFocusedOfferDisplay() const noexcept {
        return shouldCloseFocusedOfferDisplay;
    }
    [[nodiscard]] bool IsActiveCandidate() const noexcept {
        return IsEnabled && OfferState == ::Orvex::PromoSystem::OfferState::Active && !IsInterrupted;
    }

    // Stored state (the promotion records write and read these members).
    ::Orvex::PromoSystem::OfferState OfferState = ::Orvex::PromoSystem::OfferState::NotStarted;
    bool IsInterrupted = false;
    bool isAuto = false;
    bool isVisible = true;
    bool IsEnabled = true;
    std::int64_t StartTimestamp = -1;
    std::int64_t EndTimestamp = -1;
    std::int64_t EndOfActivationTimestamp = -1;
    std::int64_t LastActivationTimestamp = -1;
    std::int64_t CurrentTimestamp = -1;
    std::int32_t OfferPriority = 0;
    std::unique_ptr<Trigger> StartTrigger;
    std::unique_ptr<Trigger> WakeUpTrigger;
    std::unique_ptr<Trigger> BadgeEndTrigger;
    std::unique_ptr<Trigger> InterruptTrigger;
    std::unique_ptr<Trigger> ResumeTrigger;
    std::unique_ptr<Trigger> KillTrigger;
    std::unique_ptr<Trigger> ResetTrigger;
    std::unique_ptr<Trigger> PopupTrigger;
    std::unique_ptr<TriggerOnEvent> DismissTrigger;
    std::optional<std::vector<PromotionDisplay>> Displays;
    std::vector<std::string> PendingDismissEventsDisplayTypes;
    std::vector<ActionInfo> actionInfos;

    // Not stored.
    bool isReady = false;
    bool IsLoaded = false;

private:
    void SetOfferState(::Orvex::PromoSystem::OfferState newState, std::int64_t t, bool changedVisibility);
    void EnterState(::Orvex::PromoSystem::OfferState newState, std::int64_t t) {
        SetOfferState(newState, t, false);
    }
    void RequestDeactivation();
    void CheckDeactivation();
    void Store();
    void ProcessTime(std::int64_t t);
    void BuildTriggers();
    void BuildDismissTrigger();
    void SetUpInterruptPair(std::int64_t t);
    void EnablePopUpTrigger();
    void MarkDisplaysNotShown();
    void ForEachLifeTrigger(bool reset);
    [[nodiscard]] std::int64_t ActivationTime(const Trigger* trigger) const;
    [[nodiscard]] std::vector<PromotionDisplay> BuildDisplays() const;

    void OnStartTrigger();
    void OnWakeUpTrigger();
    void OnBadgeEndTrigger();
    void OnInterruptTrigger();
    void OnResumeTrigger();
    void OnKillTrigger();
    void OnResetTrigger();
    void OnPopUpTrigger();
    void OnPopUpDismissed();
    void OnDisplayGotDismissed(const std::string& eventName);

    std::shared_ptr<OfferConfig> config_;
    std::int32_t focusedCount = 0;
    bool shouldCloseFocusedOfferDisplay = false;
};

}  // namespace Orvex::PromoSystem
