#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "match/flow/MatchFlowSeams.h"
#include "monetization/ads/IAdConditionValidator.h"
#include "platform/util/EventSource.h"
#include "tables/GameTables.h"
#include "windows/menus/ShopSeams.h"

namespace Corvalis::Match {
class IPlayerProfileManager;
}

namespace Corvalis::Ads {

// The game's rule for interstitials. An interstitial may be shown when, in
// this order: the Interstitials switch is on; the player's country row (the
// "unknown" row of the platform when the country has none) is enabled; the
// rate-the-app prompt cannot show now; the row shows to payers or the
// player has not paid; the player has the row's level; the row's interval
// has passed since the last interstitial of the run (engine seconds, from 0
// at start); and, after the daily reset test, fewer than the row's daily
// maximum were shown today. The daily count resets when its saved date lies
// in the future or the day's boundary (midnight of that date plus
// `reset_hour` remainder 24 hours, one day later when the date is at or
// after it) has passed.
//
// The shop's banner shows only where paying removes interstitials (the row
// is enabled, does not show to payers) to players who have not paid and
// have the level.
//
// The rows are read again at each configuration-loaded event and on the
// first query; without a country row (nor an "unknown" one) or without the
// settings row every query refuses, with a log line. The profile manager
// and the rate prompt outlive the validator. Main thread only.
class TornelInterstitialConditionValidator final : public Orvex::ZQAdsImplementation::IAdConditionValidator,
                                                   public Match::IGameInterstitialConditionValidator,
                                                   public UI::IInterstitialBannerValidator {
public:
    static constexpr const char* UnknownCountryCode = "unknown";
    static constexpr const char* MissingRowsMessage =
        "[Interstitials] No interstitial settings for this country and platform: interstitials are refused.";

    TornelInterstitialConditionValidator(Match::IPlayerProfileManager& playerProfileManager,
                                         Match::IRatePopupService* ratePopupService);

    TornelInterstitialConditionValidator(const TornelInterstitialConditionValidator&) = delete;
    TornelInterstitialConditionValidator& operator=(const TornelInterstitialConditionValidator&) = delete;

    [[nodiscard]] bool CanShowAd() override;
    void OnAdShown(bool success) override;
    [[nodiscard]] bool CanShowBanner() const override;

    [[nodiscard]] bool HasLevelToShow() const;
    [[nodiscard]] static bool IsFeatureEnabled();
    [[nodiscard]] bool CanShowOnPlatform() const;
    [[nodiscard]] bool CanShowToPayers() const;

    // The daily reset test: resets and saves the count when its date lies
    // in the future or its day's boundary has passed. `now` and the saved
    // date are local wall times.
    static void ResetDailyCountIfNeeded(std::int32_t resetHour);

private:
    void Initialize() const;
    [[nodiscard]] bool HasRows() const;
    [[nodiscard]] static bool IsPayer();

    Match::IPlayerProfileManager& playerProfileManager_;
    Match::IRatePopupService* ratePopupService_;
    mutable std::shared_ptr<Configuration::InterstitialsCountrySetting> countrySetting;
    mutable std::shared_ptr<Configuration::InterstitialsSetting> interstitialsSetting;
    mutable bool initialized_ = false;
    float lastShow = 0;
    Platform::Subscription configurationLoaded_;
};

}  // namespace Corvalis::Ads
