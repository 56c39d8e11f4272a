/*
 * Runs the popup for one pack slot: it shows the time, the gem price and the buttons that fit the
 * slot's state, and sends the unlock, open and break-lock requests. SetupAsync stores the slot and
 * calls SetupForState, which slot updates, finished ad loads and a used-up ad cycle call again. An
 * unlocking slot goes through HandleGachaAccelerationAsync, which may wait for the ad state before
 * it picks the gem or the speed-up layout. Each showing has its own cancellation source, so a wait
 * left over from an earlier showing changes nothing. The request methods copy what they need first
 * and do not touch the popup after a wait.
 */
#include "rewards/screens/GachaVictoryPackPopup.h"

#include <chrono>
#include <utility>

#include "characters/CharacterServices.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/util/StringUtils.h"
#include "platform/animation/AnimationSequence.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "rewards/cardpacks/CorvaGachaService.h"
#include "rewards/cardpacks/GachaService.h"
#include "rewards/cardpacks/GachaSlotsController.h"
#include "rewards/gacha/GachaPack.h"
#include "rewards/gacha/GachaPackVisual.h"
#include "rewards/screens/CardPackScreenSupport.h"
#include "tables/GameTables.h"
#include "ui/widgets/CurrencyUpdater.h"
#include "wallet/QbxHelper.h"
#include "windowscore/LoadingWindow.h"
#include "windowscore/Window.h"

