/*
 * Collects the statistics of one match while it is played and hands them out as a copy through
 * Current. Global match events drive the life cycle: finding an opponent clears the former match's
 * figures and subscribes to the driver's game events, the start sets the clock, and the end closes
 * the figures and unsubscribes. In between, the game event handlers count shots, abilities,
 * stamina drops, set scores and consumables. The figures stay readable after the end, until the
 * next opponent is found. Ratings and bot details follow their own event and are not cleared with
 * the rest.
 */
#include "analytics/matchstats/ServerMatchAnalyticsTracker.h"

#include <chrono>
#include <utility>

#include "characters/CharacterManager.h"
#include "characters/CollectionTypes.h"
#include "characters/Equipment.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/bots/BotMatcher.h"
#include "match/driver/MatchManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/util/WallClock.h"
#include "simulation/abilities/AbilityData.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/actions/Actions.h"
#include "simulation/bots/BotState.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/stamina/StaminaState.h"
#include "simulation/state/GameState.h"
#include "simulation/state/PlayerState.h"
#include "simulation/state/StatesManager.h"
#include "simulation/tuning/ParameterSets.h"
#include "tables/GameTables.h"

namespace Corvalis::Analytics {

namespace {

using Orvex::Core::GlobalEventDispatcher;
using Orvex::Tornel::Physics::ZRFloat;
namespace MatchEvents = Orvex::Corvalis::Events::Match;
namespace GameEvents = Events::Game::GameEvents;

constexpr const char* StaminaRecordId = "stamina";
constexpr const char* StaminaRecordRarity = "none";

// A jump smash, the ability's included.
bool IsJumpSmash(const std::shared_ptr<Simulation::AAction>& action) {
    // A null action counts as no jump smash, because dynamic_cast of a null pointer gives null.
    // IsServe relies on the same.
    return dynamic_cast<const Simulation::JumpSmashAction*>(action.get()) != nullptr;
}

bool IsServe(const std::shared_ptr<Simulation::AAction>& action) {
    return dynamic_cast<const Simulation::ClearServeAction*>(action.get()) != nullptr ||
           dynamic_cast<const Simulation::DropServeAction*>(action.get()) != nullptr;
}

// The display-name key of an ability id; empty when the content has no
// ability collection.
std::string AbilityNameOf(std::int32_t abilityId) {
    AbilitySystem::AbilityDataCollection* abilities = AbilitySystem::AbilityData::Values();
    return abilities != nullptr ? abilities->GetAbilityData(abilityId).DisplayNameTag : std::string();
}

Services::MatchUsedAbilityInfo NewAbilityInfo(Services::PerformerType performer,
                                              const ::PlayerState& player) {
    Services::MatchUsedAbilityInfo info;
    info.Performer = performer;
    // A player without an ability still gets an entry, with ProductID left at its default.
    if (player.AbilityState() != nullptr) info.ProductID = AbilityNameOf(player.AbilityState()->AbilityId);
    return info;
}

Services::JumpShotTracker NewJumpShotTracker(Services::PerformerType performer) {
    Services::JumpShotTracker tracker;
    tracker.playerType = performer;
    return tracker;
}

// The current state of the driver's history; null before it has one.
const ::GameState* CurrentStateOf(Match::MatchManager* driver) {
    // The result points into the driver's history, so callers read it at once and don't keep it.
    const Simulation::StatesManager* history = driver != nullptr ? driver->StateManager() : nullptr;
    return history != nullptr ? &history->GetCurrentGameStateReadonly() : nullptr;
}

}  // namespace

ServerMatchAnalyticsTracker::ServerMatchAnalyticsTracker() = default;

// The driver's dispatcher holds callbacks that capture this object, so they must be gone before it
// is. After OnDestroy the handle is already empty and the call does nothing.
ServerMatchAnalyticsTracker::~ServerMatchAnalyticsTracker() { UnsubscribeFromGameEvents(); }

// The callbacks capture this, which is why their subscriptions are kept as members and let go in
// OnDestroy. The game events of a match are not subscribed here, since they belong to a driver
// that changes from match to match.
void ServerMatchAnalyticsTracker::OnAwake() {
    subscriptions.push_back(GlobalEventDispatcher::Subscribe<MatchEvents::RatingsDefined>(
        [this](const MatchEvents::RatingsDefined& event) {
            OnRatingsDefined(event.PlayerRating, event.BotRatingVisual, event.BotRatingPhysical);
        }));
    subscriptions.push_back(GlobalEventDispatcher::Subscribe<MatchEvents::OpponentFound>(
        [this](const MatchEvents::OpponentFound&) { OpponentFoundHandler(); }));
    subscriptions.push_back(GlobalEventDispatcher::Subscribe<MatchEvents::Started>(
        [this](const MatchEvents::Started&) { OnMatchStarted(); }));
    subscriptions.push_back(GlobalEventDispatcher::Subscribe<MatchEvents::Ended>(
        [this](const MatchEvents::Ended&) { OnMatchEnded(); }));
    subscriptions.push_back(GlobalEventDispatcher::Subscribe<MatchEvents::OnBotDifficultyUpdate>(
        [this](const MatchEvents::OnBotDifficultyUpdate&) { OnBotDifficultyUpdate(); }));
    // The draw-limit update belongs to the match scene it was scheduled in.
    sceneUnloadedSubscription = Platform::Engine::Current().OnSceneUnloaded([this](Platform::Scene* scene) {
        // Other scenes may unload during a match, so the scene is compared before the update is
        // cancelled.
        if (drawLimitUpdate && drawLimitUpdate->scene == scene) CancelDrawLimitUpdate();
    });
}

void ServerMatchAnalyticsTracker::OnDestroy() {
    subscriptions.clear();
    sceneUnloadedSubscription = Platform::Subscription();
    CancelDrawLimitUpdate();
    UnsubscribeFromGameEvents();
}

std::int64_t ServerMatchAnalyticsTracker::NowUnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(Platform::WallClock::UtcNow().time_since_epoch())
        .count();
}

