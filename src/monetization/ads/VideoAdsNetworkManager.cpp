/*
 * Turns the arguments of each call into a protobuf request, wraps it in a Net::Object and hands it
 * to the backend connection, whose task goes back to the caller untouched. The class keeps nothing
 * between calls besides the connection reference, so the caller has to carry the epoch, video
 * index and token from one step to the next.
 */
#include "monetization/ads/VideoAdsNetworkManager.h"

#include "net/backend/VorlinkComm.h"

namespace Orvex::ZQAdsImplementation {

namespace user = vorlink::user_proto;

Platform::Task<std::shared_ptr<const user::GetVideoAdsStateResponse>>
VideoAdsNetworkManager::SendGetCyclicVideoAdsStateRequest(VideoAdsActionType actionType,
                                                          const std::string& customActionId) {
    user::GetVideoAdsStateRequest request;
    // The cast keeps the number and changes only the type. VideoAdsActionType and the ActionType
    // enum nested in each of the three messages must therefore agree number for number; a value
    // added to one has to be added to all.
    request.set_action_type(static_cast<user::GetVideoAdsStateRequest::ActionType>(actionType));
    request.set_custom_action_id(customActionId);
    // The template argument names the answer type that completes the task; the request is moved
    // from and must not be read afterwards.
    return vorlinkComm_.SendRequestAsync<user::GetVideoAdsStateResponse>(
        Net::Object::Make(std::move(request)));
}

Platform::Task<std::shared_ptr<const user::GetVideoAdsTokenResponse>>
VideoAdsNetworkManager::SendGetCyclicVideoAdsTokenRequest(std::uint32_t cycleEpoch, std::uint32_t videoIndex,
                                                          VideoAdsActionType actionType,
                                                          const std::string& customActionId) {
    user::GetVideoAdsTokenRequest request;
    request.set_action_type(static_cast<user::GetVideoAdsTokenRequest::ActionType>(actionType));
    request.set_custom_action_id(customActionId);
    request.set_cycle_epoch(cycleEpoch);
    request.set_video_index(videoIndex);
    return vorlinkComm_.SendRequestAsync<user::GetVideoAdsTokenResponse>(
        Net::Object::Make(std::move(request)));
}

Platform::Task<std::shared_ptr<const user::CollectVideoAdsRewardResponse>>
VideoAdsNetworkManager::SendGetCollectCyclicVideoAdsRewardRequest(const std::string& token,
                                                                  VideoAdsActionType actionType,
                                                                  const std::string& customActionId) {
    user::CollectVideoAdsRewardRequest request;
    request.set_action_type(static_cast<user::CollectVideoAdsRewardRequest::ActionType>(actionType));
    request.set_custom_action_id(customActionId);
    request.set_token(token);
    return vorlinkComm_.SendRequestAsync<user::CollectVideoAdsRewardResponse>(
        Net::Object::Make(std::move(request)));
}

}  // namespace Orvex::ZQAdsImplementation
