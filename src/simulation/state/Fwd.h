#pragma once

// Names the match state records and the fixed step refer to. Most of them
// belong to the rally phases, the action inputs, the stamina and ability
// systems, the bot and the characters' avatar; the records only hold them by
// pointer, so their headers stay out of every includer of the state.

class GameState;
class PlayerState;
class BallState;
class InputKey;

namespace Events::Game {
class AGameEvent;
class KRNGameEventDispatcher;
}  // namespace Events::Game

namespace Gameplay::Phases {
class AGamePhase;
}  // namespace Gameplay::Phases

namespace Gameplay::Controllers {
struct ScoreInfo;
}  // namespace Gameplay::Controllers

namespace AbilitySystem {
class AbilityState;  // a player's ability bar, charges and effect
}  // namespace AbilitySystem

namespace StaminaSystem {
class StaminaState;  // a player's stamina bar and effect
}  // namespace StaminaSystem

namespace Orvex::Corvalis::CorvaStats {
class ICorvaAvatar;
class CharacterBaseStats;  // a character's base stats record; the state only declares a reference
}  // namespace Orvex::Corvalis::CorvaStats

namespace Orvex::Tornel::Physics {
class RandomGenerator;
}  // namespace Orvex::Tornel::Physics

namespace Corvalis::Simulation {
class AAction;       // one way of hitting the shuttle
class AActionInput;  // a timed swing, serve, jump or ability activation
class BotState;      // the bot opponent in use
class IBotStrategy;  // one decision rule of the bot planner
class GameController;
class InputMixer;
class StatesManager;
class StateRing;  // the slots of a frame history, kept between matches
}  // namespace Corvalis::Simulation
