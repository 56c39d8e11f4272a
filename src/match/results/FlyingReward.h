#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector.h"
#include "platform/util/EventSource.h"

namespace Platform {
class GameObject;
class TweenSequence;
}  // namespace Platform

// Flying rewards: icons that spring out where a reward was shown, fly to the
// matching HUD counter and pop there, with small effects where they land.
namespace Corvalis::Match {

// The timing of one kind of flying reward, with the values of a new record.
struct FlyingRewardAnimationSettings {
    std::int32_t NumberOfObjects = 6;
    std::int32_t MaximumNumberOfLandingObjects = 2;
    float SetupDuration = 0.5f;        // seconds: icons grow from nothing and spread
    float FlyingVelocity = 20.0f;      // units per second
    float RandomVelocityDelta = 6.0f;  // the speed varies uniformly by up to this either way
    float ScaleDuration = 0.1f;        // seconds of each half of the arrival pulse
    float ScaleMultiplier = 1.3f;      // icon size at the top of the pulse, times its template size
    Platform::Vector2 RandomDistributionRadius{6, 6};  // half-extents of the spread around the start
};

// One kind of flying reward. The templates are object templates (Prefab);
// the two effect templates may be null. Held weakly: a template that is gone
// reads null.
struct FlyingRewardCollectionItem {
    std::string Id;
    Platform::Handle<Platform::GameObject> FlyingRewardTemplate;
    Platform::Handle<Platform::GameObject> OnDestroyAnimationTemplate;
    Platform::Handle<Platform::GameObject> LandingObjectTemplate;
    FlyingRewardAnimationSettings FlyingRewardAnimationSettings;
};

// The registry of flying-reward kinds. Until the game's own registry is
// installed, the bundled kinds "coin", "gem" and "xp" answer.
class IFlyingRewardsCollection {
public:
    virtual ~IFlyingRewardsCollection() = default;
    // The first item whose id matches ignoring case (FlyingRewardsCollection::
    // FindById); null when none. Borrowed: valid until the collection changes
    // or goes.
    [[nodiscard]] virtual const FlyingRewardCollectionItem* GetRewardById(const std::string& id) = 0;
};

class FlyingRewardsCollection {
public:
    FlyingRewardsCollection() = delete;
    // The installed collection's item, else the bundled one's.
    [[nodiscard]] static const FlyingRewardCollectionItem* GetRewardById(const std::string& id);
    // The first of `items` whose Id equals `id` ignoring the case of ASCII
    // letters ("COIN" finds "coin"); null when none.
    [[nodiscard]] static const FlyingRewardCollectionItem* FindById(
        const std::vector<FlyingRewardCollectionItem>& items, const std::string& id);
    // Borrowed: stays in use until replaced or removed with Install(nullptr).
    static void Install(IFlyingRewardsCollection* collection) noexcept;
};

// The bundled kinds ("coin", "gem", "xp" and the set-break snack and drink):
// plain icons with a short burst where the first icon
// lands ("OnDestroy") and a smaller one for each landing icon. Templates are
// made once per engine. Main thread.
class BundledFlyingRewards final : public IFlyingRewardsCollection {
public:
    static constexpr float OnDestroyEffectSeconds = 0.5f;
    static constexpr float LandingEffectSeconds = 0.3f;

