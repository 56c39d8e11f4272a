#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/util/EventSource.h"
#include "vorlink_user.pb.h"

namespace Orvex::ZQAdsImplementation {

// (reward name, amount, the cycle state that came with the answer, if any).
using RewardedEvent = Platform::EventSource<std::string, std::int32_t,
                                            std::optional<vorlink::user_proto::ThirdPartyVideoAdsState>>;

// Tells who listens when a video's reward has been collected (or found
// already collected). Raised on the main thread.
class IRewardCallbackResolver {
public:
    virtual ~IRewardCallbackResolver() = default;
    [[nodiscard]] virtual RewardedEvent& OnRewarded() = 0;
};

// Collects the reward of a rewarded video with its server token. Main thread
// only. Tokens are the server's bytes; an empty one means none.
class IRewardResolver : public virtual IRewardCallbackResolver {
public:
    virtual void AskForReward(const std::string& token) = 0;
    // A new cycle state arrived: the next video's reward may be collected.
    virtual void ProgressionStateUpdated() = 0;
    // A fresh cancellation source for the coming reward wait.
    virtual void SetCancellationToken() = 0;
    // The SDK reported the reward: wait for the backend's answer a while,
    // then ask with `token`.
    virtual void StartTimeoutForRewardRequest(const std::string& token) = 0;
};

// The types the game binds its two concrete resolvers under, so that the
// progressive and the extra-card managers each resolve their own.
class IVideoAdsRewardResolver : public virtual IRewardResolver {};
class IExtraCardRewardResolver : public virtual IRewardResolver {};

}  // namespace Orvex::ZQAdsImplementation
