#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/runtime/SingletonComponent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"

namespace Corvalis::Match {

struct FlyingRewardCollectionItem;

// Plays each flying-reward request in a fresh behaviour and removes it at
// its first end event (the behaviour may raise it twice). Main thread.
class FlyingRewardsController final : public Platform::Component {
public:
    // The object template of a behaviour (its root carries a
    // FlyingRewardBehaviour); without one a plain node with the behaviour is used.
    Platform::Handle<Platform::GameObject> flyingRewardBehaviourTemplate;

    // A behaviour under parentTransform flies the reward from start to end;
    // animationEndCallback runs at the first arrival, animationStartCallback
    // right after the start. Either callback may be empty.
    void Animate(const FlyingRewardCollectionItem& flyingReward, Platform::GameObject* parentTransform,
                 Platform::GameObject* startTransform, Platform::GameObject* endTransform,
                 std::function<void()> animationStartCallback, std::function<void()> animationEndCallback);

private:
    // A behaviour still playing and the token of its end listener; the
    // listener destroys the behaviour's node at the first end event only.
    struct Running {
        Platform::Handle<Platform::GameObject> node;
        Platform::Subscription token;
    };
    std::vector<Running> running;
};

// The game's persistent entry point that flies coins, gems and experience
// into the HUD panel's counters with their sounds:
//   "coin", "gem": at the start coinspopup and coinsflying; at the first
//                  arrival coinscollect, then the currency counters refresh;
//   "xp":          at the start xpflying; at the first arrival xpcollect.
// The end node is the loaded HUD panel's TargetCoins, TargetGems or TargetXp.
// Main thread.
class FlyingRewardsAnimator final : public Orvex::Core::SingletonComponent<FlyingRewardsAnimator> {
public:
    static constexpr const char* CurrencyUpdateEventId = "currency_updater";

    // The object template of the controller; without one a plain node with a controller is used.
    Platform::Handle<Platform::GameObject> flyingRewardsControllerTemplate;

    void AnimateReward(const std::string& rewardId, Platform::GameObject* parentTransform,
                       Platform::GameObject* startTransform);
    // Nothing happens, and no callback runs, for an id without a flying-reward
    // item, without a loaded HUD panel or with no HUD counter for the id
    // (a warning is logged for the last two).
    void AnimateReward(const std::string& rewardId, Platform::GameObject* parentTransform,
                       Platform::GameObject* startTransform, std::function<void()> animationStartCallback,
                       std::function<void()> animationEndCallback);
    void Animate(const FlyingRewardCollectionItem& flyingReward, Platform::GameObject* parentTransform,
                 Platform::GameObject* startTransform, Platform::GameObject* endTransform,
                 std::function<void()> animationStartCallback, std::function<void()> animationEndCallback);
    // Publishes "currency_updater" with no arguments on the text-keyed bus.
    static void UpdateCurrencyHud();

protected:
    void Start() override;

private:
    FlyingRewardsController* Controller();

    Platform::Handle<FlyingRewardsController> flyingRewardsController;
};

}  // namespace Corvalis::Match
