/*
 * Drives a card that sells and applies one consumable. A refresh reads the service and chooses
 * which button shows, a click starts a coroutine that runs the transaction behind the loading
 * window, and the match's consumable-used event brings the next refresh. The coroutines are static
 * and hold a weak handle and their own product, so after a wait they look the card up again before
 * touching it. The loading flag and the busy button record what a running routine has changed,
 * which lets OnDisable undo it.
 */
#include "windows/match/SetBreakCard.h"

#include <exception>
#include <utility>

#include "characters/CharacterServices.h"
#include "characters/ui/UiCommon.h"
#include "match/hud/SpeechBubble.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "windowscore/GenericPopupUtils.h"
#include "windowscore/LoadingWindow.h"

namespace Corvalis::UI {

namespace {

// Hashed once at static initialisation, so playing the state passes a number instead of a name.
const int ActiveStateHash = Platform::Animator::StringToHash(SetBreakCard::AnimatorActiveState);

// The player the card checks, uses consumables for and follows in the match's events.
constexpr std::int32_t LocalPlayerId = 0;

using Characters::UI::SetText;

void SetShown(const Platform::Handle<Platform::Button>& button, bool shown) {
    if (Platform::Button* target = button.Get()) target->GetGameObject()->SetActive(shown);
}

void SetInteractable(const Platform::Handle<Platform::Button>& button, bool interactable) {
    if (Platform::Button* target = button.Get()) target->SetInteractable(interactable);
}

// A finished transaction's answer; a faulted one counts as a failure.
bool Succeeded(Platform::Task<bool>& task) {
    // Checked before the result is read, so a faulted task gives false here and its result is
    // never asked for.
    if (!task.IsCompletedSuccessfully()) return false;
    return task.GetResult();
}

}  // namespace

// Both click handlers capture the raw this pointer, so their subscriptions must not outlive the
// card; OnDestroy resets them.
void SetBreakCard::Awake() {
    if (Platform::Button* button = useButton.Get())
        useClick = button->SubscribeClick([this] { OnUseClicked(); });
    if (Platform::Button* button = buyButton.Get())
        buyClick = button->SubscribeClick([this] { OnBuyClicked(); });
}

void SetBreakCard::Start() {
    // The match has to be set before Start runs, as this is the only place that subscribes.
    // Without a running match the card refreshes only when it is told to.
    if (match != nullptr && match->HasMatch()) {
        consumableUsed =
            match->SubscribeConsumableUsed([this](std::int32_t playerId, const std::string& consumableId) {
                OnConsumableUsed(playerId, consumableId);
            });
    }
}

void SetBreakCard::OnDisable() {
    // The routines stop with the card; what they showed or turned off is put back.
    if (loadingShown) HideLoading();
    // With no routine running the handle is empty and this does nothing.
    if (Platform::Button* button = busyButton.Get()) button->SetInteractable(true);
    busyButton = {};
}

void SetBreakCard::OnDestroy() {
    useClick.Reset();
    buyClick.Reset();
    consumableUsed.Reset();
}

void SetBreakCard::Setup(ISetBreakConsumables* consumables,
                         std::shared_ptr<const Match::CorvaProduct> product) {
    // Both are stored before the refresh, which returns at once while either is null.
    service = consumables;
    consumableProduct = std::move(product);
    RefreshCardData();
}

void SetBreakCard::RefreshCardData() {
    if (service == nullptr || consumableProduct == nullptr) return;
    const Match::CorvaProduct& product = *consumableProduct;
    const std::int64_t quantity = service->GetConsumableQuantityFromWallet(product);
    SetText(effectAmountText, std::to_string(service->GetEffectAmount(product)));
    const std::vector<Match::ConsumableCost> cost = service->GetPurchaseCost(product);
    // Only the first cost is shown; an empty list leaves the price text and icon as they were.
    if (!cost.empty()) {
        SetText(purchaseCostValueText, std::to_string(cost.front().Value));
        if (Platform::Image* icon = purchaseCostIcon.Get())
            icon->SetSprite(GetCostIcon(cost.front().ProductId));
    }
    // A count of 3 reads "x3" and shows the use button; a count of 0 gives an empty text and shows
    // the buy button. The two conditions below are opposites, so exactly one button is chosen.
    SetText(quantityText, quantity < 1 ? std::string() : MultiplicationSign + std::to_string(quantity));
    SetShown(useButton, quantity > 0);
    SetShown(buyButton, quantity < 1);
    // The buy hint appears only when none is held and the effect could be applied now, so it never
    // invites a purchase that the click would refuse.
    if (quantity < 1 && service->CanApplyConsumable(product, LocalPlayerId)) {
        if (Match::SpeechBubble* bubble = speechBubbleBuy.Get())
            bubble->ShowBubbleDelayed(buyBubbleDelay, SpeechBubbleDuration);
    }
}

std::shared_ptr<const Platform::Sprite> SetBreakCard::GetCostIcon(const std::string& productId) const {
    // The catalogue is asked for a sprite only after it confirms the asset; otherwise the icon is
    // given null.
    if (productCatalogue == nullptr || !productCatalogue->HasProductAsset(productId)) return nullptr;
    return productCatalogue->SingleProductSprite(productId);
}

void SetBreakCard::OnConsumableUsed(std::int32_t playerId, const std::string& consumableId) {
    // The event comes for either player and for drinks as well as snacks, so both the player and
    // the product id must match before the card refreshes.
    if (playerId != LocalPlayerId || consumableProduct == nullptr) return;
    if (consumableId == consumableProduct->ProductId) RefreshCardData();
}

void SetBreakCard::ShowFullBubble() {
    if (Match::SpeechBubble* bubble = speechBubbleFull.Get()) bubble->ShowBubble(SpeechBubbleDuration);
}

void SetBreakCard::PlayActivation() {
    if (Platform::Animator* animator = cardAnimator.Get()) animator->Play(ActiveStateHash);
}

// Serves OnDisable, which cannot wait, so the hide task is dropped instead of awaited.
void SetBreakCard::HideLoading() {
    loadingShown = false;
    (void)LoadingWindow::HideAsync();
}

void SetBreakCard::OnUseClicked() {
    if (service == nullptr || consumableProduct == nullptr) return;
    // A consumable that cannot be applied now gets the bubble and starts no transaction.
    if (!service->CanApplyConsumable(*consumableProduct, LocalPlayerId)) {
        ShowFullBubble();
        return;
    }
    (void)StartCoroutine(UseRoutine(Platform::Handle<SetBreakCard>(this), *consumableProduct));
}

void SetBreakCard::OnBuyClicked() {
    if (service == nullptr || consumableProduct == nullptr) return;
    // Asked before any payment, because the routine goes straight on to use what it has bought.
    if (!service->CanApplyConsumable(*consumableProduct, LocalPlayerId)) {
        ShowFullBubble();
        return;
    }
    (void)StartCoroutine(BuyRoutine(Platform::Handle<SetBreakCard>(this), *consumableProduct));
}

// The handle and the product are taken by value because the coroutine outlives the click that
// started it; a reference parameter could dangle after the first wait.
Platform::Enumerator SetBreakCard::UseRoutine(Platform::Handle<SetBreakCard> card,
                                              Match::CorvaProduct product) {
    SetBreakCard* self = card.Get();
    SetInteractable(self->useButton, false);
    // Recorded before the first wait, as is the loading flag, so a deactivation at any later wait
    // finds what to put back.
    self->busyButton = self->useButton;
    self->loadingShown = true;
    co_yield LoadingWindow::ShowAsync(std::nullopt);
    // The card may have been destroyed during the wait, so the old pointer is not used again until
    // the handle has been resolved.
    self = card.Get();
    if (self == nullptr || self->service == nullptr) co_return;
    Platform::Task<bool> use = self->service->UseConsumableAsync(product, LocalPlayerId);
    co_yield use;
    self = card.Get();
    if (self == nullptr) co_return;
    // A failed use only skips the animation; the loading window is still hidden and the button
    // turned on again.
    if (Succeeded(use)) self->PlayActivation();
    // Cleared before the wait, so a deactivation during the hide does not start a second one. The
    // busy button stays recorded until it is on again.
    self->loadingShown = false;
    co_yield LoadingWindow::HideAsync();
    self = card.Get();
    if (self == nullptr) co_return;
    SetInteractable(self->useButton, true);
    self->busyButton = {};
}

Platform::Enumerator SetBreakCard::BuyRoutine(Platform::Handle<SetBreakCard> card,
                                              Match::CorvaProduct product) {
    SetBreakCard* self = card.Get();
    SetInteractable(self->buyButton, false);
    self->busyButton = self->buyButton;
    std::string currency;
    std::int64_t missing = 0;
    // When the price cannot be paid, the popup is awaited first and the button comes back after
    // it. The loading window has not been shown yet, so its flag needs no change.
    if (!self->service->CanPurchase(product, currency, missing)) {
        co_yield GenericPopupUtils::EnterNotEnoughCurrencyError(currency);
        self = card.Get();
        if (self == nullptr) co_return;
        SetInteractable(self->buyButton, true);
        self->busyButton = {};
        co_return;
    }
    self->loadingShown = true;
    co_yield LoadingWindow::ShowAsync(std::nullopt);
    self = card.Get();
    if (self == nullptr || self->service == nullptr) co_return;
    Platform::Task<bool> buy = self->service->BuyConsumableAsync(product);
    co_yield buy;
    // The use runs only after a successful purchase; a failed one drops to the shared ending
    // below.
    if (Succeeded(buy)) {
        self = card.Get();
        if (self == nullptr || self->service == nullptr) co_return;
        Platform::Task<bool> use = self->service->UseConsumableAsync(product, LocalPlayerId);
        co_yield use;
        self = card.Get();
        if (self == nullptr) co_return;
        if (Succeeded(use)) self->PlayActivation();
    }
    // Looked up again because the failed-purchase path arrives here straight from its wait, with a
    // pointer taken before it.
    self = card.Get();
    if (self == nullptr) co_return;
    self->loadingShown = false;
    co_yield LoadingWindow::HideAsync();
    self = card.Get();
    if (self == nullptr) co_return;
    SetInteractable(self->buyButton, true);
    self->busyButton = {};
}

}  // namespace Corvalis::UI
