#pragma once

#include "monetization/ads/AdsRewardData.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Object.h"
#include "platform/text/TextComponents.h"
#include "ui/widgets/ReloadableComponent.h"

namespace Corvalis::Ads {

// The reward text of one progressive-video position ("x50", "1 - 3"), on
// the rich text of its node. Main thread only; the calculator outlives it.
class AdsRewardAmountComponent final : public Orvex::UI::ReloadableComponent, public Platform::IInjectable {
public:
    // Set in the template.
    int videoIndex = 0;

    void Inject(Platform::DiContainer& container) override;
    // Takes the calculator (may be null: the text is then left alone) and the node's text.
    void Construct(Orvex::ZQAdsImplementation::IAdsRewardCalculator* calculator);

    void SetVideoIndex(int index) noexcept { videoIndex = index; }
    // Writes the AmountText of the position's reward.
    [[nodiscard]] Platform::Task<bool> ReloadComponentAsync() override;

private:
    Orvex::ZQAdsImplementation::IAdsRewardCalculator* adsRewardCalculator = nullptr;
    Platform::Handle<Platform::RichText> textComponent;
};

}  // namespace Corvalis::Ads
