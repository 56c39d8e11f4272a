/*
 * Shows the pack slots of a row and keeps each view in step with its slot's state. The row pairs
 * the controller's slots with its views in order and calls Setup on them again after every slot
 * update. Setup stores a copy of the slot, drops the old click and lets the state choose the
 * animation, timer and click action. While isOpening is set, Setup only parks new data in
 * nextSlotInfo; a coroutine later clears the flag and applies the parked copy. Work that continues
 * after a wait goes through a weak handle, because the view can be destroyed meanwhile.
 */
#include "rewards/screens/GachaSlotView.h"

#include <cmath>
#include <utility>

#include "core/environment/ZQAddressedAssets.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/util/StringUtils.h"
#include "platform/animation/AnimationSequence.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/util/Exceptions.h"
#include "rewards/cardpacks/CorvaGachaService.h"
#include "rewards/cardpacks/GachaService.h"
#include "rewards/cardpacks/GachaSlotsController.h"
#include "rewards/gacha/GachaPack.h"
#include "rewards/gacha/GachaPackVisual.h"
#include "rewards/screens/CardPackScreenSupport.h"
#include "rewards/screens/GachaVictoryPackPopup.h"
#include "tables/KillSwitchChecker.h"
#include "ui/widgets/CurrencyUpdater.h"
#include "ui/widgets/StandardTimer.h"
#include "windowscore/LoadingWindow.h"
#include "windowscore/Window.h"