// Refreshes the duration while the match is on. Once the driver is gone or stops playing,
// hasMatchStarted falls and the last value stays, until another Started event sets the flag again.
// matchStarted is left alone, because OnMatchEnded needs it.
void ServerMatchAnalyticsTracker::Update() {
    Match::MatchManager* driver = Match::MatchManager::Instance();
    if (driver == nullptr || !driver->IsPlaying) {
        hasMatchStarted = false;
    } else if (hasMatchStarted) {
        matchDuration = static_cast<std::int32_t>(NowUnixSeconds() - matchStartTimestamp);
    }
}

Services::MatchStatistics ServerMatchAnalyticsTracker::Current() const {
    Services::MatchStatistics statistics;
    statistics.MatchDuration = matchDuration;
    statistics.MatchAbilitiesInfo = MatchAbilitiesInfo();
    // Unlike the other figures, the equipment is not recorded during the match: it is what is
    // selected at the moment of this call.
    statistics.LocalPlayerMatchEquipmentInfo = GetLocalPlayerMatchEquipmentInfo();
    statistics.BotMatchBotDetails = botMatchBotDetails;
    statistics.MatchSetResults = matchSetResults;
    statistics.StaminaBellowThresholdLevelCount = staminaBellowThresholdLevelCount;
    statistics.ConsumableUsages = consumableUsages;
    statistics.OpponentConsumableUsages = opponentConsumableUsages;
    statistics.JumpShotTrackers = jumpShotTrackers;
    statistics.PlayerRating = playerRating;
    statistics.BotRatingPhysical = botRatingPhysical;
    statistics.BotRatingVisual = botRatingVisual;
    return statistics;
}

