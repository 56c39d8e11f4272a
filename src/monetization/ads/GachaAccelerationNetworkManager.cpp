/*
 * Builds the three acceleration requests and sends them over the shared connection. Each call
 * fills a local message and moves it into the send, so calls share no request data. The state
 * request comes first in the cycle, since its answer supplies the slot, cycle and video that the
 * token request needs; the token then goes into the collect request.
 */
#include "monetization/ads/GachaAccelerationNetworkManager.h"

#include <utility>

#include "net/backend/VorlinkComm.h"
#include "platform/util/Exceptions.h"

namespace Orvex::ZQAdsImplementation {

namespace user = vorlink::user_proto;

GachaAccelerationNetworkManager::GachaAccelerationNetworkManager(
    std::shared_ptr<Net::VorlinkComm> vorlinkComm)
    : vorlinkComm_(std::move(vorlinkComm)) {
    // Tests the member because the parameter has already been moved from. The send methods rely on
    // this check and use the pointer without testing it.
    if (!vorlinkComm_) throw Platform::ArgumentNullException("vorlinkComm");
}

Platform::Task<std::shared_ptr<const user::GetGachaAccelerationStateResponse>>
GachaAccelerationNetworkManager::SendGetCyclicVideoAdsStateRequest() {
    // Names only the group and no slot; the answer lists the slots with their states.
    user::GetGachaAccelerationStateRequest request;
    request.set_group(GroupName);
    return vorlinkComm_->SendRequestAsync<user::GetGachaAccelerationStateResponse>(
        Net::Object::Make(std::move(request)));
}

Platform::Task<std::shared_ptr<const user::GetGachaAccelerationTokenResponse>>
GachaAccelerationNetworkManager::SendGetCyclicVideoAdsTokenRequest(std::uint32_t cycleEpoch,
                                                                   std::uint32_t videoIndex,
                                                                   std::uint32_t slotIndex) {
    user::GetGachaAccelerationTokenRequest request;
    request.set_group(GroupName);
    request.set_slot_index(slotIndex);
    request.set_cycle_epoch(cycleEpoch);
    request.set_video_index(videoIndex);
    return vorlinkComm_->SendRequestAsync<user::GetGachaAccelerationTokenResponse>(
        Net::Object::Make(std::move(request)));
}

// Cycle and video are not sent here, only the token and its slot. The reward resolver drops the
// returned task and takes the answer from its own listener.
Platform::Task<std::shared_ptr<const user::CollectGachaAccelerationResponse>>
GachaAccelerationNetworkManager::SendCollectGachaAccelerationRequest(const std::string& token,
                                                                     std::uint32_t slotIndex) {
    user::CollectGachaAccelerationRequest request;
    request.set_group(GroupName);
    request.set_slot_index(slotIndex);
    request.set_token(token);
    return vorlinkComm_->SendRequestAsync<user::CollectGachaAccelerationResponse>(
        Net::Object::Make(std::move(request)));
}

}  // namespace Orvex::ZQAdsImplementation
