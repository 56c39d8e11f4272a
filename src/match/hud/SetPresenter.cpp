/*
 * Fills small match widgets with set scores and ability details, and sets animator parameters. The
 * set counters and the set-break panel read the current frame once when they start; afterwards
 * they follow game events, whose handlers hold a weak handle to the component and check it before
 * writing. Their subscriptions are owned tokens: the counters renew theirs from Update when asked,
 * the panel keeps its own until destruction. Both ability panels end in one helper, so they treat
 * an ability without data alike.
 */
#include "match/hud/SetPresenter.h"

#include <memory>
#include <string>

#include "core/localization/LocalizationService.h"
#include "match/results/FlyingReward.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/log/Log.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Image.h"
#include "platform/util/Exceptions.h"
#include "simulation/abilities/AbilityData.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/phases/SetPhases.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/state/GameState.h"
#include "simulation/state/StatesManager.h"
#include "simulation/stats/ICorvaAvatar.h"

namespace Corvalis::Match {

namespace {

namespace GameEvents = Events::Game::GameEvents;

// The current frame of the match in use; null without a driver or history.
const ::GameState* CurrentFrame() {
    const auto* driver = Simulation::IMatchDriver::Current();
    if (driver == nullptr || driver->StateManager() == nullptr) return nullptr;
    return &driver->GetCurrentGameStateReadonly();
}

// The ability's name, icon and charges on a panel. An ability the collection
// has no row for shows no name and no icon, only the charges, with a warning.
void ShowAbility(const Platform::Handle<Platform::TextComponentBase>& name,
                 const Platform::Handle<Platform::Image>& icon,
                 const Platform::Handle<Platform::TextComponentBase>& charges, std::int32_t abilityId,
                 std::int32_t chargeCount) {
    const ::AbilitySystem::AbilityDataCollection* collection = ::AbilitySystem::AbilityData::Values();
    if (collection == nullptr) return;
    // Stays null when the lookup below throws; the rest of the function takes null as "no data"
    // and carries on.
    const ::AbilitySystem::AbilityData* data = nullptr;
    try {
        data = &collection->GetAbilityData(abilityId);
    } catch (const Platform::ArgumentException& missing) {
        Platform::Log::Warning(std::string(missing.what()) +
                               "; the ability panel shows no name and no icon.");
    }
    if (auto* text = name.Get()) {
        // Written even without data, so a panel that showed another ability before does not keep
        // the old name or icon.
        text->SetText(data != nullptr
                          ? Orvex::Localization::LocalizationService::GetLocalizedText(data->DisplayNameTag)
                          : std::string());
    }
    if (auto* image = icon.Get()) {
        image->SetSprite(data != nullptr ? std::make_shared<const Platform::Sprite>(data->Icon) : nullptr);
    }
    WriteNumber(charges, chargeCount);
}

}  // namespace

// ---- set counters ---------------------------------------------------------------

void SetPresenter::Start() {
    // Without a frame the counters keep the text they have until the first set end arrives.
    if (const ::GameState* state = CurrentFrame()) {
        WriteNumber(p1SetCounter, state->PlayerOne.SetScore);
        WriteNumber(p2SetCounter, state->PlayerTwo.SetScore);
    }
}

void SetPresenter::OnEnable() { Subscribe(); }

void SetPresenter::OnDisable() { tokens.Reset(); }

void SetPresenter::Update() {
    if (tokens.NeedSubscribing()) {
        // The reset must come first, because Subscribe returns at once while tokens are still
        // held.
        tokens.Reset();
        Subscribe();
    }
}

void SetPresenter::Subscribe() {
    auto* events = MatchEventTokens::CurrentQueue();
    // The test for held tokens lets OnEnable and Update both call this without the handler being
    // registered twice.
    if (events == nullptr || !tokens.Empty()) return;
    Platform::Handle<SetPresenter> self(this);
    tokens.Add<GameEvents::PhaseChanged>(*events, [self](const GameEvents::PhaseChanged& event) {
        SetPresenter* presenter = self.Get();
        const ::GameState* state = event.GameState();
        if (presenter == nullptr || state == nullptr) return;
        // Other phases stop here, so a score is not written before its set has ended.
        if (dynamic_cast<const ::Gameplay::Phases::SetEnd*>(state->GamePhase.get()) == nullptr) return;
        WriteNumber(presenter->p1SetCounter, state->PlayerOne.SetScore);
        WriteNumber(presenter->p2SetCounter, state->PlayerTwo.SetScore);
    });
}

// ---- ability panels -------------------------------------------------------------

void MatchmakingSkillInfo::Refresh(const Orvex::Corvalis::CorvaStats::ICorvaAvatar& avatar) {
    ShowAbility(skillName, skillIcon, skillCharges, avatar.AbilityId(), avatar.AbilityCharges());
}

void SetBreakSnackAnimation::Start() {
    if (const ::GameState* state = CurrentFrame()) {
        const ::PlayerState& player = GameStateExtensions::GetPlayerStateReadonly(*state, playerId);
        if (const auto& ability = player.AbilityState()) {
            ShowAbility(skillName, skillIcon, skillCharges, ability->AbilityId, ability->NumberOfCharges);
        }
    }
    auto* events = MatchEventTokens::CurrentQueue();
    if (events == nullptr) return;
    Platform::Handle<SetBreakSnackAnimation> self(this);
    tokens.Add<GameEvents::ConsumableSnackUsed>(
        *events, [self](const GameEvents::ConsumableSnackUsed& event) {
            SetBreakSnackAnimation* panel = self.Get();
            // Snacks of either player reach this handler; the panel reacts to its own player's.
            if (panel == nullptr || event.State == nullptr || event.State->PlayerId != panel->playerId) {
                return;
            }
            // The count this event carries, written when its own snack lands.
            const std::int32_t charges = event.State->NumberOfCharges;
            auto show = [self, charges] {
                if (SetBreakSnackAnimation* shown = self.Get()) WriteNumber(shown->skillCharges, charges);
            };
            FlyingRewardBehaviour* behaviour = panel->rewardBehaviour.Get();
            const FlyingRewardCollectionItem* look =
                FlyingRewardsCollection::GetRewardById(event.ConsumableId);
            if (behaviour == nullptr || look == nullptr) {
                show();
                return;
            }
            behaviour->Setup(*look);
            behaviour->StartAnimation(show);
        });
}

void SetBreakSnackAnimation::OnDestroy() { tokens.Reset(); }

// ---- animator state behaviours --------------------------------------------------

void MenuAnimationsBehaviour::OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo&,
                                           int) {
    // Reset on each entry, so a picked variation lasts until the state is entered again.
    animator.SetInteger(MenuAnimationIndex, 0);
    ++repetitionCount;
    // The upper bound is excluded: the defaults 2 and 5 draw 2, 3 or 4. Counts 1 and 2 never pass,
    // count 3 passes on a draw of 2, and count 5 passes on each draw, so a variation is picked on
    // the third to fifth entry.
    const std::int32_t repetitions = Platform::Random::Range(minRepetitions, maxRepetitions);
    if (repetitions < repetitionCount) {
        repetitionCount = 0;
        // Index 0 can be drawn too, which leaves the value just reset above.
        animator.SetInteger(MenuAnimationIndex, Platform::Random::Range(0, transitionOptions));
    }
}

void ServeSmashAnimationBehaviour::OnStateExit(Platform::Animator& animator,
                                               const Platform::AnimatorStateInfo&, int) {
    animator.SetBool(IsServing, false);
}

}  // namespace Corvalis::Match
