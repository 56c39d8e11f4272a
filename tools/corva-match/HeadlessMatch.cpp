/*
 * Plays whole matches with no display: a host sets up the engine, configuration and tuning once,
 * then PlayMatch builds a driver, a bot and a stepper and runs engine frames until the match ends
 * or reaches its frame limit. In a fixed step the keys go into the input mixer, the frame is
 * simulated, and its events reach subscribers that fill the MatchResult. Tuning, match constants
 * and installed drivers are process-wide, so matches run one after another, each first restoring
 * the snapshotted tuning values. A replay takes the same path with a recorded first state, bot and
 * keys.
 */
#include "HeadlessMatch.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "core/config/ConfigurationService.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "simulation/bots/BotConfigurator.h"
#include "simulation/bots/BotState.h"
#include "simulation/bots/SetBreakBotController.h"
#include "simulation/bots/StrategySelector.h"
#include "simulation/consumables/IConsumableService.h"
#include "simulation/math/RandomGenerator.h"
#include "simulation/phases/GamePhaseController.h"
#include "simulation/phases/ISetBreakContext.h"
#include "simulation/phases/RallyPhases.h"
#include "simulation/player/PlayerController.h"
#include "simulation/player/ReachCalculator.h"
#include "simulation/rules/AGamePhase.h"
#include "simulation/rules/GameEndConditionFactory.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/GameRulesController.h"
#include "simulation/rules/GlobalEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/GameController.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/GameState.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/MatchClock.h"
#include "simulation/state/MatchConstants.h"
#include "simulation/state/StatesManager.h"
#include "simulation/state/WorldBoundaries.h"
#include "simulation/stats/ICorvaAvatar.h"
#include "simulation/stats/IStatsEnvironment.h"
#include "simulation/tuning/ConfigReader.h"
#include "simulation/tuning/GameplayConfigurationTables.h"
#include "simulation/tuning/ParameterSets.h"
#include "simulation/tuning/TuningMatchConstantsSource.h"
#include "tables/GameContent.h"
#include "tables/GameTables.h"

namespace Corvalis::Tools {

namespace {

using Corvalis::Simulation::BotState;
using Corvalis::Simulation::IMatchDriver;
using Corvalis::Simulation::StatesManager;
using Orvex::Configuration::ConfigurationService;
using Orvex::Corvalis::Debug::GeneralParameters;
using Orvex::Corvalis::Debug::OptionValue;
using Orvex::Tornel::Physics::ZRFloat;
namespace CorvaStats = Orvex::Corvalis::CorvaStats;
namespace GameEvents = Events::Game::GameEvents;

// A character with the bundled base stats, at level 1.
class ContentAvatar final : public CorvaStats::ICorvaAvatar {
public:
    // The row is read only during construction. Speed and jump pass the row's value for both
    // arguments after the level; the other values are converted to float first.
    explicit ContentAvatar(const Configuration::CharacterStatsBaseValue& row)
        : speed(std::make_unique<CorvaStats::SpeedStats>(1, row.Speed(), row.Speed())),
          stamina(std::make_unique<CorvaStats::StaminaStats>(1, static_cast<float>(row.Stamina()),
                                                             static_cast<float>(row.Stamina()))),
          jump(std::make_unique<CorvaStats::JumpStats>(1, row.Jump(), row.Jump())),
          force(std::make_unique<CorvaStats::ForceStats>(
              1,
              std::make_shared<CorvaStats::ClearSmashForceStats>(static_cast<float>(row.ClearSmashForce())),
              std::make_shared<CorvaStats::DropSmashForceStats>(static_cast<float>(row.DropSmashForce())),
              1)),
          skill(std::make_unique<CorvaStats::SkillStats>(1,
                                                         std::make_shared<CorvaStats::ClearSmashSkillStats>(
                                                             static_cast<float>(row.ClearSmashSkillPoints())),
                                                         std::make_shared<CorvaStats::DropSmashSkillStats>(
                                                             static_cast<float>(row.DropSmashSkillPoints())),
                                                         std::make_shared<CorvaStats::JumpSmashSkillStats>(
                                                             static_cast<float>(row.JumpSmashSkillPoints())),
                                                         1)) {}

