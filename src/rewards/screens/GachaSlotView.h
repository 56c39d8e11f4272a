#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/routines/Enumerator.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "rewards/cardpacks/GachaSlotInfo.h"

namespace Platform {
class AnimationSequence;
class Button;
class GameObject;
class TextComponentBase;
}  // namespace Platform
namespace Orvex::UI {
class StandardTimer;
}

namespace Corvalis::UI {

// One card-pack slot of the main menu's row: the pack model of the slot's
// pack under `packHolder`, the full unlock time of a locked slot or the
// countdown of an unlocking one, and the slot animator's look for its state.
// A tap on a locked or unlocking slot opens the slot popup; a tap on a
// ready slot opens the pack and hands over to the pack-opening window; a
// failed open shows the card-pack error popup, whose confirm
// (OnErrorPopupClose) closes it and asks the server for the slot list.
//
// While a pack of this slot is being opened (from here or from the popup)
// the view holds new slot data back and applies the last copy once the
// opening window has closed and at least 1 s has passed.
//
// Main thread. Set-ups are fire-and-forget tasks that hold the view weakly;
// the delayed re-set-up is a routine on the view and ends with it.
class GachaSlotView final : public Platform::Component {
public:
    // Slot animator parameters.
    static constexpr const char* LockedAnimationTrigger = "TriggerLocked";
    static constexpr const char* SeeFirstTimeAnimationTrigger = "TriggerSeeFirstTime";
    static constexpr const char* UnlockingAnimationTrigger = "TriggerUnlocking";
    static constexpr const char* StartUnlockAnimationTrigger = "TriggerStartUnlock";
    static constexpr const char* OpenAnimationTrigger = "TriggerOpen";
    static constexpr const char* RemoveAnimationTrigger = "TriggerRemove";
    static constexpr const char* OpenAnimationBool = "IsOpen";
    // Pack model animator triggers.
    static constexpr const char* VictoryPackIdleAnimationTrigger = "Idle";
    static constexpr const char* VictoryPackOpenAnimationTrigger = "Open";
    // Wait before held slot data is applied after an opening.
    static constexpr float DelayedSetupSeconds = 1.0f;

    // Set in the template; held weakly.
    Platform::Handle<Platform::TextComponentBase> timerLockedText;
    Platform::Handle<Platform::GameObject> packHolder;
    Platform::Handle<Platform::GameObject> tapToUnlockContainer;
    Platform::Handle<Orvex::UI::StandardTimer> gachaTimer;

    // Sets the view up for its slot (see the class comment). `isRefresh` is
    // false for the row's first set-up (the pack model is made) and true
    // for every later one (the model is kept). The task completes once the
    // state's set-up is done (a ready slot awaits its model); a state out
    // of range fails it with ArgumentOutOfRangeException.
    Platform::Task<void> Setup(int viewSlotIndex, Orvex::Gacha::GachaSlotInfo gachaSlotInfo, bool isRefresh);

    // The click of a locked or unlocking slot: replaces the top of the slot
    // popup's layer with the popup set up for this view's copy of the slot.
    void OpenGachaPackPopup();
    // The click of a ready slot: opens the pack (loading window, open
    // request, the error popup or the opening window).
    void OnGachaPackOpen();
    // Removes the two click actions from the button.
    void ResetSlot();
    // Releases the pack model, when there is one.
    void ReleaseSlotTemplate();
    // The error popup's confirm (CardPackScreens::OnErrorPopupClose).
    void OnErrorPopupClose();

    [[nodiscard]] Platform::Button* Button() const noexcept { return button.Get(); }
    [[nodiscard]] Platform::Animator* Animator() const noexcept { return animator.Get(); }
    [[nodiscard]] Platform::GameObject* InstantiatedPack() const noexcept { return instantiatedPack.Get(); }
    [[nodiscard]] const Orvex::Gacha::GachaSlotInfo& GachaSlotInfo() const noexcept { return gachaSlotInfo; }
    [[nodiscard]] bool IsOpening() const noexcept { return isOpening; }
    [[nodiscard]] int ViewSlotIndex() const noexcept { return viewSlotIndex; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    [[nodiscard]] Platform::Task<void> InstantiatePackTemplate();
    Platform::Task<void> OpenPack();
    void StartDelayedSlotSetup();
    static Platform::Enumerator DelayedSlotSetupEnumerator(Platform::Handle<GachaSlotView> self);
    void SetClick(void (GachaSlotView::*action)());
    void SetupFree();
    void SetupLocked(bool isRefresh);
    void SetupUnlocking(bool isRefresh);
    void StartModel(bool isRefresh);

    Platform::Handle<Platform::Animator> animator;
    Platform::Handle<Platform::Button> button;
    Platform::Handle<Platform::AnimationSequence> sequencePlayer;

    Orvex::Gacha::GachaSlotInfo gachaSlotInfo;
    std::optional<Orvex::Gacha::GachaSlotInfo> nextSlotInfo;
    int viewSlotIndex = 0;
    Orvex::Gacha::GachaSlotState previousState = Orvex::Gacha::GachaSlotState::Free;
    bool isOpening = false;
    Platform::Handle<Platform::GameObject> instantiatedPack;
    Platform::Handle<Platform::Animator> instantiatedPackAnimator;
    Platform::Subscription clickSubscription;
    Platform::Subscription packOpenedThroughPopupSubscription;
};

// The main menu's row of slot views. With the card-pack feature off it
// deactivates its node when created and never starts. When it starts it
// takes every active slot view on its node and below (hierarchy order),
// sets them up (not a refresh) and then sets them all up again on every
// Gacha.SlotUpdate.
//
// The slot controller is read at every set-up, so a new session's table (or
// none after a logout or a failed first fetch) is what the row shows; with
// no controller nothing is set up until the next update. The i-th slot of
// the controller (index 1 first) goes to the i-th view; slots beyond the
// views are not shown. Main thread.
class GachaSlotsView final : public Platform::Component {
public:
    void SetupAllSlots(bool isRefresh);

    [[nodiscard]] const std::vector<Platform::Handle<GachaSlotView>>& GachaSlotViews() const noexcept {
        return gachaSlotViews;
    }

protected:
    void Awake() override;
    void Start() override;

private:
    std::vector<Platform::Handle<GachaSlotView>> gachaSlotViews;
    Platform::Subscription slotUpdateSubscription;
};

// The hook on the slot animator's remove state: when the animator leaves
// that state, the slot view on the animator's node releases its pack model.
class RemoveSlotAnimationBehaviour final : public Platform::StateMachineBehaviour {
public:
    void OnStateExit(Platform::Animator& animator, const Platform::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

}  // namespace Corvalis::UI
