/*
 * Offers one extra card in a pack opening and later fills it with what the rewarded ad gave. Setup
 * asks the validator and lets CreateExtraCard append a hidden placeholder, a click on that card
 * requests the ad, and OnRewardReceived swaps the placeholder's contents for the won product. The
 * cardDisplay handle links these steps, so a reward finds its card only after creation has
 * finished and while the display still exists. The sound player at the end works separately and
 * maps message names to coin sounds.
 */
#include "rewards/screens/GachaExtraCardController.h"

#include <utility>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/hud/HudSupport.h"
#include "match/results/RewardCardDisplayCreator.h"
#include "match/view/AudioEvents.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "rewards/rewardcards/RewardCardProvider.h"

namespace Corvalis::UI {

namespace {

namespace VideoAds = Orvex::Corvalis::Events::VideoAds;
using Orvex::Corvalis::RewardCard::RewardCardProvider;

}  // namespace

GachaExtraCardController::GachaExtraCardController(IExtraCardConditionValidator* validator)
    : extraCardConditionValidator(validator) {
    // The callback holds a bare this, so the subscription must end with the controller. Dispose
    // sees to that from the destructor, and the deleted copy operations keep the address the only
    // one.
    rewardSubscription = Orvex::Core::GlobalEventDispatcher::Subscribe<VideoAds::OnExtraCardRewarded>(
        [this](const VideoAds::OnExtraCardRewarded& event) { OnRewardReceived(event); });
}

GachaExtraCardController::~GachaExtraCardController() { Dispose(); }

void GachaExtraCardController::Dispose() {
    rewardSubscription = {};
    buttonSubscription = {};
}

Platform::Task<void> GachaExtraCardController::Setup(
    std::vector<Platform::Handle<RewardCardSpriteDisplay>>& cardDisplays, Platform::GameObject* cardHolder) {
    // The number passed is taken before the extra card is appended, so the condition is judged on
    // the opening's own cards.
    if (extraCardConditionValidator == nullptr ||
        !extraCardConditionValidator->CanShowAd(static_cast<int>(cardDisplays.size()))) {
        co_return;
    }
    // An extra card that cannot be made (its placeholder product or display
    // missing) is left out: the opening goes on with its reward cards.
    try {
        Platform::Task<void> created = CreateExtraCard(cardDisplays, cardHolder);
        co_await created;
    } catch (const std::exception& error) {
        Platform::Log::Exception(error);
    }
}

Platform::Task<void> GachaExtraCardController::CreateExtraCard(
    std::vector<Platform::Handle<RewardCardSpriteDisplay>>& cardDisplays, Platform::GameObject* cardsHolder) {
    const RewardCardData placeholder =
        RewardCardProvider::GetEmptyRewardCard(PlaceholderProduct, PlaceholderAmount);
    Platform::Task<Platform::Handle<Platform::GameObject>> created =
        Match::RewardCardDisplayCreator::CreateDisplay(placeholder, cardsHolder);
    // The token is copied before the wait because no member may be read afterwards until the
    // controller is known to exist. The weak pointer itself does not keep the controller alive.
    const std::weak_ptr<const int> alive = lifetime;
    Platform::Handle<Platform::GameObject> object = co_await created;
    // The owner (and with it `cardDisplays`) may be gone by now.
    if (alive.expired()) co_return;
    Platform::GameObject* node = object.Get();
    RewardCardSpriteDisplay* display =
        node != nullptr ? node->GetComponentInChildren<RewardCardSpriteDisplay>(true) : nullptr;
    if (display == nullptr) co_return;
    cardDisplay = display;
    // The click on an earlier extra card is dropped even if the new display has no button.
    buttonSubscription = {};
    if (Platform::Button* button = display->CardButton()) {
        buttonSubscription = button->SubscribeClick([this] { OnCardButtonClick(); });
        button->GetGameObject()->SetActive(true);
    }
    display->SetIsExtraCard(true);
    // The card stays inactive like the reward cards, until the opening window shows it in the
    // line-up.
    node->SetActive(false);
    display->HideIcon();
    cardDisplays.emplace_back(display);
}

void GachaExtraCardController::OnCardButtonClick() {
    IExtraCardAdsManager* manager =
        adsServiceLocator != nullptr ? adsServiceLocator->GetExtraCardAdsManagerOrNull() : nullptr;
    if (manager == nullptr) return;
    manager->ShowAd(manager->CustomParametersWithToken(), nullptr);
}

void GachaExtraCardController::OnRewardReceived(const VideoAds::OnExtraCardRewarded& event) {
    RewardCardSpriteDisplay* display = cardDisplay.Get();
    if (display == nullptr) return;
    std::vector<RewardCardData> cards = RewardCardProvider::GetRewardCardsFromProductsEarned(
        Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValueChange>::Of(event.QbxChanges), 0);
    if (cards.empty()) return;
    // One extra card stands for one product, so just the first card of the event is used.
    RewardCardData card = std::move(cards.front());
    if (auto* gacha = Orvex::Gacha::CorvaGachaService::CorvaInstance()) {
        const Orvex::Gacha::RefundService& refundService = gacha->GetRefundService();
        const auto refunds = refundService.GetRefunds(event.ContextData);
        // Without refunds the card keeps the duplicate state and refund the provider gave it. With
        // several, the first alone sets CoinsRefund; the values are not added up.
        if (!refunds.empty()) {
            card.IsDuplicate = true;
            card.CoinsRefund = refundService.GetRefundValue(refunds.front());
        }
    }
    display->ShowIcon();
    display->Display(card);
    display->PlayDuplicateAnimation();
}

void GachaRefundSoundPlayer::PlayCoinsFlyingSounds() {
    Match::PlaySound(Match::AudioEvents::coinsflyingEvent());
}
void GachaRefundSoundPlayer::PlayCoinsCollectedSounds() {
    Match::PlaySound(Match::AudioEvents::coinscollectEvent());
}

// Returning false tells the sender that the name was not handled here.
bool GachaRefundSoundPlayer::ReceiveMessage(std::string_view method, const Platform::MessageArgument&) {
    if (method == "PlayCoinsFlyingSounds") {
        PlayCoinsFlyingSounds();
        return true;
    }
    if (method == "PlayCoinsCollectedSounds") {
        PlayCoinsCollectedSounds();
        return true;
    }
    return false;
}

}  // namespace Corvalis::UI
