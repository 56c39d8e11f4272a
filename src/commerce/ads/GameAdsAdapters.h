#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "commerce/ads/GameAdsSeams.h"

namespace Orvex::ZQAdsImplementation {
class AdsServiceLocator;
}
namespace Orvex::Gacha {
class CorvaGachaService;
}
namespace Corvalis::Match {
class IRewardsWindowEntry;
}

// The game's ad seams over the real services, for the game installer to
// bind. Main thread only; each borrows what it is given, which outlives it.
namespace Corvalis::Ads {

// The ad managers of the ad stack's locator, looked up at each call (null
// states and no extra-card video before the locator has registered them).
class LocatedGameAdManagers final : public IGameAdManagers {
public:
    explicit LocatedGameAdManagers(Orvex::ZQAdsImplementation::AdsServiceLocator& locator)
        : locator_(locator) {}

    [[nodiscard]] std::shared_ptr<Orvex::ZQAdsImplementation::ProgressiveAdsState> ProgressiveState()
        override;
    [[nodiscard]] std::shared_ptr<Orvex::ZQAdsImplementation::ProgressiveAdsState> ExtraCardState() override;
    [[nodiscard]] bool PreloadExtraCardAd() override;

private:
    Orvex::ZQAdsImplementation::AdsServiceLocator& locator_;
};

// The card-pack service, found as its singleton at each call: without it
// the opening completes at once (its callback runs, logged), no slot is
// applied and no slots are asked for. A pack type without a visual set
// opens no window either.
class GameAdRewardCardPacks final : public IAdRewardCardPacks {
public:
    [[nodiscard]] Platform::Task<void> ShowGachaOpenAnimation(
        const std::shared_ptr<const Orvex::Qbx::ProductPropertyValueChanges>& changes,
        const std::optional<Orvex::Qbx::ContextData>& contextData, const std::string& packType,
        std::function<void()> onAnimationFinish) override;
    std::optional<std::string> UpdateGachaSlot(const std::string& updatedSlot) override;
    void SendGetSlotsRequest() override;
};

// The rewards window through its registry entry (not awaited; a window that
// fails to open is logged and its callback runs, so nothing waits for ever).
class GameAdRewardsWindow final : public IAdRewardsWindow {
public:
    explicit GameAdRewardsWindow(Match::IRewardsWindowEntry& entry) : entry_(entry) {}
    void ShowRewards(const std::shared_ptr<const Orvex::Qbx::ProductPropertyValueChanges>& changes,
                     std::function<void()> onAnimationFinish) override;

private:
    Match::IRewardsWindowEntry& entry_;
};

}  // namespace Corvalis::Ads