    // The stat getters return references into objects this avatar owns, so a caller must keep the
    // avatar alive for as long as it uses them. The shared_ptr from MakeContentAvatar does that
    // for both players.
    [[nodiscard]] const CorvaStats::SpeedStats& SpeedStats() const override { return *speed; }
    [[nodiscard]] const CorvaStats::StaminaStats& StaminaStats() const override { return *stamina; }
    [[nodiscard]] const CorvaStats::JumpStats& JumpStats() const override { return *jump; }
    [[nodiscard]] const CorvaStats::ForceStats& ForceStats() const override { return *force; }
    [[nodiscard]] const CorvaStats::SkillStats& SkillStats() const override { return *skill; }
    // Ability id, charges and total power are fixed at 0, because nothing from the base stats row
    // feeds them.
    [[nodiscard]] std::int32_t AbilityId() const override { return 0; }
    [[nodiscard]] std::int32_t AbilityCharges() const override { return 0; }
    [[nodiscard]] float TotalPower() const override { return 0; }

private:
    std::unique_ptr<CorvaStats::SpeedStats> speed;
    std::unique_ptr<CorvaStats::StaminaStats> stamina;
    std::unique_ptr<CorvaStats::JumpStats> jump;
    std::unique_ptr<CorvaStats::ForceStats> force;
    std::unique_ptr<CorvaStats::SkillStats> skill;
};

// The match driver of the headless match: the state history, the event
// queue, the bot state, and the set break's context (the bot's set-break
// controller over the match's consumables).
class HeadlessMatchDriver final : public IMatchDriver, public ::Gameplay::Phases::ISetBreakContext {
public:
    // Installs itself as the process-wide driver and set-break context, so code that looks these
    // up finds this match. The object must stay at one address while installed, hence the deleted
    // copy operations. StateManager() is null until Prepare runs.
    HeadlessMatchDriver() {
        IMatchDriver::Install(this);
        ISetBreakContext::Install(this);
    }
    // The order matters: the bot state stops following tuning first, then the history is destroyed
    // while this driver is still installed, and only then are the global pointers cleared. The
    // driver pointer is cleared only if it still points here, so a driver installed later is not
    // removed.
    ~HeadlessMatchDriver() override {
        if (botState != nullptr) botState->StopFollowingTuning();
        states.reset();
        ISetBreakContext::Install(nullptr);
        if (IMatchDriver::Current() == this) IMatchDriver::Install(nullptr);
    }
    HeadlessMatchDriver(const HeadlessMatchDriver&) = delete;
    HeadlessMatchDriver& operator=(const HeadlessMatchDriver&) = delete;

    // The history over the host's ring, whose slots the last match left there.
    void Prepare(const GameState& initialState, Simulation::StateRing& ring) {
        // The hooks connect the game controller to the real player controller factory and rules
        // step. They are moved into the controller, so they must be filled in before it is built.
        Simulation::GameControllerHooks hooks;
        hooks.CreatePlayerController = &Simulation::PlayerController::Create;
        hooks.RulesStep = &Gameplay::Rules::GameRulesController::StepFrame;
        auto controller =
            std::make_unique<Simulation::GameController>(initialState, events, std::move(hooks));
        // The controller and the history get the same initial state and the same dispatcher, so
        // events raised while simulating are the ones MatchStepper delivers. The ring belongs to
        // the host and must outlive this history.
        states = std::make_unique<StatesManager>(initialState, std::move(controller), 600, events, ring);
    }

    [[nodiscard]] Events::Game::KRNGameEventDispatcher& GameEvents() override { return events; }
    [[nodiscard]] StatesManager* StateManager() override { return states.get(); }
    [[nodiscard]] const StatesManager* StateManager() const override { return states.get(); }
    [[nodiscard]] BotState* CurrentBotState() override { return botState.get(); }
    // There is no ball view in a headless match, so callers get null.
    [[nodiscard]] Simulation::IBallView* BallView() override { return nullptr; }

    [[nodiscard]] std::uint32_t LocalPlayerTotalMatches() const override { return 1000; }
    [[nodiscard]] float SetBreakMessageDuration() const override { return 1.0f; }
    [[nodiscard]] std::unique_ptr<::Gameplay::Phases::ISetBreakBot> CreateSetBreakBot() override {
        return std::make_unique<Simulation::SetBreakBotController>(consumables);
    }

