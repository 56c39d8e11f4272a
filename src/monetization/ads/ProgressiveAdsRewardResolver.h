#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/runtime/TimeCounter.h"
#include "monetization/ads/AdsRewardData.h"
#include "monetization/ads/AdsRewardRequestExponentialTimeCounter.h"
#include "monetization/ads/BaseCustomVideoAdsData.h"
#include "monetization/ads/BaseRewardCallbackResolver.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "wallet/IWallet.h"
#include "wallet/QbxResults.h"

namespace Orvex::Net {
class VorlinkComm;
class MessagesListenerHandle;
}  // namespace Orvex::Net
namespace Orvex::Qbx {
class IQbxServiceRemoteBackend;
}

namespace Orvex::ZQAdsImplementation {

class VideoAdsNetworkManager;

// Collects the reward of a rewarded video with a server token from the
// backend, for one action (the game derives one resolver per action and
// fixes the action, the retry timing and what happens to the wallet
// changes).
//
// Every CollectVideoAdsRewardResponse that reaches the connection is
// examined, whether it answers this client's request or not; only those of
// this resolver's action type and action id count (exact comparison):
// - success: its wallet bytes go to the wallet backend, the subclass presents
//   the reward of the answer's video index (HandleQbxRewards), the reward is
//   marked collected and the token forgotten, and OnRewarded raised with the
//   reward's name and amount (a Gacha reward: its pack type and 1; otherwise
//   the first wallet change's product and delta; without one, "" and 0) and
//   the answer's state;
// - retry: not collected; the retry count-down is re-armed with
//   GetTimerCountData, and at 0 the last token is asked for again (no limit,
//   the interval stays the same);
// - failure AlreadyCollected: collected, the token forgotten, the whole
//   wallet requested and OnRewarded("AlreadyCollected", 0, state); on the
//   next wallet change "currency_updater" is published once and the
//   subclass sees the changes;
// - other failures: not collected, the token forgotten, nothing asks again.
// A matching answer also cancels the pending wait.
//
// The SDK's rewarded callback starts one 2-second wait on the real-time
// clock (StartTimeoutForRewardRequest; at most one at a time, none while
// collected) and asks when no matching answer came meanwhile. An ask sends
// the collection request only while the connection is authenticated; the
// answer comes through the listener above. Collected refuses asks and waits
// until ProgressionStateUpdated, a retry or a failure other than
// AlreadyCollected.
//
// Main thread only. The connection, network manager, calculator and wallet
// backend outlive the resolver; destroying it cancels its wait, stops its
// count-down and unregisters its listener.
class ProgressiveAdsRewardResolver : public BaseRewardCallbackResolver, public virtual IRewardResolver {
public:
    static constexpr double RewardRequestTimeoutSeconds = 2.0;
    static constexpr const char* AlreadyCollectedReward = "AlreadyCollected";
    static constexpr const char* CurrencyUpdaterEvent = "currency_updater";

    ProgressiveAdsRewardResolver(Net::VorlinkComm& vorlinkComm, VideoAdsNetworkManager& networkManager,
                                 IAdsRewardCalculator& rewardCalculator,
                                 Qbx::IQbxServiceRemoteBackend& qbxServiceRemoteBackend);
    ~ProgressiveAdsRewardResolver() override;

    void AskForReward(const std::string& token) final;
    void ProgressionStateUpdated() final;
    void SetCancellationToken() final;
    void StartTimeoutForRewardRequest(const std::string& token) override;

    [[nodiscard]] bool IsRewardAlreadyCollected() const noexcept { return rewardIsAlreadyCollected_; }
    [[nodiscard]] const std::string& LastTriedToken() const noexcept { return lastTriedToken_; }
    // A 2-second wait is pending.
    [[nodiscard]] bool IsWaiting() const noexcept { return timeoutTask_.has_value(); }
    [[nodiscard]] bool IsRetrying() const noexcept { return retryCounter_.IsCounterActive(); }
    [[nodiscard]] bool IsAwaitingWalletRefresh() const noexcept { return walletChanged_.IsActive(); }

protected:
    [[nodiscard]] virtual IAdsRewardCalculator& RewardCalculator() { return rewardCalculator_; }
    [[nodiscard]] virtual std::string GetActionId() const = 0;
    [[nodiscard]] virtual VideoAdsActionType GetRequestActionType() const = 0;
    [[nodiscard]] virtual VideoAdsActionType GetResponseActionType() const = 0;
    [[nodiscard]] virtual Core::TimerCounterData GetTimerCountData() const = 0;
    virtual void HandleRetryRewardResponse(const vorlink::user_proto::CollectVideoAdsRewardResponse::Retry&) {
    }
    virtual void HandleFailureRewardResponse(
        const vorlink::user_proto::CollectVideoAdsRewardResponse::Failure&) {}
    // The changes of the wallet change that followed an AlreadyCollected.
    virtual void ProcessWalletChangesForAlreadyCollectedFailure(
        const std::shared_ptr<const Qbx::ProductPropertyValueChanges>& changes) = 0;
    // Presents a collected reward: the wallet backend's update of the
    // answer's bytes (none when it gave none) and the calculator's record.
    virtual void HandleQbxRewards(const std::optional<Qbx::QbxUpdate>& update,
                                  const AdsRewardData& rewardData) = 0;
    virtual void InterProgressionStateUpdated() {}

    [[nodiscard]] Net::VorlinkComm& VorlinkComm() const noexcept { return vorlinkComm_; }

private:
    void OnCollectCyclicVideoAdsRewardResponse(
        const vorlink::user_proto::CollectVideoAdsRewardResponse& answer);
    void OnSuccess(const vorlink::user_proto::CollectVideoAdsRewardResponse& answer);
    void OnRetry(const vorlink::user_proto::CollectVideoAdsRewardResponse::Retry& retry);
    void OnFailure(const vorlink::user_proto::CollectVideoAdsRewardResponse::Failure& failure);
    void OnCountingFinished();
    void OnWalletChanged(const std::shared_ptr<const Qbx::ProductPropertyValueChanges>& changes);
    void CancelPendingWait();

    Net::VorlinkComm& vorlinkComm_;
    VideoAdsNetworkManager& networkManager_;
    IAdsRewardCalculator& rewardCalculator_;
    Qbx::IQbxServiceRemoteBackend& qbxServiceRemoteBackend_;
    std::shared_ptr<Platform::CancellationTokenSource> cancellationTokenSource_;
    std::optional<Platform::Task<void>> timeoutTask_;
    std::string lastTriedToken_;
    AdsRewardRequestExponentialTimeCounter retryCounter_;
    bool rewardIsAlreadyCollected_ = false;
    Platform::Subscription walletChanged_;
    std::shared_ptr<Net::MessagesListenerHandle> responseListener_;
    // Reached weakly by the listener's queued calls and the wait's
    // continuation, so a late one finds no resolver.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Orvex::ZQAdsImplementation
