/*
 * Puts a video's reward icon on the image of its node. Construct records the template's size and
 * position, and each reload starts from that record, so scale and offset do not add up over
 * repeated reloads. Without a provider or an image a reload changes nothing and still ends ready
 * with a true result.
 */
#include "commerce/ads/AdsRewardIconComponent.h"

#include "commerce/ads/ProgressiveAdsOfferState.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace Corvalis::Ads {

void AdsRewardIconComponent::Construct(IAdsRewardIconProvider* provider) {
    adsRewardCalculator = provider;
    iconComponent = Platform::Handle<Platform::Image>(GetGameObject()->GetComponent<Platform::Image>());
    if (const auto* rect = GetGameObject()->GetComponent<Platform::RectTransform>()) {
        originalImageSize = rect->sizeDelta;
        originalImagePositionOffset = rect->anchoredPosition;
    }
}

Platform::Task<bool> AdsRewardIconComponent::ReloadComponentAsync() {
    SetIsReady(false);
    Platform::Image* image = iconComponent.Get();
    if (adsRewardCalculator != nullptr && image != nullptr) {
        const AdsRewardIconInfo info = adsRewardCalculator->GetAdRewardIcon(
            ProgressiveAdsOfferState::ActionId, static_cast<std::int32_t>(videoIndex));
        image->SetSprite(info.Texture);
        if (auto* rect = GetGameObject()->GetComponent<Platform::RectTransform>()) {
            // With a recorded size of 100 by 80 and a scale of 1.5 the node becomes 150 by 120,
            // after a second reload too.
            rect->sizeDelta = {originalImageSize.x * info.Scale, originalImageSize.y * info.Scale};
            rect->anchoredPosition = {originalImagePositionOffset.x + info.PositionOffset.x,
                                      originalImagePositionOffset.y + info.PositionOffset.y};
        }
    }
    SetIsReady(true);
    return Platform::Task<bool>::FromResult(true);
}

}  // namespace Corvalis::Ads
