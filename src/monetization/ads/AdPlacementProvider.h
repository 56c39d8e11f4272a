#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/runtime/RoutineRunner.h"
#include "monetization/ads/AdsInterfaces.h"
#include "monetization/ads/Placement.h"
#include "platform/routines/Enumerator.h"

namespace Orvex::ZQAdsImplementation {

// One placement and who waits for it to become ready.
struct PlacementData {
    std::string PlacementName;
    std::unique_ptr<Zq::Ads::Placement> Placement;
    // Waiting callbacks in the order they came; empty when nobody waits.
    std::vector<AdReadyCallback> OnAdIsReadyCallback;
    // The running preload poll, or null.
    std::shared_ptr<Framework::Routines::Routine> PreloadRoutine;
};

// The placements by manager type: one rewarded placement shared by the
// progressive, card-pack acceleration and extra-card managers, one
// interstitial placement. A preload of a placement that is not ready polls
// it on the shared routine runner: the first attempt 2 s of game time after
// the request, then every 2 s until the placement's Preload answers true,
// whatever the number of waiting callers. Main thread only. Destroying the
// provider stops its polls and destroys its placements.
class AdPlacementProvider {
public:
    static constexpr float PollIntervalSeconds = 2.0f;
    static constexpr const char* RewardedPlacementName = "placementRewardVideo";
    static constexpr const char* InterstitialPlacementName = "placementInterstitial";

    AdPlacementProvider();
    ~AdPlacementProvider();
    AdPlacementProvider(const AdPlacementProvider&) = delete;
    AdPlacementProvider& operator=(const AdPlacementProvider&) = delete;

    // True when the placement is ready now (the callback is neither kept nor
    // called); otherwise keeps the callback (when given), starts the poll if
    // none runs, and answers false. False for a type without a placement.
    bool Preload(std::string_view managerType, AdReadyCallback onReady);
    // Sets the parameters when given, then answers the callback with whether
    // the SDK set-up succeeded and the placement accepted the show.
    void ShowAd(std::string_view managerType, std::optional<Zq::Ads::CustomParameters> parameters,
                AdShowCallback onShown);
    // Withdraws the callback (its last registration); the poll keeps going.
    void UnregisterFromPreload(std::string_view managerType, const AdReadyCallback& onReady);
    [[nodiscard]] Zq::Ads::Placement* GetPlacement(std::string_view managerType);

    void SetupIronSourceSuccess(bool success) noexcept { setupIronSourceSuccess_ = success; }
    [[nodiscard]] bool IsSetupIronSourceSuccess() const noexcept { return setupIronSourceSuccess_; }

    // The placement data of a manager type, or null (for tests and diagnostics).
    [[nodiscard]] const PlacementData* Data(std::string_view managerType) const;

private:
    [[nodiscard]] std::shared_ptr<PlacementData> Find(std::string_view managerType) const;
    static Platform::Enumerator PollRoutine(std::weak_ptr<PlacementData> placement);

    std::map<std::string, std::shared_ptr<PlacementData>, std::less<>> placements_;
    bool setupIronSourceSuccess_ = false;
};

}  // namespace Orvex::ZQAdsImplementation
