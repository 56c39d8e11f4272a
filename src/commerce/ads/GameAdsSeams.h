#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/tasks/Task.h"
#include "wallet/IWallet.h"
#include "wallet/QbxResults.h"

namespace Orvex::ZQAdsImplementation {
class ProgressiveAdsState;
}

// What the game's ad rules and reward resolvers reach beyond the ad library,
// each as the narrowest interface it needs: the ad managers' states, the
// card-pack service's slots and opening animation and the rewards window.
// The game binds one of each; main thread only.
namespace Corvalis::Ads {

// The ad stack's managers, found on first use.
class IGameAdManagers {
public:
    virtual ~IGameAdManagers() = default;
    // The current cycle state of the progressive videos; null without one.
    [[nodiscard]] virtual std::shared_ptr<Orvex::ZQAdsImplementation::ProgressiveAdsState>
    ProgressiveState() = 0;
    // The current cycle state of the extra-card video; null without one.
    [[nodiscard]] virtual std::shared_ptr<Orvex::ZQAdsImplementation::ProgressiveAdsState>
    ExtraCardState() = 0;
    // The extra-card video is loaded now (preloaded without a callback);
    // false without the manager.
    [[nodiscard]] virtual bool PreloadExtraCardAd() = 0;
};

// The card-pack service as the ad rewards use it.
class IAdRewardCardPacks {
public:
    virtual ~IAdRewardCardPacks() = default;
    // Plays the pack opening of a rewarded pack with the changes, the
    // context data and the visual of `packType`, at no gem cost;
    // `onAnimationFinish` runs when the player leaves it. Completes when the
    // opening has entered.
    [[nodiscard]] virtual Platform::Task<void> ShowGachaOpenAnimation(
        const std::shared_ptr<const Orvex::Qbx::ProductPropertyValueChanges>& changes,
        const std::optional<Orvex::Qbx::ContextData>& contextData, const std::string& packType,
        std::function<void()> onAnimationFinish) = 0;
    // Applies an updated slot record; the pack id of the slot, none when the
    // bytes were refused.
    virtual std::optional<std::string> UpdateGachaSlot(const std::string& updatedSlot) = 0;
    // Asks the backend for the slots again (not awaited).
    virtual void SendGetSlotsRequest() = 0;
};

// The rewards window shown over the top window.
class IAdRewardsWindow {
public:
    virtual ~IAdRewardsWindow() = default;
    // Replaces the top window with the rewards window set up with the
    // changes; `onAnimationFinish` runs when its animation is over.
    virtual void ShowRewards(const std::shared_ptr<const Orvex::Qbx::ProductPropertyValueChanges>& changes,
                             std::function<void()> onAnimationFinish) = 0;
};

}  // namespace Corvalis::Ads
