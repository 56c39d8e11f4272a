#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/tasks/CancellationToken.h"
#include "rewards/cardpacks/GachaSlotInfo.h"
#include "rewards/screens/CardPackScreenSeams.h"
#include "rewards/screens/GachaPackPopup.h"
#include "windowscore/IOnWindowEnterTriggerEvent.h"

namespace Platform {
class AnimationSequence;
class CanvasGroup;
class DiContainer;
}  // namespace Platform
namespace Corvalis::Characters {
class IPlayerProfile;
}

namespace Corvalis::UI {

class GachaPackPopupTimer;

// The popup of one "victory" card-pack slot. By the slot's state it offers
// to start the unlock, to speed the unlock up with a rewarded ad, to break
// the lock with gems or to open a ready pack; opening (free or for gems)
// closes the popup and hands over to the pack-opening window through the
// game card-pack service. Gacha.SlotUpdate of its slot (not freeing it)
// lays it out again.
//
// A showing runs from SetupAsync to the exit; its cancellation scope ends
// at the exit, so answers and events that arrive later change nothing. The
// acceleration state is requested at most once per showing, and only for a
// player at or above minLevelToShow of GachaAdsAccelerationSettings row 0;
// with no acceleration ad manager (or no ad cycle left) the unlocking slot
// shows the gem layout.
//
// The ads locator and the player's profile come from the container that
// injects the window; either may be missing (no ads: the gem layout; no
// profile: level 0). Main thread; the template's objects are held weakly.
class GachaVictoryPackPopup final : public GachaPackPopup, public IOnWindowEnterTriggerEvent {
public:
    // Set in the template.
    Platform::Handle<Platform::GameObject> popupWindow;
    Platform::Handle<Platform::AnimationSequence> popupAnimation;
    Platform::Handle<GachaPackPopupTimer> gachaPackPopupTimer;
    std::vector<Platform::Handle<Platform::GameObject>> arrowPositions;  // one per slot view, by view index
    Platform::Handle<Platform::GameObject> arrow;
    Platform::Handle<Platform::Button> startUnlockButton;
    Platform::Handle<Platform::Button> speedUpButton;
    Platform::Handle<Platform::TextComponentBase> speedUpButtonText;
    Platform::Handle<Platform::CanvasGroup> speedUpCanvasGroup;
    Platform::Handle<GachaOpenButton> openButtonOnSpeedUp;
    Platform::Handle<Platform::Button> startUnlockButtonOnSpeedUp;

    // Takes the states manager (the base), the ads locator and the profile.
    void Inject(Platform::DiContainer& container) override;

    // Lays the popup out for the slot (`viewSlotIndex`: the tapped slot
    // view's 0-based place, for the arrow; outside `arrowPositions` the
    // arrow stays where it is). Completes once laid out; the acceleration
    // check of an unlocking slot goes on after it.
    Platform::Task<void> SetupAsync(int viewSlotIndex, Orvex::Gacha::GachaSlotInfo gachaSlotInfo);

    [[nodiscard]] Platform::Task<void> OnUIEnter() override;
    [[nodiscard]] Platform::Task<void> OnUIExit(bool fromTopOfStack) override;
    // Ends the showing: cancels its scope and drops its subscriptions and
    // its ad-ready action. Called at the exit; harmless twice.
    void Dispose();

    // Read by the tutorial.
    [[nodiscard]] bool IsPackOpen() const noexcept { return gachaSlotInfo.IsOpen(); }
    [[nodiscard]] bool IsPackUnlocking() const noexcept { return gachaSlotInfo.IsUnlocking(); }
    [[nodiscard]] std::uint32_t GetGachaPackSlotIndex() const noexcept { return gachaSlotInfo.SlotIndex; }
    [[nodiscard]] Platform::Button* StartUnlockButton() const noexcept { return startUnlockButton.Get(); }
    // The slot's speed-up in seconds; 0 without acceleration settings.
    [[nodiscard]] std::int32_t SpeedUpTime() const noexcept;
    [[nodiscard]] bool CanBeAccelerated() const noexcept { return canBeAccelerated; }
    [[nodiscard]] const Orvex::Gacha::GachaSlotInfo& SlotInfo() const noexcept { return gachaSlotInfo; }

    // Button handlers (fire-and-forget).
    void SendUnlockRequest();
    void SendBreakLockRequest();
    void SendOpenPackRequest();
    void OnSpeedButtonClicked();

protected:
    void OnEnable() override;

private:
    enum class Click { Open, OpenOnSpeedUp, SpeedUp, StartUnlockOnSpeedUp, StartUnlock, Count };

    void SetupForState(const Orvex::Gacha::GachaSlotInfo& slot);
    void SetupArrow(int viewSlotIndex);
    void SetupOpenLayout();
    void SetupLockedLayout();
    void SetupGemLayout(const Orvex::Gacha::GachaSlotInfo& slot);
    void SetupSpeedUpLayout(const Orvex::Gacha::GachaSlotInfo& slot, bool isAdLoaded);
    void SetGemsCost(const Orvex::Gacha::GachaSlotInfo& slot);
    void SetClick(Click which, Platform::Button* target, void (GachaVictoryPackPopup::*action)());
    Platform::Task<void> HandleGachaAccelerationAsync();
    void ReloadGachaWhenAdsFinishLoading();
    void OnSlotUpdate(const Orvex::Gacha::GachaSlotInfo& slot);
    void OnGachaAccelerationStateUpdate(bool success, const std::optional<ProgressiveAdsState>& state);
    Platform::Task<void> SendUnlockRequestAsync();
    Platform::Task<void> SendOpenPackRequestAsync();
    Platform::Task<void> SendBreakLockRequestAsync();
    [[nodiscard]] bool IsShowingOver() const { return !showing_ || showing_->IsCancellationRequested(); }

    Orvex::Gacha::GachaSlotInfo gachaSlotInfo;
    IGachaAccelerationAdsManager* gachaAccelerationManager = nullptr;  // the locator's; outlives the popup
    Characters::IPlayerProfile* playerProfileManager = nullptr;        // bound for the application
    ICardPackAdsLocator* adsServiceLocator = nullptr;                  // bound for the application
    bool canBeAccelerated = false;
    bool accelerationStateRequested = false;  // this showing's one state request
    std::shared_ptr<Platform::CancellationTokenSource> showing_;
    AdReadyAction adReadyAction;
    Platform::Subscription clicks[static_cast<int>(Click::Count)];
    Platform::Subscription slotUpdateSubscription;
    Platform::Subscription adsStateSubscription;
};

}  // namespace Corvalis::UI
