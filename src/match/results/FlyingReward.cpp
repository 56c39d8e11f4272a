/*
 * Looks up a kind of flying reward by id and plays its icons from a start node to an end node.
 * FlyingRewardsCollection answers from the installed registry or, without one, from the bundled
 * kinds, built on first use. Setup copies a kind's templates and settings into a behaviour and
 * must come before StartAnimation, which lays the icons' tweens on one timeline through AddIcon.
 * The timeline then calls back into OnFirstArrival, LandingStep, FinalRoutine and EndAnimation,
 * which share the landing counters and the on-destroy effect. Those callbacks hold weak handles
 * and look their objects up again, since a node can go while the timeline is pending.
 */
#include "match/results/FlyingReward.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/runtime/RoutineRunner.h"
#include "core/util/StringUtils.h"
#include "match/results/ConsumableService.h"
#include "platform/animation/Tween.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Random.h"
#include "platform/engine/VectorMath.h"
#include "platform/graphics/Effects.h"
#include "platform/routines/Enumerator.h"
#include "platform/ui/Image.h"

namespace Corvalis::Match {

namespace {

using Platform::GameObject;
using Platform::Vector3;

// Returned by reference so that Install can assign through it; null means the bundled kinds
// answer.
IFlyingRewardsCollection*& Installed() {
    static IFlyingRewardsCollection* collection = nullptr;
    return collection;
}

Vector3 Scaled(const Vector3& v, float factor) { return {v.x * factor, v.y * factor, v.z * factor}; }

// A uniformly random point of the unit disc, from the engine's general random source.
Platform::Vector2 InsideUnitCircle() {
    // The square root spreads the points evenly over the area: a draw of 0.25 gives radius 0.5,
    // and the disc of half the radius holds a quarter of the area. Without it the points would
    // crowd the centre.
    const float radius = std::sqrt(Platform::Random::Value());
    const float angle = Platform::Random::Value() * 2.0f * std::numbers::pi_v<float>;
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

// Parameters are taken by value because the coroutine outlives the call that made it. The effect
// is removed even when the owner has gone; only the count needs a living owner.
Platform::Enumerator DestroyLandingEffect(Platform::Handle<GameObject> effect,
                                          Platform::Handle<FlyingRewardBehaviour> owner, float seconds,
                                          std::function<void()> counted) {
    co_yield Platform::WaitForSeconds{seconds};
    if (GameObject* node = effect.Get()) Platform::Object::Destroy(node);
    if (owner.Get() != nullptr) counted();
}

}  // namespace

// ---- registry -------------------------------------------------------------------

const FlyingRewardCollectionItem* FlyingRewardsCollection::GetRewardById(const std::string& id) {
    IFlyingRewardsCollection* collection = Installed();
    // The bundled kinds are no second try: when an installed collection lacks the id, its null is
    // the answer.
    return collection != nullptr ? collection->GetRewardById(id)
                                 : BundledFlyingRewards::Instance().GetRewardById(id);
}

const FlyingRewardCollectionItem* FlyingRewardsCollection::FindById(
    const std::vector<FlyingRewardCollectionItem>& items, const std::string& id) {
    for (const FlyingRewardCollectionItem& item : items) {
        // The result points into the caller's vector, so it dangles once that vector is cleared,
        // reallocated or destroyed.
        if (Orvex::Core::StringUtils::EqualsIgnoreCase(item.Id, id)) return &item;
    }
    return nullptr;
}

void FlyingRewardsCollection::Install(IFlyingRewardsCollection* collection) noexcept {
    Installed() = collection;
}

BundledFlyingRewards& BundledFlyingRewards::Instance() {
    static BundledFlyingRewards bundled;
    return bundled;
}

const FlyingRewardCollectionItem* BundledFlyingRewards::GetRewardById(const std::string& id) {
    // The templates belong to the engine that made them: make them again in a new one.
    if (items.empty() || items.front().FlyingRewardTemplate.Get() == nullptr) {
        items.clear();
        // Makes a template holding one particle system. The duration set here is what
        // EffectDuration reads back in Setup: 0.5 s for a burst, 0.3 s for a landing.
        auto effect = [](const std::string& key, float seconds) {
            GameObject* root = Platform::Prefab::MakeTemplate(key, [key, seconds](GameObject* parent) {
                GameObject* node = GameObject::Create(key);
                node->SetParent(parent);
                node->AddComponent<Platform::Graphics::ParticleSystem>()->main.duration = seconds;
                return node;
            });
            return Platform::Handle<GameObject>(root);
        };
        // The id also forms the template keys: "coin" gives "FlyingRewards/coin_icon",
        // "FlyingRewards/coin_burst" and "FlyingRewards/coin_landing". The animation settings are
        // left at the defaults of a new record.
        for (const char* kind :
             {"coin", "gem", "xp", ConsumableService::SetBreakSnackId, ConsumableService::SetBreakDrinkId}) {
            const std::string name = kind;
            FlyingRewardCollectionItem item;
            item.Id = name;
            const std::string iconKey = "FlyingRewards/" + name + "_icon";
            item.FlyingRewardTemplate = Platform::Handle<GameObject>(
                Platform::Prefab::MakeTemplate(iconKey, [iconKey](GameObject* parent) {
                    GameObject* node = GameObject::Create(iconKey);
                    node->SetParent(parent);
                    node->AddComponent<Platform::Image>()->SetSprite(
                        std::make_shared<const Platform::Sprite>(iconKey));
                    return node;
                }));
            item.OnDestroyAnimationTemplate =
                effect("FlyingRewards/" + name + "_burst", OnDestroyEffectSeconds);
            item.LandingObjectTemplate = effect("FlyingRewards/" + name + "_landing", LandingEffectSeconds);
            items.push_back(std::move(item));
        }
    }
    return FlyingRewardsCollection::FindById(items, id);
}

// ---- behaviour ------------------------------------------------------------------

float FlyingRewardBehaviour::EffectDuration(const GameObject* effectTemplate) {
    if (effectTemplate == nullptr) return 0;
    float longest = 0;
    for (const Platform::Graphics::ParticleSystem* system :
         effectTemplate->GetComponentsInChildren<Platform::Graphics::ParticleSystem>(true)) {
        // The maximum and not the sum, as the systems of one effect play side by side: 0.2 s and
        // 0.5 s give 0.5 s.
        longest = std::max(longest, system->main.duration);
    }
    return longest;
}

void FlyingRewardBehaviour::Setup(const FlyingRewardCollectionItem& flyingReward, GameObject* startTransform,
                                  GameObject* endTransform) {
    StartTransform = Platform::Handle<GameObject>(startTransform);
    EndTransform = Platform::Handle<GameObject>(endTransform);
    Setup(flyingReward);
}

void FlyingRewardBehaviour::Setup(const FlyingRewardCollectionItem& flyingReward) {
    flyingRewardTemplate = flyingReward.FlyingRewardTemplate;
    // A kind without an effect template leaves the one already held in place, here and for the
    // landing effect below.
    if (flyingReward.OnDestroyAnimationTemplate.Get() != nullptr) {
        onDestroyAnimationTemplate = flyingReward.OnDestroyAnimationTemplate;
    }
    if (flyingReward.LandingObjectTemplate.Get() != nullptr) {
        landingObjectTemplate = flyingReward.LandingObjectTemplate;
    }
    // The settings are copied, so the behaviour no longer needs the borrowed item once Setup
    // returns.
    const FlyingRewardAnimationSettings& settings = flyingReward.FlyingRewardAnimationSettings;
    numberOfObjects = settings.NumberOfObjects;
    maximumNumberOfLandingObjects = settings.MaximumNumberOfLandingObjects;
    setupDuration = settings.SetupDuration;
    flyingVelocity = settings.FlyingVelocity;
    randomVelocityDelta = settings.RandomVelocityDelta;
    scaleDuration = settings.ScaleDuration;
    scaleMultiplier = settings.ScaleMultiplier;
    randomDistributionRadius = settings.RandomDistributionRadius;
    // The template's own scale is the full size that icons grow to and the base of the arrival
    // pulse.
    if (const GameObject* icon = flyingRewardTemplate.Get()) objectsScale = icon->LocalScale();
    if (GameObject* effect = onDestroyAnimationTemplate.Get()) {
        onDestroyAnimationDuration = EffectDuration(effect);
    }
    if (GameObject* effect = landingObjectTemplate.Get()) {
        landingObjectAnimationDuration = EffectDuration(effect);
    }
}

// Without a Setup before it, numberOfObjects is still 0 and the call takes the early exit below.
// In a run that flies, the callback belongs to the first arrival and not to the end of the
// animation.
void FlyingRewardBehaviour::StartAnimation(std::function<void()> callback) {
    GameObject* start = StartTransform.Get();
    GameObject* end = EndTransform.Get();
    if (start == nullptr || end == nullptr || flyingRewardTemplate.Get() == nullptr || numberOfObjects <= 0) {
        // Nothing can fly: the animation is over at once.
        if (callback) callback();
        OnAnimationEndEvent.Raise();
        return;
    }
    // A run still playing goes on beside the new one.
    std::erase_if(sequences,
                  [](const Platform::Handle<Platform::TweenSequence>& s) { return s.Get() == nullptr; });
    Platform::TweenSequence* timeline = Platform::TweenSequence::Create(*GetGameObject());
    sequences.emplace_back(timeline);
    // The target is read once for the whole run: icons do not follow an end node that moves later,
    // while the effects read its position when they appear.
    const Vector3 endWorld = end->WorldPosition();
    // The icons must be added before the callback below is placed, because AddIcon lowers
    // smallerFlyingDuration to the shortest flight.
    for (std::int32_t i = 0; i < numberOfObjects; ++i) AddIcon(*timeline, endWorld);

    Platform::Handle<FlyingRewardBehaviour> self(this);
    // With a setup of 0.5 s and a shortest flight of 1.5 s this fires at 2.0 s, before that icon's
    // pulse.
    timeline->InsertCallback(setupDuration + smallerFlyingDuration, [self, callback] {
        if (FlyingRewardBehaviour* behaviour = self.Get()) behaviour->OnFirstArrival(callback);
    });
    // Appended steps follow the last icon's pulse. If the slowest flight takes 2 s, the defaults
    // end the icons at 0.5 + 2 + 0.1 + 0.1 = 2.7 s, and a burst of 0.5 s moves the final routine
    // to 3.2 s.
    timeline->AppendInterval(onDestroyAnimationDuration);
    timeline->AppendCallback([self] {
        if (FlyingRewardBehaviour* behaviour = self.Get()) behaviour->StartCoroutine(FinalRoutine(self));
    });
    // A completed sequence is discarded, which ends it as a kill does.
    timeline->OnComplete([self] {
        if (FlyingRewardBehaviour* behaviour = self.Get()) behaviour->EndAnimation();
    });
}

// Creates one icon and its four tweens: grow and spread, fly, pulse up, shrink away. The start
// node and the icon template are used without a test here, so StartAnimation has to check them
// first.
void FlyingRewardBehaviour::AddIcon(Platform::TweenSequence& timeline, const Vector3& endWorld) {
    GameObject* self = GetGameObject();
    GameObject* icon = Platform::Prefab::Instantiate(flyingRewardTemplate.Get(), self);
    // The world position has to be set before LocalPosition is read below, which turns the start
    // point into this node's local space.
    icon->SetWorldPosition(StartTransform.Get()->WorldPosition());
    icon->SetLocalEulerAngles({0, 0, 0});
    icon->SetLocalScale({0, 0, 0});
    const Vector3 p = icon->LocalPosition();
    const Platform::Vector2 r = InsideUnitCircle();
    // The random point is stretched per axis: with a radius of 6 by 6, the point (0.5, -0.5) moves
    // the icon by (3, -3) local units. Depth stays as it was.
    const Vector3 spread{p.x + r.x * randomDistributionRadius.x, p.y + r.y * randomDistributionRadius.y, p.z};
    // Icons are children of this node and are moved by local position, so the target has to be in
    // the same space.
    const Vector3 target = self->InverseTransformPoint(endWorld);
    // Local copies, so that the [=] lambdas below capture plain values and not this behaviour's
    // pointer.
    const Vector3 scale = objectsScale;
    const Vector3 top = Scaled(objectsScale, scaleMultiplier);
    Platform::Handle<GameObject> node(icon);
    auto place = [node](const Vector3& position) {
        if (GameObject* n = node.Get()) n->SetLocalPosition(position);
    };
    auto resize = [node](const Vector3& size) {
        if (GameObject* n = node.Get()) n->SetLocalScale(size);
    };

    const Vector3 startWorld = StartTransform.Get()->WorldPosition();
    // The flight time is measured in world units from the start node, not from the spread point,
    // so the scatter does not change it. Over dx 12 and dy 16 the distance is 20; speeds of 14 to
    // 26 then give about 1.43 to 0.77 s.
    const float dx = endWorld.x - startWorld.x;
    const float dy = endWorld.y - startWorld.y;
    // A speed of 0 or less (settings whose random part can reach the base
    // speed) would never arrive: such an icon arrives at once.
    const float speed = flyingVelocity + Platform::Random::Range(-randomVelocityDelta, randomVelocityDelta);
    const float flight = speed > 0 ? std::sqrt(dx * dx + dy * dy) / speed : 0.0f;
    smallerFlyingDuration = std::min(smallerFlyingDuration, flight);
    const float arrival = setupDuration + flight;

    timeline.Insert(0, *Platform::Tween::Start(*icon, setupDuration, [=](float s) {
                        resize(Platform::Lerp(Vector3{0, 0, 0}, scale, s));
                        place(Platform::Lerp(p, spread, s));
                    }));
    // Starts where the spread ended. The ease-in makes the icon gather speed: at half the flight
    // time it has covered a quarter of the way.
    timeline.Insert(setupDuration, Platform::Tween::Start(*icon, flight, [=](float s) {
                                       place(Platform::Lerp(spread, target, s));
                                   })->SetEase(Platform::Ease::InQuad));
    timeline.Insert(arrival, *Platform::Tween::Start(*icon, scaleDuration, [=](float s) {
                        resize(Platform::Lerp(scale, top, s));
                    }));
    Platform::Handle<FlyingRewardBehaviour> owner(this);
    // The icon has shrunk to nothing before it is destroyed, so it does not vanish visibly. With
    // the default scale duration the landing step comes 0.2 s after the arrival.
    timeline.Insert(arrival + scaleDuration, Platform::Tween::Start(*icon, scaleDuration, [=](float s) {
                                                 resize(Platform::Lerp(top, Vector3{0, 0, 0}, s));
                                             })->OnComplete([node, owner] {
        if (GameObject* n = node.Get()) Platform::Object::Destroy(n);
        if (FlyingRewardBehaviour* behaviour = owner.Get()) behaviour->LandingStep();
    }));
}

void FlyingRewardBehaviour::OnFirstArrival(const std::function<void()>& callback) {
    // The callback runs whether or not there is an effect to show, and before the handles are
    // read.
    if (callback) callback();
    GameObject* end = EndTransform.Get();
    GameObject* effectTemplate = onDestroyAnimationTemplate.Get();
    if (end == nullptr || effectTemplate == nullptr) return;
    // The effect hangs under the end node and not under this one, so it does not go with this
    // behaviour and has to be destroyed explicitly.
    GameObject* effect = Platform::Prefab::Instantiate(effectTemplate, end);
    effect->SetWorldPosition(end->WorldPosition());
    onDestroyEffect = Platform::Handle<GameObject>(effect);
}

void FlyingRewardBehaviour::LandingStep() {
    GameObject* end = EndTransform.Get();
    GameObject* effectTemplate = landingObjectTemplate.Get();
    if (end == nullptr || effectTemplate == nullptr) return;
    // With a maximum of 2 and six icons, the first two to land make an effect and the other four
    // do not.
    if (numberOfLandingObjectsInstantiated >= maximumNumberOfLandingObjects) return;
    GameObject* effect = Platform::Prefab::Instantiate(effectTemplate, end);
    effect->SetWorldPosition(end->WorldPosition());
    // Counted before its removal is scheduled, so FinalRoutine sees the effect as outstanding.
    ++numberOfLandingObjectsInstantiated;
    Platform::Handle<FlyingRewardBehaviour> self(this);
    Orvex::Framework::Routines::RoutineRunner::StartRoutine(DestroyLandingEffect(
        Platform::Handle<GameObject>(effect), self, landingObjectAnimationDuration, [self] {
            if (FlyingRewardBehaviour* behaviour = self.Get()) ++behaviour->numberOfLandingObjectsDestroyed;
        }));
}

// Static and given a weak handle, since the behaviour may go between two steps; the handle is read
// afresh after each yield.
Platform::Enumerator FlyingRewardBehaviour::FinalRoutine(Platform::Handle<FlyingRewardBehaviour> self) {
    while (true) {
        FlyingRewardBehaviour* behaviour = self.Get();
        if (behaviour == nullptr) co_return;
        // With two effects made and one removed the wait goes on. A landing template that has gone
        // ends the wait at once.
        if (behaviour->landingObjectTemplate.Get() == nullptr ||
            behaviour->numberOfLandingObjectsDestroyed >= behaviour->numberOfLandingObjectsInstantiated) {
            break;
        }
        co_yield nullptr;
    }
    if (FlyingRewardBehaviour* behaviour = self.Get()) {
        if (GameObject* effect = behaviour->onDestroyEffect.Get()) Platform::Object::Destroy(effect);
        behaviour->OnAnimationEndEvent.Raise();
    }
}

void FlyingRewardBehaviour::EndAnimation() {
    if (GameObject* effect = onDestroyEffect.Get()) Platform::Object::Destroy(effect);
    OnAnimationEndEvent.Raise();
}

void FlyingRewardBehaviour::OnDestroy() {
    // Every tween of the behaviour is killed with it; each run killed ends.
    auto running = std::move(sequences);
    for (const auto& handle : running) {
        Platform::TweenSequence* timeline = handle.Get();
        if (timeline == nullptr || !timeline->IsPlaying()) continue;
        timeline->Kill(false);
        // Called by hand so that listeners hear the end of each run cut short here.
        EndAnimation();
    }
}

}  // namespace Corvalis::Match
