/*
 * Drives the tier carousel and decides what the player may start. When the carousel reports that
 * it is ready, the window either plays the unlock sequence for tiers opened since the last visit
 * or preselects a tier by the coins in the wallet. Later carousel events refresh the arrows and
 * buttons, while the play button and a tap on the selected card both lead to StartMatch. Two
 * flags, isUnlocking_ and playButtonPressed_, gate the play button, so code that changes either
 * has to call RefreshButtons afterwards.
 */
#include "windows/match/TierSelectorWindow.h"

#include <algorithm>

#include "core/config/ConfigurationService.h"
#include "match/driver/MatchSeams.h"
#include "match/hud/HudSupport.h"
#include "match/view/AudioEvents.h"
#include "platform/animation/AnimationSequence.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "services/SaveData.h"
#include "services/UserProfileData.h"
#include "tables/GameTables.h"
#include "ui/widgets/TierScrollAdapter.h"
#include "windows/match/CorvaTierCard.h"
#include "windows/match/CorvaTierCardData.h"
#include "windows/states/AppStateSeams.h"
#include "windowscore/ShinyButton.h"

namespace Corvalis::UI {

namespace {

using Orvex::ZQTierSelector::TierCardViewsHolder;

constexpr const char* CoinProductId = "coin";

}  // namespace

// The carousel is subscribed to here rather than in Start, so that its initialized event is less
// likely to be missed; that event chooses the first tier. Without a carousel none of these
// handlers exist.
void TierSelectorWindow::Awake() {
    UICanvasBasedUIComponent::Awake();
    auto* carousel = tierScrollAdapter.Get();
    if (carousel == nullptr) return;
    initialized_ = carousel->OnTierScrollAdapterInitializedEvent().Subscribe(
        [this] { OnTierScrollAdapterInitialized(); });
    holderUpdated_ = carousel->OnViewsHolderUpdatedEvent().Subscribe(
        [this](TierCardViewsHolder& holder) { OnViewsHolderUpdated(holder); });
    selectedClicked_ = carousel->OnSelectedTierClickedEvent().Subscribe([this] { OnSelectedTierClicked(); });
    selectedUpdated_ = carousel->OnSelectedTierUpdatedEvent().Subscribe([this] { Refresh(); });
    potentialDrag_ = carousel->OnPotentialStartToDragEvent().Subscribe([this] { Refresh(); });
    pointerClick_ = carousel->OnPointerClickEvent().Subscribe([this] { OnClickOutsideCard(); });
}

// Each button is optional. The click subscriptions are kept in members, since their handlers
// capture this and OnDestroy has to end them.
void TierSelectorWindow::Start() {
    if (ShinyButton* play = playButton.Get()) {
        playClick_ = play->OnClick([this] {
            PlayButtonSound();
            StartMatch();
        });
    }
    if (Platform::Button* left = leftArrowButton.Get()) {
        leftClick_ = left->SubscribeClick([this] {
            PlayButtonSound();
            if (auto* carousel = tierScrollAdapter.Get()) carousel->ScrollToPreviousTier();
        });
    }
    if (Platform::Button* right = rightArrowButton.Get()) {
        rightClick_ = right->SubscribeClick([this] {
            PlayButtonSound();
            if (auto* carousel = tierScrollAdapter.Get()) carousel->ScrollToNextTier();
        });
    }
    if (Platform::Button* flip = flipToFrontButton.Get()) {
        flipClick_ = flip->SubscribeClick([this] { OnClickOutsideCard(); });
    }
    if (Platform::AnimationSequence* sequence = sequencePlayer.Get()) sequence->Play();
}

// Assigning an empty subscription drops each handler before the base class tears down, so no
// carousel or button callback reaches a destroyed window.
void TierSelectorWindow::OnDestroy() {
    initialized_ = {};
    holderUpdated_ = {};
    selectedClicked_ = {};
    selectedUpdated_ = {};
    potentialDrag_ = {};
    pointerClick_ = {};
    playClick_ = {};
    leftClick_ = {};
    rightClick_ = {};
    flipClick_ = {};
    UICanvasBasedUIComponent::OnDestroy();
}

Platform::Task<void> TierSelectorWindow::OnUIEnter() {
    if (Platform::GameObject* promotions = popupPromotionComponent.Get()) promotions->SetActive(true);
    // Promotions has no default and may be null, unlike the wallet and the match starter.
    if (auto* promotions = TierSelectorServices::Current().Promotions)
        promotions->OnMenuStateEnter(MenuStateName);
    return UICanvasBasedUIComponent::OnUIEnter();
}

Platform::Task<void> TierSelectorWindow::OnUIExit(bool fromTopOfStack) {
    if (Platform::GameObject* promotions = popupPromotionComponent.Get()) promotions->SetActive(false);
    return UICanvasBasedUIComponent::OnUIExit(fromTopOfStack);
}

// Sends the back key through the back button, so both run the same click handlers. The key counts
// as handled even when there is no button.
bool TierSelectorWindow::TryCustomBackButtonBehaviour() {
    if (Platform::Button* back = backButton.Get()) back->Click();
    return true;
}

void TierSelectorWindow::PlayButtonSound() { Match::PlaySound(Match::AudioEvents::ButtonInEvent()); }

// Without a profile manager the level is 0.
std::uint32_t TierSelectorWindow::PlayerLevel() const {
    return profileManager_ != nullptr ? profileManager_->PlayerProfile().Level : 0;
}

// Null when there is no carousel, no selection, or a selected entry of another data type; callers
// treat all three as nothing to play.
std::shared_ptr<const CorvaTierCardData> TierSelectorWindow::SelectedCard() const {
    auto* carousel = tierScrollAdapter.Get();
    if (carousel == nullptr) return nullptr;
    return std::dynamic_pointer_cast<const CorvaTierCardData>(carousel->GetCurrentSelectedTierCardData());
}

// Only cards that currently have a view can be found. The carousel reuses its holders, so the
// index is compared with the holder's item index and not with its place in the list.
CorvaTierCard* TierSelectorWindow::VisibleCard(int index) const {
    auto* carousel = tierScrollAdapter.Get();
    if (carousel == nullptr) return nullptr;
    for (Platform::ItemViewsHolder* holder : carousel->VisibleHolders()) {
        if (holder->ItemIndex() == index && holder->Root() != nullptr) {
            return holder->Root()->GetComponent<CorvaTierCard>();
        }
    }
    return nullptr;
}

void TierSelectorWindow::SetDragEnabled(bool enabled) {
    if (auto* carousel = tierScrollAdapter.Get()) carousel->SetDragEnabled(enabled);
}

// Sets the play button directly, without looking at locks or flags; the next RefreshButtons works
// its state out again.
void TierSelectorWindow::ActiveTierSelect(bool active) {
    if (ShinyButton* play = playButton.Get()) play->SetInteractable(active);
    SetDragEnabled(active);
}

// With 5 tiers, index 0 hides the left arrow and index 4 the right one. Without a carousel the
// count is 0 and both are hidden.
void TierSelectorWindow::RefreshArrows(int index) {
    auto* carousel = tierScrollAdapter.Get();
    const int count = carousel != nullptr ? carousel->NumberOfTiers() : 0;
    if (Platform::Button* left = leftArrowButton.Get()) left->GetGameObject()->SetActive(index > 0);
    if (Platform::Button* right = rightArrowButton.Get())
        right->GetGameObject()->SetActive(index < count - 1);
}

// Play needs an unlocked card, no running unlock sequence and no start under way. Back depends on
// the start alone, so the player can still leave during an unlock.
void TierSelectorWindow::RefreshButtons() {
    const auto card = SelectedCard();
    const bool unlocked = card != nullptr && !card->IsLevelLocked();
    if (ShinyButton* play = playButton.Get())
        play->SetInteractable(unlocked && !isUnlocking_ && !playButtonPressed_);
    if (Platform::Button* back = backButton.Get()) back->SetInteractable(!playButtonPressed_);
}

void TierSelectorWindow::Refresh() {
    auto* carousel = tierScrollAdapter.Get();
    RefreshArrows(carousel != nullptr ? carousel->SelectedIndex() : 0);
    RefreshButtons();
}

// Asks for two things: a level above the one recorded at the last unlock, and at least one card
// that says it has an animation to show. A level equal to the recorded one is enough to refuse.
bool TierSelectorWindow::ShouldShowUnlockAnimation() const {
    auto* carousel = tierScrollAdapter.Get();
    if (carousel == nullptr) return false;
    if (PlayerLevel() <= Services::SaveData::TierData().LastLevelUnlockSeenOnTierSelector()) return false;
    const auto& cards = carousel->TiersCardData();
    return std::any_of(cards.begin(), cards.end(), [](const auto& data) {
        const auto* card = dynamic_cast<const CorvaTierCardData*>(data.get());
        return card != nullptr && card->CanShowUnlockAnimation();
    });
}

// Runs once the carousel has its cards, as both routes need them. The wallet preselection is for
// visits with no unlock to show; the unlock route picks its own starting tier instead.
void TierSelectorWindow::OnTierScrollAdapterInitialized() {
    auto* carousel = tierScrollAdapter.Get();
    if (carousel == nullptr) return;
    if (!ShouldShowUnlockAnimation()) {
        SetInitialTierBasedOnWallet();
        Refresh();
        return;
    }
    const std::uint32_t level = PlayerLevel();
    if (level < 2) return;
    // The same lookup is made for the recorded level and for the current one. Equal indices mean
    // the higher level opened no further tier, so there is nothing to scroll to.
    const int seen = carousel->GetLastIndexOfUnlockedTier(
        Services::SaveData::TierData().LastLevelUnlockSeenOnTierSelector());
    const int target = carousel->GetLastIndexOfUnlockedTier(level);
    if (seen >= target) return;
    StartUnlockSequence(seen, target);
}

// Expects a live carousel, which the caller has checked. With seen 1 and target 3 the carousel
// starts on tier 2, the first newly opened one, and scrolls to tier 3, where the animation plays.
// The arrows are set for the target straight away.
void TierSelectorWindow::StartUnlockSequence(int seen, int target) {
    auto* carousel = tierScrollAdapter.Get();
    carousel->StartOnTier(seen + 1);
    RefreshArrows(target);
    // Set before the scroll, so that a Refresh caused by the moving carousel keeps the play button
    // off.
    isUnlocking_ = true;
    SetDragEnabled(false);
    if (ShinyButton* play = playButton.Get()) play->SetInteractable(false);
    // The scroll and the animation finish later, perhaps after the window is gone, so both
    // callbacks hold a handle and check it instead of capturing this.
    const Platform::Handle<TierSelectorWindow> self(this);
    carousel->SmoothScrollToTier(target, [self, target] {
        TierSelectorWindow* window = self.Get();
        if (window == nullptr) return;
        // Looked up when the scroll ends, because the target card may have no view before that.
        if (CorvaTierCard* card = window->VisibleCard(target)) {
            card->PlayUnlockAnimation([self] {
                if (TierSelectorWindow* owner = self.Get()) owner->OnUnlockAnimationFinished();
            });
        }
    });
}

// The flag is cleared before RefreshButtons, which reads it. Saving the level last marks these
// unlocks as seen, so the next visit at the same level goes to the wallet preselection.
void TierSelectorWindow::OnUnlockAnimationFinished() {
    SetDragEnabled(true);
    isUnlocking_ = false;
    RefreshButtons();
    Services::SaveData::TierData().UpdateLastLevelUnlockSeenOnTierSelector(PlayerLevel());
}

void TierSelectorWindow::OnViewsHolderUpdated(TierCardViewsHolder& holder) {
    auto* card = holder.Root() != nullptr ? holder.Root()->GetComponent<CorvaTierCard>() : nullptr;
    auto* carousel = tierScrollAdapter.Get();
    if (card == nullptr || carousel == nullptr) return;
    const auto* data = dynamic_cast<const CorvaTierCardData*>(card->TierCardData().get());
    if (data == nullptr) return;
    // The newest unlocked tier is shown as locked although its level is reached, so that its
    // unlock animation starts from the locked look. Other cards follow their level lock alone.
    const bool opensNext = data->CanShowUnlockAnimation() &&
                           holder.ItemIndex() == carousel->GetLastIndexOfUnlockedTier(PlayerLevel());
    card->SetLocked(data->IsLevelLocked() || opensNext);
}

// A tap on a locked card does nothing, so StartMatch is not entered and the buttons do not
// flicker.
void TierSelectorWindow::OnSelectedTierClicked() {
    const auto card = SelectedCard();
    if (card != nullptr && !card->IsLevelLocked()) StartMatch();
}

// Shared by the carousel's pointer click and the flip-to-front catcher. It goes through all
// visible cards and turns back each one showing its rear side.
void TierSelectorWindow::OnClickOutsideCard() {
    auto* carousel = tierScrollAdapter.Get();
    if (carousel == nullptr) return;
    for (Platform::ItemViewsHolder* holder : carousel->VisibleHolders()) {
        if (holder->Root() == nullptr) continue;
        if (auto* card = holder->Root()->GetComponent<CorvaTierCard>();
            card != nullptr && card->IsFlipped()) {
            card->FlipToFront();
        }
    }
}

// The flag is raised before anything else, so a second tap or a card click during the start
// returns at once. The refusals release it again; after a successful start it stays set, which
// keeps play and back disabled.
void TierSelectorWindow::StartMatch() {
    if (playButtonPressed_) return;
    playButtonPressed_ = true;
    RefreshButtons();
    const auto card = SelectedCard();
    if (card == nullptr || card->IsLevelLocked() || card->TierInfoEntity() == nullptr) {
        // Nothing to play: the window stays usable.
        ReleasePlayButton();
        return;
    }
    // EntryFee is the id of a wallet transaction, not an amount; the wallet looks up the cost.
    const std::string entryFee = card->TierInfoEntity()->EntryFee().value_or(std::string());
    std::string productId;
    std::int64_t missing = 0;
    const TierSelectorServices services = TierSelectorServices::Current();
    if (services.Wallet->HasEnoughCurrency(entryFee, productId, missing)) {
        services.Matches->StartMatch(card);
        return;
    }
    // Uses the product and the missing amount that HasEnoughCurrency filled in when it returned
    // false.
    services.Wallet->SendNotEnoughCurrencyEvent(productId, missing);
    ReleasePlayButton();
}

// Undoes a press that led to no match. The flag has to fall before RefreshButtons, or both buttons
// would stay disabled.
void TierSelectorWindow::ReleasePlayButton() {
    playButtonPressed_ = false;
    SetDragEnabled(true);
    RefreshButtons();
}

// Picks the dearest unlocked tier whose coin fee fits a configured share of the coins held.
// Missing tiers, configuration or row 0 leave the carousel where it is.
void TierSelectorWindow::SetInitialTierBasedOnWallet() {
    auto* carousel = tierScrollAdapter.Get();
    if (carousel == nullptr || carousel->NumberOfTiers() == 0) return;
    const auto constants =
        Orvex::Configuration::ConfigurationService::Get<Configuration::TierSelectorConstants>();
    if (constants == nullptr || constants->Count() == 0) return;
    // Content with rows but without row 0 gives no pre-selection.
    const auto row = constants->Find(0);
    if (row == nullptr) return;
    ITierSelectorWallet* wallet = TierSelectorServices::Current().Wallet;
    const float coins = static_cast<float>(wallet->GetProductAmountInWallet(CoinProductId));
    // The share is used as a fraction: 0.1 of 5000 coins gives a budget of 500. With fees of 100,
    // 500 and 1000 on unlocked tiers, index 1 is chosen.
    const float budget = row->CoinPercentageInWallet() * coins;
    int chosen = 0;
    std::int64_t chosenFee = 0;
    const auto& cards = carousel->TiersCardData();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const auto* card = dynamic_cast<const CorvaTierCardData*>(cards[i].get());
        if (card == nullptr || card->IsLevelLocked() || card->TierInfoEntity() == nullptr) continue;
        const std::int64_t fee = wallet->GetTransactionCostProductAmount(
            CoinProductId, card->TierInfoEntity()->EntryFee().value_or(std::string()));
        // The strict comparison keeps the earlier of two tiers with equal fees. A fee of 0 never
        // replaces the starting choice, so index 0 remains when nothing fits.
        if (static_cast<float>(fee) <= budget && fee > chosenFee) {
            chosen = static_cast<int>(i);
            chosenFee = fee;
        }
    }
    // Keeps the index inside the carousel's own tier count, which was checked above to be other
    // than 0.
    carousel->StartOnTier(std::min(chosen, carousel->NumberOfTiers() - 1));
}

}  // namespace Corvalis::UI