    std::unique_ptr<BotState> botState;

private:
    Events::Game::KRNGameEventDispatcher events;
    std::unique_ptr<StatesManager> states;
    Consumables::MatchConsumableService consumables;
};

// Runs the match's fixed step inside the engine's fixed step: the step-start
// event (the scripted player's key, the bot's planning), the frame, then the
// delivery of the frame's events.
class MatchStepper final : public Platform::Component {
public:
    // These raw pointers belong to PlayMatch, which sets them before the first engine frame runs
    // and keeps their targets alive until the stepper's object has been destroyed.
    HeadlessMatchDriver* driver = nullptr;
    const MatchResult* result = nullptr;
    ScriptedPlayer scripted;
    std::int32_t steps = 0;
    std::int32_t frameLimit = 0;
    // A recorded match to play again: its keys in place of the scripted
    // player's and the bot's (which still plans).
    const MatchRecording* recording = nullptr;

    // True once the GameEnded subscriber has set Ended or the step count has reached the limit. A
    // frameLimit of 0 or less is done before the first step.
    [[nodiscard]] bool Done() const { return result->Ended || steps >= frameLimit; }

    void FixedUpdate() override {
        // An engine frame holds several fixed steps, so a match can finish partway through one.
        // With a limit of 12 and five steps per frame, the third frame simulates two steps and the
        // other three return here, leaving the history at the last played frame.
        if (Done()) return;
        StatesManager& states = *driver->StateManager();
        // The scripted keys are stored under the current LastKeyFrame, before UpdateNextFrame
        // consumes that frame's input. A replay skips the script altogether, so its serve counter
        // does not move either.
        if (recording == nullptr) scripted.AddInput(states);
        Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Match::FixedUpdateStarting(
            states.GetLastGameStateReadonly(), states.LastKeyFrame));
        // Must come after the step-start event, since the bot plans its keys during that event.
        // Replaying earlier would leave the bot's keys mixed with the recorded ones.
        if (recording != nullptr) ReplayKeys(states);
        states.UpdateNextFrame();
        // LastKeyFrame is read again here, after the update, so events are delivered against the
        // newest frame. The subscribers therefore see the state that the step has just produced.
        driver->GameEvents().OnUpdate(states.LastKeyFrame);
        driver->GameEvents().OnLateUpdate();
        ++steps;
    }

private:
    // The frame's recorded keys, alone: the bot's plan goes.
    void ReplayKeys(StatesManager& states) const {
        // Both players' inputs are dropped, even for a frame with no recorded keys; otherwise the
        // bot's plan would act where the recording had none.
        states.InputMixer.DiscardInput(0);
        states.InputMixer.DiscardInput(1);
        const auto frame = static_cast<std::size_t>(states.LastKeyFrame);
        // Past the end of the recording neither player presses anything, and the match runs on
        // until it ends or reaches the limit.
        if (frame >= recording->Inputs.size()) return;
        for (const auto& key : recording->Inputs[frame]) {
            // The mixer gets its own copy of the key, so the recording stays unchanged and can be
            // replayed again. A null entry means that player had no key in this frame.
            if (key != nullptr) states.InputMixer.AddInput(std::make_shared<InputKey>(*key));
        }
    }
};

}  // namespace

// Scans the whole table, since the rows need no particular order. For a tier with limits 5, 2 and
// -1, the first row is taken, the second replaces it because 2 < 5, and the third is skipped as
// negative, so the row with 2 wins. On equal limits the earlier row stays. A missing table ends in
// the same exception as a tier with no usable row.
std::string DifficultyOfTier(const std::string& tier) {
    const auto table = ConfigurationService::Get<Configuration::BotTierWinStreaks>();
    std::string best;
    std::int32_t bestLimit = 0;
    if (table != nullptr) {
        for (const auto& entry : *table) {
            const auto& row = *entry.Row;
            if (row.TierId() != tier || !row.Difficulty().has_value() || row.WinStreakUpperLimit() < 0)
                continue;
            if (best.empty() || row.WinStreakUpperLimit() < bestLimit) {
                best = *row.Difficulty();
                bestLimit = row.WinStreakUpperLimit();
            }
        }
    }
    if (best.empty()) throw std::runtime_error("The tier '" + tier + "' has no bot difficulty.");
    return best;
}

