#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/routines/Coroutine.h"
#include "platform/routines/Enumerator.h"
#include "promo/displays/IPromotionComponentManager.h"
#include "promo/displays/PromotionComponent.h"

namespace Orvex::PromoSystem {

// The promotion component that shows one offer at a time, typically as a
// popup: automatically at most once per autoCooldownSeconds (real time) for
// automatic and triggered offers, on request (ShowOffer) for any offer, and
// at once for a triggered offer that becomes ready while nothing is current.
// A display manager on the same node (DefaultSingleDisplayManager) places the
// layout; a game replaces that part by overriding the display hooks
// (ShowDisplay, RemoveDisplay, UnloadInfoOnDisplayClosed).
//
// States: waiting for the cooldown (canCycleStateValue clear, the cooldown
// routine running); may cycle (set); loading (a current offer, its layout
// requested or being filled); showing (currentDisplayObject set); queued (a
// layout arrived while showing was not allowed: current offer cleared,
// hasOfferInQueue set); closing (closingDisplay set for the duration of
// CloseDisplay). The cooldown and the wait for a layout's set are routines of
// the component, stopped when it is disabled. Main thread only.
class SingleDisplayComponent : public PromotionComponent, public IPromotionComponentAutoCycling {
public:
    // Always -1: every offer that meets the requirements is handed over.
    [[nodiscard]] std::int32_t NumberOfDisplays() const override { return -1; }
    [[nodiscard]] PromotionComponentKind Kind() const override {
        return PromotionComponentKind::SingleDisplay;
    }
    [[nodiscard]] bool CanShow() const override;
    void Refresh() override;
    void OnRegister(const std::vector<Offer*>& offers) override;
    void OnOfferIsReady(Offer& offer, const std::vector<Offer*>& offers) override;
    void OnOfferDeactivated(Offer& offer) override;
    void GetNextOffer() override;
    // The offer has a display of the main type that is an automatic display.
    [[nodiscard]] bool OfferMeetsRequirementsToShow(const Offer& offer) const override;
    // Shows the offer now (manual display); true. An offer without a display
    // of the main type cannot be shown: false.
    bool ShowOffer(Offer& offer) override;
    void AddDisplayToScene(Platform::GameObject* object, const std::string& offerId) override;
    void CloseDisplay() override;
    void ReceivedLayout(const LayoutTemplate& layoutTemplate, const std::string& offerId,
                        DisplayType displayType) override;

    // The component may show an automatic display now, or the current offer
    // is triggered.
    [[nodiscard]] bool CanCycle() const;
    // Stops the cooldown routine and starts Cycle(timeToNextCycle).
    void StartCycleRoutine(float timeToNextCycle);
    void StopShowDisplayRoutine();

    // The manager as a single-display manager; null without one (a manager
    // of another kind is logged as an error).
    [[nodiscard]] IPromotionComponentManager* PromotionComponentManager() const;

    [[nodiscard]] bool CanCycleStateValue() const noexcept { return canCycleStateValue; }
    [[nodiscard]] bool IsCooldownRunning() const noexcept { return !showDisplayRoutine.IsDone(); }

protected:
    void DisableHook() override;

    // The cooldown routine: waits `seconds` of real time, then lets the
    // component cycle and requests the first offer's layout.
    [[nodiscard]] virtual Platform::Enumerator Cycle(float seconds);
    // Stores the current time as the cooldown state (the argument is not
    // used) and starts the cooldown, for automatic components.
    virtual void SaveCyclingState(const std::string& lastShownOfferId);
    virtual void LoadCyclingState();
    // The display hooks.
    virtual bool ShowDisplay(Platform::GameObject* layoutObject, const std::string& offerId);
    virtual void RemoveDisplay(bool forceExit);
    virtual void UnloadInfoOnDisplayClosed();

    // Instantiates a received layout for the current offer and shows it once
    // its set is ready.
    [[nodiscard]] Platform::Enumerator WaitForAssetsToLoad(LayoutTemplate layoutTemplate,
                                                           std::string offerId);

    Platform::Coroutine showDisplayRoutine;
    bool canCycleStateValue = false;
    bool closingDisplay = false;

private:
    static Platform::Enumerator CycleBody(Platform::Handle<SingleDisplayComponent> self, float seconds);
    static Platform::Enumerator WaitBody(Platform::Handle<SingleDisplayComponent> self,
                                         LayoutTemplate layoutTemplate, std::string offerId);
    // What the cooldown routine does once its time is up.
    void OnCycleElapsed();

    Platform::Coroutine waitForAssetsRoutine;
};

}  // namespace Orvex::PromoSystem
