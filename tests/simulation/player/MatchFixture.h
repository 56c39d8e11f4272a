#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/actions/Actions.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/stamina/StaminaState.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/GameState.h"
#include "simulation/stats/ZRFloatBarController.h"
#include "simulation/tuning/DebugParameter.h"
#include "support/SimulationFakes.h"

namespace CorvaTest {

// The kind of an action, for table expectations.
inline std::string ActionName(const Corvalis::Simulation::AAction* action) {
    using namespace Corvalis::Simulation;
    if (action == nullptr) return "none";
    if (dynamic_cast<const JumpSmashAbilityAction*>(action)) return "JumpSmashAbility";
    if (dynamic_cast<const JumpSmashAction*>(action)) return "JumpSmash";
    if (dynamic_cast<const JumpShotAction*>(action)) return "JumpShot";
    if (dynamic_cast<const ClearSmashAction*>(action)) return "ClearSmash";
    if (dynamic_cast<const DropSmashAction*>(action)) return "DropSmash";
    if (dynamic_cast<const ClearOverheadAction*>(action)) return "ClearOverhead";
    if (dynamic_cast<const ClearUnderarmAction*>(action)) return "ClearUnderarm";
    if (dynamic_cast<const DropOverheadAction*>(action)) return "DropOverhead";
    if (dynamic_cast<const DropUnderarmAction*>(action)) return "DropUnderarm";
    if (dynamic_cast<const ClearServeAction*>(action)) return "ClearServe";
    if (dynamic_cast<const DropServeAction*>(action)) return "DropServe";
    if (dynamic_cast<const AbilityAction*>(action)) return "Ability";
    return "other";
}

// Two initialised players in a playing phase on the engine's manual clock,
// with a small shuttle (radius 0.1) so the hit circles have clear edges:
// player 0 at (-3, -3) has its regular circle at (-2.6, -1.5) radius 1.2,
// the clear-smash circle at (-2.5, -0.8) radius 0.6 and the jump-smash
// circle at (-2.6, -0.6) radius 0.8. The shuttle was last touched by nobody.
class MatchTest : public SimulationTest {
protected:
    MatchTest() {
        Corvalis::Simulation::GameSettings::BallSettings.BaseRadius =
            Orvex::Tornel::Physics::ZRFloat::FromNumber(0.1f);
        avatar = std::make_shared<FakeCorvaAvatar>(values);
        state = MakeMatchState(avatar, avatar);
        SetPhase(Gameplay::Phases::GamePhaseKind::Playing);
        state.BallState.LastPlayerIdToTouch = -1;
        state.BallState.Position.Set(-1, 5);
        Frames(10);  // the clock away from 0
    }

    void SetPhase(Gameplay::Phases::GamePhaseKind kind) {
        state.GamePhase = std::make_shared<FakePhase>(kind);
    }
    PlayerState& Player(std::int32_t id) { return GameStateExtensions::GetPlayerState(state, id); }
    static float Now() { return Platform::Time::GameTime(); }
    static void Set(Orvex::Corvalis::Debug::DebugFloatParameter& parameter, float value) {
        parameter.SetValue(Corvalis::DevTools::OptionValue(value));
    }
    void Ball(float x, float y) { state.BallState.Position.Set(Fixed(x), Fixed(y)); }
    static Orvex::Tornel::Physics::ZRFloat Fixed(float value) {
        return Orvex::Tornel::Physics::ZRFloat::FromNumber(value);
    }
    // Fills the ability bar of the player (after its controller initialised it).
    void ChargeAbility(std::int32_t id) {
        AbilitySystem::AbilityController::Increase(*Player(id).AbilityState(), 1000);
    }

    template <class T>
    [[nodiscard]] std::vector<const T*> Queued() const {
        std::vector<const T*> found;
        for (const auto& event : events.QueuedEvents()) {
            if (const auto* typed = dynamic_cast<const T*>(event.get())) found.push_back(typed);
        }
        return found;
    }
    // Delivers and drops everything queued so far.
    void Deliver() {
        events.OnUpdate(1 << 20);
        events.OnLateUpdate();
    }

    FakeStatsEnvironment stats;
    AvatarValues values;
    std::shared_ptr<FakeCorvaAvatar> avatar;
    Events::Game::KRNGameEventDispatcher events;
    GameState state;
};

}  // namespace CorvaTest