namespace {

// Looks the tier up before writing anything, so an unknown tier throws with the settings
// untouched. The points to win a set go to both GameSettings and the MaxScore tuning value, and
// the two must agree. PlayMatch calls this after restoring the snapshot, so the tier's rules
// override the content's values.
void ApplyTierRules(const std::string& tier) {
    const auto table = ConfigurationService::Get<Configuration::GameplayTierSettings>();
    const auto row = table != nullptr ? table->Find(tier) : nullptr;
    if (row == nullptr) throw std::runtime_error("Unknown tier '" + tier + "'.");
    Simulation::GameSettings::SetMaxScore(row->PointsToWinSet());
    Simulation::GameSettings::SetSetBreakDuration(row->SetBreakDuration());
    GeneralParameters::MaxScore().SetValue(OptionValue(row->PointsToWinSet()));
    GeneralParameters::ScoreDifferenceToWinSet().SetValue(OptionValue(row->PointDifferenceToWinSet()));
    GeneralParameters::SetScoreToWinGame().SetValue(OptionValue(row->SetsToWin()));
    GeneralParameters::SetDifferenceToWinGame().SetValue(OptionValue(row->SetDifferenceToWinMatch()));
}

// Builds the state before any phase has been entered: NoPhase is a placeholder that PlayMatch
// replaces with Repositioning before the first step. WinnerID starts at -1 because 0 and 1 are
// player ids. Both players share the one avatar, and each match gets its own simulation random
// generator.
GameState MakeInitialState(const std::shared_ptr<const CorvaStats::ICorvaAvatar>& avatar) {
    GameState state;
    state.GamePhase = std::make_shared<::Gameplay::Phases::NoPhase>();
    state.RandomGenerator = std::make_shared<Orvex::Tornel::Physics::RandomGenerator>();
    state.NetWallHeight =
        Orvex::Corvalis::Stats::Attribute(Simulation::WorldBoundaries::Net::BaseWallHeight());
    state.WinnerID = -1;
    state.BallState.Initialize();
    state.PlayerOne.Initialize(0, avatar);
    state.PlayerTwo.Initialize(1, avatar);
    return state;
}

// The tuning values a match sets besides the bot's mirrored row (which every
// bot state writes anew): the tier's rules and the game mode, as the content
// gives them.
class TuningSnapshot {
public:
    // Must run after the configuration has been parsed into the tuning values and before the first
    // match changes them; otherwise Restore would bring back the wrong baseline.
    void Take() {
        maxScore = GeneralParameters::MaxScore().Value();
        scoreDifference = GeneralParameters::ScoreDifferenceToWinSet().Value();
        setsToWin = GeneralParameters::SetScoreToWinGame().Value();
        setDifference = GeneralParameters::SetDifferenceToWinGame().Value();
        gameMode = GeneralParameters::GameMode().Value();
    }
    // Undoes what the last match wrote. Without it, a match played with an explicit Mode would
    // pass that mode on to a following match whose Mode is empty, because an empty Mode means
    // whatever value GameMode holds.
    void Restore() const {
        GeneralParameters::MaxScore().SetValue(OptionValue(maxScore));
        GeneralParameters::ScoreDifferenceToWinSet().SetValue(OptionValue(scoreDifference));
        GeneralParameters::SetScoreToWinGame().SetValue(OptionValue(setsToWin));
        GeneralParameters::SetDifferenceToWinGame().SetValue(OptionValue(setDifference));
        GeneralParameters::GameMode().SetValue(OptionValue(gameMode));
    }

private:
    std::int32_t maxScore = 0;
    std::int32_t scoreDifference = 0;
    std::int32_t setsToWin = 0;
    std::int32_t setDifference = 0;
    std::string gameMode;
};

// The full reset, for the start and end of a host. Between matches PlayMatch leaves out
// ResetTuning and restores the snapshot instead, because the tuning is loaded from the content
// only once per host.
void ResetMatchState() {
    Simulation::ResetMatchConstants();
    Orvex::Corvalis::Debug::ResetTuning();
    Simulation::StrategySelector::ClearCache();
}

// The one draw a bot state makes, choosing among the rows of its difficulty:
// the recorded row's place among them.
class RowChoice final : public Platform::IRandomSource {
public:
    explicit RowChoice(std::int32_t index) : index(index) {}
    void InitState(std::int32_t) override {}
    float Value() override { return 0.0f; }
    float Range(float min, float) override { return min; }
    // Ignores the requested bounds and returns the stored index, so that index must already be a
    // valid position among the candidate rows. RowIndexOf supplies it.
    std::int32_t Range(std::int32_t, std::int32_t) override { return index; }

private:
    std::int32_t index;
};

// The place of the bots-settings row `rowId` among the rows of `difficulty`,
// in table order (0 when it is not one of them).
std::int32_t RowIndexOf(const std::string& difficulty, std::int32_t rowId) {
    // Only rows of the wanted difficulty advance the index. With rows 7 (easy), 9 (hard) and 12
    // (easy), looking for 12 in easy counts row 7, skips row 9 and returns 1. The result is right
    // only while the bot state lists its candidates in the same table order.
    const auto table = ConfigurationService::Get<Configuration::BotsSettings>();
    std::int32_t index = 0;
    if (table == nullptr) return 0;
    for (const auto& entry : *table) {
        const auto& row = *entry.Row;
        if (!row.Difficulty().has_value() || *row.Difficulty() != difficulty) continue;
        if (row.Id() == rowId) return index;
        ++index;
    }
    return 0;
}

}  // namespace