// The user's entry comes before the opponent's. The list is empty until an opponent was found with
// a game state at hand.
std::vector<Services::MatchUsedAbilityInfo> ServerMatchAnalyticsTracker::MatchAbilitiesInfo() const {
    std::vector<Services::MatchUsedAbilityInfo> abilities;
    if (playerUsedAbilityInfo) abilities.push_back(*playerUsedAbilityInfo);
    if (opponentUsedAbilityInfo) abilities.push_back(*opponentUsedAbilityInfo);
    return abilities;
}

std::vector<Services::MatchEquipmentInfo> ServerMatchAnalyticsTracker::GetLocalPlayerMatchEquipmentInfo() {
    std::vector<Services::MatchEquipmentInfo> equipment;
    for (const Characters::Equipment* item :
         Characters::CharacterManager::Instance().GetSelectedEquipments()) {
        if (item == nullptr) continue;
        equipment.push_back({item->ProductId(), Characters::ToName(item->GetTabID())});
    }
    return equipment;
}

void ServerMatchAnalyticsTracker::OnRatingsDefined(std::int32_t playerRatingValue,
                                                   std::int32_t botRatingVisualValue,
                                                   std::int32_t botRatingPhysicalValue) {
    playerRating = playerRatingValue;
    botRatingVisual = botRatingVisualValue;
    botRatingPhysical = botRatingPhysicalValue;
    // The one place where the bot details are cleared. OpponentFoundHandler leaves them and the
    // ratings as they are, so values set before the opponent is announced survive its reset.
    botMatchBotDetails = {};
    UpdateBotDetails();
}

void ServerMatchAnalyticsTracker::OnBotDifficultyUpdate() { UpdateBotDetails(); }

// Appends an entry instead of replacing the last, so the list is a history of the bot's settings:
// one ratings event and two difficulty updates with a bot present give three entries. With no bot
// nothing is added.
void ServerMatchAnalyticsTracker::UpdateBotDetails() {
    Match::MatchManager* driver = Match::MatchManager::Instance();
    const Simulation::BotState* bot = driver != nullptr ? driver->CurrentBotState() : nullptr;
    if (bot == nullptr) return;
    Services::MatchBotDetail detail;
    detail.BotId = bot->Settings().Id();
    detail.BotDifficulty = bot->Settings().Difficulty().value_or(std::string());
    // Level 0 stands for a bot without a profile, as the empty string does for a missing
    // difficulty.
    detail.BotLevel = bot->Profile() != nullptr ? static_cast<std::int32_t>(bot->Profile()->Level) : 0;
    // The bot is the state's PlayerTwo. Before the driver has a state the entry is still added,
    // with MaxStamina at its default.
    if (const ::GameState* state = CurrentStateOf(driver))
        detail.MaxStamina = state->PlayerTwo.Stamina.Value().IntValue();
    botMatchBotDetails.push_back(std::move(detail));
}

void ServerMatchAnalyticsTracker::OpponentFoundHandler() {
    // A new match: whatever was pending for the last one is void.
    CancelDrawLimitUpdate();
    // Must come before the new subscription: subscribedDriver remembers one driver, and
    // overwriting it would leave the callbacks on the former one.
    UnsubscribeFromGameEvents();
    hasMatchStarted = false;
    matchStarted = false;
    matchStartTimestamp = 0;
    staminaBellowThresholdLevelCount = 0;
    matchDuration = 0;

    Match::MatchManager* driver = Match::MatchManager::Instance();
    playerUsedAbilityInfo.reset();
    opponentUsedAbilityInfo.reset();
    // Without a state both entries stay empty, and the ability handlers then count nothing for
    // this match.
    if (const ::GameState* state = CurrentStateOf(driver)) {
        playerUsedAbilityInfo = NewAbilityInfo(Services::PerformerType::User, state->PlayerOne);
        opponentUsedAbilityInfo = NewAbilityInfo(Services::PerformerType::Bot, state->PlayerTwo);
    }
    consumableUsages = {};
    opponentConsumableUsages = {};
    // One blank result is open from the start, and currentSetResult is the index of the open one.
    // OnSetEnded keeps this up by adding the next.
    matchSetResults = {Services::MatchSetResult{}};
    currentSetResult = 0;
    // The order matters: JumpShotTrackerOf takes index 0 for the user and 1 for the bot.
    jumpShotTrackers = {NewJumpShotTracker(Services::PerformerType::User),
                        NewJumpShotTracker(Services::PerformerType::Bot)};

    // Tested this late so that the former match's figures are cleared even when there is no driver
    // to subscribe to.
    if (driver == nullptr) return;
    SubscribeToGameEvents(*driver);
    driver->UpdateRewardTokenMidGame();
}

