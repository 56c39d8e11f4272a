#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace Orvex::ZQAdsImplementation {

// The action type of the rewarded-video requests and answers (state, token,
// collection): the backend's own numbering.
enum class VideoAdsActionType : std::int32_t { CyclicVideoAds = 0, CustomAction = 1 };

// The action a manager's videos belong to, as the backend keys its cycles.
struct BaseCustomVideoAdsData {
    std::string ActionId;

protected:
    explicit BaseCustomVideoAdsData(std::string actionId) : ActionId(std::move(actionId)) {}
};

// The action of the state requests.
struct CustomVideoAdsStateData : BaseCustomVideoAdsData {
    CustomVideoAdsStateData(std::string actionId, VideoAdsActionType type)
        : BaseCustomVideoAdsData(std::move(actionId)), actionType(type) {}
    VideoAdsActionType actionType;
};

// The action of the token requests.
struct CustomVideoAdsTokenData : BaseCustomVideoAdsData {
    CustomVideoAdsTokenData(std::string actionId, VideoAdsActionType type)
        : BaseCustomVideoAdsData(std::move(actionId)), actionType(type) {}
    VideoAdsActionType actionType;
};

}  // namespace Orvex::ZQAdsImplementation