ScriptedPlayer::Keys ScriptedPlayer::Decide(const StatesManager& states) {
    const GameState& state = states.GetLastGameStateReadonly();
    const PlayerState& player = state.PlayerOne;
    const BallState& shuttle = state.BallState;
    Keys keys;
    if (state.IsServing()) {
        // The counter moves only while player 0 holds the shuttle in a serve, because the left
        // side of && is tested first. The 30th such call presses ClearShot and sets the counter
        // back to 0 for the next wait.
        if (state.PlayerIdWithBall == 0 && ++serveWait >= 30) {
            keys.ClearShot = true;
            serveWait = 0;
        }
    } else {
        serveWait = 0;
        // While the shuttle is at negative x, player 0's side, the target lies 0.3 to its left;
        // otherwise the player heads for -HalfCourtX(). With the shuttle at -2 the target is -2.3,
        // so a player at -3 has a gap of 0.7 and presses Right.
        const ZRFloat target = shuttle.Position.X() < ZRFloat::Zero
                                   ? shuttle.Position.X() - ZRFloat::FromNumber(0.3f)
                                   : -Simulation::WorldBoundaries::HalfCourtX();
        const ZRFloat gap = target - player.Position.X();
        // Gaps from -0.1 to 0.1 press no direction key, which keeps the player from stepping back
        // and forth around the target. A player at -2.25 with a target of -2.3 has a gap of -0.05
        // and stands still.
        if (gap > ZRFloat::FromNumber(0.1f)) {
            keys.Right = true;
        } else if (gap < ZRFloat::FromNumber(-0.1f)) {
            keys.Left = true;
        }
        const ZRFloat dx = ZRFloat::Abs(shuttle.Position.X() - player.Position.X());
        const ZRFloat dy = shuttle.Position.Y() - player.Position.Y();
        // Swings only at a falling shuttle on its own side that player 0 was not the last to
        // touch, so it does not chase its own shot. The horizontal distance is absolute, but dy is
        // signed, so a shuttle below the player's position also passes that test. A direction key
        // can be held in the same step as the swing.
        if (shuttle.Position.X() < ZRFloat::Zero && shuttle.LastPlayerIdToTouch != 0 && dx < ZRFloat::One &&
            dy < ZRFloat(2) && shuttle.Velocity.Y() < ZRFloat::Zero) {
            keys.ClearShot = true;
        }
    }
    return keys;
}

void ScriptedPlayer::AddInput(StatesManager& states) {
    // Decide has to run in every live step, even when it yields no keys, because it also advances
    // or clears the serve wait.
    const Keys keys = Decide(states);
    if (!keys.Any()) return;
    // The key is stored for player 0 under the newest frame, whose input the coming step consumes.
    InputKey key(0, states.LastKeyFrame);
    key.Left = keys.Left;
    key.Right = keys.Right;
    key.ClearShot = keys.ClearShot;
    states.InputMixer.AddInput(std::make_shared<InputKey>(key));
}

std::string HeadlessStatsEnvironment::DisplayNameKey(CorvaStats::StatKind) const { return {}; }

Platform::Handle<Platform::Asset> HeadlessStatsEnvironment::Icon(CorvaStats::StatKind) const {
    return nullptr;
}

std::optional<CorvaStats::CharacterStatsDisplayValue>
HeadlessStatsEnvironment::LastCharacterStatsDisplayValue() const {
    return std::nullopt;
}

std::optional<CorvaStats::EquipmentVisualStatsValue> HeadlessStatsEnvironment::LastEquipmentVisualStatsValue()
    const {
    return std::nullopt;
}

