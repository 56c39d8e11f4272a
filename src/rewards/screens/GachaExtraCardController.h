#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "rewards/screens/CardPackScreenSeams.h"
#include "rewards/screens/CardPackScreenSupport.h"

namespace Platform {
class GameObject;
}
namespace Orvex::Corvalis::Events::VideoAds {
struct OnExtraCardRewarded;
}

namespace Corvalis::UI {

// The extra card of a pack opening: when the offer condition holds, a
// placeholder card ("character_01" x1, its icon hidden) is added last to the
// opening's cards; its button plays the extra-card rewarded ad, and the
// ad's reward (VideoAds::OnExtraCardRewarded, published by the ads part once
// the backend gave it) fills the card with the product won, marked as a
// duplicate with the coins of the first refund when the context data carries
// refunds.
//
// A reward event that yields no card, or that comes when no extra card
// exists (none made yet, or the last one is gone), changes nothing.
//
// Owned by the opening window's animation controller, which hands it the
// validator and the ads locator of the container that injects the window
// (both bound for the application; a null validator offers no extra card, a
// null locator shows no ad). Subscribed to the reward event from
// construction to destruction. Main thread.
class GachaExtraCardController final {
public:
    static constexpr const char* PlaceholderProduct = "character_01";
    static constexpr int PlaceholderAmount = 1;

    explicit GachaExtraCardController(IExtraCardConditionValidator* extraCardConditionValidator);
    ~GachaExtraCardController();
    GachaExtraCardController(const GachaExtraCardController&) = delete;
    GachaExtraCardController& operator=(const GachaExtraCardController&) = delete;

    // The ads locator that OnCardButtonClick asks (the container's, bound
    // for the application; may be null).
    void SetAdsServiceLocator(ICardPackAdsLocator* locator) noexcept { adsServiceLocator = locator; }

    // Once per pack, after its reward cards exist: appends the extra card to
    // `cardDisplays` when the condition holds for their number. `cardDisplays`
    // belongs to this controller's owner, which outlives the task or
    // destroys this controller first. A card that cannot be made is logged
    // and left out.
    Platform::Task<void> Setup(std::vector<Platform::Handle<RewardCardSpriteDisplay>>& cardDisplays,
                               Platform::GameObject* cardHolder);
    Platform::Task<void> CreateExtraCard(std::vector<Platform::Handle<RewardCardSpriteDisplay>>& cardDisplays,
                                         Platform::GameObject* cardsHolder);
    // The card's button: shows the extra-card ad with its token's parameters.
    void OnCardButtonClick();
    void OnRewardReceived(const Orvex::Corvalis::Events::VideoAds::OnExtraCardRewarded& event);
    // Drops the reward subscription (also done on destruction).
    void Dispose();

    // The last extra card made; null before the first or once it is gone.
    [[nodiscard]] RewardCardSpriteDisplay* CardDisplay() const noexcept { return cardDisplay.Get(); }

private:
    IExtraCardConditionValidator* extraCardConditionValidator;  // bound for the application
    ICardPackAdsLocator* adsServiceLocator = nullptr;           // bound for the application
    Platform::Handle<RewardCardSpriteDisplay> cardDisplay;
    Platform::Subscription rewardSubscription;
    Platform::Subscription buttonSubscription;
    // Expires with the controller: its card creation checks it after waiting.
    std::shared_ptr<const int> lifetime = std::make_shared<const int>(0);
};

// The coin sounds of the opening's card templates, called by their
// animation events: coins flying and coins collected (volume 1, from the
// start).
class GachaRefundSoundPlayer final : public Platform::Component {
public:
    void PlayCoinsFlyingSounds();
    void PlayCoinsCollectedSounds();

protected:
    // "PlayCoinsFlyingSounds" and "PlayCoinsCollectedSounds", as animation events send them.
    bool ReceiveMessage(std::string_view method, const Platform::MessageArgument& argument) override;
};

}  // namespace Corvalis::UI