// Sets both start flags. Update may lower hasMatchStarted before the end is announced, while
// matchStarted holds until the next opponent is found.
void ServerMatchAnalyticsTracker::OnMatchStarted() {
    hasMatchStarted = true;
    matchStartTimestamp = NowUnixSeconds();
    matchStarted = true;

    // A start that comes twice must not leave two timers running.
    CancelDrawLimitUpdate();
    Match::MatchManager* driver = Match::MatchManager::Instance();
    if (driver == nullptr || !IsActiveAndEnabled()) return;
    const float drawLimit =
        Orvex::Corvalis::Debug::GeneralParameters::MaximumDurationOfMatchForDraw().Value();
    ScheduledUpdate scheduled;
    scheduled.driver = Platform::Handle<Match::MatchManager>(driver);
    // The scene is remembered so that its unloading can cancel the wait, even if the driver is
    // gone by then.
    scheduled.scene = driver->GetGameObject()->GetScene();
    // Stored before the routine starts, because the routine reads it. It is tested again
    // afterwards, since a routine that has already run through has cleared it and there is nothing
    // left to attach to.
    drawLimitUpdate = std::move(scheduled);
    Platform::Coroutine routine = StartCoroutine(DrawLimitUpdateRoutine(drawLimit));
    if (drawLimitUpdate) drawLimitUpdate->routine = std::move(routine);
}

Platform::Enumerator ServerMatchAnalyticsTracker::DrawLimitUpdateRoutine(float seconds) {
    co_yield Platform::WaitForSeconds{seconds};
    // Owned by this component: it stops when the component goes.
    if (!drawLimitUpdate) co_return;
    // The driver is copied out before the record is cleared. Clearing comes before the update
    // call, so that a cancel reached from within it finds nothing pending and does not stop the
    // routine that is running.
    const Platform::Handle<Match::MatchManager> driver = drawLimitUpdate->driver;
    drawLimitUpdate.reset();
    // Only the match that scheduled it, while it is still on.
    if (driver == nullptr || !driver->IsConnectionOpen() || driver->IsForcedExit()) co_return;
    driver->UpdateRewardTokenMidGame();
}

void ServerMatchAnalyticsTracker::CancelDrawLimitUpdate() {
    if (!drawLimitUpdate) return;
    // Copied first, because the reset destroys the record that holds it. A routine that has
    // finished or was never attached is not stopped.
    const Platform::Coroutine routine = drawLimitUpdate->routine;
    drawLimitUpdate.reset();
    if (routine.IsValid() && !routine.IsDone()) StopCoroutine(routine);
}

void ServerMatchAnalyticsTracker::OnMatchEnded() {
    hasMatchStarted = false;
    // Drops the blank result that OnSetEnded opened after the last set: sets of 21:15 and 21:18
    // leave three entries, of which two stay. currentSetResult then equals the size, so the range
    // tests in the score handlers keep a late score out.
    if (!matchSetResults.empty()) matchSetResults.pop_back();
    // Asks matchStarted and not hasMatchStarted, which Update may have lowered already. An end
    // without a start leaves the duration at 0.
    if (matchStarted) matchDuration = static_cast<std::int32_t>(NowUnixSeconds() - matchStartTimestamp);
    UnsubscribeFromGameEvents();
    CancelDrawLimitUpdate();
}