// Reads the tuning value on each call rather than keeping a copy, so a later change to the tuning
// takes effect at once.
float HeadlessStatsEnvironment::BackwardsMoveSpeedModifier() const {
    return Orvex::Corvalis::Debug::MovementParameters::BackwardsMoveSpeedModifier().Value();
}

std::shared_ptr<const CorvaStats::ICorvaAvatar> MakeContentAvatar() {
    const auto statsTable = ConfigurationService::Get<Configuration::CharacterStatsBaseValues>();
    // The count is checked before front() is used, since front() on an empty list is undefined
    // behaviour.
    if (statsTable == nullptr || statsTable->Count() == 0)
        throw std::runtime_error("No character base stats.");
    return std::make_shared<ContentAvatar>(*statsTable->Entries().front().Row);
}

// Holds what outlives a single match. The engine and the stats interface get raw pointers to
// members of this object, so it must not move; the host keeps it on the heap through a unique_ptr.
struct HeadlessMatchHost::Environment {
    explicit Environment(const std::filesystem::path& contentRoot) {
        // Clears what earlier use of the process-wide state left behind before new sources go in.
        // From here the order is fixed by what each step needs: types and configuration come
        // before the tuning is parsed, and the snapshot is taken from the parsed values.
        ResetMatchState();
        engine.SetRandomSource(&random);
        CorvaStats::IStatsEnvironment::Install(&stats);
        Configuration::GameContent::RegisterTypes();
        Configuration::GameContent::InstallConfiguration(
            contentRoot.empty() ? Configuration::GameContent::DefaultRoot() : contentRoot);
        Orvex::Corvalis::Debug::InstallGameTuningSources();
        Orvex::Corvalis::Debug::ConfigReader::ParseDataFromConfig();
        tuning.Take();
        engine.Boot();
    }
    // Withdraws the process-wide pointers while the objects behind them still exist. The random
    // source needs this too: members are destroyed in reverse order, so random goes before engine,
    // which would otherwise be left with a dangling pointer.
    ~Environment() {
        ResetMatchState();
        CorvaStats::IStatsEnvironment::Install(nullptr);
        ConfigurationService::Setup(nullptr);
        Orvex::Corvalis::Debug::IGameplayConfiguration::Install(nullptr);
        Simulation::IMatchConstantsSource::Install(nullptr);
        engine.SetRandomSource(nullptr);
    }

    Platform::Engine engine;
    Platform::XorShiftRandom random;
    HeadlessStatsEnvironment stats;
    TuningSnapshot tuning;
    // The frame history's slots, kept from match to match.
    Simulation::StateRing ring;
};

HeadlessMatchHost::HeadlessMatchHost(const std::filesystem::path& contentRoot)
    : environment(std::make_unique<Environment>(contentRoot)) {}

// Defined here rather than in the header because unique_ptr needs the complete Environment type to
// delete it.
HeadlessMatchHost::~HeadlessMatchHost() = default;

// Builds and tears down a whole host around one match, and is where options.ContentRoot takes
// effect. For a series of matches, one HeadlessMatchHost saves loading the content each time.
MatchResult PlayHeadlessMatch(const MatchOptions& options) {
    HeadlessMatchHost host(options.ContentRoot);
    return host.Play(options);
}

// A null recording is what tells PlayMatch that this is a live match.
MatchResult HeadlessMatchHost::Play(const MatchOptions& options) { return PlayMatch(options, nullptr); }

MatchResult HeadlessMatchHost::Play(const MatchOptions& options, const MatchRecording& recording) {
    return PlayMatch(options, &recording);
}

