#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "monetization/ads/BaseCustomVideoAdsData.h"
#include "platform/tasks/Task.h"
#include "vorlink_user.pb.h"

namespace Orvex::Net {
class VorlinkComm;
}

namespace Orvex::ZQAdsImplementation {

// The three backend requests of the rewarded videos with server tokens: the
// cycle state of an action, a token for one video of a cycle and the
// collection of a video's reward with its token. Each builds its request
// from the arguments, sends it on the backend connection and completes, on
// the main thread, with the first answer of its type, or with null when the
// request did not go out or the connection closed first; never faults for
// these. No time-out, no retry.
//
// One instance is shared by the progressive and extra-card managers and
// their reward resolvers. The connection outlives it.
class VideoAdsNetworkManager {
public:
    explicit VideoAdsNetworkManager(Net::VorlinkComm& vorlinkComm) : vorlinkComm_(vorlinkComm) {}
    VideoAdsNetworkManager(const VideoAdsNetworkManager&) = delete;
    VideoAdsNetworkManager& operator=(const VideoAdsNetworkManager&) = delete;

    [[nodiscard]] Platform::Task<std::shared_ptr<const vorlink::user_proto::GetVideoAdsStateResponse>>
    SendGetCyclicVideoAdsStateRequest(VideoAdsActionType actionType, const std::string& customActionId);
    [[nodiscard]] Platform::Task<std::shared_ptr<const vorlink::user_proto::GetVideoAdsTokenResponse>>
    SendGetCyclicVideoAdsTokenRequest(std::uint32_t cycleEpoch, std::uint32_t videoIndex,
                                      VideoAdsActionType actionType, const std::string& customActionId);
    [[nodiscard]] Platform::Task<std::shared_ptr<const vorlink::user_proto::CollectVideoAdsRewardResponse>>
    SendGetCollectCyclicVideoAdsRewardRequest(const std::string& token, VideoAdsActionType actionType,
                                              const std::string& customActionId);

    [[nodiscard]] Net::VorlinkComm& VorlinkComm() const noexcept { return vorlinkComm_; }

private:
    Net::VorlinkComm& vorlinkComm_;
};

}  // namespace Orvex::ZQAdsImplementation
