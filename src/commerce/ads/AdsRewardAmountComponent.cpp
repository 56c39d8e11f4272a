/*
 * Writes one video position's reward amount into the rich text of its node: injection supplies the
 * calculator and finds the text, and each reload asks for the reward anew.
 */
#include "commerce/ads/AdsRewardAmountComponent.h"

#include <vector>

#include "commerce/ads/ProgressiveAdsOfferState.h"
#include "platform/engine/GameObject.h"

namespace Corvalis::Ads {

void AdsRewardAmountComponent::Inject(Platform::DiContainer& container) {
    Construct(container.TryResolve<Orvex::ZQAdsImplementation::IAdsRewardCalculator>());
}

void AdsRewardAmountComponent::Construct(Orvex::ZQAdsImplementation::IAdsRewardCalculator* calculator) {
    adsRewardCalculator = calculator;
    textComponent = Platform::Handle<Platform::RichText>(GetGameObject()->GetComponent<Platform::RichText>());
}

Platform::Task<bool> AdsRewardAmountComponent::ReloadComponentAsync() {
    SetIsReady(false);
    Platform::RichText* text = textComponent.Get();
    // Without a calculator or a living text nothing is written, yet the reload still ends ready
    // and returns true.
    if (adsRewardCalculator != nullptr && text != nullptr) {
        // Asks for one index, so the first reward is the position's own; videoIndex 2 sends {2}.
        const std::vector<Orvex::ZQAdsImplementation::AdsRewardData> rewards =
            adsRewardCalculator->GetAdRewards(ProgressiveAdsOfferState::ActionId,
                                              {static_cast<std::int32_t>(videoIndex)});
        if (!rewards.empty()) text->SetText(rewards.front().AmountText);
    }
    SetIsReady(true);
    return Platform::Task<bool>::FromResult(true);
}

}  // namespace Corvalis::Ads
