#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "monetization/ads/IRewardResolver.h"

namespace Orvex::ZQAdsImplementation {

// The OnRewarded event of every reward resolver. Handlers run in
// subscription order, synchronously, on the raising (main) thread.
class BaseRewardCallbackResolver : public virtual IRewardCallbackResolver {
public:
    BaseRewardCallbackResolver() = default;
    BaseRewardCallbackResolver(const BaseRewardCallbackResolver&) = delete;
    BaseRewardCallbackResolver& operator=(const BaseRewardCallbackResolver&) = delete;

    [[nodiscard]] RewardedEvent& OnRewarded() override { return onRewarded_; }

protected:
    virtual void InvokeOnRewarded(const std::string& reward, std::int32_t amount,
                                  const std::optional<vorlink::user_proto::ThirdPartyVideoAdsState>& state) {
        onRewarded_.Raise(reward, amount, state);
    }

private:
    RewardedEvent onRewarded_;
};

}  // namespace Orvex::ZQAdsImplementation
