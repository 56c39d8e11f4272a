#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/routines/Coroutine.h"
#include "platform/routines/Enumerator.h"
#include "promo/displays/IPromotionComponentManager.h"
#include "promo/displays/PromotionComponent.h"

namespace Orvex::PromoSystem {

class DefaultAutoRotatingDisplaysManager;

// The promotion component of a banner slot that shows all its offers in
// turn: each offer stays up for autoCooldownSeconds from the moment its
// display went up, then its display plays its exit animation and the next
// offer's display enters (DefaultAutoRotatingDisplaysManager drives the
// animations). One offer alone stays up and never rotates. Every offer with
// a display of the main type rotates, automatic or not, shown before or not.
// Not limited by other components that are showing. Main thread only.
//
// The position in the rotation survives leaving the screen and restarting:
// closing a display stores the offer id and the close time under the
// component's cooldown key (RotationState), and registration starts from
// that offer again.
//
// Routines: the rotation timer (Cycle) and the exit-and-advance step
// (RemovePreviousDisplay) are routines of this component; both stop with it.
class AutoRotatingDisplaysComponent : public PromotionComponent, public IPromotionComponentAutoCycling {
public:
    // The stored rotation state: the offer id of the last offer shown, "@",
    // and the time it was closed in whole Unix seconds as decimal digits.
    struct RotationState {
        std::string offerId;
        double closedSeconds = 0;
    };
    static constexpr char RotationStateSeparator = '@';
    // The text of a state.
    [[nodiscard]] static std::string WriteRotationState(std::string_view offerId, std::int64_t closedSeconds);
    // A stored text read back: none unless it splits at "@" into exactly two
    // parts of which the second is a finite number.
    [[nodiscard]] static std::optional<RotationState> ReadRotationState(std::string_view text);

    // Always -1: the component takes every offer.
    [[nodiscard]] std::int32_t NumberOfDisplays() const override { return -1; }
    // CanCycle, displays to show, and the layout hook allows the component.
    [[nodiscard]] bool CanShow() const override;
    // The component may show and rotate.
    [[nodiscard]] bool CanCycle() const noexcept { return canCycle_; }
    // The offer has a display of the main type.
    [[nodiscard]] bool OfferMeetsRequirementsToShow(const Offer& offer) const override;

    void OnRegister(const std::vector<Offer*>& offers) override;
    void OnOfferIsReady(Offer& offer, const std::vector<Offer*>& offers) override;
    void OnOfferDeactivated(Offer& offer) override;
    // With a current offer: the next one, wrapping from the last to the
    // first; without: the first, or none for an empty list.
    void GetNextOffer() override;
    // Puts the layout up through the manager when CanShow holds; a display
    // that goes up stays autoCooldownSeconds before the next rotation.
    void AddDisplayToScene(Platform::GameObject* object, const std::string& offerId) override;
    // Destroys the layout on screen and stores the rotation state of the
    // current offer.
    void CloseDisplay() override;

    // The rotation timer: waits `seconds` of real time, then rotates.
    [[nodiscard]] virtual Platform::Enumerator Cycle(double seconds);
    // Stores the offer id and the current time (with an id and a cooldown).
    virtual void SaveCyclingState(const std::string& lastShownOfferId);
    // Reads the stored state: where the rotation goes on and when.
    virtual void LoadCyclingState();

    // The manager seen as the auto-rotating manager; null for none or another kind.
    [[nodiscard]] DefaultAutoRotatingDisplaysManager* PromotionComponentManager() const;
    // The exit-and-advance step: the display on screen exits and is closed
    // (then `callback`, when one is given), and the next offer's layout is
    // requested.
    [[nodiscard]] Platform::Enumerator RemovePreviousDisplay(std::function<void()> callback);
    // Requests the current offer's layout when there are offers and displays.
    void RequestLayoutFromPromotionDisplay();
    using PromotionComponent::RequestLayoutFromPromotionDisplay;
    // Starts the rotation timer for `secondsToNextCycle` (0: autoCooldownSeconds);
    // nothing with one offer or none.
    void ScheduleOfferCycling(double secondsToNextCycle);
    // Clears the current offer.
    void ResetBadgeCycling();

    [[nodiscard]] bool IsRotationTimerRunning() const noexcept { return !showDisplayRoutine.IsDone(); }

protected:
    // Reports every impression as automatic, then registers.
    void EnableHook() override;
    // Unregisters, stops both routines, forces the display off screen (which
    // closes it and stores the state), destroys the layouts and clears the
    // current offer.
    void DisableHook() override;

private:
    static Platform::Enumerator CycleBody(Platform::Handle<AutoRotatingDisplaysComponent> self,
                                          double seconds);
    static Platform::Enumerator RemovePreviousDisplayBody(
        Platform::Handle<AutoRotatingDisplaysComponent> self, std::function<void()> callback);
    // Stops a running exit-and-advance step and starts it again.
    void RestartRemovePreviousDisplay(std::function<void()> callback = {});
    void StopRotationTimer();

    // The running rotation timer.
    Platform::Coroutine showDisplayRoutine;
    // The running exit-and-advance step.
    Platform::Coroutine removeDisplayRoutine;
    bool canCycle_ = false;
};

}  // namespace Orvex::PromoSystem
