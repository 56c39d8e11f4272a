/*
 * Turns match events into visual effects and ties a scene node to a bone of the character model.
 * The two effect components subscribe to the current match driver in OnEnable and unsubscribe in
 * OnDisable, each with its own flag so that repeated calls do not subscribe twice. One keeps the
 * effect chosen at a hit until the ball reaches the ground, while the other plays at the hit and
 * stops at the ground. The bone component works apart from them: Start registers a callback, and
 * each new model triggers a search.
 */
#include "match/hud/CourtFeedback.h"

#include <deque>

#include "characters/view/CharacterView.h"
#include "match/hud/HudSupport.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/graphics/Effects.h"
#include "simulation/actions/AAction.h"
#include "simulation/actions/Actions.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/GameState.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/WorldBoundaries.h"

namespace Corvalis::Match {

namespace {

// Compares the dynamic type, so a class derived from JumpSmashAbilityAction gives false where a
// dynamic_cast would accept it. The null test must come first, because typeid on a dereferenced
// null pointer throws.
bool IsExactlySmashAbility(const Simulation::AAction* action) {
    return action != nullptr && typeid(*action) == typeid(Simulation::JumpSmashAbilityAction);
}

}  // namespace

// ---- TornelFeedback -----------------------------------------------------

void TornelFeedback::OnEnable() {
    auto* driver = Simulation::IMatchDriver::Current();
    // Without a driver the flag stays false, so a later enable can still subscribe.
    if (driver == nullptr || matchSubscribed) return;
    matchSubscribed = true;
    auto& events = driver->GameEvents();
    // The lambda captures a raw `this`, and the trailing `this` is the key OnDisable removes by.
    // The subscription must therefore end before the component is destroyed.
    events.AddSubscriber<GameEvents::ActionTriggered>(
        [this](const GameEvents::ActionTriggered& event) {
            // Clearing first keeps at most one entry: after two hits with no landing between them,
            // only the second hit's effect is queued.
            groundImpactFeedbacks.clear();
            groundImpactFeedbacks.push_back(IsExactlySmashAbility(event.Action.get())
                                                ? smashAbilityHitImpactFeedback
                                                : defaultHitImpactFeedback);
        },
        this);
    events.AddSubscriber<GameEvents::BallGroundCollided>(
        [this](const GameEvents::BallGroundCollided& event) {
            const GameState* state = event.GameState();
            // Without a state the impact falls back to x = 0.
            const float x = state != nullptr ? state->BallState.Position.X().ToFloat() : 0.0f;
            // Raised a little from the floor: a bottom limit of 0.5 would give y = 0.6.
            const float y = Simulation::WorldBoundaries::BottomLimit.ToFloat() + ImpactHeightAboveFloor;
            for (const auto& impact : groundImpactFeedbacks) {
                // An effect left unset in the scene is still queued, and is skipped here.
                if (auto* player = impact.Get()) player->PlayAt({x, y, 0});
            }
            // Emptying the queue keeps a second ground contact silent until another action refills
            // it.
            groundImpactFeedbacks.clear();
        },
        this);
}

void TornelFeedback::OnDisable() {
    if (!matchSubscribed) return;
    // Cleared even when the driver is already gone, so that the next OnEnable can subscribe to a
    // new one.
    matchSubscribed = false;
    auto* driver = Simulation::IMatchDriver::Current();
    if (driver == nullptr) return;
    driver->GameEvents().RemoveSubscriber<GameEvents::ActionTriggered>(this);
    driver->GameEvents().RemoveSubscriber<GameEvents::BallGroundCollided>(this);
}

// ---- BallFeedback -------------------------------------------------------

void BallFeedback::StopHitFeedbacks() {
    // The net impact is not in this group, so it plays on through a new hit or a landing.
    StopEffect(defaultHitFeedback);
    StopEffect(smashHitFeedback);
    StopEffect(smashAbilityHitFeedback);
}

void BallFeedback::TriggerAbilitySmashHitFeedback() {
    StopHitFeedbacks();
    PlayEffect(smashAbilityHitFeedback);
}

void BallFeedback::TriggerSmashHitFeedback() {
    StopHitFeedbacks();
    PlayEffect(smashHitFeedback);
}

void BallFeedback::TriggerDefaultHitFeedback() {
    StopHitFeedbacks();
    PlayEffect(defaultHitFeedback);
}

void BallFeedback::OnEnable() {
    auto* driver = Simulation::IMatchDriver::Current();
    if (driver == nullptr || matchSubscribed) return;
    matchSubscribed = true;
    auto& events = driver->GameEvents();
    events.AddSubscriber<GameEvents::ActionTriggered>(
        [this](const GameEvents::ActionTriggered& event) {
            const Simulation::AAction* action = event.Action.get();
            // Returns before anything is stopped, so an action without ball-hit feedback leaves
            // the current effect running.
            if (action == nullptr || !action->HasBallHitFeedback()) return;
            // The exact type is tested before the broader ISmashAction cast, which would otherwise
            // claim the ability smash too if it implements that interface.
            if (IsExactlySmashAbility(action)) {
                TriggerAbilitySmashHitFeedback();
            } else if (dynamic_cast<const Simulation::ISmashAction*>(action) != nullptr) {
                TriggerSmashHitFeedback();
            } else {
                TriggerDefaultHitFeedback();
            }
        },
        this);
    events.AddSubscriber<GameEvents::BallGroundCollided>(
        [this](const GameEvents::BallGroundCollided&) { StopHitFeedbacks(); }, this);
    events.AddSubscriber<GameEvents::BallNetCollided>(
        [this](const GameEvents::BallNetCollided&) { PlayEffect(netImpactFeedback); }, this);
}

void BallFeedback::OnDisable() {
    if (!matchSubscribed) return;
    matchSubscribed = false;
    auto* driver = Simulation::IMatchDriver::Current();
    if (driver == nullptr) return;
    auto& events = driver->GameEvents();
    // Removal is per event type, so each subscription made in OnEnable needs its own line here.
    events.RemoveSubscriber<GameEvents::ActionTriggered>(this);
    events.RemoveSubscriber<GameEvents::BallGroundCollided>(this);
    events.RemoveSubscriber<GameEvents::BallNetCollided>(this);
}

// ---- ConstraintToPlayerBone ---------------------------------------------

void ConstraintToPlayerBone::Start() {
    // A constraint assigned in the scene wins over the one looked up on this node.
    if (positionConstraint.Get() == nullptr) {
        positionConstraint = Platform::Handle<Platform::Graphics::ParentConstraint>(
            GetGameObject()->GetComponent<Platform::Graphics::ParentConstraint>());
    }
    // The walk starts at this node itself and stops at the nearest view going up.
    for (Platform::GameObject* node = GetGameObject(); node != nullptr; node = node->Parent()) {
        if (auto* view = node->GetComponent<Characters::CharacterView>()) {
            characterView = Platform::Handle<Characters::CharacterView>(view);
            break;
        }
    }
    Characters::CharacterView* view = characterView.Get();
    if (view == nullptr) return;
    // The callback holds a weak handle, so a model created after this component is gone does
    // nothing.
    Platform::Handle<ConstraintToPlayerBone> self(this);
    modelSubscription = view->RegisterOnModelInstantiated([self](Platform::GameObject& model) {
        if (ConstraintToPlayerBone* bone = self.Get()) bone->OnModelInstantiated(model);
    });
}

void ConstraintToPlayerBone::OnModelInstantiated(Platform::GameObject& model) {
    Characters::CharacterView* view = characterView.Get();
    Platform::Graphics::ParentConstraint* constraint = positionConstraint.Get();
    if (view == nullptr || constraint == nullptr) return;
    Platform::Animator* animator = view->Animator();
    Platform::GameObject* root = animator != nullptr ? animator->GetGameObject() : &model;
    // Nodes leave at the front and children join at the back, so levels are visited in order. For
    // a root with children A and B, where A has a child C, the order is root, A, B, C. When names
    // repeat, the shallowest match is used.
    std::deque<Platform::GameObject*> queue{root};
    while (!queue.empty()) {
        Platform::GameObject* node = queue.front();
        queue.pop_front();
        if (node->Name() == boneName) {
            constraint->SetSource(node);
            return;
        }
        for (Platform::GameObject* child : node->Children()) queue.push_back(child);
    }
}

}  // namespace Corvalis::Match