// Runs in four stages: restore shared state and apply the options, build the driver with its bot
// and first state, run engine frames until the stepper is done, then collect the scores and
// dismantle the match. Live play and replay differ only in where the difficulty, bot row, first
// state and keys come from. A recording without a first state is refused before anything shared
// has been touched.
MatchResult HeadlessMatchHost::PlayMatch(const MatchOptions& options, const MatchRecording* recording) {
    if (recording != nullptr && recording->FirstState == nullptr) {
        throw std::invalid_argument("The recording has no first state.");
    }
    // The action timing reads the match clock, which starts with the
    // match; the game clock starts at 0 too, as on a fresh host.
    environment->engine.RestartGameClock();
    Simulation::MatchClock::Restart();
    // The tuning values as the content gives them, loaded once per host: the
    // values a match changes go back to them.
    Simulation::ResetMatchConstants();
    // Clears the selector's cached strategies so that nothing cached for an earlier match carries
    // over into this one.
    Simulation::StrategySelector::ClearCache();
    environment->tuning.Restore();
    environment->random.InitState(options.Seed);
    MatchResult result;
    result.Tier = options.Tier;
    ApplyTierRules(options.Tier);
    // Comes after the restore, so an empty Mode leaves the content's own game mode in force. The
    // result then reads the value back and reports the mode actually played.
    if (!options.Mode.empty()) GeneralParameters::GameMode().SetValue(OptionValue(options.Mode));
    result.Mode = GeneralParameters::GameMode().Value();
    ::MatchRuleController::SetRules({false, true, options.Tier});
    // A recorded difficulty wins over options.BotDifficulty, which wins over the tier's default.
    // The tier table is consulted only when neither of the others applies.
    result.BotDifficulty = recording != nullptr            ? recording->BotDifficulty
                           : options.BotDifficulty.empty() ? DifficultyOfTier(options.Tier)
                                                           : options.BotDifficulty;

    HeadlessMatchDriver driver;
    if (recording != nullptr) {
        // The fixed choice is installed just while the bot state is built, so the bot gets the
        // recorded row. The seeded source must be put back straight afterwards, both for the bot's
        // later draws and because row is a local that ends with this block.
        RowChoice row(RowIndexOf(recording->BotDifficulty, recording->BotRowId));
        environment->engine.SetRandomSource(&row);
        driver.botState =
            std::make_unique<BotState>(Simulation::BotData{result.BotDifficulty, recording->BotProfile});
        environment->engine.SetRandomSource(&environment->random);
    } else {
        driver.botState = std::make_unique<BotState>(Simulation::BotData{result.BotDifficulty, nullptr});
    }
    result.BotRowId = driver.botState->Settings().Id();

    // A replay needs no avatar, since the players come with the copied first state.
    const auto avatar = recording == nullptr ? MakeContentAvatar() : nullptr;
    Simulation::ReachCalculator::Initialize();
    if (recording != nullptr) {
        // The recording's state stays as it was for the next replay. The
        // phase and the simulation's random numbers are shared by all frames
        // of a match, so the replay starts its own, as its first state had
        // them: a fresh generator and the phase entered below.
        GameState first;
        recording->FirstState->DeepCopyTo(first);
        first.GamePhase = std::make_shared<::Gameplay::Phases::NoPhase>();
        first.RandomGenerator = std::make_shared<Orvex::Tornel::Physics::RandomGenerator>();
        driver.Prepare(first, environment->ring);
    } else {
        driver.Prepare(MakeInitialState(avatar), environment->ring);
    }

    Events::Game::KRNGameEventDispatcher& events = driver.GameEvents();
    // Only the address is used: it identifies these subscriptions so that they can be removed
    // again below. The value 0 has no meaning.
    const int subscriber = 0;
    events.AddSubscriber<GameEvents::ScoreChanged>(
        [&](const GameEvents::ScoreChanged& event) {
            const GameState& state = driver.StateManager()->GetLastGameStateReadonly();
            // The event tells who scored and how; the running score comes from the newest state,
            // so the record shows the points after this rally.
            result.Points.push_back({event.KeyFrame, event.ScorePlayerId(), event.IsFoul() ? "foul" : "point",
                                     state.PlayerOne.Score, state.PlayerTwo.Score});
        },
        &subscriber);
    events.AddSubscriber<GameEvents::SetEnded>(
        [&](const GameEvents::SetEnded& event) {
            result.Sets.push_back({event.PlayerScore, event.OpponentScore});
        },
        &subscriber);
    events.AddSubscriber<GameEvents::GameEnded>(
        [&](const GameEvents::GameEnded& event) {
            // Setting Ended also stops play, because MatchStepper::Done reads this same result.
            // Any fixed steps left in the current engine frame then do nothing.
            result.Ended = true;
            result.Winner = event.WinnerId;
        },
        &subscriber);

    Platform::GameObject* node = Platform::GameObject::Create("BotMatch");
    auto* configurator = node->AddComponent<Simulation::BotConfigurator>();
    auto* stepper = node->AddComponent<MatchStepper>();
    stepper->driver = &driver;
    stepper->result = &result;
    stepper->frameLimit = options.FrameLimit;
    {
        // Enters the first real phase on the newest frame, replacing NoPhase. The subscribers are
        // already attached, so events raised on entering the phase can reach them, and the
        // match-started event follows once the phase is set.
        StatesManager& states = *driver.StateManager();
        ::Gameplay::Phases::GamePhaseController::SetPhase(
            std::make_shared<::Gameplay::Phases::Repositioning>(), states.GetState(states.LastKeyFrame),
            events);
    }
    stepper->recording = recording;
    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Match::Started{});

    // Five fixed steps per engine frame: inside a fixed step the game clock is
    // the step's own time, so the steps run as they would one per frame.
    const double frame = 5 * static_cast<double>(Platform::Time::FixedDeltaTime());
    while (!stepper->Done()) environment->engine.RunFrame(frame);

    // Reached on a finished match or at the frame limit. In the second case Ended stays false and
    // Winner stays -1, while the set scores and frame count still describe how far the match got.
    const GameState& last = driver.StateManager()->GetLastGameStateReadonly();
    result.SetScore0 = last.PlayerOne.SetScore;
    result.SetScore1 = last.PlayerTwo.SetScore;
    result.Frames = driver.StateManager()->LastKeyFrame;
    // The callbacks hold references to locals of this function, so they are removed before those
    // locals go.
    events.RemoveSubscriber<GameEvents::ScoreChanged>(&subscriber);
    events.RemoveSubscriber<GameEvents::SetEnded>(&subscriber);
    events.RemoveSubscriber<GameEvents::GameEnded>(&subscriber);
    (void)configurator;
    // The stepper still points to the driver, result and recording, so its object is destroyed
    // while they exist. The zero-length frame then lets the engine process the destruction without
    // advancing time; a step run there would return at once, because Done() is already true.
    Platform::Object::Destroy(node);
    environment->engine.RunFrame(0);
    return result;
}

