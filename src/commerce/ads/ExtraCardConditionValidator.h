#pragma once

#include <memory>

#include "platform/util/EventSource.h"
#include "rewards/screens/CardPackScreenSeams.h"
#include "tables/GameTables.h"

namespace Corvalis::Match {
class IPlayerProfileManager;
}

namespace Corvalis::Ads {

class IGameAdManagers;

// Whether the extra-card video may be offered after a pack opening that
// showed `rewardsReceived` cards: the ProgressiveAds and Gacha switches are
// on, the player has the row's level, fewer cards were shown than the row's
// `max_cards_received_to_show`, the extra-card cycle is not depleted and its
// video is loaded. Row 0 of RewardedAdsExtraCardSettings is read again at
// each configuration-loaded event and on the first query; without it the
// offer is refused, with a log line. The profile manager and the ad
// managers outlive the validator. Main thread only.
class ExtraCardConditionValidator final : public UI::IExtraCardConditionValidator {
public:
    static constexpr const char* MissingRowMessage =
        "[ExtraCardAds] No extra-card settings row: the extra-card video is refused.";

    ExtraCardConditionValidator(Match::IPlayerProfileManager& playerProfileManager,
                                IGameAdManagers& adManagers);

    ExtraCardConditionValidator(const ExtraCardConditionValidator&) = delete;
    ExtraCardConditionValidator& operator=(const ExtraCardConditionValidator&) = delete;

    [[nodiscard]] bool CanShowAd(int rewardsReceived) override;
    // Both the ProgressiveAds and the Gacha switches are on.
    [[nodiscard]] static bool IsFeatureEnabled();
    // `rewardsReceived` >= `max_cards_received_to_show` (true without the row).
    [[nodiscard]] bool HasReceivedTooManyRewards(int rewardsReceived);

private:
    void Initialize();

    Match::IPlayerProfileManager& playerProfileManager_;
    IGameAdManagers& extraCardAdsManager_;
    std::shared_ptr<Configuration::RewardedAdsExtraCardSetting> extraCardSettings;
    bool initialized_ = false;
    Platform::Subscription configurationLoaded_;
};

}  // namespace Corvalis::Ads