// Passes this as the owner under which UnsubscribeFromGameEvents later removes the callbacks. An
// event type added here needs its removal there, or its callback would outlive the match.
void ServerMatchAnalyticsTracker::SubscribeToGameEvents(Match::MatchManager& driver) {
    Events::Game::KRNGameEventDispatcher& events = driver.GameEvents();
    events.AddSubscriber<GameEvents::ScoreChanged>(
        [this](const GameEvents::ScoreChanged& e) { OnPlayerScored(e); }, this);
    events.AddSubscriber<GameEvents::StaminaChanged>(
        [this](const GameEvents::StaminaChanged& e) { OnStaminaChanged(e); }, this);
    events.AddSubscriber<GameEvents::SetEnded>([this](const GameEvents::SetEnded& e) { OnSetEnded(e); },
                                               this);
    events.AddSubscriber<GameEvents::AbilityCharged>(
        [this](const GameEvents::AbilityCharged& e) { OnAbilityChargeCompleted(e); }, this);
    events.AddSubscriber<GameEvents::AbilityEnabled>(
        [this](const GameEvents::AbilityEnabled& e) { AbilityEnabledHandler(e); }, this);
    events.AddSubscriber<GameEvents::ActionTriggered>(
        [this](const GameEvents::ActionTriggered& e) { ActionTriggeredHandler(e); }, this);
    events.AddSubscriber<GameEvents::AbilityDisabled>(
        [this](const GameEvents::AbilityDisabled& e) { AbilityDeactivatedHandler(e); }, this);
    events.AddSubscriber<GameEvents::ConsumableDrinkUsed>(
        [this](const GameEvents::ConsumableDrinkUsed& e) { OnConsumableDrinkUsed(e); }, this);
    events.AddSubscriber<GameEvents::ConsumableSnackUsed>(
        [this](const GameEvents::ConsumableSnackUsed& e) { OnConsumableSnackUsed(e); }, this);
    subscribedDriver = Platform::Handle<Match::MatchManager>(&driver);
}

void ServerMatchAnalyticsTracker::UnsubscribeFromGameEvents() {
    Match::MatchManager* driver = subscribedDriver.Get();
    // Cleared before the null test, so a second call does nothing. A driver that is already
    // destroyed gives null, and there is no dispatcher left to remove from.
    subscribedDriver = nullptr;
    if (driver == nullptr) return;
    Events::Game::KRNGameEventDispatcher& events = driver->GameEvents();
    events.RemoveSubscriber<GameEvents::ScoreChanged>(this);
    events.RemoveSubscriber<GameEvents::StaminaChanged>(this);
    events.RemoveSubscriber<GameEvents::SetEnded>(this);
    events.RemoveSubscriber<GameEvents::AbilityCharged>(this);
    events.RemoveSubscriber<GameEvents::AbilityEnabled>(this);
    events.RemoveSubscriber<GameEvents::ActionTriggered>(this);
    events.RemoveSubscriber<GameEvents::AbilityDisabled>(this);
    events.RemoveSubscriber<GameEvents::ConsumableDrinkUsed>(this);
    events.RemoveSubscriber<GameEvents::ConsumableSnackUsed>(this);
}

// Player id 0 is the user and any other id the opponent. Null means that no entry was made for
// this match, and the callers then skip the count.
Services::MatchUsedAbilityInfo* ServerMatchAnalyticsTracker::AbilityInfoOf(std::int32_t playerId) noexcept {
    std::optional<Services::MatchUsedAbilityInfo>& info =
        playerId == 0 ? playerUsedAbilityInfo : opponentUsedAbilityInfo;
    return info ? &*info : nullptr;
}

Services::JumpShotTracker& ServerMatchAnalyticsTracker::JumpShotTrackerOf(std::int32_t playerId) noexcept {
    // Indexes without a range test, so callers first make sure that there are two trackers.
    return jumpShotTrackers[playerId == 0 ? 0 : 1];
}

