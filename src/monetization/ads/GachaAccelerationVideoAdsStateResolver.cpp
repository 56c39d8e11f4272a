/*
 * Asks for the slot group's state, keeps the first slot's index and progression, and tells
 * subscribers about each answer.
 */
#include "monetization/ads/GachaAccelerationVideoAdsStateResolver.h"

#include "monetization/ads/GachaAccelerationNetworkManager.h"

namespace Orvex::ZQAdsImplementation {

GachaAccelerationVideoAdsStateResolver::GachaAccelerationVideoAdsStateResolver(
    GachaAccelerationNetworkManager& networkManager,
    const Corvalis::Services::ServerTimestampConverter& serverTimestampConverter)
    : BaseVideoAdsStateResolver(serverTimestampConverter), networkManager_(networkManager) {}

Platform::Task<void> GachaAccelerationVideoAdsStateResolver::SendGetCyclicVideoAdsStateRequest() {
    // Lets the code after the wait detect that the resolver has been destroyed before it touches a
    // member.
    std::weak_ptr<int> alive = AliveToken();
    auto sent = networkManager_.SendGetCyclicVideoAdsStateRequest();
    auto answer = co_await sent;
    if (!answer || alive.expired()) co_return;
    const bool success = answer->has_success();
    if (success && answer->success().slots_state_size() > 0) {
        const auto& first = answer->success().slots_state(0);
        // Stored before the event below, whose handler in the manager reads CurrentSlotIndex. If
        // slot 2 was kept and the next answer lists none, slot 2 and its state stay current.
        currentSlotIndex_ = first.slot_index();
        ParseStateResponseSuccess(first.acceleration_state());
    }
    OnAdsStateUpdated().Raise(success, CurrentProgressionState());
}

}  // namespace Orvex::ZQAdsImplementation
