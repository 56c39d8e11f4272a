#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/util/Json.h"
#include "monetization/ads/AdTypes.h"

namespace Zq::Ads {

class Placement;

// The ad funnel: each step of an ad's life becomes one analytics event,
// published on the text-keyed bus (Orvex::Core::EventDispatcher<>) under
// "analytics_event" with one argument, a Json::Map
//   {"event_name": "video_ad_funnel" | "interstitial_banner_funnel",
//    "payload": {"request_id", "mediator", "step", <the step's entries>,
//                ["type": "interstitial"], "tech_version": "7.3.1"}}.
// All steps of one attempt share the placement's request id: the user id,
// "@" and the UTC time in milliseconds (rounded half to even) when the id was
// made; "end_load_failure", "unavailable" and "dismiss" end the attempt, so
// the next step makes a new id. Every call does nothing while EventLogging is
// off, for a null placement, or for a step of the other format. Main thread
// only; subscribers run inside the call.
class EventReport {
public:
    EventReport() = delete;

    static constexpr std::string_view EventKey = "analytics_event";
    static constexpr std::string_view RewardedFunnel = "video_ad_funnel";
    static constexpr std::string_view InterstitialFunnel = "interstitial_banner_funnel";
    static constexpr std::string_view TechVersion = "7.3.1";
    static constexpr std::string_view AssumedSuffix = " (Assumed)";

    // The funnel switch; off until the ad stack switches it on.
    static inline bool EventLogging = false;

    static void StartLoad(const Placement* placement);
    static void LoadSuccess(const Placement* placement, const std::string& network);
    static void LoadFailure(const Placement* placement, const std::string& errorMessage);
    static void Show(const Placement* placement, const std::string& network);
    static void ShowFailure(const Placement* placement, const std::string& network,
                            const std::string& errorMessage);
    static void Click(const Placement* placement, const std::string& network);
    static void Dismiss(const Placement* placement, const std::string& network);
    static void Reward(const Placement* placement, const std::string& network, const std::string& currency,
                       std::int32_t amount);
    // Rewarded placements only: the player pressed the button that shows the video.
    static void RewardedVideosButtonPress(const Placement* placement);
    // Rewarded placements only: the backend's answer to the reward collection.
    static void RewardedVideosRewardAttribution(const Placement* placement, const std::string& product,
                                                std::int32_t amount);
    // Interstitial placements only: the game's conditions allowed a show.
    static void AdOpportunity(const Placement* placement);

    // The placement's current request id, made when it has none.
    [[nodiscard]] static std::string GetRequestIdForPlacement(const Placement* placement);
    // The next step of the placement makes a new id.
    static void ResetRequestIdForPlacement(const Placement* placement);
    // The user id, "@" and the UTC milliseconds now.
    [[nodiscard]] static std::string GenerateUniqueString();

    // Drops what is kept for a placement that is going away, so that a new
    // placement at the same address starts with a fresh id.
    static void ForgetPlacement(const Placement* placement);

private:
    static void FillAndSubmitStepPayload(const Placement* placement, std::string_view step,
                                         Orvex::Core::Json::Map extraEntries);
    static bool SubmitPayload(AdFormat format, Orvex::Core::Json::Map payload);
};

}  // namespace Zq::Ads
