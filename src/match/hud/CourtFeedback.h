#pragma once

#include <string>
#include <vector>

#include "match/hud/AbilityFeedback.h"
#include "platform/engine/Component.h"
#include "platform/util/EventSource.h"

namespace Platform::Graphics {
class ParentConstraint;
}
namespace Corvalis::Characters {
class CharacterView;
}

namespace Corvalis::Match {

// The court's impact where the shuttle lands: each hit queues one effect (the
// smash ability's impact for exactly a JumpSmashAbilityAction, otherwise the
// default one), played once at the next landing at (landing x, floor height
// + 0.1, 0). A landing without a hit since the last one plays nothing.
// Follows the match's events from OnEnable to OnDisable while a match driver
// exists. Main thread.
class TornelFeedback final : public Platform::Component {
public:
    static constexpr float ImpactHeightAboveFloor = 0.1f;

    // Set in the scene; each may be empty.
    EffectPlayerHandle defaultHitImpactFeedback;
    EffectPlayerHandle smashAbilityHitImpactFeedback;

    [[nodiscard]] const std::vector<EffectPlayerHandle>& QueuedImpacts() const noexcept {
        return groundImpactFeedbacks;
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<EffectPlayerHandle> groundImpactFeedbacks;
    bool matchSubscribed = false;
};

// The shuttle's hit and net effects: each hit with a ball-hit effect stops
// the three hit effects and plays the smash ability's (exactly a
// JumpSmashAbilityAction), the smash one (any ISmashAction) or the default
// one; a landing stops them; a net contact plays the net impact. Follows the
// match's events from OnEnable to OnDisable while a match driver exists.
class BallFeedback final : public Platform::Component {
public:
    // Set in the scene; each may be empty.
    EffectPlayerHandle defaultHitFeedback;
    EffectPlayerHandle smashHitFeedback;
    EffectPlayerHandle smashAbilityHitFeedback;
    EffectPlayerHandle netImpactFeedback;

    // Stop the three hit effects, then play the named one.
    void TriggerAbilitySmashHitFeedback();
    void TriggerSmashHitFeedback();
    void TriggerDefaultHitFeedback();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StopHitFeedbacks();
    bool matchSubscribed = false;
};

// Makes its node follow a bone of the character model: when it starts it
// finds the CharacterView among its parents and, each time the view makes a
// model, searches the tree under the model's animator node breadth first for
// a node named boneName and adds it as the source of positionConstraint. A
// model without that bone leaves the constraint as it is.
class ConstraintToPlayerBone final : public Platform::Component {
public:
    // Set in the scene. The constraint is on this node (found there when not set).
    std::string boneName;
    Platform::Handle<Platform::Graphics::ParentConstraint> positionConstraint;

    [[nodiscard]] Characters::CharacterView* GetCharacterView() const noexcept { return characterView.Get(); }
    // The view's callback for each new model: the breadth-first bone search
    // under the model's animator node (the model itself without an animator).
    void OnModelInstantiated(Platform::GameObject& model);

protected:
    void Start() override;

private:
    Platform::Handle<Characters::CharacterView> characterView;
    Platform::Subscription modelSubscription;
};

}  // namespace Corvalis::Match