    [[nodiscard]] const FlyingRewardCollectionItem* GetRewardById(const std::string& id) override;
    [[nodiscard]] static BundledFlyingRewards& Instance();

private:
    std::vector<FlyingRewardCollectionItem> items;
};

// Plays one flying-reward animation from StartTransform to EndTransform,
// all timed steps on one tween sequence hosted on this node:
// - every icon grows from 0 and spreads for SetupDuration, flies to the end
//   node with a quadratic ease-in (planar distance over the speed), pulses
//   up and down and is destroyed, then the landing step runs (a landing
//   effect under the end node while fewer than the maximum were made, gone
//   after its duration);
// - at the first arrival the StartAnimation callback runs and the on-destroy
//   effect appears under the end node;
// - after the last step and the on-destroy effect's duration the final
//   routine waits for the landing effects, removes the on-destroy effect and
//   raises OnAnimationEndEvent.
// The end of the sequence in any way (completed and discarded, killed, or
// this behaviour destroyed) also removes the on-destroy effect and raises
// OnAnimationEndEvent, so listeners may hear it twice. Icons are children of
// this node and go with it; landing effects are removed by the shared
// routine runner even after this behaviour is gone. Counters and the
// shortest flight carry over from run to run. With nothing to fly (no icon
// template, no start or end node, no icons) the callback runs and the end
// event is raised within StartAnimation. Main thread.
class FlyingRewardBehaviour final : public Platform::Component {
public:
    void Setup(const FlyingRewardCollectionItem& flyingReward, Platform::GameObject* startTransform,
               Platform::GameObject* endTransform);
    void Setup(const FlyingRewardCollectionItem& flyingReward);
    void StartAnimation(std::function<void()> callback);

    [[nodiscard]] Platform::Subscription SubscribeAnimationEnd(std::function<void()> listener) {
        return OnAnimationEndEvent.Subscribe(std::move(listener));
    }

    Platform::Handle<Platform::GameObject> StartTransform;
    Platform::Handle<Platform::GameObject> EndTransform;

    [[nodiscard]] std::int32_t LandingObjectsInstantiated() const noexcept {
        return numberOfLandingObjectsInstantiated;
    }
    [[nodiscard]] std::int32_t LandingObjectsDestroyed() const noexcept {
        return numberOfLandingObjectsDestroyed;
    }
    [[nodiscard]] float SmallerFlyingDuration() const noexcept { return smallerFlyingDuration; }
    [[nodiscard]] float OnDestroyAnimationDuration() const noexcept { return onDestroyAnimationDuration; }
    [[nodiscard]] float LandingObjectAnimationDuration() const noexcept {
        return landingObjectAnimationDuration;
    }
    // The effect shown at the target since the first arrival; null when none.
    [[nodiscard]] Platform::GameObject* OnDestroyEffect() const noexcept { return onDestroyEffect.Get(); }

    // The longest main duration of the particle effects in a template tree; 0 without any.
    [[nodiscard]] static float EffectDuration(const Platform::GameObject* effectTemplate);

protected:
    void OnDestroy() override;

private:
    void AddIcon(Platform::TweenSequence& sequence, const Platform::Vector3& endWorld);
    void OnFirstArrival(const std::function<void()>& callback);
    void LandingStep();
    void EndAnimation();
    [[nodiscard]] static Platform::Enumerator FinalRoutine(Platform::Handle<FlyingRewardBehaviour> self);

    Platform::Handle<Platform::GameObject> flyingRewardTemplate;
    Platform::Handle<Platform::GameObject> onDestroyAnimationTemplate;
    Platform::Handle<Platform::GameObject> landingObjectTemplate;
    std::int32_t numberOfObjects = 0;
    std::int32_t maximumNumberOfLandingObjects = 0;
    float setupDuration = 0;
    float flyingVelocity = 0;
    float randomVelocityDelta = 0;
    float scaleDuration = 0;
    float scaleMultiplier = 1;
    Platform::Vector2 randomDistributionRadius{};
    std::int32_t numberOfLandingObjectsInstantiated = 0;
    std::int32_t numberOfLandingObjectsDestroyed = 0;
    float onDestroyAnimationDuration = 0;
    float landingObjectAnimationDuration = 0;
    float smallerFlyingDuration = std::numeric_limits<float>::max();
    Platform::Vector3 objectsScale{1, 1, 1};
    Platform::EventSource<> OnAnimationEndEvent;

    // The runs still playing (a presenter may start one before the last ends).
    std::vector<Platform::Handle<Platform::TweenSequence>> sequences;
    Platform::Handle<Platform::GameObject> onDestroyEffect;
};

}  // namespace Corvalis::Match
