/*
 * Sends collect requests and turns collect answers into events and the collected mark. Asking and
 * answering are separate paths: AskForReward drops its task, and the permanent listener brings
 * each answer to OnCollectGachaAccelerationResponse. The mark links the two, as answers set or
 * clear it and later asks test it.
 */
#include "monetization/ads/GachaAccelerationRewardResolver.h"

#include <utility>

#include "monetization/ads/GachaAccelerationNetworkManager.h"
#include "net/backend/VorlinkComm.h"
#include "net/comm/MessagesListenerHandle.h"
#include "platform/util/Exceptions.h"

namespace Orvex::ZQAdsImplementation {

namespace user = vorlink::user_proto;
using Collect = user::CollectGachaAccelerationResponse;

GachaAccelerationRewardResolver::GachaAccelerationRewardResolver(
    std::shared_ptr<Net::VorlinkComm> vorlinkComm, GachaAccelerationNetworkManager& networkManager)
    : vorlinkComm_(std::move(vorlinkComm)), networkManager_(networkManager) {
    if (!vorlinkComm_) throw Platform::ArgumentNullException("vorlinkComm");
    // Permanent keeps the listener registered after its first answer. The lambda holds alive_
    // weakly and tests it before using this, since a queued call can run after destruction.
    collectListener_ =
        vorlinkComm_
            ->CreateMessageListener<Collect>(
                [this, alive = std::weak_ptr<int>(alive_)](const Collect& answer) {
                    if (!alive.expired()) OnCollectGachaAccelerationResponse(answer);
                })
            .OverrideDefaultCallbackLifetimeBehaviour(Net::CallbackLifetimeBehaviour::Permanent)
            .Register();
}

GachaAccelerationRewardResolver::~GachaAccelerationRewardResolver() {
    // Expires the weak references first, so calls already queued do nothing; unregistering then
    // ends further delivery.
    alive_.reset();
    if (collectListener_) collectListener_->Unregister();
}

void GachaAccelerationRewardResolver::AskForReward(const GachaRewardRequestData& data) {
    if (rewardIsAlreadyCollected || data.Token.empty() || !vorlinkComm_->IsAuthenticated()) return;
    // The answer comes through the listener, whoever asked.
    static_cast<void>(networkManager_.SendCollectGachaAccelerationRequest(data.Token, data.SlotIndex));
}

void GachaAccelerationRewardResolver::OnCollectGachaAccelerationResponse(const Collect& answer) {
    switch (answer.result_case()) {
        case Collect::kSuccess: {
            const Collect::Success& success = answer.success();
            // The event goes out even when the answer has no state, with an empty optional, so
            // subscribers can tell that case apart and ask for the state again.
            const State state = success.has_state() ? State(success.state()) : std::nullopt;
            onStateReceived_.Raise(state);
            const std::string cardPackId = HandleGachaAccelerationReward(success.updated_slot());
            // Runs before OnRewarded, so that with the handler below a subscriber asking again
            // from inside that event finds the mark set and sends nothing.
            HandleSuccessRewardResponse(success);
            InvokeOnRewarded(cardPackId, 1, state);
            break;
        }
        case Collect::kRetry:
            HandleRetryRewardResponse(answer.retry());
            break;
        case Collect::kFailure:
            HandleFailureRewardResponse(answer.failure());
            break;
        // An answer without a result leaves the mark as it was and raises no event.
        case Collect::RESULT_NOT_SET:
            break;
    }
}

void GachaAccelerationRewardResolver::HandleSuccessRewardResponse(const Collect::Success&) {
    rewardIsAlreadyCollected = true;
}

void GachaAccelerationRewardResolver::HandleRetryRewardResponse(const Collect::Retry&) {
    rewardIsAlreadyCollected = false;
}

void GachaAccelerationRewardResolver::HandleFailureRewardResponse(const Collect::Failure& failure) {
    // Assigned, not only set: ALREADY_COLLECTED gives true and one OnRewarded with amount 1 and no
    // state, while another reason gives false, even over an earlier true, and raises nothing.
    rewardIsAlreadyCollected = failure.reason() == Collect::Failure::ALREADY_COLLECTED;
    if (rewardIsAlreadyCollected) InvokeOnRewarded(AlreadyCollectedReward, 1, std::nullopt);
}

}  // namespace Orvex::ZQAdsImplementation
