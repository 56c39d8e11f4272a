/*
 * Moves one reward token from the SDK's callback to a collected reward. A wait or a retry
 * count-down ends in AskForReward, which sends the request, and the answer returns separately
 * through the listener registered in the constructor. The collected mark gates both waits and
 * asks, while the last tried token is what a retry sends again. Subscribers of OnRewarded may call
 * back into ProgressionStateUpdated, so the mark and token are settled before they are told.
 */
#include "monetization/ads/ProgressiveAdsRewardResolver.h"

#include <exception>
#include <utility>
#include <vector>

#include "core/events/EventDispatcher.h"
#include "monetization/ads/VideoAdsNetworkManager.h"
#include "net/backend/VorlinkComm.h"
#include "net/comm/MessagesListenerHandle.h"
#include "platform/log/Log.h"
#include "platform/tasks/Tasks.h"
#include "services/game/WalletPayloads.h"
#include "wallet/QbxHolders.h"
#include "wallet/remote/IQbxServiceRemoteBackend.h"

namespace Orvex::ZQAdsImplementation {

namespace user = vorlink::user_proto;
using Response = user::CollectVideoAdsRewardResponse;

ProgressiveAdsRewardResolver::ProgressiveAdsRewardResolver(
    Net::VorlinkComm& vorlinkComm, VideoAdsNetworkManager& networkManager,
    IAdsRewardCalculator& rewardCalculator, Qbx::IQbxServiceRemoteBackend& qbxServiceRemoteBackend)
    : vorlinkComm_(vorlinkComm),
      networkManager_(networkManager),
      rewardCalculator_(rewardCalculator),
      qbxServiceRemoteBackend_(qbxServiceRemoteBackend) {
    // Captures the resolver without the alive_ check; the counter is a member and the destructor
    // stops it if it is active.
    retryCounter_.RegisterOnCountingFinished([this] { OnCountingFinished(); });
    // Permanent: the answers of every session of the connection are examined.
    responseListener_ =
        vorlinkComm_
            .CreateMessageListener<Response>(
                [this, alive = std::weak_ptr<int>(alive_)](const Response& answer) {
                    // A call queued before the destructor ran can still arrive; it must return
                    // before it touches any member.
                    if (alive.expired()) return;
                    OnCollectCyclicVideoAdsRewardResponse(answer);
                })
            .OverrideDefaultCallbackLifetimeBehaviour(Net::CallbackLifetimeBehaviour::Permanent)
            .Register();
}

ProgressiveAdsRewardResolver::~ProgressiveAdsRewardResolver() {
    // Comes first because cancelling the wait below may run its continuation, which must already
    // find the resolver gone.
    alive_.reset();
    if (responseListener_) responseListener_->Unregister();
    CancelPendingWait();
    if (retryCounter_.IsCounterActive()) retryCounter_.StopCounter();
}

void ProgressiveAdsRewardResolver::SetCancellationToken() {
    cancellationTokenSource_ = std::make_shared<Platform::CancellationTokenSource>();
}

void ProgressiveAdsRewardResolver::ProgressionStateUpdated() {
    // Cleared before the hook, so a subclass can ask or start a wait from inside it.
    rewardIsAlreadyCollected_ = false;
    InterProgressionStateUpdated();
}

void ProgressiveAdsRewardResolver::CancelPendingWait() {
    // A copy: the cancelled wait's continuation may forget the field's source.
    std::shared_ptr<Platform::CancellationTokenSource> source = cancellationTokenSource_;
    if (source) source->Cancel();
}

void ProgressiveAdsRewardResolver::StartTimeoutForRewardRequest(const std::string& token) {
    if (rewardIsAlreadyCollected_) return;
    // A reward reported during a wait is ignored together with its token; the wait goes on with
    // the token it started with.
    if (timeoutTask_) return;
    // A reward reported without a usable source (none made since the last
    // wait ended, or one an answer has cancelled) still gets its wait, so the
    // reward of a video loaded under another manager's listener is collected.
    if (!cancellationTokenSource_ || cancellationTokenSource_->IsCancellationRequested())
        SetCancellationToken();
    std::shared_ptr<Platform::CancellationTokenSource> source = cancellationTokenSource_;
    Platform::Task<void> wait = Platform::Tasks::DelayRealtime(RewardRequestTimeoutSeconds, source->Token());
    // The continuation holds its own source, so it judges its own cancellation even if the field
    // has been replaced. Should it run inside this call, its reset would come before this
    // assignment and leave a finished task that blocks later waits; the check at the end clears
    // that.
    timeoutTask_ =
        wait.ContinueWith([this, alive = std::weak_ptr<int>(alive_), source, token](Platform::Task<void>) {
            if (alive.expired()) return;
            timeoutTask_.reset();
            const bool cancelled = source->IsCancellationRequested();
            // A source set by SetCancellationToken in the meantime belongs to the next wait and is
            // kept.
            if (cancellationTokenSource_ == source) cancellationTokenSource_.reset();
            // With a matching answer after 1.2 seconds the wait is cancelled and nothing is sent;
            // with none after 2 seconds the token is asked for.
            if (!cancelled && !rewardIsAlreadyCollected_) AskForReward(token);
        });
    // A wait that ended inside the call (never for a positive delay) is over.
    if (wait.IsCompleted() && timeoutTask_->IsCompleted()) timeoutTask_.reset();
}

void ProgressiveAdsRewardResolver::AskForReward(const std::string& token) {
    // Stored before the checks, so even an ask that is refused or not sent replaces the token the
    // next count-down will use.
    lastTriedToken_ = token;
    if (rewardIsAlreadyCollected_ || token.empty()) return;
    // This ask takes the place of a pending wait, which would otherwise send a second request when
    // it ended.
    CancelPendingWait();
    if (!vorlinkComm_.IsAuthenticated()) return;
    // Not awaited: the answer is handled by the listener, whoever asked.
    (void)networkManager_.SendGetCollectCyclicVideoAdsRewardRequest(token, GetRequestActionType(),
                                                                    GetActionId());
}

void ProgressiveAdsRewardResolver::OnCollectCyclicVideoAdsRewardResponse(const Response& answer) {
    // Checked before the wait is cancelled, so another action's answer cannot end this resolver's
    // wait.
    if (static_cast<VideoAdsActionType>(answer.action_type()) != GetResponseActionType() ||
        answer.custom_action_id() != GetActionId()) {
        return;
    }
    CancelPendingWait();
    switch (answer.result_case()) {
        case Response::kSuccess:
            OnSuccess(answer);
            break;
        case Response::kRetry:
            OnRetry(answer.retry());
            break;
        case Response::kFailure:
            OnFailure(answer.failure());
            break;
        // An answer without a result has still ended the wait, but the mark and the token stay as
        // they were.
        case Response::RESULT_NOT_SET:
            break;
    }
}

void ProgressiveAdsRewardResolver::OnSuccess(const Response& answer) {
    const Response::Success& success = answer.success();
    std::optional<Qbx::QbxUpdate> update;
    // If applying the bytes throws, update stays empty and the reward is still presented, marked
    // collected and announced.
    try {
        update = qbxServiceRemoteBackend_.ReceiveMessage(
            0, success.qbx_opaque_data(),
            Corvalis::Services::WalletContext(vorlinkComm_.GetContextForMessage(answer)));
    } catch (const std::exception& error) {
        // The backend counted the reward; the wallet catches up with its next state.
        Platform::Log::Error(std::string("[Ads] The wallet bytes of a video reward did not apply: ") +
                             error.what());
    }
    const std::vector<AdsRewardData> rewards =
        RewardCalculator().GetAdRewards(GetActionId(), {static_cast<std::int32_t>(success.video_index())});
    const AdsRewardData rewardData = rewards.empty() ? AdsRewardData{} : rewards.front();
    HandleQbxRewards(update, rewardData);
    // Set after HandleQbxRewards but before InvokeOnRewarded. A subscriber may open the next video
    // and clear the mark through ProgressionStateUpdated; setting it afterwards would block that
    // video's reward.
    rewardIsAlreadyCollected_ = true;
    lastTriedToken_.clear();

    std::string reward;
    std::int32_t amount = 0;
    if (rewardData.Type == Rewardtype::Gacha) {
        reward = rewardData.GachaPackType;
        amount = 1;
    } else if (update && update->Changes) {
        const auto changes = update->Changes->GetValues(nullptr, nullptr);
        // The loop stops after the first entry: for changes of +50 and then +1, 50 is reported. A
        // first entry that is null or has no product leaves "" and 0, whatever follows it.
        for (const auto& change : changes) {
            if (change && change->Product()) {
                reward = change->Product()->Name();
                amount = static_cast<std::int32_t>(change->DeltaValue());
            }
            break;
        }
    }
    InvokeOnRewarded(
        reward, amount,
        success.has_state() ? std::optional<user::ThirdPartyVideoAdsState>(success.state()) : std::nullopt);
}

void ProgressiveAdsRewardResolver::OnRetry(const Response::Retry& retry) {
    rewardIsAlreadyCollected_ = false;
    // The token is kept for the ask at the end. If none was tried here, that ask stops at the
    // empty-token check.
    retryCounter_.Rearm(GetTimerCountData());
    HandleRetryRewardResponse(retry);
}

void ProgressiveAdsRewardResolver::OnCountingFinished() {
    // Stopped before asking, so the resolver no longer counts as retrying when the request goes
    // out.
    retryCounter_.StopCounter();
    AskForReward(lastTriedToken_);
}

void ProgressiveAdsRewardResolver::OnFailure(const Response::Failure& failure) {
    rewardIsAlreadyCollected_ = false;
    lastTriedToken_.clear();
    if (failure.reason() == Response::Failure::ALREADY_COLLECTED) {
        rewardIsAlreadyCollected_ = true;
        // Drops the subscription of an earlier failure, so one wallet change is not handled twice.
        // The new one is made before the wallet is requested, so that a quick change is not
        // missed.
        walletChanged_.Reset();
        if (Qbx::IWallet* wallet = Qbx::Wallet::Implementation()) {
            walletChanged_ = wallet->OnChanged(
                [this, alive = std::weak_ptr<int>(alive_)](
                    Qbx::IWallet&, const std::shared_ptr<const Qbx::ProductPropertyValueChanges>& changes) {
                    if (!alive.expired()) OnWalletChanged(changes);
                });
        }
        qbxServiceRemoteBackend_.RequestWalletState();
        InvokeOnRewarded(AlreadyCollectedReward, 0,
                         failure.has_state() ? std::optional<user::ThirdPartyVideoAdsState>(failure.state())
                                             : std::nullopt);
    }
    // Runs for AlreadyCollected too, after the OnRewarded subscribers, who may have cleared the
    // mark by then.
    HandleFailureRewardResponse(failure);
}

void ProgressiveAdsRewardResolver::OnWalletChanged(
    const std::shared_ptr<const Qbx::ProductPropertyValueChanges>& changes) {
    Core::EventDispatcher<>::GlobalInstance().Publish(CurrencyUpdaterEvent, Core::ObjectArray{});
    // Dropped before the subclass sees the changes, so a wallet change it causes does not come
    // back here.
    walletChanged_.Reset();
    ProcessWalletChangesForAlreadyCollectedFailure(changes);
}

}  // namespace Orvex::ZQAdsImplementation
