#pragma once

#include <string>

#include "match/results/RewardsSeams.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"

namespace Platform {
class GameObject;
}

namespace Corvalis::Match {

// Creates the display object of one reward card: an instance of the
// reward-card display template, made through asset addressing under a
// parent node (in its local space, with handle tracking, so releasing the
// instance releases its load), with the card shown on its RewardCardDisplay.
// Every call is awaitable and runs on the main thread; the parent is held
// weakly across the wait. A failure fails the task:
// - no LocatedObject::RewardCardDisplayTemplate, or its object is no
//   RewardCardDisplayReference: InvalidOperationException;
// - the template cannot be instantiated: the asset system's failure;
// - the instance has no RewardCardDisplay: InvalidOperationException (the
//   instance is released first).
class RewardCardDisplayCreator {
public:
    RewardCardDisplayCreator() = delete;

    // From the template that LocatedObject::RewardCardDisplayTemplate names.
    [[nodiscard]] static Platform::Task<Platform::Handle<Platform::GameObject>> CreateDisplay(
        Orvex::Gacha::RewardCardData rewardCardData, Platform::GameObject* parent);
    // From the template of the given asset-addressing key.
    [[nodiscard]] static Platform::Task<Platform::Handle<Platform::GameObject>> CreateRewardCardDisplay(
        Orvex::Gacha::RewardCardData rewardCardData, std::string templateReference,
        Platform::GameObject* parent);
    // A new instance of the template under `parent`.
    [[nodiscard]] static Platform::Task<Platform::Handle<Platform::GameObject>> InstantiateTemplate(
        std::string templateReference, Platform::GameObject* parent);
};

}  // namespace Corvalis::Match