void ServerMatchAnalyticsTracker::OnPlayerScored(const GameEvents::ScoreChanged& event) {
    Match::MatchManager* driver = subscribedDriver.Get();
    if (currentSetResult < matchSetResults.size()) {
        Services::MatchSetResult& set = matchSetResults[currentSetResult];
        if (driver != nullptr && event.ScorePlayerId() == driver->PlayerId) {
            // The event carries the scorer's new total, not a difference, so it is stored and not
            // added.
            set.PlayerScore = event.Score;
        } else {
            set.OpponentScore = event.Score;
        }
    }
    if (const ::GameState* state = event.GameState(); state != nullptr && jumpShotTrackers.size() == 2) {
        const std::int32_t scorer = event.ScorePlayerId();
        const ::PlayerState& scorerState = GameStateExtensions::GetPlayerStateReadonly(*state, scorer);
        const ::PlayerState& otherState = state->GetOtherPlayerStateReadonly(scorer);
        // The last touch tells who decided the rally. If the scorer touched last, his jump smash
        // won the point; if the other player did, his smash lost it. With player 0 smashing out,
        // player 1 scores, the last touch is 0, and player 0 gets one unsuccessful smash.
        if (state->BallState.LastPlayerIdToTouch == scorer) {
            if (IsJumpSmash(scorerState.LastTriggeredAction)) ++JumpShotTrackerOf(scorer).SuccessfulJumpSmash;
        } else if (IsJumpSmash(otherState.LastTriggeredAction)) {
            ++JumpShotTrackerOf(otherState.Id).UnsuccessfulJumpSmash;
        }
    }
    if (driver != nullptr) driver->UpdateRewardTokenMidGame();
}

void ServerMatchAnalyticsTracker::ActionTriggeredHandler(const GameEvents::ActionTriggered& event) {
    if (jumpShotTrackers.size() != 2) return;
    const std::int32_t actor = event.PlayerState.Id;
    // Any stroke but a serve answers the other player's last action, so a jump smash there was
    // returned. A serve opens a new rally, and the other's last action still belongs to the one
    // before.
    if (!IsServe(event.Action)) {
        if (const ::GameState* state = event.GameState()) {
            const ::PlayerState& other = state->GetOtherPlayerStateReadonly(actor);
            if (IsJumpSmash(other.LastTriggeredAction)) ++JumpShotTrackerOf(other.Id).ReturnedJumpSmashes;
        }
    }
    if (IsJumpSmash(event.Action)) ++JumpShotTrackerOf(actor).JumpSmashCount;
    if (dynamic_cast<const Simulation::JumpShotAction*>(event.Action.get()) != nullptr) {
        ++JumpShotTrackerOf(actor).JumpShotCount;
    }
}

// Counts an activation, while a use is counted when the ability is switched off again. An ability
// still on when the match ends therefore counts as pressed but not as used.
void ServerMatchAnalyticsTracker::AbilityEnabledHandler(const GameEvents::AbilityEnabled& event) {
    if (event.AbilityState == nullptr) return;
    if (Services::MatchUsedAbilityInfo* info = AbilityInfoOf(event.AbilityState->PlayerId))
        ++info->TimesPressed;
}

void ServerMatchAnalyticsTracker::AbilityDeactivatedHandler(const GameEvents::AbilityDisabled& event) {
    if (event.AbilityState == nullptr) return;
    if (Services::MatchUsedAbilityInfo* info = AbilityInfoOf(event.AbilityState->PlayerId)) ++info->TimesUsed;
}

void ServerMatchAnalyticsTracker::OnAbilityChargeCompleted(const GameEvents::AbilityCharged& event) {
    if (event.State == nullptr) return;
    if (Services::MatchUsedAbilityInfo* info = AbilityInfoOf(event.State->PlayerId)) ++info->ReadyAmount;
}