namespace Corvalis::UI {

namespace {

using Orvex::Gacha::GachaSlotState;
namespace GachaEvents = Orvex::Corvalis::Events::Gacha;

// A slot without a pack id is looked up with an empty id. The result can be null, so callers check
// it before use.
const Orvex::Gacha::GachaPack* PackOf(const Orvex::Gacha::GachaSlotInfo& slot) {
    return Orvex::Gacha::GachaPacks::GetGachaPackFromID(slot.GachaId.value_or(""));
}

}  // namespace

// All three come from the view's own node. Every use checks its handle first, so a template
// lacking one of them loses that part and the rest still works.
void GachaSlotView::Awake() {
    animator = GetComponent<Platform::Animator>();
    button = GetComponent<Platform::Button>();
    sequencePlayer = GetComponent<Platform::AnimationSequence>();
}

// The subscription lives from enable to disable, so a disabled view does not react to packs opened
// through the popup.
void GachaSlotView::OnEnable() {
    Platform::Handle<GachaSlotView> self(this);
    packOpenedThroughPopupSubscription =
        Orvex::Core::GlobalEventDispatcher::Subscribe<GachaEvents::PackOpenedThroughPopup>(
            [self](const GachaEvents::PackOpenedThroughPopup& event) {
                GachaSlotView* view = self.Get();
                // Compares the slot's own index, not viewSlotIndex: the views count from 0 and the
                // slots from 1, so slot 1 normally sits in view 0.
                if (view != nullptr && event.SlotIndex == view->gachaSlotInfo.SlotIndex)
                    view->StartDelayedSlotSetup();
            });
}

void GachaSlotView::OnDisable() { packOpenedThroughPopupSubscription = {}; }

Platform::Task<void> GachaSlotView::Setup(int viewSlotIndex, Orvex::Gacha::GachaSlotInfo slot,
                                          bool isRefresh) {
    this->viewSlotIndex = viewSlotIndex;
    // A pack of this slot is being opened: the data is kept for DelayedSlotSetupEnumerator and the
    // look stays as it is. A second update during the opening overwrites the first, so the newest
    // copy wins.
    if (isOpening) {
        nextSlotInfo = slot;
        co_return;
    }
    Platform::Handle<GachaSlotView> self(this);
    gachaSlotInfo = slot;
    nextSlotInfo.reset();
    // Dropping the click before the state is handled leaves a free slot without an action, and
    // makes a ready slot ignore taps until its model has loaded and SetClick has run.
    ResetSlot();
    const GachaSlotState state = gachaSlotInfo.GachaSlotState;
    switch (state) {
        case GachaSlotState::Free:
            SetupFree();
            break;
        case GachaSlotState::Locked:
            SetupLocked(isRefresh);
            break;
        case GachaSlotState::Unlocking:
            SetupUnlocking(isRefresh);
            break;
        case GachaSlotState::Open: {
            if (sequencePlayer) sequencePlayer->SetEnabled(true);
            // This state waits for the model because the idle trigger below needs the model's
            // animator. If the model cannot be made, the exception ends the set-up here and no
            // click is attached.
            if (!isRefresh) {
                Platform::Task<void> model = InstantiatePackTemplate();
                co_await model;
            }
            GachaSlotView* view = self.Get();
            if (view == nullptr) co_return;
            // Fires on entering the state only. previousState starts as Free, so a slot that is
            // ready at the first set-up gets the trigger too, while a refresh from Open to Open
            // does not replay it.
            if (view->previousState != GachaSlotState::Open && view->animator) {
                view->animator->SetTrigger(OpenAnimationTrigger);
                view->animator->SetBool(OpenAnimationBool, true);
            }
            // The model's animator is looked up in this state alone, so OpenPack finds it set once
            // a ready slot has been set up with a model.
            if (Platform::GameObject* model = view->instantiatedPack.Get()) {
                view->instantiatedPackAnimator = model->GetComponentInChildren<Platform::Animator>(true);
            }
            if (view->instantiatedPackAnimator) {
                view->instantiatedPackAnimator->SetTrigger(VictoryPackIdleAnimationTrigger);
            }
            view->SetClick(&GachaSlotView::OnGachaPackOpen);
            break;
        }
        default:
            throw Platform::ArgumentOutOfRangeException("gachaSlotState");
    }
    // Written last, since the branches above compare the new state with the one from the set-up
    // before.
    if (GachaSlotView* view = self.Get()) view->previousState = state;
}

// The model is not released here. The remove trigger starts the slot's remove animation, and
// RemoveSlotAnimationBehaviour releases the model when that state ends. Without a model there is
// nothing to animate away.
void GachaSlotView::SetupFree() {
    if (button) button->SetEnabled(false);
    if (sequencePlayer) sequencePlayer->SetEnabled(false);
    if (instantiatedPack && animator) {
        animator->SetTrigger(RemoveAnimationTrigger);
        animator->SetBool(OpenAnimationBool, false);
    }
}

void GachaSlotView::SetupLocked(bool isRefresh) {
    if (sequencePlayer) sequencePlayer->SetEnabled(true);
    StartModel(isRefresh);
    if (timerLockedText) {
        const Orvex::Gacha::GachaPack* pack = PackOf(gachaSlotInfo);
        const float seconds = pack != nullptr ? pack->UnlockTimeSeconds() : 0.0f;
        // Whole seconds only: an unlock time of 5400.9 is shown as 5400 seconds. A pack that is
        // not found shows zero.
        timerLockedText->SetText(
            Orvex::Core::StringUtils::SecondsToTimeString(static_cast<std::int64_t>(std::trunc(seconds))));
    }
    if (animator) {
        // The first-time animation plays once. The seen flag goes to the service and also into
        // this view's copy, because the delayed set-up may apply that same copy again.
        if (gachaSlotInfo.HasSeenFirstTime) {
            animator->SetTrigger(LockedAnimationTrigger);
        } else {
            animator->SetTrigger(SeeFirstTimeAnimationTrigger);
            if (auto* service = Orvex::Gacha::GachaService::Instance()) {
                service->SetSlotSeen(gachaSlotInfo.SlotIndex, true);
            }
            gachaSlotInfo.HasSeenFirstTime = true;
        }
    }
    if (tapToUnlockContainer) {
        const Orvex::Gacha::GachaSlotsController* controller =
            Orvex::Gacha::GachaService::GachaSlotsController();
        // The hint is shown only while no slot is unlocking. Without a controller no slot counts
        // as unlocking, so it is shown.
        tapToUnlockContainer->SetActive(controller == nullptr || !controller->IsAnySlotUnlocking());
    }
    SetClick(&GachaSlotView::OpenGachaPackPopup);
}

void GachaSlotView::SetupUnlocking(bool isRefresh) {
    if (sequencePlayer) sequencePlayer->SetEnabled(true);
    StartModel(isRefresh);
    if (animator) {
        // A refresh that moves the slot from Locked to Unlocking plays the start animation. A
        // refresh from Unlocking to Unlocking, or a first set-up of a slot already counting down,
        // goes straight to the running look.
        const bool justStarted = isRefresh && previousState != GachaSlotState::Unlocking;
        animator->SetTrigger(justStarted ? StartUnlockAnimationTrigger : UnlockingAnimationTrigger);
    }
    SetClick(&GachaSlotView::OpenGachaPackPopup);
    // Every set-up restarts the countdown from the slot's current time left, which also brings it
    // back after StartDelayedSlotSetup cancelled it.
    if (gachaTimer) gachaTimer->StartTimer(static_cast<float>(gachaSlotInfo.GetTimeLeftInSeconds()));
}

// Nothing else in the locked and unlocking set-ups touches the model, so they finish without it
// and the model appears once it has loaded.
void GachaSlotView::StartModel(bool isRefresh) {
    // Not awaited: a failure reaches the unobserved-task handler.
    if (!isRefresh) static_cast<void>(InstantiatePackTemplate());
}

// The view holds a single click subscription, so attaching an action replaces the one before and a
// tap never runs two.
void GachaSlotView::SetClick(void (GachaSlotView::*action)()) {
    Platform::Button* slotButton = button.Get();
    if (slotButton == nullptr) return;
    // A free slot disabled the button; every pack state makes it usable again.
    slotButton->SetEnabled(true);
    Platform::Handle<GachaSlotView> self(this);
    clickSubscription = slotButton->SubscribeClick([self, action] {
        if (GachaSlotView* view = self.Get()) (view->*action)();
    });
}

void GachaSlotView::ResetSlot() { clickSubscription = {}; }

// Loads the new model first and releases the old one only afterwards, so the slot is not empty
// during the load and the view owns one model at a time.
Platform::Task<void> GachaSlotView::InstantiatePackTemplate() {
    Platform::Handle<GachaSlotView> self(this);
    const Orvex::Gacha::GachaPack* pack = PackOf(gachaSlotInfo);
    const Orvex::Gacha::GachaPackVisual* visual = pack != nullptr ? pack->GetGachaPackVisual() : nullptr;
    if (visual == nullptr) {
        throw Platform::InvalidOperationException("The slot's pack " + gachaSlotInfo.GachaId.value_or("") +
                                                  " has no visual set.");
    }
    Platform::Task<Platform::Handle<Platform::GameObject>> instantiated =
        CardPackScreens::InstantiatePackModel(visual->SlotTemplate(), packHolder.Get());
    Platform::Handle<Platform::GameObject> model = co_await instantiated;
    GachaSlotView* view = self.Get();
    // The view went away during the load, so nobody else would own this instance; it has to be
    // released here or it would leak.
    if (view == nullptr) {
        if (model) Orvex::AddressedAssets::ZQAddressedAssets::ReleaseInstance(model.Get());
        co_return;
    }
    view->ReleaseSlotTemplate();
    view->instantiatedPack = model;
}

// Clears both handles, as the animator belongs to the released model. A second call finds no model
// and releases nothing.
void GachaSlotView::ReleaseSlotTemplate() {
    if (Platform::GameObject* model = instantiatedPack.Get()) {
        Orvex::AddressedAssets::ZQAddressedAssets::ReleaseInstance(model);
    }
    instantiatedPack = nullptr;
    instantiatedPackAnimator = nullptr;
}

void GachaSlotView::OpenGachaPackPopup() {
    const int index = viewSlotIndex;
    // Copied because the set-up lambda may run after this view has received other data or has been
    // destroyed.
    const Orvex::Gacha::GachaSlotInfo slot = gachaSlotInfo;
    // Not awaited: a failure reaches the unobserved-task handler.
    static_cast<void>(Window::ReplaceTopAsyncWithParameters<GachaVictoryPackPopup>(
        [index, slot](GachaVictoryPackPopup* popup) -> Platform::Task<void> {
            return popup->SetupAsync(index, slot);
        }));
}

void GachaSlotView::OnGachaPackOpen() { static_cast<void>(OpenPack()); }

Platform::Task<void> GachaSlotView::OpenPack() {
    Platform::Handle<GachaSlotView> self(this);
    // Set before the first wait, so that slot updates arriving during the request are parked
    // instead of changing the slot under the opening. On success it stays set until the delayed
    // set-up clears it.
    isOpening = true;
    // Index and id are copied now, since members may be out of reach after any of the waits below.
    const std::uint32_t slotIndex = gachaSlotInfo.SlotIndex;
    const std::string gachaId = gachaSlotInfo.GachaId.value_or("");
    Platform::Task<void> shown = LoadingWindow::ShowAsync();
    co_await shown;
    if (GachaSlotView* view = self.Get(); view != nullptr && view->instantiatedPackAnimator) {
        view->instantiatedPackAnimator->SetTrigger(VictoryPackOpenAnimationTrigger);
    }
    Platform::Task<bool> openRequest = CardPackScreens::OpenSlotThenHideLoading(slotIndex);
    const bool opened = co_await openRequest;
    if (!opened) {
        // No delayed set-up follows a failed open, so the flag is cleared here; left set, it would
        // make Setup park all later data.
        if (GachaSlotView* view = self.Get()) view->isOpening = false;
        co_return;
    }
    Orvex::UI::CurrencyUpdater::PublishCurrencyUpdate();
    if (auto* gacha = Orvex::Gacha::CorvaGachaService::CorvaInstance()) {
        Platform::Task<void> opening = gacha->ShowGachaOpenAnimation(gachaId, nullptr, {});
        co_await opening;
    }
    if (GachaSlotView* view = self.Get()) view->StartDelayedSlotSetup();
}

void GachaSlotView::OnErrorPopupClose() { CardPackScreens::OnErrorPopupClose(); }

// Reached from the end of OpenPack and from the popup's event. In the second case isOpening is not
// set yet, so it is set here. The countdown is stopped because the pack is already being opened.
void GachaSlotView::StartDelayedSlotSetup() {
    isOpening = true;
    if (gachaTimer) gachaTimer->Cancel();
    StartCoroutine(DelayedSlotSetupEnumerator(Platform::Handle<GachaSlotView>(this)));
}

Platform::Enumerator GachaSlotView::DelayedSlotSetupEnumerator(Platform::Handle<GachaSlotView> self) {
    // The delay comes first because the opening window may not be up yet, and the wait after it
    // ends at once while that window is closed.
    co_yield Platform::WaitForSeconds{DelayedSetupSeconds};
    co_yield Platform::WaitWhile([] {
        Window* entry = Window::GachaOpenPack();
        return entry != nullptr && entry->IsOpen();
    });
    GachaSlotView* view = self.Get();
    if (view == nullptr) co_return;
    // Must come before Setup, which would otherwise park the data again.
    view->isOpening = false;
    // With nothing parked, for example after a popup request that failed, the current copy is
    // applied again, which restores the click and the countdown.
    const Orvex::Gacha::GachaSlotInfo slot = view->nextSlotInfo ? *view->nextSlotInfo : view->gachaSlotInfo;
    static_cast<void>(view->Setup(view->viewSlotIndex, slot, true));
}

// ---- the row ----------------------------------------------------------------------------

void GachaSlotsView::Awake() {
    if (!::Corvalis::Configuration::KillSwitchChecker::IsFeatureActive(
            ::Corvalis::Configuration::Feature::Gacha())) {
        GetGameObject()->SetActive(false);
    }
}

void GachaSlotsView::Start() {
    Platform::Handle<GachaSlotsView> self(this);
    slotUpdateSubscription = Orvex::Core::GlobalEventDispatcher::Subscribe<GachaEvents::SlotUpdate>(
        [self](const GachaEvents::SlotUpdate&) {
            // The event's own slot is not used; the whole row is read again from the controller.
            if (GachaSlotsView* row = self.Get()) row->SetupAllSlots(true);
        });
    gachaSlotViews.clear();
    for (GachaSlotView* view : GetGameObject()->GetComponentsInChildren<GachaSlotView>(false)) {
        gachaSlotViews.emplace_back(view);
    }
    SetupAllSlots(false);
}

void GachaSlotsView::SetupAllSlots(bool isRefresh) {
    const Orvex::Gacha::GachaSlotsController* controller = Orvex::Gacha::GachaService::GachaSlotsController();
    if (controller == nullptr) return;
    std::size_t i = 0;
    for (const auto& [slotIndex, slot] : controller->GachaSlots()) {
        // With three views and four slots, the fourth slot has i = 3 and ends the loop.
        if (i >= gachaSlotViews.size()) break;
        if (GachaSlotView* view = gachaSlotViews[i].Get()) {
            static_cast<void>(view->Setup(static_cast<int>(i), slot, isRefresh));
        }
        // Advances even when a view is gone, so the later slots keep their own views.
        ++i;
    }
}

void RemoveSlotAnimationBehaviour::OnStateExit(Platform::Animator& animator,
                                               const Platform::AnimatorStateInfo&, int) {
    if (GachaSlotView* view = animator.GetComponent<GachaSlotView>()) view->ReleaseSlotTemplate();
}

}  // namespace Corvalis::UI