namespace Corvalis::UI {

namespace {

using Orvex::Gacha::GachaSlotInfo;
using Orvex::Gacha::GachaSlotState;
namespace GachaEvents = Orvex::Corvalis::Events::Gacha;

// Opacity of the speed-up group while no ad is loaded; the group takes no input then either.
constexpr float DimmedSpeedUpAlpha = 0.5f;

// Accepts null so that the layouts can name every node without checking which ones the template
// has.
void SetShown(Platform::GameObject* node, bool shown) {
    if (node != nullptr) node->SetActive(shown);
}
// Switches the whole node the component sits on, not just the component. An empty handle is
// ignored.
template <class T>
void SetShown(const Platform::Handle<T>& component, bool shown) {
    if (T* target = component.Get()) SetShown(target->GetGameObject(), shown);
}

Platform::Button* ButtonOf(const Platform::Handle<GachaOpenButton>& openButton) {
    GachaOpenButton* target = openButton.Get();
    return target != nullptr ? target->Button() : nullptr;
}

std::int32_t MinLevelToShow() {
    return Configuration::ReadRow<Configuration::GachaAdsAccelerationSettings>(0)->MinLevelToShow();
}

}  // namespace

// Both services are optional. Without the ads locator there is no acceleration manager and an
// unlocking slot gets the gem layout; without a profile the player's level counts as 0.
void GachaVictoryPackPopup::Inject(Platform::DiContainer& container) {
    UIFoundationComponent::Inject(container);
    adsServiceLocator = container.TryResolve<ICardPackAdsLocator>();
    playerProfileManager = container.TryResolve<Characters::IPlayerProfile>();
}

// Gives 0 seconds when the slot carries no acceleration data.
std::int32_t GachaVictoryPackPopup::SpeedUpTime() const noexcept {
    return gachaSlotInfo.GachaRewardedAdsAcceleration
               ? gachaSlotInfo.GachaRewardedAdsAcceleration->AccelerationSecs()
               : 0;
}

// Updates that carry no slot are ignored. The subscription is dropped in Dispose, when the popup
// exits.
void GachaVictoryPackPopup::OnEnable() {
    Platform::Handle<GachaVictoryPackPopup> self(this);
    slotUpdateSubscription = Orvex::Core::GlobalEventDispatcher::Subscribe<GachaEvents::SlotUpdate>(
        [self](const GachaEvents::SlotUpdate& event) {
            GachaVictoryPackPopup* popup = self.Get();
            if (popup != nullptr && event.GachaSlotInfo != nullptr) popup->OnSlotUpdate(*event.GachaSlotInfo);
        });
}

// Runs to its end without waiting and returns a finished task. For an unlocking slot the buttons
// may still be laid out later, when HandleGachaAccelerationAsync ends. The window is hidden at the
// start and shown after the set-up, so old content is not seen while it is replaced.
Platform::Task<void> GachaVictoryPackPopup::SetupAsync(int viewSlotIndex, GachaSlotInfo slot) {
    if (showing_) showing_->Cancel();
    // A new source for each showing. A pending HandleGachaAccelerationAsync keeps the source it
    // began with, so it still sees its own cancellation after this one is replaced.
    showing_ = std::make_shared<Platform::CancellationTokenSource>();
    // Allows one ad state request for the new showing.
    accelerationStateRequested = false;
    SetShown(popupWindow.Get(), false);

    // The old subscription goes before the manager is fetched again, so the previous resolver no
    // longer calls this popup, even when there is no manager this time.
    adsStateSubscription = {};
    gachaAccelerationManager =
        adsServiceLocator != nullptr ? adsServiceLocator->GetGachaAccelerationAdsManagerOrNull() : nullptr;
    Platform::Handle<GachaVictoryPackPopup> self(this);
    if (gachaAccelerationManager != nullptr) {
        adsStateSubscription = gachaAccelerationManager->StateResolver().SubscribeAdsStateUpdated(
            [self](bool success, const std::optional<ProgressiveAdsState>& state) {
                if (GachaVictoryPackPopup* popup = self.Get())
                    popup->OnGachaAccelerationStateUpdate(success, state);
            });
        // Kept as a member because the same pointer goes to PreloadAd and later to
        // UnregisterFromAdsPreload in Dispose. It holds the popup weakly, so a load that ends late
        // does not keep the popup alive.
        adReadyAction = std::make_shared<const std::function<void()>>([self] {
            if (GachaVictoryPackPopup* popup = self.Get()) popup->ReloadGachaWhenAdsFinishLoading();
        });
    }

    // Stored before SetupForState, because the acceleration path and the click actions read the
    // member and not a parameter.
    gachaSlotInfo = std::move(slot);
    const Orvex::Gacha::GachaPack* pack =
        Orvex::Gacha::GachaPacks::GetGachaPackFromID(gachaSlotInfo.GachaId.value_or(""));
    SetupArrow(viewSlotIndex);
    if (pack != nullptr) SetupPack(*pack);
    SetupForState(gachaSlotInfo);

    SetShown(popupWindow.Get(), true);
    if (Platform::AnimationSequence* animation = popupAnimation.Get()) animation->Play();
    return Platform::Task<void>::CompletedTask();
}

Platform::Task<void> GachaVictoryPackPopup::OnUIEnter() {
    Platform::Handle<GachaVictoryPackPopup> self(this);
    Platform::Task<void> entered = GachaPackPopup::OnUIEnter();
    co_await entered;
    // Runs only after the base class has finished entering, and only if the popup still exists by
    // then.
    if (GachaVictoryPackPopup* popup = self.Get()) popup->FireEvent();
}

Platform::Task<void> GachaVictoryPackPopup::OnUIExit(bool fromTopOfStack) {
    // Callbacks are cut off before the base class starts the exit, so an update that arrives while
    // the popup closes does not lay it out again.
    Dispose();
    return GachaPackPopup::OnUIExit(fromTopOfStack);
}

// The ready action is unregistered before it is cleared, since the manager needs the same pointer
// to find it. A second call finds it null and skips that step.
void GachaVictoryPackPopup::Dispose() {
    if (showing_) showing_->Cancel();
    slotUpdateSubscription = {};
    if (gachaAccelerationManager != nullptr && adReadyAction) {
        gachaAccelerationManager->UnregisterFromAdsPreload(adReadyAction);
    }
    adReadyAction = nullptr;
    adsStateSubscription = {};
}

void GachaVictoryPackPopup::SetupArrow(int viewSlotIndex) {
    // An index outside the positions leaves the arrow where it is.
    if (viewSlotIndex < 0 || static_cast<std::size_t>(viewSlotIndex) >= arrowPositions.size()) return;
    Platform::GameObject* target = arrowPositions[static_cast<std::size_t>(viewSlotIndex)].Get();
    Platform::GameObject* pointer = arrow.Get();
    // World positions are used because the arrow and its target may have different parents.
    if (target != nullptr && pointer != nullptr) pointer->SetWorldPosition(target->WorldPosition());
}

// Each Click value has its own subscription, so the speed-up layout can keep its open and speed-up
// buttons live together. The old action is dropped even when the new target is null.
void GachaVictoryPackPopup::SetClick(Click which, Platform::Button* target,
                                     void (GachaVictoryPackPopup::*action)()) {
    Platform::Subscription& click = clicks[static_cast<int>(which)];
    click = {};
    if (target == nullptr) return;
    Platform::Handle<GachaVictoryPackPopup> self(this);
    click = target->SubscribeClick([self, action] {
        if (GachaVictoryPackPopup* popup = self.Get()) (popup->*action)();
    });
}

void GachaVictoryPackPopup::SetupForState(const GachaSlotInfo& slot) {
    // Late callbacks, such as an ad that finishes loading, also come through here; once the
    // showing is over they change nothing.
    if (IsShowingOver()) return;
    // Each layout attaches only the clicks it needs, so all are dropped first. Otherwise a slot
    // that went from Locked to Unlocking would keep its unlock action on the hidden button.
    for (Platform::Subscription& click : clicks) click = {};
    switch (slot.GachaSlotState) {
        case GachaSlotState::Open:
            SetShown(gachaPackPopupTimer, false);
            SetupOpenLayout();
            break;
        case GachaSlotState::Unlocking: {
            if (GachaPackPopupTimer* timer = gachaPackPopupTimer.Get()) {
                Platform::Handle<GachaVictoryPackPopup> self(this);
                // Copied for the timer's callback: the parameter refers to data that can be
                // replaced or gone by the time the timer calls. The callback writes the gem price
                // anew during the countdown.
                const GachaSlotInfo counted = slot;
                timer->SetupForUnlocking(static_cast<float>(slot.GetTimeLeftInSeconds()), [self, counted] {
                    if (GachaVictoryPackPopup* popup = self.Get()) popup->SetGemsCost(counted);
                });
            }
            // Not awaited: it lays the popup out when it ends.
            static_cast<void>(HandleGachaAccelerationAsync());
            break;
        }
        case GachaSlotState::Locked: {
            const Orvex::Gacha::GachaSlotsController* controller =
                Orvex::Gacha::GachaService::GachaSlotsController();
            // While another slot is unlocking this one cannot be started, so only the gem price is
            // offered. Without a controller no slot counts as unlocking and the start button is
            // shown.
            if (controller != nullptr && controller->IsAnySlotUnlocking()) {
                if (GachaPackPopupTimer* timer = gachaPackPopupTimer.Get()) timer->SetupForAnotherUnlock();
                SetupGemLayout(slot);
            } else {
                if (GachaPackPopupTimer* timer = gachaPackPopupTimer.Get()) {
                    const Orvex::Gacha::GachaPack* pack =
                        Orvex::Gacha::GachaPacks::GetGachaPackFromID(slot.GachaId.value_or(""));
                    // A pack that is not found shows an unlock time of 0.
                    timer->SetupForLocked(pack != nullptr ? pack->UnlockTimeSeconds() : 0.0f);
                }
                SetupLockedLayout();
            }
            break;
        }
        case GachaSlotState::Free:
            // Nothing is laid out for a free slot, and its clicks are already dropped.
            // OnSlotUpdate filters free slots out, so this is reached only if the popup is set up
            // with one.
            break;
    }
}

// Reuses the button of the gem layout for a plain open: the price is hidden and the click sends
// the open request instead of the break-lock request.
void GachaVictoryPackPopup::SetupOpenLayout() {
    SetShown(startUnlockButton, false);
    if (GachaOpenButton* open = openButton.Get()) {
        SetShown(open->GetGameObject(), true);
        SetShown(open->GemsContainer(), false);
        Platform::GameObject* node = open->GetGameObject();
        Platform::Vector3 position = node->LocalPosition();
        // Only x changes, which puts the button at its parent's horizontal origin; y and z stay as
        // the template set them.
        position.x = 0;
        node->SetLocalPosition(position);
    }
    SetClick(Click::Open, ButtonOf(openButton), &GachaVictoryPackPopup::SendOpenPackRequest);
    SetShown(openButtonOnSpeedUp, false);
    SetShown(speedUpButton, false);
    SetShown(startUnlockButtonOnSpeedUp, false);
}

// The one layout that offers to start the countdown. It applies when the slot is locked and no
// other is unlocking, so the open button is hidden.
void GachaVictoryPackPopup::SetupLockedLayout() {
    SetShown(startUnlockButton, true);
    SetClick(Click::StartUnlock, startUnlockButton.Get(), &GachaVictoryPackPopup::SendUnlockRequest);
    SetShown(openButton, false);
}

// Paying gems is the only choice here. It serves a locked slot while another is unlocking, and an
// unlocking slot when there is no ad manager, the level is too low, or the ad state is absent or
// used up. The open button sends the break-lock request.
void GachaVictoryPackPopup::SetupGemLayout(const GachaSlotInfo& slot) {
    SetShown(openButtonOnSpeedUp, false);
    SetShown(speedUpButton, false);
    SetShown(startUnlockButtonOnSpeedUp, false);
    SetShown(startUnlockButton, false);
    SetShown(openButton, true);
    SetClick(Click::Open, ButtonOf(openButton), &GachaVictoryPackPopup::SendBreakLockRequest);
    SetGemsCost(slot);
}

void GachaVictoryPackPopup::SetupSpeedUpLayout(const GachaSlotInfo& slot, bool isAdLoaded) {
    // Tells OnGachaAccelerationStateUpdate that the speed-up is on offer, so a used-up ad cycle
    // has to change the layout.
    canBeAccelerated = true;
    SetShown(startUnlockButton, false);
    SetShown(openButton, false);
    SetShown(openButtonOnSpeedUp, true);
    SetClick(Click::OpenOnSpeedUp, ButtonOf(openButtonOnSpeedUp),
             &GachaVictoryPackPopup::SendBreakLockRequest);
    SetGemsCost(slot);
    if (Platform::TextComponentBase* text = speedUpButtonText.Get()) {
        // The time one ad takes off, from the slot's own data: 1800 seconds is passed on as a span
        // of half an hour, and missing data as 0.
        const std::int32_t seconds =
            slot.GachaRewardedAdsAcceleration ? slot.GachaRewardedAdsAcceleration->AccelerationSecs() : 0;
        text->SetText(Orvex::Core::StringUtils::TimeSpanToShortTimeString(std::chrono::seconds(seconds)));
    }
    SetShown(speedUpButton, true);
    SetClick(Click::SpeedUp, speedUpButton.Get(), &GachaVictoryPackPopup::OnSpeedButtonClicked);
    if (Platform::CanvasGroup* group = speedUpCanvasGroup.Get()) {
        // Without a loaded ad the button stays visible but dimmed and inactive. When the load
        // ends, adReadyAction runs the set-up again and this is decided anew.
        group->SetAlpha(isAdLoaded ? 1.0f : DimmedSpeedUpAlpha);
        group->SetInteractable(isAdLoaded);
    }
}

// Writes the price to both open buttons, so callers need not know which one is showing. Without
// the service the price reads 0.
void GachaVictoryPackPopup::SetGemsCost(const GachaSlotInfo& slot) {
    auto* service = Orvex::Gacha::CorvaGachaService::CorvaInstance();
    const std::string cost = std::to_string(service != nullptr ? service->CalculateGemsBreakCost(slot) : 0);
    if (GachaOpenButton* open = openButton.Get(); open != nullptr && open->GemsText() != nullptr) {
        open->GemsText()->SetText(cost);
    }
    if (GachaOpenButton* open = openButtonOnSpeedUp.Get(); open != nullptr && open->GemsText() != nullptr) {
        open->GemsText()->SetText(cost);
    }
}

// Chooses the layout of an unlocking slot. The speed-up needs an ad manager, a high enough level
// and an ad cycle that is not used up; in every other case the gem layout is the fallback.
Platform::Task<void> GachaVictoryPackPopup::HandleGachaAccelerationAsync() {
    IGachaAccelerationAdsManager* manager = gachaAccelerationManager;
    if (manager == nullptr) {
        SetupGemLayout(gachaSlotInfo);
        co_return;
    }
    Platform::Handle<GachaVictoryPackPopup> self(this);
    // Held by this call, so the check after the wait looks at the showing it started in and not at
    // a newer one.
    const std::shared_ptr<Platform::CancellationTokenSource> showing = showing_;
    // Comes before the level check, so the ready action may be handed over even when the gem
    // layout is chosen; Dispose unregisters it either way.
    const bool isAdLoaded = manager->PreloadAd(adReadyAction);
    const std::int64_t level = playerProfileManager != nullptr ? playerProfileManager->Level() : 0;
    // The limit itself is enough: with a minimum of 5, level 4 gets the gem layout and level 5
    // goes on.
    if (level < MinLevelToShow()) {
        SetupGemLayout(gachaSlotInfo);
        co_return;
    }
    IGachaAccelerationVideoAdsStateResolver& resolver = manager->StateResolver();
    // The resolver keeps one state with one slot index, so a state that belongs to another slot
    // counts as missing here.
    const bool stateMissing =
        !resolver.CurrentProgressionState() || resolver.CurrentSlotIndex() != gachaSlotInfo.SlotIndex;
    if (stateMissing && !accelerationStateRequested) {
        // Set before the wait, so a slot update or ad load that comes in meanwhile does not send a
        // second request; that call goes on with the state at hand.
        accelerationStateRequested = true;
        Platform::Task<void> request = resolver.SendGetCyclicVideoAdsStateRequest();
        co_await request;
    }
    GachaVictoryPackPopup* popup = self.Get();
    // From here on the members are reached through popup only. It may have been destroyed, closed
    // or set up for another slot during the request.
    if (popup == nullptr || showing->IsCancellationRequested()) co_return;
    // A later update may have moved the slot on (opened, freed) meanwhile.
    if (!popup->gachaSlotInfo.IsUnlocking()) co_return;
    // Read again because the request may have filled it in. If there is still no state, the gem
    // layout is used.
    const std::optional<ProgressiveAdsState> state = resolver.CurrentProgressionState();
    if (state && !state->IsCycleDepleted) {
        popup->SetupSpeedUpLayout(popup->gachaSlotInfo, isAdLoaded);
    } else {
        popup->SetupGemLayout(popup->gachaSlotInfo);
    }
}

// Repeats the whole set-up instead of just lighting the button, as the slot or the ad state may
// have changed during the load.
void GachaVictoryPackPopup::ReloadGachaWhenAdsFinishLoading() { SetupForState(gachaSlotInfo); }

void GachaVictoryPackPopup::OnSlotUpdate(const GachaSlotInfo& slot) {
    // Updates of other slots are ignored. So is one that frees this slot, which leaves the popup
    // showing its pack until it is closed.
    if (slot.SlotIndex != gachaSlotInfo.SlotIndex || slot.IsFree()) return;
    // Reset before the new layout; SetupSpeedUpLayout sets it again if the speed-up is still on
    // offer.
    canBeAccelerated = false;
    gachaSlotInfo = slot;
    SetupForState(gachaSlotInfo);
}

void GachaVictoryPackPopup::OnGachaAccelerationStateUpdate(bool success,
                                                           const std::optional<ProgressiveAdsState>& state) {
    // Only a used-up cycle matters, and only after the speed-up was offered: the layout then falls
    // back to gems. A state that arrives for the popup's own request is handled by
    // HandleGachaAccelerationAsync when its wait ends.
    if (success && state && openButtonOnSpeedUp && state->IsCycleDepleted && canBeAccelerated) {
        SetupForState(gachaSlotInfo);
    }
}

void GachaVictoryPackPopup::OnSpeedButtonClicked() {
    if (gachaAccelerationManager == nullptr) return;
    // No layout changes here. The shortened time reaches the popup as a slot update, which runs
    // the set-up again.
    gachaAccelerationManager->ShowAd(gachaAccelerationManager->CustomParametersWithToken(), nullptr);
}

// SetClick takes plain void methods, so these three start the request tasks and let them run on
// their own.
void GachaVictoryPackPopup::SendUnlockRequest() { static_cast<void>(SendUnlockRequestAsync()); }
void GachaVictoryPackPopup::SendOpenPackRequest() { static_cast<void>(SendOpenPackRequestAsync()); }
void GachaVictoryPackPopup::SendBreakLockRequest() { static_cast<void>(SendBreakLockRequestAsync()); }

Platform::Task<void> GachaVictoryPackPopup::SendUnlockRequestAsync() {
    // Copied before the first wait; nothing below uses a member, so the request finishes even if
    // the popup closes.
    const std::uint32_t slotIndex = gachaSlotInfo.SlotIndex;
    Platform::Task<void> shown = LoadingWindow::ShowAsync();
    co_await shown;
    std::optional<zr_gacha::proto::slot_chest_unlock_response> response;
    if (auto* service = Orvex::Gacha::GachaService::Instance()) {
        Platform::Task<std::optional<zr_gacha::proto::slot_chest_unlock_response>> request =
            service->SendUnlockRequest(slotIndex);
        response = co_await request;
    }
    Platform::Task<void> hidden = LoadingWindow::HideAsync();
    co_await hidden;
    // Covers both a missing service and a request that brought no answer. The loading window is
    // already hidden, so it does not cover the error popup. A success does nothing here, because
    // OnSlotUpdate brings in the new state.
    if (!response) {
        CardPackScreens::EnterGachaErrorPopup("");
    } else if (response->result() != zr_gacha::proto::slot_chest_unlock_response::success) {
        CardPackScreens::EnterGachaErrorPopup(CardPackScreens::ResultName(response->result()));
    }
}

Platform::Task<void> GachaVictoryPackPopup::SendOpenPackRequestAsync() {
    const std::uint32_t slotIndex = gachaSlotInfo.SlotIndex;
    const std::string gachaId = gachaSlotInfo.GachaId.value_or("");
    Platform::Task<void> shown = LoadingWindow::ShowAsync();
    co_await shown;
    // Published before the request, so the slot's view is already holding data back when the
    // opened slot's update arrives. If the request fails, the view sets itself up again after its
    // delay.
    Orvex::Core::GlobalEventDispatcher::Publish(GachaEvents::PackOpenedThroughPopup(slotIndex));
    Platform::Task<bool> openRequest = CardPackScreens::OpenSlotThenHideLoading(slotIndex);
    const bool opened = co_await openRequest;
    // A failed open leaves this popup where it is.
    if (!opened) co_return;
    // The popup goes with its exit: nothing below touches it.
    if (Window* entry = Window::GachaVictoryPackPopup()) {
        // The popup has to be closed before the opening animation starts, so the two do not
        // overlap.
        Platform::Task<Orvex::UI::UIComponentList> closed = entry->ExitTopAsync();
        co_await closed;
    }
    Orvex::UI::CurrencyUpdater::PublishCurrencyUpdate();
    if (auto* gacha = Orvex::Gacha::CorvaGachaService::CorvaInstance()) {
        Platform::Task<void> opening = gacha->ShowGachaOpenAnimation(gachaId, nullptr, {});
        co_await opening;
    }
}

Platform::Task<void> GachaVictoryPackPopup::SendBreakLockRequestAsync() {
    // The whole slot is copied, not just its index, because the price is worked out from it after
    // the loading window is up.
    const GachaSlotInfo slot = gachaSlotInfo;
    const std::string gachaId = slot.GachaId.value_or("");
    Platform::Task<void> shown = LoadingWindow::ShowAsync();
    co_await shown;
    // The price the player was shown and the server charged: taken when the
    // request goes, since an unlocking slot's price falls while it waits.
    auto* gacha = Orvex::Gacha::CorvaGachaService::CorvaInstance();
    const std::int64_t gemCost = gacha != nullptr ? gacha->CalculateGemsBreakCost(slot) : 0;
    // Sent whatever the outcome will be. If the player is short of gems, the slot's view still
    // recovers by itself: its delayed set-up restarts the countdown and the click.
    Orvex::Core::GlobalEventDispatcher::Publish(GachaEvents::PackOpenedThroughPopup(slot.SlotIndex));
    std::optional<zr_gacha::proto::slot_chest_break_lock_response> response;
    if (auto* service = Orvex::Gacha::GachaService::Instance()) {
        Platform::Task<std::optional<zr_gacha::proto::slot_chest_break_lock_response>> request =
            service->SendBreakLockRequest(slot.SlotIndex);
        response = co_await request;
    }
    Platform::Task<void> hidden = LoadingWindow::HideAsync();
    co_await hidden;
    if (!response) {
        CardPackScreens::EnterGachaErrorPopup("");
        co_return;
    }
    // The outcome of the opening is nested inside the break-lock answer, so it is read from there.
    const auto result = response->open_response().result();
    // Too few gems is not treated as an error: it sends the not-enough-currency event instead of
    // showing the error popup, and this popup stays open.
    if (result == zr_gacha::proto::chest_open_response::insufficient_funds) {
        Orvex::Qbx::QbxHelper::SendNotEnoughCurrencyEvent("gem", 0);
        co_return;
    }
    if (result != zr_gacha::proto::chest_open_response::success) {
        CardPackScreens::EnterGachaErrorPopup(CardPackScreens::ResultName(result));
        co_return;
    }
    // Fetched again after each wait, since the pointer taken before may belong to a service that
    // has been replaced or removed.
    gacha = Orvex::Gacha::CorvaGachaService::CorvaInstance();
    // Records the price taken before the request, not one worked out now, and does so before the
    // opening animation starts.
    if (gacha != nullptr) gacha->UpdateLastGachaPackGemCost(gemCost);
    if (Window* entry = Window::GachaVictoryPackPopup()) {
        Platform::Task<Orvex::UI::UIComponentList> closed = entry->ExitTopAsync();
        co_await closed;
    }
    Orvex::UI::CurrencyUpdater::PublishCurrencyUpdate();
    gacha = Orvex::Gacha::CorvaGachaService::CorvaInstance();
    if (gacha != nullptr) {
        Platform::Task<void> opening = gacha->ShowGachaOpenAnimation(gachaId, nullptr, {});
        co_await opening;
    }
}

}  // namespace Corvalis::UI
