/*
 * Passes the driver's last game state to the scene's views and prepares the scene at match start.
 * OnUpdate takes one state and uses it for the ball, the players, the camera and the published
 * duration, so they all show the same frame. Each view is looked up through its handle or helper
 * and skipped when absent, which lets a partly wired scene run.
 */
#include "match/view/GameView.h"

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/runtime/SingletonEngineObjectHelper.h"
#include "match/driver/MatchManager.h"
#include "match/view/BallView.h"
#include "match/view/CameraManager.h"
#include "match/view/FieldPropertiesLoader.h"
#include "match/view/PlayerView.h"
#include "platform/engine/GameObject.h"
#include "simulation/state/GameState.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/PlayerState.h"
#include "simulation/state/StatesManager.h"
#include "simulation/state/WorldBoundaries.h"

namespace Corvalis::Match {

namespace {

using Orvex::Tornel::Physics::FixedVector2;
using Orvex::Tornel::Physics::ZRFloat;

}  // namespace

Simulation::IBallView* GameView::BallView() { return ballView.Get(); }

void GameView::OnUpdate() {
    auto* driver = Simulation::IMatchDriver::Current();
    if (driver == nullptr || driver->StateManager() == nullptr) return;
    const GameState& state = driver->GetLastGameStateReadonly();

    if (Match::BallView* ball = ballView.Get()) ball->OnUpdate(state);

    const auto* manager = dynamic_cast<const MatchManager*>(driver);
    // Any nonzero PlayerId counts as 1, which keeps the index inside the two-entry array. A driver
    // that is not a MatchManager leaves player 0 as the local one.
    const std::int32_t local = manager != nullptr && manager->PlayerId != 0 ? 1 : 0;
    if (PlayerView* view = playerViews[static_cast<std::size_t>(local)].Get()) view->OnUpdate(state);
    if (PlayerView* view = playerViews[static_cast<std::size_t>(Player::Other(local))].Get())
        view->OnUpdate(state);

    if (state.IsPlaying()) {
        if (CameraManager* camera = Orvex::Core::SingletonEngineObjectHelper<CameraManager>::Current()) {
            // With a ceiling of 5.5, a view at y 7 gives h = -1.5 and an offset of 1.5 upwards; at
            // y 5, h is 0.5 and the offset is zero.
            const ZRFloat h = ZRFloat::FromNumber(ceilingHeight - GetGameObject()->WorldPosition().y);
            // Above the ceiling the camera rises by as much as the view stands over it.
            camera->SetOffset(h <= ZRFloat::Zero ? FixedVector2(ZRFloat::Zero, -h) : FixedVector2::Zero);
        }
    }

    // Outside the phase check, so the duration is published in every phase.
    Orvex::Core::GlobalEventDispatcher::Publish(
        Orvex::Corvalis::Events::Match::OnDurationUpdateEvent(state.MatchDuration));
}

Platform::Enumerator GameView::StartMatchRoutine(std::string tierId) {
    if (Platform::GameObject* camera = gameplayCamera.Get()) camera->SetActive(true);
    for (std::int32_t i = 0; i < 2; ++i) {
        if (PlayerView* view = playerViews[static_cast<std::size_t>(i)].Get()) {
            // The loop index is the player id, which selects both the view and its start position.
            const FixedVector2 start = Simulation::WorldBoundaries::GetPlayerMatchStartPosition(i);
            view->OverridePosition(start.X().ToFloat(), start.Y().ToFloat());
        }
    }
    FieldPropertiesLoader* loader = fieldPropertiesLoader.Get();
    if (loader == nullptr) co_return;
    // The members are used before this yield and not after it, so the wait itself needs nothing
    // from the view.
    co_yield loader->SetupRoutine(std::move(tierId));
}

}  // namespace Corvalis::Match
