#pragma once

#include <cstdint>
#include <string>

#include "commerce/ads/AdsRewardCalculator.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector.h"
#include "platform/ui/Image.h"
#include "ui/widgets/ReloadableComponent.h"

namespace Platform {
class RectTransform;
}

namespace Corvalis::Ads {

// Where the offer screens take the picture of a video's reward from.
class IAdsRewardIconProvider {
public:
    virtual ~IAdsRewardIconProvider() = default;
    [[nodiscard]] virtual AdsRewardIconInfo GetAdRewardIcon(const std::string& actionId,
                                                            std::int32_t videoIndex) = 0;
};

// The icons of the game's reward calculator, which outlives the provider.
class CalculatorRewardIcons final : public IAdsRewardIconProvider {
public:
    explicit CalculatorRewardIcons(AdsRewardCalculator& calculator) noexcept : calculator_(calculator) {}
    [[nodiscard]] AdsRewardIconInfo GetAdRewardIcon(const std::string& actionId,
                                                    std::int32_t videoIndex) override {
        return calculator_.GetAdRewardIcon(actionId, videoIndex);
    }

private:
    AdsRewardCalculator& calculator_;
};

// The reward picture of one progressive-video position, on the image of its
// node: the icon's texture, at the icon's scale of the template's size and
// moved by the icon's offset from the template's position. Main thread
// only; the provider outlives the component.
class AdsRewardIconComponent final : public Orvex::UI::ReloadableComponent, public Platform::IInjectable {
public:
    // Set in the template.
    int videoIndex = 0;

    void Inject(Platform::DiContainer& container) override {
        Construct(container.TryResolve<IAdsRewardIconProvider>());
    }
    // Takes the provider (may be null: the image is then left alone), the
    // node's image and the size and position it is laid out with.
    void Construct(IAdsRewardIconProvider* provider);

    void SetVideoIndex(int index) noexcept { videoIndex = index; }
    [[nodiscard]] Platform::Task<bool> ReloadComponentAsync() override;

private:
    IAdsRewardIconProvider* adsRewardCalculator = nullptr;
    Platform::Handle<Platform::Image> iconComponent;
    Platform::Vector2 originalImageSize{};
    Platform::Vector2 originalImagePositionOffset{};
};

}  // namespace Corvalis::Ads
