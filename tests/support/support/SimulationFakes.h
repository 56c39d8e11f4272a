#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "simulation/actions/AActionInput.h"
#include "simulation/bots/BotState.h"
#include "simulation/rules/AGamePhase.h"
#include "simulation/rules/ISetBreakWindows.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/GameController.h"
#include "simulation/state/GameState.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/StatesManager.h"
#include "simulation/stats/ICorvaAvatar.h"
#include "simulation/stats/IStatsEnvironment.h"
#include "simulation/tuning/IGameplayConfiguration.h"
#include "support/EngineFixture.h"

namespace CorvaTest {

// Counts the shuttle view's calls.
class FakeBallView final : public Corvalis::Simulation::IBallView {
public:
    void Show() override { calls.push_back("Show"); }
    void Hide() override { calls.push_back("Hide"); }
    std::vector<std::string> calls;
};

// A match driver without a scene: its event queue, an optional state history,
// a shuttle view and the bot state a test gives it. Installs itself while it
// lives, as the real driver does.
class FakeMatchDriver final : public Corvalis::Simulation::IMatchDriver {
public:
    FakeMatchDriver() { Install(this); }
    ~FakeMatchDriver() override;
    FakeMatchDriver(const FakeMatchDriver&) = delete;
    FakeMatchDriver& operator=(const FakeMatchDriver&) = delete;

    // Creates the history: a game controller on a copy of the state, then the
    // states manager with it (as the match driver prepares a match), over
    // `ring` when one is given.
    Corvalis::Simulation::StatesManager& Prepare(const GameState& initialState,
                                                 Corvalis::Simulation::GameControllerHooks hooks = {},
                                                 std::int32_t maxHistory = 600,
                                                 Corvalis::Simulation::StateRing* ring = nullptr);
    // Drops the history (the events stay).
    void DropHistory() { states.reset(); }

    [[nodiscard]] Events::Game::KRNGameEventDispatcher& GameEvents() override { return events; }
    [[nodiscard]] Corvalis::Simulation::StatesManager* StateManager() override { return states.get(); }
    [[nodiscard]] const Corvalis::Simulation::StatesManager* StateManager() const override {
        return states.get();
    }
    [[nodiscard]] Corvalis::Simulation::BotState* CurrentBotState() override { return botState.get(); }
    [[nodiscard]] Corvalis::Simulation::IBallView* BallView() override { return &ballView; }

    FakeBallView ballView;
    // Outlives the events and the history, as the match's bot state does.
    std::unique_ptr<Corvalis::Simulation::BotState> botState;

private:
    // Declared first so it outlives the history, which unsubscribes from it.
    Events::Game::KRNGameEventDispatcher events;
    std::unique_ptr<Corvalis::Simulation::StatesManager> states;
};

// The display data and movement modifier the stat records read; installed while it lives.
class FakeStatsEnvironment final : public Orvex::Corvalis::CorvaStats::IStatsEnvironment {
public:
    FakeStatsEnvironment() { Install(this); }
    ~FakeStatsEnvironment() override { Install(nullptr); }
    [[nodiscard]] std::string DisplayNameKey(Orvex::Corvalis::CorvaStats::StatKind) const override {
        return {};
    }
    [[nodiscard]] Platform::Handle<Platform::Asset> Icon(
        Orvex::Corvalis::CorvaStats::StatKind) const override {
        return nullptr;
    }
    [[nodiscard]] std::optional<Orvex::Corvalis::CorvaStats::CharacterStatsDisplayValue>
    LastCharacterStatsDisplayValue() const override {
        return std::nullopt;
    }
    [[nodiscard]] std::optional<Orvex::Corvalis::CorvaStats::EquipmentVisualStatsValue>
    LastEquipmentVisualStatsValue() const override {
        return std::nullopt;
    }
    [[nodiscard]] float BackwardsMoveSpeedModifier() const override { return backwardsModifier; }

    float backwardsModifier = 0.5f;
};

// The stat values of a character and its equipment.
struct AvatarValues {
    float moveSpeed = 4;
    float stamina = 100;
    float jump = 6;
    float clearSmashForce = 12;
    float dropSmashForce = 10;
    float clearSmashSkill = 3;
    float dropSmashSkill = 2;
    float jumpSmashSkill = 5;
    std::int32_t abilityId = 0;
    std::int32_t abilityCharges = 2;
    float totalPower = 50;
};

// A character with fixed stat records (a FakeStatsEnvironment must be
// installed to read its backwards speed).
class FakeCorvaAvatar final : public Orvex::Corvalis::CorvaStats::ICorvaAvatar {
public:
    explicit FakeCorvaAvatar(const AvatarValues& values = {});

