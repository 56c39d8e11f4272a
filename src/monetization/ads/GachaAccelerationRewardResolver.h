#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "monetization/ads/BaseRewardCallbackResolver.h"
#include "monetization/ads/GachaRewardRequestData.h"
#include "platform/util/EventSource.h"
#include "vorlink_user.pb.h"

namespace Orvex::Net {
class VorlinkComm;
class MessagesListenerHandle;
}  // namespace Orvex::Net

namespace Orvex::ZQAdsImplementation {

class GachaAccelerationNetworkManager;

// The reward of a card-pack acceleration video: one collect request, sent at
// once, and every collect answer that reaches the connection (no action
// filter; the listener is registered for the resolver's life).
//  - success: OnStateReceived(state), then the slot record goes to
//    HandleGachaAccelerationReward (the game applies it and names the card
//    pack), then HandleSuccessRewardResponse (marks collected), then
//    OnRewarded(card-pack id, 1, state);
//  - retry: HandleRetryRewardResponse (clears the mark);
//  - failure: HandleFailureRewardResponse (the mark is set exactly for
//    AlreadyCollected, which also raises OnRewarded("AlreadyCollected", 1, none)).
// While collected, asks send nothing until ProgressionStateUpdated. The game
// derives its resolver; the connection and the network manager outlive it.
// Main thread only.
class GachaAccelerationRewardResolver : public BaseRewardCallbackResolver {
public:
    using State = std::optional<vorlink::user_proto::ThirdPartyVideoAdsState>;
    static constexpr const char* AlreadyCollectedReward = "AlreadyCollected";

    GachaAccelerationRewardResolver(std::shared_ptr<Net::VorlinkComm> vorlinkComm,
                                    GachaAccelerationNetworkManager& networkManager);
    ~GachaAccelerationRewardResolver() override;
    GachaAccelerationRewardResolver(const GachaAccelerationRewardResolver&) = delete;
    GachaAccelerationRewardResolver& operator=(const GachaAccelerationRewardResolver&) = delete;

    // The new cycle state of every success answer (none when it has none).
    [[nodiscard]] Platform::EventSource<State>& OnStateReceived() noexcept { return onStateReceived_; }

    // Nothing while collected, for a missing or empty token, or while the
    // connection is not authenticated; otherwise one collect request.
    virtual void AskForReward(const GachaRewardRequestData& data);
    // A new, usable cycle state: the next video may be collected.
    void ProgressionStateUpdated() noexcept { rewardIsAlreadyCollected = false; }
    [[nodiscard]] bool RewardIsAlreadyCollected() const noexcept { return rewardIsAlreadyCollected; }

    // What the connection's listener runs for each collect answer.
    void OnCollectGachaAccelerationResponse(
        const vorlink::user_proto::CollectGachaAccelerationResponse& answer);

protected:
    virtual void HandleSuccessRewardResponse(
        const vorlink::user_proto::CollectGachaAccelerationResponse::Success& success);
    virtual void HandleRetryRewardResponse(
        const vorlink::user_proto::CollectGachaAccelerationResponse::Retry& retry);
    virtual void HandleFailureRewardResponse(
        const vorlink::user_proto::CollectGachaAccelerationResponse::Failure& failure);
    // Applies the updated slot record (the card-pack service's slot bytes);
    // answers the card pack's id.
    [[nodiscard]] virtual std::string HandleGachaAccelerationReward(const std::string& updatedSlot) = 0;

    [[nodiscard]] Net::VorlinkComm& VorlinkComm() const noexcept { return *vorlinkComm_; }
    [[nodiscard]] GachaAccelerationNetworkManager& NetworkManager() const noexcept { return networkManager_; }

    bool rewardIsAlreadyCollected = false;

private:
    std::shared_ptr<Net::VorlinkComm> vorlinkComm_;
    GachaAccelerationNetworkManager& networkManager_;
    Platform::EventSource<State> onStateReceived_;
    std::shared_ptr<Net::MessagesListenerHandle> collectListener_;
    // Reached weakly by the listener's calls already queued for the main
    // thread, so one that runs after the resolver is gone finds nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Orvex::ZQAdsImplementation
