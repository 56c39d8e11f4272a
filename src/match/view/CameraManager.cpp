/*
 * Eases the match camera towards its recorded start position plus an offset, in the late step of
 * each frame in which ShouldFollow agrees. Start has to run first, because resetting, inverting
 * and following all work from the position it records. TornelCameraManager feeds ShouldFollow from
 * events: the global bus switches isPlaying, and the match driver's phase changes switch
 * canUpdateCamera.
 */
#include "match/view/CameraManager.h"

#include <limits>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/VectorMath.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/GameState.h"
#include "simulation/state/IMatchDriver.h"

namespace Corvalis::Match {

namespace {

using Orvex::Core::GlobalEventDispatcher;
namespace MatchEvents = Orvex::Corvalis::Events::Match;
using PhaseChanged = Events::Game::GameEvents::PhaseChanged;

}  // namespace

void CameraManager::Start() { startPosition = GetGameObject()->WorldPosition(); }

void CameraManager::ResetCamera() {
    GetGameObject()->SetLocalRotation(Platform::Quaternion::Identity());
    GetGameObject()->SetWorldPosition(startPosition);
}

void CameraManager::InvertCamera() {
    GetGameObject()->SetLocalRotation(Platform::Quaternion::Euler({0, 180, 0}));
    GetGameObject()->SetWorldPosition({startPosition.x, startPosition.y, -startPosition.z});
}

void CameraManager::UpdatePlayCameraPosition() {
    Platform::GameObject* node = GetGameObject();
    const Platform::Vector3 current = node->WorldPosition();
    const Platform::Vector3 target{startPosition.x + offset.X().ToFloat(),
                                   startPosition.y + offset.Y().ToFloat(), startPosition.z};
    const float deltaTime = Platform::Time::DeltaTime();
    // Smooth time grows with the frame time, so the share of the distance covered per step depends
    // on followSmoothness and not on the frame rate. With the defaults, a frame of 0.02 s gives
    // 0.1 s, or 0.15 s when the slow factor applies.
    float smoothTime = followSmoothness * deltaTime;
    // Sinking (or staying level) is slower than rising.
    if (current.y >= target.y) smoothTime *= slowFollowFactor;
    // currentVelocity carries the damping state from one frame to the next, and the infinite limit
    // leaves the speed uncapped.
    node->SetWorldPosition(Platform::SmoothDamp(current, target, currentVelocity, smoothTime,
                                                std::numeric_limits<float>::infinity(), deltaTime));
}

void CameraManager::LateUpdate() {
    if (ShouldFollow()) UpdatePlayCameraPosition();
}

TornelCameraManager::TornelCameraManager() = default;
TornelCameraManager::~TornelCameraManager() = default;

void TornelCameraManager::Start() {
    // The base step records startPosition, which the follow needs.
    CameraManager::Start();
    // The global handlers hold a weak handle, so an event that arrives after this component is
    // gone does nothing.
    Platform::Handle<TornelCameraManager> self(this);
    startedSubscription =
        GlobalEventDispatcher::Subscribe<MatchEvents::Started>([self](const MatchEvents::Started&) {
            if (auto* manager = self.Get()) manager->OnMatchStarted();
        });
    endedSubscription =
        GlobalEventDispatcher::Subscribe<MatchEvents::Ended>([self](const MatchEvents::Ended&) {
            if (auto* manager = self.Get()) manager->OnMatchStopped();
        });
    closingSubscription =
        GlobalEventDispatcher::Subscribe<Orvex::Corvalis::Events::Network::OnConnectionClosingEvent>(
            [self](const Orvex::Corvalis::Events::Network::OnConnectionClosingEvent&) {
                if (auto* manager = self.Get()) manager->OnMatchStopped();
            });
}

void TornelCameraManager::OnMatchStarted() {
    isPlaying = true;
    auto* driver = Simulation::IMatchDriver::Current();
    // isPlaying is already set here, even without a driver. The flag keeps a repeated start event
    // from adding a second phase handler.
    if (driver == nullptr || phaseSubscribed) return;
    phaseSubscribed = true;
    // This handler captures a raw this, so it must be removed before the component dies. The last
    // argument is the key OnMatchStopped removes it by.
    driver->GameEvents().AddSubscriber<PhaseChanged>(
        [this](const PhaseChanged& event) {
            const GameState* state = event.GameState();
            canUpdateCamera = state != nullptr && state->IsPlaying();
        },
        this);
}

void TornelCameraManager::OnMatchStopped() {
    // An ended match, a closing connection and destruction can all lead here for the same match;
    // the flag makes repeated calls harmless.
    if (phaseSubscribed) {
        if (auto* driver = Simulation::IMatchDriver::Current())
            driver->GameEvents().RemoveSubscriber<PhaseChanged>(this);
        phaseSubscribed = false;
    }
    isPlaying = false;
}

void TornelCameraManager::OnDestroy() {
    startedSubscription = {};
    endedSubscription = {};
    closingSubscription = {};
    OnMatchStopped();
}

}  // namespace Corvalis::Match