std::string FormatText(const MatchResult& result) {
    std::ostringstream out;
    out << "match tier=" << result.Tier << " mode=" << result.Mode << " bot=" << result.BotDifficulty
        << " (row " << result.BotRowId << ")\n";
    for (const PointRecord& point : result.Points) {
        out << "point frame=" << point.Frame << " scorer=" << point.Scorer << " how=" << point.How
            << " score=" << point.Score0 << "-" << point.Score1 << "\n";
    }
    for (std::size_t i = 0; i < result.Sets.size(); ++i) {
        // Sets are numbered from 1 in the text, so Sets[0] with 21 and 15 prints as "set 1 21-15".
        out << "set " << (i + 1) << " " << result.Sets[i].Score0 << "-" << result.Sets[i].Score1 << "\n";
    }
    out << "sets " << result.SetScore0 << "-" << result.SetScore1 << "\n";
    if (result.Ended) {
        out << "winner " << result.Winner << " after " << result.Frames << " frames\n";
    } else {
        out << "no result within " << result.Frames << " frames\n";
    }
    return out.str();
}

std::string JsonQuoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // The backslash is added before the character itself, so the three characters a"b become
        // a\"b between the outer quotes, six characters in all.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string FormatJson(const MatchResult& result, const std::string& extraMembers) {
    std::ostringstream out;
    out << "{\"tier\":" << JsonQuoted(result.Tier) << ",\"mode\":" << JsonQuoted(result.Mode)
        << ",\"botDifficulty\":" << JsonQuoted(result.BotDifficulty) << ",\"botRowId\":" << result.BotRowId
        << ",\"points\":[";
    for (std::size_t i = 0; i < result.Points.size(); ++i) {
        const PointRecord& point = result.Points[i];
        // The comma goes before every element except the first, so an empty list gives [] and two
        // points give one comma between them. The sets below use the same pattern.
        out << (i == 0 ? "" : ",") << "{\"frame\":" << point.Frame << ",\"scorer\":" << point.Scorer
            << ",\"how\":" << JsonQuoted(point.How) << ",\"score\":[" << point.Score0 << "," << point.Score1
            << "]}";
    }
    out << "],\"sets\":[";
    for (std::size_t i = 0; i < result.Sets.size(); ++i) {
        out << (i == 0 ? "" : ",") << "[" << result.Sets[i].Score0 << "," << result.Sets[i].Score1 << "]";
    }
    out << "],\"setScore\":[" << result.SetScore0 << "," << result.SetScore1
        << "],\"ended\":" << (result.Ended ? "true" : "false") << ",\"winner\":" << result.Winner
        << ",\"frames\":" << result.Frames << (extraMembers.empty() ? "" : ",") << extraMembers << "}\n";
    return out.str();
}

}  // namespace Corvalis::Tools
