/*
 * Shows one simulated player: OnUpdate copies position, speed and tiredness from the game state,
 * while event handlers play the action and celebration animations. Both paths reach the character
 * through GetAnimator. Speed changes are smoothed by a coroutine that writes animatorSpeed, which
 * OnUpdate then sends to the animator. Subscriptions follow the component's enabled state, and the
 * match handlers exist only if a driver was current when it was enabled.
 */
#include "match/view/PlayerView.h"

#include <string>

#include "characters/view/CharacterView.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "simulation/actions/AAction.h"
#include "simulation/actions/AActionInput.h"
#include "simulation/phases/RallyPhases.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/stamina/StaminaEffects.h"
#include "simulation/stamina/StaminaState.h"
#include "simulation/state/GameState.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/PlayerState.h"

namespace Corvalis::Match {

namespace {

using Orvex::Tornel::Physics::ZRFloat;
namespace GameEvents = Events::Game::GameEvents;

constexpr int SpeedId = Platform::Animator::StringToHash(PlayerView::SpeedParameter);
constexpr int IsCelebratingId = Platform::Animator::StringToHash(PlayerView::IsCelebratingParameter);
constexpr int IsTiredId = Platform::Animator::StringToHash(PlayerView::IsTiredParameter);

// The simulation's actions set their animations through this.
class AnimatorAdapter final : public Simulation::IActionAnimator {
public:
    // Holds a plain reference and is built on the stack for a single call, so an action input must
    // not keep it.
    explicit AnimatorAdapter(Platform::Animator& animator) : animator(animator) {}
    void SetTrigger(int id) override { animator.SetTrigger(id); }
    void SetBool(int id, bool value) override { animator.SetBool(id, value); }

private:
    Platform::Animator& animator;
};

// False when the player has no stamina state or the state has no effect, since dynamic_cast of a
// null pointer gives null.
bool IsLowStamina(const PlayerState& player) {
    return player.StaminaState() != nullptr && dynamic_cast<const StaminaSystem::LowStaminaEffect*>(
                                                   player.StaminaState()->Effect.get()) != nullptr;
}

}  // namespace

PlayerView::PlayerView() = default;
PlayerView::~PlayerView() = default;

// The character view is asked first on every call, so its animator takes over as soon as it has
// one, even after another was cached. Otherwise the cached child is used, and a new search runs
// only when that handle is empty or its animator is gone. Can return null, which callers must
// test.
Platform::Animator* PlayerView::GetAnimator() const {
    if (auto* view = characterView.Get()) {
        if (Platform::Animator* animator = view->Animator()) return animator;
    }
    if (Platform::Animator* kept = ownAnimator.Get()) return kept;
    Platform::Animator* found = GetGameObject()->GetComponentInChildren<Platform::Animator>(true);
    ownAnimator = Platform::Handle<Platform::Animator>(found);
    return found;
}

void PlayerView::OnUpdate(const GameState& state) {
    const PlayerState& player = GameStateExtensions::GetPlayerStateReadonly(state, PlayerId);
    Platform::Animator* animator = GetAnimator();
    if (animator != nullptr) animator->SetBool(IsTiredId, IsLowStamina(player));

    const ZRFloat speed = player.Velocity.X();
    // Compared with the last target, not with the blended value, so a steady velocity does not
    // restart the blend on every update.
    if (speed != lastSpeed) {
        // Two blends running at once would both write animatorSpeed, so the old one is stopped
        // first.
        if (speedRoutine.IsValid()) StopCoroutine(speedRoutine);
        // From the previous target, not from the value shown now.
        speedRoutine = StartCoroutine(
            SpeedBlend(Platform::Handle<PlayerView>(this), lastSpeed, speed, speedTransitionDuration));
        lastSpeed = speed;
    }
    if (animator != nullptr) {
        // Mirrors the sign for the second player: once the blend has settled, a velocity of -2
        // shows as -2 for player 0 and as 2 for player 1.
        const float direction = PlayerId == 0 ? 1.0f : -1.0f;
        animator->SetFloat(SpeedId, animatorSpeed.ToFloat() * direction);
    }
    OverridePosition(player.Position.X().ToFloat(), player.Position.Y().ToFloat());
}

void PlayerView::OverridePosition(float x, float y) { GetGameObject()->SetWorldPosition({x, y, 0}); }

// Static and given a handle instead of this, so it can notice after each wait that the view is
// gone. From 0 to 5 over 0.2 s with frames of 0.08 s, the ratios are 0.4, 0.8 and 1.2, so the
// speed goes 2, 4, 6 and is then set to 5.
Platform::Enumerator PlayerView::SpeedBlend(Platform::Handle<PlayerView> view, ZRFloat from, ZRFloat to,
                                            float duration) {
    float elapsed = 0;
    while (elapsed <= duration) {
        elapsed += Platform::Time::DeltaTime();
        PlayerView* self = view.Get();
        if (self == nullptr) co_return;
        // Not clamped: the last blending frame may pass the target a little.
        self->animatorSpeed = ZRFloat::Lerp(from, to, ZRFloat::FromNumber(elapsed / duration));
        co_yield nullptr;
    }
    // Lands exactly on the target, whatever the last ratio was.
    if (PlayerView* self = view.Get()) self->animatorSpeed = to;
}

void PlayerView::OnEnable() { Subscribe(); }

void PlayerView::OnDisable() { Unsubscribe(); }

void PlayerView::Subscribe() {
    Platform::Handle<PlayerView> self(this);
    // Made before the driver test, so the end of a match clears the tired pose even when there was
    // no driver to subscribe to. It captures a handle and checks it, unlike the match handlers
    // below, which capture this and rely on Unsubscribe.
    endedSubscription = Orvex::Core::GlobalEventDispatcher::Subscribe<Orvex::Corvalis::Events::Match::Ended>(
        [self](const Orvex::Corvalis::Events::Match::Ended&) {
            PlayerView* view = self.Get();
            if (view == nullptr) return;
            if (Platform::Animator* animator = view->GetAnimator()) animator->SetBool(IsTiredId, false);
        });
    auto* driver = Simulation::IMatchDriver::Current();
    // With no driver the flag stays false, so the next enable tries again. The flag also keeps a
    // repeated call from adding the four handlers twice.
    if (driver == nullptr || matchSubscribed) return;
    matchSubscribed = true;
    auto& events = driver->GameEvents();
    events.AddSubscriber<GameEvents::ActionInputRegistered>(
        [this](const GameEvents::ActionInputRegistered& event) {
            // Both players' events arrive here, so each handler first drops those of the other
            // player.
            if (event.PlayerState.Id != PlayerId || event.ActionInput == nullptr) return;
            const GameState* state = event.GameState();
            Platform::Animator* animator = GetAnimator();
            if (state == nullptr || animator == nullptr) return;
            AnimatorAdapter adapter(*animator);
            event.ActionInput->PerformStartAnimations(adapter, *state, event.PlayerState);
        },
        this);
    events.AddSubscriber<GameEvents::ActionTriggered>(
        [this](const GameEvents::ActionTriggered& event) {
            if (event.PlayerState.Id != PlayerId || event.Action == nullptr) return;
            std::string trigger;
            // An action without a hit trigger returns false and leaves the animator alone.
            if (!event.Action->TryGetAnimationHitTrigger(trigger)) return;
            if (Platform::Animator* animator = GetAnimator()) animator->SetTrigger(trigger);
        },
        this);
    events.AddSubscriber<GameEvents::ActionEnded>(
        [this](const GameEvents::ActionEnded& event) {
            if (event.PlayerId != PlayerId || event.ActionInput == nullptr) return;
            Platform::Animator* animator = GetAnimator();
            if (animator == nullptr) return;
            AnimatorAdapter adapter(*animator);
            event.ActionInput->PerformEndAnimations(adapter);
        },
        this);
    events.AddSubscriber<GameEvents::PhaseChanged>(
        [this](const GameEvents::PhaseChanged& event) {
            const GameState* state = event.GameState();
            // Starts as false and is written on every phase change, so leaving the score reaction,
            // or having no state, ends the celebration.
            bool celebrating = false;
            if (state != nullptr) {
                // ScoreReaction admits no derived phases: the cast is the exact-type test.
                const auto* reaction =
                    dynamic_cast<const ::Gameplay::Phases::ScoreReaction*>(state->GamePhase.get());
                celebrating = reaction != nullptr && reaction->ScoringPlayerId == PlayerId;
            }
            if (Platform::Animator* animator = GetAnimator()) animator->SetBool(IsCelebratingId, celebrating);
        },
        this);
}

// Undoes Subscribe. Each event type added there needs its removal here, under the same this key,
// or a handler would go on using a disabled or destroyed view.
void PlayerView::Unsubscribe() {
    endedSubscription = {};
    if (!matchSubscribed) return;
    // Cleared before the driver test, so that if the driver is already gone a later enable can
    // still subscribe to a new one.
    matchSubscribed = false;
    auto* driver = Simulation::IMatchDriver::Current();
    if (driver == nullptr) return;
    auto& events = driver->GameEvents();
    events.RemoveSubscriber<GameEvents::ActionInputRegistered>(this);
    events.RemoveSubscriber<GameEvents::ActionTriggered>(this);
    events.RemoveSubscriber<GameEvents::ActionEnded>(this);
    events.RemoveSubscriber<GameEvents::PhaseChanged>(this);
}

}  // namespace Corvalis::Match