    [[nodiscard]] const Orvex::Corvalis::CorvaStats::SpeedStats& SpeedStats() const override {
        return *speed;
    }
    [[nodiscard]] const Orvex::Corvalis::CorvaStats::StaminaStats& StaminaStats() const override {
        return *stamina;
    }
    [[nodiscard]] const Orvex::Corvalis::CorvaStats::JumpStats& JumpStats() const override { return *jump; }
    [[nodiscard]] const Orvex::Corvalis::CorvaStats::ForceStats& ForceStats() const override {
        return *force;
    }
    [[nodiscard]] const Orvex::Corvalis::CorvaStats::SkillStats& SkillStats() const override {
        return *skill;
    }
    [[nodiscard]] std::int32_t AbilityId() const override { return values.abilityId; }
    [[nodiscard]] std::int32_t AbilityCharges() const override { return values.abilityCharges; }
    [[nodiscard]] float TotalPower() const override { return values.totalPower; }

private:
    AvatarValues values;
    std::unique_ptr<Orvex::Corvalis::CorvaStats::SpeedStats> speed;
    std::unique_ptr<Orvex::Corvalis::CorvaStats::StaminaStats> stamina;
    std::unique_ptr<Orvex::Corvalis::CorvaStats::JumpStats> jump;
    std::unique_ptr<Orvex::Corvalis::CorvaStats::ForceStats> force;
    std::unique_ptr<Orvex::Corvalis::CorvaStats::SkillStats> skill;
};

// Configuration rows by key; reads can be made to fail.
class FakeGameplayConfiguration final : public Orvex::Corvalis::Debug::IGameplayConfiguration {
public:
    [[nodiscard]] std::optional<float> FindGameplaySetting(std::string_view id) const override;
    [[nodiscard]] std::optional<float> FindGameplayPhysicsDampeningEffect(std::int32_t id) const override;

    std::map<std::string, float, std::less<>> gameplaySettings;
    std::map<std::int32_t, float> gameplayPhysics{{0, 0.5f}};
    // When set, every read throws Platform::InvalidOperationException with this text.
    std::optional<std::string> failure;
};

// The set break's windows: which are open, and the replacements asked for.
class FakeSetBreakWindows final : public Gameplay::Phases::ISetBreakWindows {
public:
    [[nodiscard]] bool IsOpen(Gameplay::Phases::MatchWindow window) const override {
        return open.contains(window);
    }
    void ReplaceTop(Gameplay::Phases::MatchWindow window) override { replaced.push_back(window); }

    std::set<Gameplay::Phases::MatchWindow> open;
    std::vector<Gameplay::Phases::MatchWindow> replaced;
};

// A rally phase of a chosen kind that counts its calls.
class FakePhase final : public Gameplay::Phases::AGamePhase {
public:
    explicit FakePhase(Gameplay::Phases::GamePhaseKind kind) : kind(kind) {}
    [[nodiscard]] Gameplay::Phases::GamePhaseKind Kind() const noexcept override { return kind; }

    Gameplay::Phases::GamePhaseKind kind;
    int updates = 0;

protected:
    void InternalEnter(GameState&, Events::Game::KRNGameEventDispatcher&) override {}
    void InternalUpdate(GameState&, Events::Game::KRNGameEventDispatcher&) override { ++updates; }
    void InternalLeave(GameState&, Events::Game::KRNGameEventDispatcher&) override {}
};

// An action input that only counts its starts.
class FakeActionInput final : public Corvalis::Simulation::AActionInput {
public:
    [[nodiscard]] int EffectEndFrame() const override { return 0; }
    [[nodiscard]] float StaminaCost() const override { return 0; }
    [[nodiscard]] int WindUpEndFrame() const override { return 0; }
    void StartActionInput(PlayerState&, Events::Game::KRNGameEventDispatcher&) override { ++starts; }
    int starts = 0;
};

// A match's first state as the game mode builds it, as far as the state
// records go: no phase object of the rallies yet (a NoPhase), a new random
// generator, the net at its base height, no winner, the shuttle and both
// players initialised (with the given avatars, which may be null).
[[nodiscard]] GameState MakeMatchState(
    std::shared_ptr<const Orvex::Corvalis::CorvaStats::ICorvaAvatar> avatar0 = nullptr,
    std::shared_ptr<const Orvex::Corvalis::CorvaStats::ICorvaAvatar> avatar1 = nullptr);

// One engine on the manual clock with fresh match constants and tuning
// values: the tuning-backed constants source and a fake gameplay
// configuration are installed, and everything is reset again afterwards.
class SimulationTest : public EngineTest {
protected:
    SimulationTest();
    // `beforeBoot` as for EngineTest (the framework's runtime hooks, for one).
    explicit SimulationTest(const std::function<void()>& beforeBoot);
    ~SimulationTest() override;
    void TearDown() override;

    FakeGameplayConfiguration configuration;
};

}  // namespace CorvaTest
