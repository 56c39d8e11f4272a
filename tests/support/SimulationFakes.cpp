#include "support/SimulationFakes.h"

#include "platform/util/Exceptions.h"
#include "simulation/math/RandomGenerator.h"
#include "simulation/state/MatchConstants.h"
#include "simulation/state/WorldBoundaries.h"
#include "simulation/tuning/TuningMatchConstantsSource.h"

namespace CorvaTest {

using namespace Orvex::Corvalis::CorvaStats;

FakeMatchDriver::~FakeMatchDriver() {
    states.reset();
    if (Current() == this) Install(nullptr);
}

Corvalis::Simulation::StatesManager& FakeMatchDriver::Prepare(const GameState& initialState,
                                                              Corvalis::Simulation::GameControllerHooks hooks,
                                                              std::int32_t maxHistory,
                                                              Corvalis::Simulation::StateRing* ring) {
    states.reset();
    const GameState copy = initialState;
    auto controller = std::make_unique<Corvalis::Simulation::GameController>(copy, events, std::move(hooks));
    if (ring != nullptr) {
        states = std::make_unique<Corvalis::Simulation::StatesManager>(initialState, std::move(controller),
                                                                       maxHistory, events, *ring);
    } else {
        states = std::make_unique<Corvalis::Simulation::StatesManager>(initialState, std::move(controller),
                                                                       maxHistory, events);
    }
    return *states;
}

FakeCorvaAvatar::FakeCorvaAvatar(const AvatarValues& avatarValues)
    : values(avatarValues),
      speed(std::make_unique<Orvex::Corvalis::CorvaStats::SpeedStats>(1, values.moveSpeed, values.moveSpeed)),
      stamina(std::make_unique<Orvex::Corvalis::CorvaStats::StaminaStats>(1, values.stamina, values.stamina)),
      jump(std::make_unique<Orvex::Corvalis::CorvaStats::JumpStats>(1, values.jump, values.jump)),
      force(std::make_unique<Orvex::Corvalis::CorvaStats::ForceStats>(
          1, std::make_shared<ClearSmashForceStats>(values.clearSmashForce),
          std::make_shared<DropSmashForceStats>(values.dropSmashForce), values.clearSmashForce)),
      skill(std::make_unique<Orvex::Corvalis::CorvaStats::SkillStats>(
          1, std::make_shared<ClearSmashSkillStats>(values.clearSmashSkill),
          std::make_shared<DropSmashSkillStats>(values.dropSmashSkill),
          std::make_shared<JumpSmashSkillStats>(values.jumpSmashSkill), values.jumpSmashSkill)) {}

std::optional<float> FakeGameplayConfiguration::FindGameplaySetting(std::string_view id) const {
    if (failure) throw Platform::InvalidOperationException(*failure);
    const auto it = gameplaySettings.find(id);
    if (it == gameplaySettings.end()) return std::nullopt;
    return it->second;
}

std::optional<float> FakeGameplayConfiguration::FindGameplayPhysicsDampeningEffect(std::int32_t id) const {
    if (failure) throw Platform::InvalidOperationException(*failure);
    const auto it = gameplayPhysics.find(id);
    if (it == gameplayPhysics.end()) return std::nullopt;
    return it->second;
}

GameState MakeMatchState(std::shared_ptr<const ICorvaAvatar> avatar0,
                         std::shared_ptr<const ICorvaAvatar> avatar1) {
    GameState state;
    state.GamePhase = std::make_shared<Gameplay::Phases::NoPhase>();
    state.RandomGenerator = std::make_shared<Orvex::Tornel::Physics::RandomGenerator>();
    state.NetWallHeight =
        Orvex::Corvalis::Stats::Attribute(Corvalis::Simulation::WorldBoundaries::Net::BaseWallHeight());
    state.WinnerID = -1;
    state.BallState.Initialize();
    state.PlayerOne.Initialize(0, std::move(avatar0));
    state.PlayerTwo.Initialize(1, std::move(avatar1));
    return state;
}

namespace {

void ResetEverything() {
    Corvalis::Simulation::ResetMatchConstants();
    Orvex::Corvalis::Debug::ResetTuning();
}

}  // namespace

SimulationTest::SimulationTest() : SimulationTest(nullptr) {}

SimulationTest::SimulationTest(const std::function<void()>& beforeBoot) : EngineTest(beforeBoot) {
    ResetEverything();
    Corvalis::Simulation::IMatchConstantsSource::Install(
        &Orvex::Corvalis::Debug::TuningMatchConstantsSource::Instance());
    Orvex::Corvalis::Debug::IGameplayConfiguration::Install(&configuration);
}

SimulationTest::~SimulationTest() {
    Orvex::Corvalis::Debug::IGameplayConfiguration::Install(nullptr);
    Corvalis::Simulation::IMatchConstantsSource::Install(nullptr);
}

void SimulationTest::TearDown() {
    ResetEverything();
    EngineTest::TearDown();
}

}  // namespace CorvaTest
