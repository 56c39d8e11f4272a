/*
 * Runs one spectator that idles, picks a favourite player and reacts to points. Start draws the
 * favourite and subscribes to the score event; each event draws new animation indices and may then
 * fire the cheer or boo trigger; OnDestroy takes the subscription back. The renderer, animator and
 * shared data are looked up on first use through small getters, which may return null, and the
 * callers carry on without the part that is missing.
 */
#include "match/view/AudienceMember.h"

#include "match/view/MatchField.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/IMatchDriver.h"

namespace Corvalis::Match {

namespace {

using ScoreChanged = Events::Game::GameEvents::ScoreChanged;

// Hashed at compile time, so animator calls pass a ready number. The names must match the
// animator's parameters.
constexpr int PositiveId = Platform::Animator::StringToHash(AudienceMember::PositiveTrigger);
constexpr int NegativeId = Platform::Animator::StringToHash(AudienceMember::NegativeTrigger);
constexpr int IdleIndexId = Platform::Animator::StringToHash(AudienceMember::IdleAnimationIndexParameter);
constexpr int PositiveIndexId =
    Platform::Animator::StringToHash(AudienceMember::PositiveAnimationIndexParameter);
constexpr int NegativeIndexId =
    Platform::Animator::StringToHash(AudienceMember::NegativeAnimationIndexParameter);

}  // namespace

// Defined here because the header only forward-declares the types its handles refer to.
AudienceMember::AudienceMember() = default;
AudienceMember::~AudienceMember() = default;

// A renderer set on the template wins. A failed search is not remembered: the next call searches
// again, as it does once a found renderer has died.
Platform::Graphics::SkinnedMeshRenderer* AudienceMember::Renderer() {
    if (SkinnedMeshRenderer.Get() == nullptr) {
        SkinnedMeshRenderer =
            GetGameObject()->GetComponentInChildren<Platform::Graphics::SkinnedMeshRenderer>(true);
    }
    return SkinnedMeshRenderer.Get();
}

Platform::Animator* AudienceMember::GetAnimator() {
    if (animator.Get() == nullptr)
        animator = GetGameObject()->GetComponentInChildren<Platform::Animator>(true);
    return animator.Get();
}

AudienceData* AudienceMember::GetData() {
    if (data.Get() == nullptr) data = Platform::Resources::Load<AudienceData>(AudienceData::ResourceName);
    return data.Get();
}

// Draws the indices for all three animation kinds at once, so a trigger fired later finds its
// index already set. An idle count of 4 gives 0 to 3, stored as a float. Without data or animator
// nothing changes.
void AudienceMember::RandomizeAnimations() {
    AudienceData* shared = GetData();
    Platform::Animator* target = GetAnimator();
    if (shared == nullptr || target == nullptr) return;
    target->SetFloat(IdleIndexId, static_cast<float>(Platform::Random::Range(0, shared->IdleAnimationCount)));
    target->SetFloat(PositiveIndexId,
                     static_cast<float>(Platform::Random::Range(0, shared->PositiveAnimationCount)));
    target->SetFloat(NegativeIndexId,
                     static_cast<float>(Platform::Random::Range(0, shared->NegativeAnimationCount)));
    // Neighbours out of step: the current state again from a random point.
    target->Play(target->CurrentStateHash(0), 0, Platform::Random::Value());
}

void AudienceMember::Start() {
    RandomizeAnimations();
    AudienceData* shared = GetData();
    const float cheerChance = shared != nullptr ? shared->PlayerCheerChance : 0.65f;
    // With a chance of 0.65, a draw of 0.30 picks player 0 and one of 0.80 picks player 1.
    chosenPlayerId = Platform::Random::Value() < cheerChance ? 0 : 1;
    auto* driver = Simulation::IMatchDriver::Current();
    // Without a match the spectator only idles; gameEvents stays null, which tells OnDestroy that
    // there is nothing to remove.
    if (driver == nullptr) return;
    gameEvents = &driver->GameEvents();
    // The second argument is the key by which OnDestroy removes this handler. The handler holds a
    // bare pointer to the member, so it must not outlive it.
    gameEvents->AddSubscriber<ScoreChanged>(
        [this](const ScoreChanged& event) { OnScoreChanged(event.ScorePlayerId()); }, this);
}

void AudienceMember::OnScoreChanged(int scorePlayerId) {
    // Comes before the reaction so that the trigger uses fresh indices; members that do not react
    // also change their idle.
    RandomizeAnimations();
    AudienceData* shared = GetData();
    const float reactionChance = shared != nullptr ? shared->ReactionChance : 0.65f;
    // With a chance of 0.65, a draw of 0.70 stays idle and one of 0.40 reacts.
    if (Platform::Random::Value() > reactionChance) return;
    if (Platform::Animator* target = GetAnimator())
        target->SetTrigger(scorePlayerId == chosenPlayerId ? PositiveId : NegativeId);
}

void AudienceMember::OnDestroy() {
    // The queue lives with its driver; unsubscribe only while that driver does.
    auto* driver = Simulation::IMatchDriver::Current();
    // The stored pointer is only compared until it proves to be the current driver's queue; using
    // it earlier could touch a queue that is gone.
    if (gameEvents != nullptr && driver != nullptr && &driver->GameEvents() == gameEvents) {
        gameEvents->RemoveSubscriber<ScoreChanged>(this);
    }
    gameEvents = nullptr;
}

}  // namespace Corvalis::Match