void ServerMatchAnalyticsTracker::OnStaminaChanged(const GameEvents::StaminaChanged& event) {
    if (event.State == nullptr) return;
    // The setting is a share of the maximum, so the limit grows with the stamina bar: 0.25 of 100
    // gives 25.
    const ZRFloat threshold =
        ZRFloat::FromNumber(Orvex::Corvalis::Debug::StaminaParameters::StaminaLowThreshold().Value()) *
        event.State->BarState.Maximum();
    // Counts the crossing, not the time spent below. With a limit of 25, going from 30 to 25
    // counts, from 25 to 20 does not, and after a recovery to 40 a fall to 10 counts again.
    if (event.PreviousValue > threshold && event.State->BarState.Current <= threshold) {
        ++staminaBellowThresholdLevelCount;
    }
}

void ServerMatchAnalyticsTracker::OnSetEnded(const GameEvents::SetEnded& event) {
    if (currentSetResult < matchSetResults.size()) {
        // The set's final score replaces the running one kept by OnPlayerScored.
        matchSetResults[currentSetResult].OpponentScore = event.OpponentScore;
        matchSetResults[currentSetResult].PlayerScore = event.PlayerScore;
    }
    // Opens the next set's result at once, even after the last set; OnMatchEnded takes the surplus
    // one away.
    matchSetResults.push_back(Services::MatchSetResult{});
    currentSetResult = matchSetResults.size() - 1;

    const ::GameState* state = event.GameState();
    if (state == nullptr) return;
    // Breaks are numbered one below the state's set number: set number 2 gives break 1.
    const std::int32_t breakNumber = state->GetSetNumber() - 1;
    // Stamina at the break is stored in the shape of a consumable: amount used 0, and the same
    // value before and after.
    const auto staminaRecord = [breakNumber](std::int32_t stamina) {
        return Services::ConsumableUsages{breakNumber, StaminaRecordId, StaminaRecordRarity,
                                          0,           stamina,         stamina};
    };
    // Assigned by key, so a second set end for the same break replaces the record instead of
    // adding one.
    consumableUsages[{breakNumber, StaminaRecordId}] = staminaRecord(event.PlayerStamina);
    opponentConsumableUsages[{breakNumber, StaminaRecordId}] = staminaRecord(event.OpponentStamina);
}

void ServerMatchAnalyticsTracker::OnConsumableDrinkUsed(const GameEvents::ConsumableDrinkUsed& event) {
    // Without a state the value before use also serves as the value after, which records the use
    // as having changed nothing.
    const std::int32_t after =
        event.State != nullptr ? event.State->BarState.Current.IntValue() : event.BaseValue;
    AddConsumableUse(event.PlayerId, event.SetNumber, event.ConsumableId, event.Rarity, event.BaseValue,
                     after);
}

void ServerMatchAnalyticsTracker::OnConsumableSnackUsed(const GameEvents::ConsumableSnackUsed& event) {
    // A snack is measured in ability charges, where a drink is measured in stamina.
    const std::int32_t after = event.State != nullptr ? event.State->NumberOfCharges : event.BaseValue;
    AddConsumableUse(event.PlayerId, event.SetNumber, event.ConsumableId, event.Rarity, event.BaseValue,
                     after);
}

// Keeps one record per break and consumable on the side of the player who used it. The first use
// fixes the rarity and the value before; later ones raise the amount and move the value after. Two
// drinks in one break, 40 to 55 and then 50 to 65, become one record with amount 2, before 40 and
// after 65.
void ServerMatchAnalyticsTracker::AddConsumableUse(std::int32_t playerId, std::int32_t breakNumber,
                                                   const std::string& consumableId, const std::string& rarity,
                                                   std::int32_t valueBefore, std::int32_t valueAfter) {
    auto& usages = playerId == 0 ? consumableUsages : opponentConsumableUsages;
    const Services::BreakConsumable key{breakNumber, consumableId};
    auto found = usages.find(key);
    if (found == usages.end()) {
        usages.emplace(
            key, Services::ConsumableUsages{breakNumber, consumableId, rarity, 1, valueBefore, valueAfter});
        return;
    }
    ++found->second.UsedAmount;
    found->second.ValueAfterUsage = valueAfter;
}

}  // namespace Corvalis::Analytics
