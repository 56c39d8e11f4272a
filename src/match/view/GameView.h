#pragma once

#include <array>
#include <string>

#include "match/driver/MatchSeams.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/routines/Enumerator.h"

namespace Platform {
class GameObject;
}

namespace Corvalis::Match {

class BallView;
class FieldPropertiesLoader;
class PlayerView;

// The match scene's game view: after every fixed step it shows the newest
// simulated frame, in order: the shuttle, the local player, the other
// player, the camera's follow offset (only in the playing phase) and the
// match clock (Match.OnDurationUpdateEvent on the global bus). No
// interpolation: between steps only frame-clock smoothing moves. The match
// driver's game-view seam. Main thread.
class GameView final : public Platform::Component, public IGameView {
public:
    // Set in the scene: borrowed components and nodes, weakly held.
    Platform::Handle<Match::BallView> ballView;
    std::array<Platform::Handle<PlayerView>, 2> playerViews;  // by player id
    Platform::Handle<Platform::GameObject> gameplayCamera;    // inactive until a match starts
    float ceilingHeight = 5.5f;
    Platform::Handle<FieldPropertiesLoader> fieldPropertiesLoader;

    // Shows the newest frame; nothing without a match driver with a history.
    void OnUpdate() override;
    // Turns the gameplay camera on, puts the players at their match start
    // positions and loads the court; ends when the court is loaded.
    [[nodiscard]] Platform::Enumerator StartMatchRoutine(std::string tierId);
    [[nodiscard]] Platform::Enumerator MatchStartRoutine(std::string tierId) override {
        return StartMatchRoutine(std::move(tierId));
    }
    [[nodiscard]] Simulation::IBallView* BallView() override;
    [[nodiscard]] Match::BallView* GetBallView() const { return ballView.Get(); }
    [[nodiscard]] const std::array<Platform::Handle<PlayerView>, 2>& PlayerViews() const noexcept {
        return playerViews;
    }
};

}  // namespace Corvalis::Match
