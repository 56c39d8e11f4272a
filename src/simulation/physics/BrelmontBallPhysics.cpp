#include "simulation/physics/BrelmontBallPhysics.h"

#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/BallSettings.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/GameState.h"
#include "simulation/state/WorldBoundaries.h"
#include "simulation/tuning/ParameterSets.h"

namespace Corvalis::Simulation {

using Events::Game::GameEvents::BallGroundCollided;
using Events::Game::GameEvents::BallNetCollided;
using Orvex::Corvalis::Debug::BallParameters;
using Net = WorldBoundaries::Net;

std::shared_ptr<BallGroundCollided> BrelmontBallPhysics::ballGroundCollidedEvent =
    std::make_shared<BallGroundCollided>();
std::shared_ptr<BallNetCollided> BrelmontBallPhysics::ballNetCollidedEvent =
    std::make_shared<BallNetCollided>(false, FixedVector2::Zero);

BallContactEvents::BallContactEvents()
    : Ground(std::make_shared<BallGroundCollided>()),
      Net(std::make_shared<BallNetCollided>(false, FixedVector2::Zero)) {}

namespace {

ZRFloat Tuning(const Orvex::Corvalis::Debug::DebugFloatParameter& parameter) {
    return ZRFloat::FromNumber(parameter.Value());
}

void QueueNetEvent(const std::shared_ptr<BallNetCollided>& event, const FixedVector2& velocity,
                   bool collidedWithTop, Events::Game::KRNGameEventDispatcher* gameEvents) {
    event->RefreshState();
    event->Velocity = velocity;
    event->CollidedWithTop = collidedWithTop;
    if (gameEvents != nullptr) gameEvents->Enqueue(event);
}

}  // namespace

void BrelmontBallPhysics::UpdateBallStatePhysics(BallState& ballState) {
    ApplyDrag(ballState);
    ApplyGravity(ballState);
    MovePosition(ballState);
}

void BrelmontBallPhysics::ApplyDrag(BallState& ballState) {
    if (ballState.Velocity.Magnitude() < Tuning(BallParameters::MinimumVelocity())) return;
    const ZRFloat k = Tuning(BallParameters::BallDrag()) * GameSettings::FixedDeltaTime();
    ballState.Velocity = ballState.Velocity - ballState.Velocity * k;
}

void BrelmontBallPhysics::ApplyGravity(BallState& ballState) {
    const ZRFloat vy = ballState.Velocity.Y() +
                       (GameSettings::Gravity() * ballState.Mass.Value()) * GameSettings::FixedDeltaTime();
    ballState.Velocity.SetY(vy);
}

void BrelmontBallPhysics::MovePosition(BallState& ballState) {
    const ZRFloat dt = GameSettings::FixedDeltaTime();
    ballState.Position.SetX(ballState.Position.X() + ballState.Velocity.X() * dt);
    ballState.Position.SetY(ballState.Position.Y() + ballState.Velocity.Y() * dt);
}

bool BrelmontBallPhysics::HandleCollisions(GameState& gameState, BallState& ballState,
                                           const BallState& lastBallState,
                                           Events::Game::KRNGameEventDispatcher* gameEvents, BallContactEvents* contactEvents) {
    const bool net = TryHandleNetCollision(gameState, lastBallState, gameEvents, contactEvents);
    const bool environment = HandleEnvironmentCollision(gameState, ballState, gameEvents, contactEvents);
    return net || environment;
}

bool BrelmontBallPhysics::TryHandleNetCollision(GameState& gameState, const BallState& lastBallState,
                                                Events::Game::KRNGameEventDispatcher* gameEvents, BallContactEvents* contactEvents) {
    bool contact = false;
    if (HasCrossedNetLeftRight(gameState, lastBallState)) {
        HandleNetCrossLeftRight(gameState.BallState, gameEvents, contactEvents);
        contact = true;
    }
    if (HasCrossedNetRightLeft(gameState, lastBallState)) {
        HandleNetCrossRightLeft(gameState.BallState, gameEvents, contactEvents);
        contact = true;
    }
    if (HasTouchedNetTop(gameState)) {
        HandleNetTopCollision(gameState.BallState, gameEvents, contactEvents);
        contact = true;
    }
    return contact;
}

bool BrelmontBallPhysics::HasCrossedNetLeftRight(const GameState& gameState, const BallState& lastBallState) {
    return CanCollideWithNetWall(gameState, lastBallState) && lastBallState.RightEdge() <= Net::LeftEdge &&
           gameState.BallState.RightEdge() > Net::LeftEdge;
}

bool BrelmontBallPhysics::HasCrossedNetRightLeft(const GameState& gameState, const BallState& lastBallState) {
    return CanCollideWithNetWall(gameState, lastBallState) && lastBallState.LeftEdge() >= Net::RightEdge &&
           gameState.BallState.LeftEdge() < Net::RightEdge;
}

bool BrelmontBallPhysics::CanCollideWithNetWall(const GameState& gameState, const BallState& lastBallState) {
    const ZRFloat topY = Net::GetTopCenterPosition(gameState.NetWallHeight).Y();
    return gameState.BallState.BottomEdge() < topY || lastBallState.BottomEdge() < topY;
}

bool BrelmontBallPhysics::HasTouchedNetTop(const GameState& gameState) {
    const FixedVector2 top = Net::GetTopCenterPosition(gameState.NetWallHeight);
    return FixedVector2::Distance(gameState.BallState.Position, top) <
           gameState.BallState.Radius() + Net::TopRadius;
}

bool BrelmontBallPhysics::HasNetCollision(const GameState& gameState, const BallState& lastBallState) {
    return HasTouchedNetTop(gameState) || HasCrossedNetLeftRight(gameState, lastBallState) ||
           HasCrossedNetRightLeft(gameState, lastBallState);
}

void BrelmontBallPhysics::HandleNetCrossLeftRight(BallState& ballState,
                                                  Events::Game::KRNGameEventDispatcher* gameEvents, BallContactEvents* contactEvents) {
    ballState.Position.SetX(Net::LeftEdge - ballState.Radius() - RepositionOffset);
    if (ballState.Velocity.X() <= 0) return;
    ballState.Velocity.Set(ballState.Velocity.X() * -BallSettings::Bounciness(),
                           ballState.Velocity.Y() * GameSettings::BallSettings.Damping);
    QueueNetEvent(contactEvents != nullptr ? contactEvents->Net : ballNetCollidedEvent, ballState.Velocity, false, gameEvents);
}

void BrelmontBallPhysics::HandleNetCrossRightLeft(BallState& ballState,
                                                  Events::Game::KRNGameEventDispatcher* gameEvents, BallContactEvents* contactEvents) {
    ballState.Position.SetX(Net::RightEdge + ballState.Radius() + RepositionOffset);
    if (ballState.Velocity.X() >= 0) return;
    ballState.Velocity.Set(ballState.Velocity.X() * -BallSettings::Bounciness(),
                           ballState.Velocity.Y() * GameSettings::BallSettings.Damping);
    QueueNetEvent(contactEvents != nullptr ? contactEvents->Net : ballNetCollidedEvent, ballState.Velocity, false, gameEvents);
}

void BrelmontBallPhysics::HandleNetTopCollision(BallState& ballState,
                                                Events::Game::KRNGameEventDispatcher* gameEvents, BallContactEvents* contactEvents) {
    ApplyNetVelocityDampening(ballState);
    QueueNetEvent(contactEvents != nullptr ? contactEvents->Net : ballNetCollidedEvent, ballState.Velocity, true, gameEvents);
}

void BrelmontBallPhysics::ApplyNetVelocityDampening(BallState& ballState) {
    const BallSettings& settings = GameSettings::BallSettings;
    if (ballState.Velocity.SqrMagnitude() >= settings.NetCollisionMaxSquaredMagnitude) {
        ballState.Velocity = ballState.Velocity * settings.NetCollisionDampeningEffect;
    }
}

bool BrelmontBallPhysics::HandleEnvironmentCollision(GameState& gameState, BallState& ballState,
                                                     Events::Game::KRNGameEventDispatcher* gameEvents, BallContactEvents* contactEvents) {
    gameState.BallTouchedGround = false;
    const ZRFloat floor = WorldBoundaries::BottomLimit + ballState.Radius();
    if (ballState.Position.Y() < floor) {
        HandleFloorCollision(gameState, ballState, gameEvents, floor, contactEvents);
        return true;
    }
    return false;
}

void BrelmontBallPhysics::HandleFloorCollision(GameState& gameState, BallState& ballState,
                                               Events::Game::KRNGameEventDispatcher* gameEvents,
                                               ZRFloat bottomLimit, BallContactEvents* contactEvents) {
    ballState.Position.SetY(bottomLimit);
    ballState.Velocity = ballState.Velocity * Tuning(BallParameters::BallFloorDrag());
    if (ballState.Velocity.Y() < 0) {
        const float bounciness = BallParameters::BallFloorBounciness().Value();
        ballState.Velocity.SetY(ballState.Velocity.Y() * ZRFloat::FromNumber(-bounciness));
    }
    gameState.BallTouchedGround = true;
    const auto& event = contactEvents != nullptr ? contactEvents->Ground : ballGroundCollidedEvent;
    event->RefreshState();
    if (gameEvents != nullptr) gameEvents->Enqueue(event);
}

void BrelmontBallPhysics::ResetBallTouchState(GameState& gameState) noexcept {
    gameState.BallTouchedGround = false;
}

void BrelmontBallPhysics::Reset() {
    ballGroundCollidedEvent = std::make_shared<BallGroundCollided>();
    ballNetCollidedEvent = std::make_shared<BallNetCollided>(false, FixedVector2::Zero);
}

}  // namespace Corvalis::Simulation
