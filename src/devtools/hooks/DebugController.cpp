/*
 * Forwards tuning-parameter changes into static match settings, world limits and the debug
 * drawing. Each subscribing component registers in Awake and holds its subscriptions as members;
 * dropping them in OnDestroy ends the forwarding. Handlers that write only static state capture
 * nothing, while those that need their component go through a handle and check it. Awake itself
 * copies no current parameter value, so a setting keeps what it had until its parameter reports a
 * change.
 */
#include "devtools/hooks/DebugController.h"

#include "match/view/BallView.h"
#include "match/view/PlayerView.h"
#include "options/DebugMenuOptions.h"
#include "platform/debug/DebugDraw.h"
#include "platform/engine/GameObject.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/WorldBoundaries.h"
#include "simulation/tuning/ParameterSets.h"

namespace Corvalis::DevTools {

namespace {

using Corvalis::Simulation::GameSettings;
using Orvex::Tornel::Physics::ZRFloat;
namespace Tuning = Orvex::Corvalis::Debug;

}  // namespace

// ---- DebugController ---------------------------------------------------------------

void DebugController::Awake() {
    subscriptions.push_back(Tuning::GeneralParameters::MatchDuration().OnChangedEvent.Subscribe(
        [](const std::int32_t& value) { GameSettings::SetMatchDuration(value); }));
    // The parameter is a plain float and the setting a ZRFloat, so FromNumber converts here, as it
    // does for the ceiling height below.
    subscriptions.push_back(Tuning::GeneralParameters::ServeTimeout().OnChangedEvent.Subscribe(
        [](const float& value) { GameSettings::SetServeTimeout(ZRFloat::FromNumber(value)); }));
    subscriptions.push_back(Tuning::GeneralParameters::MaxScore().OnChangedEvent.Subscribe(
        [](const std::int32_t& value) { GameSettings::SetMaxScore(value); }));
    subscriptions.push_back(Tuning::GeneralParameters::RematchChance().OnChangedEvent.Subscribe(
        [](const float& value) { GameSettings::RematchChance = value; }));
    subscriptions.push_back(Tuning::GeneralParameters::CeillingHeight().OnChangedEvent.Subscribe(
        [](const float& value) { Simulation::WorldBoundaries::TopLimit = ZRFloat::FromNumber(value); }));
    subscriptions.push_back(Tuning::GeneralParameters::IsDebugMode().OnChangedEvent.Subscribe(
        [](const bool& value) { GameSettings::isDebugMode = value; }));
    Platform::Debug::DebugDraw::Current().SetFrustumCulling(false);
}

void DebugController::OnDestroy() { subscriptions.clear(); }

void DebugController::OnApplicationPause(bool paused) {
    // Saves when a pause begins; a call with false does nothing.
    if (paused) DebugMenuOptions::SaveAllSets();
}

// ---- DebugBall ---------------------------------------------------------------------

void DebugBall::Awake() {
    subscriptions.push_back(Tuning::BallParameters::FeatherRadius().OnChangedEvent.Subscribe(
        [self = Platform::Handle<DebugBall>(this)](const float& radius) {
            if (DebugBall* ball = self.Get()) ball->OnFeatherRadiusChanged(radius);
        }));
    subscriptions.push_back(
        Tuning::BallParameters::DampVelocityAfterCollision().OnChangedEvent.Subscribe([](const float& value) {
            GameSettings::BallSettings.NetCollisionDampeningEffect = ZRFloat::FromNumber(value);
        }));
    ballView = GetComponent<Match::BallView>();
}

void DebugBall::OnDestroy() { subscriptions.clear(); }

// A radius of 0.5 gives both nodes a scale of (0.5, 0.5, 0.5) and BaseRadius the converted 0.5.
// Without a ball view, this node's scale and the base radius still change.
void DebugBall::OnFeatherRadiusChanged(float radius) {
    const Platform::Vector3 scale{radius, radius, radius};
    GetGameObject()->SetLocalScale(scale);
    if (Match::BallView* view = ballView.Get()) view->GetGameObject()->SetLocalScale(scale);
    GameSettings::BallSettings.BaseRadius = ZRFloat::FromNumber(radius);
}

// ---- DebugPlayer -------------------------------------------------------------------

void DebugPlayer::Awake() {
    playerView = GetComponent<Match::PlayerView>();
    // Without a view the id stays 0, and PlayerSettings then asks for player 0. The id is copied
    // once, so it does not follow later changes of the view's own PlayerId.
    if (Match::PlayerView* view = playerView.Get()) playerId = view->PlayerId;
}

const TornelSettings::PlayerSettings& DebugPlayer::PlayerSettings() const {
    return GameSettings::GetPlayerSettings(playerId);
}

// ---- PhysicsDebugManager -----------------------------------------------------------

void PhysicsDebugManager::Awake() {
    SceneBoundSingletonBehaviour::Awake();
    subscription = Tuning::GeneralParameters::ShowPhysicsDebug().OnChangedEvent.Subscribe(
        [self = Platform::Handle<PhysicsDebugManager>(this)](const bool& visible) {
            if (PhysicsDebugManager* manager = self.Get()) manager->SetVisibility(visible);
        });
}

void PhysicsDebugManager::OnDestroy() { subscription = {}; }

// ToggleVisibility and the parameter's handler both end here, which keeps IsVisible in step with
// what was last sent to the drawing. The tuning parameter itself is not written back.
void PhysicsDebugManager::SetVisibility(bool visible) {
    isVisible = visible;
    Platform::Debug::DebugDraw::Current().SetEnabled(visible);
}

}  // namespace Corvalis::DevTools
