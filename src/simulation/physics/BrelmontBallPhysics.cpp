/*
 * Moves the shuttle by one fixed step and resolves what it hits. UpdateBallStatePhysics changes
 * velocity and then position; HandleCollisions follows, comparing the new state with a
 * ShuttleBefore taken ahead of the move, first at the net and then at the floor. Handlers correct
 * the state before they queue an event, so events carry the velocity after the contact.
 * ResolveNetContacts repeats the net part without events and must be kept in step with
 * TryHandleNetCollision. The shared event objects are static, so they outlast a match until Reset
 * replaces them.
 */
#include "simulation/physics/BrelmontBallPhysics.h"

#include "simulation/physics/ShuttleConstants.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/BallSettings.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/GameState.h"
#include "simulation/state/WorldBoundaries.h"

namespace Corvalis::Simulation {

using Events::Game::GameEvents::BallGroundCollided;
using Events::Game::GameEvents::BallNetCollided;
using Net = WorldBoundaries::Net;

std::shared_ptr<BallGroundCollided> BrelmontBallPhysics::ballGroundCollidedEvent =
    std::make_shared<BallGroundCollided>();
std::shared_ptr<BallNetCollided> BrelmontBallPhysics::ballNetCollidedEvent =
    std::make_shared<BallNetCollided>(false, FixedVector2::Zero);

BallContactEvents::BallContactEvents()
    : Ground(std::make_shared<BallGroundCollided>()),
      Net(std::make_shared<BallNetCollided>(false, FixedVector2::Zero)) {}

namespace {

// The object is stamped and filled even when there is no queue, so a caller that passes neither a
// queue nor a pair of its own still writes to the shared object.
void QueueNetEvent(const std::shared_ptr<BallNetCollided>& event, const FixedVector2& velocity,
                   bool collidedWithTop, Events::Game::KRNGameEventDispatcher* gameEvents) {
    event->RefreshState();
    event->Velocity = velocity;
    event->CollidedWithTop = collidedWithTop;
    if (gameEvents != nullptr) gameEvents->Enqueue(event);
}

}  // namespace

// The order matters to the result: drag acts on the old velocity, gravity is added undamped, and
// the move uses the new velocity. From rest, with gravity times mass at -10 and a step of 0.02, vy
// becomes -0.2 and y already falls by 0.004 in this step.
void BrelmontBallPhysics::UpdateBallStatePhysics(BallState& ballState) {
    const ShuttleConstants& constants = ShuttleConstants::Current();
    ApplyDrag(ballState, constants);
    ApplyGravity(ballState, constants);
    MovePosition(ballState, constants);
}

void BrelmontBallPhysics::ApplyDrag(BallState& ballState) {
    ApplyDrag(ballState, ShuttleConstants::Current());
}

void BrelmontBallPhysics::ApplyDrag(BallState& ballState, const ShuttleConstants& constants) {
    if (IsBelowMinimumVelocity(ballState.Velocity, constants.MinimumVelocity)) return;
    // Both components shrink by the same share, which keeps the direction but for rounding: a
    // factor of 0.02 turns (10, 5) into (9.8, 4.9).
    ballState.Velocity = ballState.Velocity - ballState.Velocity * constants.DragFactor;
}

void BrelmontBallPhysics::ApplyGravity(BallState& ballState) {
    ApplyGravity(ballState, ShuttleConstants::Current());
}

void BrelmontBallPhysics::ApplyGravity(BallState& ballState, const ShuttleConstants& constants) {
    // The grouping is part of the result: fixed-point products round, so multiplying in another
    // order can change the last raw units.
    const ZRFloat vy =
        ballState.Velocity.Y() + (constants.Gravity * ballState.Mass.Value()) * constants.FixedDeltaTime;
    ballState.Velocity.SetY(vy);
}

void BrelmontBallPhysics::MovePosition(BallState& ballState) {
    MovePosition(ballState, ShuttleConstants::Current());
}

void BrelmontBallPhysics::MovePosition(BallState& ballState, const ShuttleConstants& constants) {
    const ZRFloat dt = constants.FixedDeltaTime;
    ballState.Position.SetX(ballState.Position.X() + ballState.Velocity.X() * dt);
    ballState.Position.SetY(ballState.Position.Y() + ballState.Velocity.Y() * dt);
}

ShuttleBefore ShuttleBefore::Of(const BallState& ballState) {
    return {ballState.Position, ballState.Radius()};
}

bool BrelmontBallPhysics::HandleCollisions(GameState& gameState, BallState& ballState,
                                           const BallState& lastBallState,
                                           Events::Game::KRNGameEventDispatcher* gameEvents,
                                           BallContactEvents* contactEvents) {
    return HandleCollisions(gameState, ballState, ShuttleBefore::Of(lastBallState), gameEvents,
                            contactEvents);
}

bool BrelmontBallPhysics::HandleCollisions(GameState& gameState, BallState& ballState,
                                           const ShuttleBefore& before,
                                           Events::Game::KRNGameEventDispatcher* gameEvents,
                                           BallContactEvents* contactEvents) {
    // The net works on gameState.BallState and the floor on ballState, so the two are meant to be
    // the same shuttle, as BallController passes them. The results are kept apart so that a net
    // contact cannot skip the floor test, which also clears BallTouchedGround.
    const bool net = TryHandleNetCollision(gameState, before, gameEvents, contactEvents);
    const bool environment = HandleEnvironmentCollision(gameState, ballState, gameEvents, contactEvents);
    return net || environment;
}

bool BrelmontBallPhysics::TryHandleNetCollision(GameState& gameState, const BallState& lastBallState,
                                                Events::Game::KRNGameEventDispatcher* gameEvents,
                                                BallContactEvents* contactEvents) {
    return TryHandleNetCollision(gameState, ShuttleBefore::Of(lastBallState), gameEvents, contactEvents);
}

bool BrelmontBallPhysics::TryHandleNetCollision(GameState& gameState, const ShuttleBefore& before,
                                                Events::Game::KRNGameEventDispatcher* gameEvents,
                                                BallContactEvents* contactEvents) {
    bool contact = false;
    // At most one of the two crossings can hold, since the shuttle was wholly on one side before.
    // Handling it moves the shuttle, and the top test below then reads the corrected position, not
    // the earlier one. A crossing counts as contact even when the shuttle was only put back and no
    // event was queued.
    if (HasCrossedNetLeftRight(gameState, before)) {
        HandleNetCrossLeftRight(gameState.BallState, gameEvents, contactEvents);
        contact = true;
    }
    if (HasCrossedNetRightLeft(gameState, before)) {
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
    return HasCrossedNetLeftRight(gameState, ShuttleBefore::Of(lastBallState));
}

bool BrelmontBallPhysics::HasCrossedNetLeftRight(const GameState& gameState, const ShuttleBefore& before) {
    // Comparing edges before and after the step also catches a shuttle that jumped the whole wall.
    // With a left edge at -0.05 and a radius of 0.1, a move from x = -0.2 to 0.3 takes the right
    // edge from -0.1 to 0.4, which is a crossing.
    return CanCollideWithNetWall(gameState, before) && before.Position.X() + before.Radius <= Net::LeftEdge &&
           gameState.BallState.RightEdge() > Net::LeftEdge;
}

bool BrelmontBallPhysics::HasCrossedNetRightLeft(const GameState& gameState, const BallState& lastBallState) {
    return HasCrossedNetRightLeft(gameState, ShuttleBefore::Of(lastBallState));
}

bool BrelmontBallPhysics::HasCrossedNetRightLeft(const GameState& gameState, const ShuttleBefore& before) {
    return CanCollideWithNetWall(gameState, before) &&
           before.Position.X() - before.Radius >= Net::RightEdge &&
           gameState.BallState.LeftEdge() < Net::RightEdge;
}

bool BrelmontBallPhysics::CanCollideWithNetWall(const GameState& gameState, const BallState& lastBallState) {
    return CanCollideWithNetWall(gameState, ShuttleBefore::Of(lastBallState));
}

bool BrelmontBallPhysics::CanCollideWithNetWall(const GameState& gameState, const ShuttleBefore& before) {
    const ZRFloat topY = Net::GetTopCenterPosition(gameState.NetWallHeight).Y();
    // One low end of the step is enough, so a shuttle that dips below or rises above the top while
    // crossing still meets the wall. Only one that is at or above it both times passes over.
    return gameState.BallState.BottomEdge() < topY || before.Position.Y() - before.Radius < topY;
}

bool BrelmontBallPhysics::HasTouchedNetTop(const GameState& gameState) {
    const FixedVector2 top = Net::GetTopCenterPosition(gameState.NetWallHeight);
    // The centre distance at which the two circles meet; exactly that distance is not yet a touch.
    const ZRFloat touch = gameState.BallState.Radius() + Net::TopRadius;
    // A centre twice the touching distance away along either axis is far
    // clear of it, whatever the square root's last raw units.
    constexpr ZRFloat LargestClearComponent = ZRFloat(1000);
    const ZRFloat ax = ZRFloat::Abs(gameState.BallState.Position.X() - top.X());
    const ZRFloat ay = ZRFloat::Abs(gameState.BallState.Position.Y() - top.Y());
    // The shortcut applies only to a radius that is not negative and to components small enough to
    // square without wrapping; other cases go to the full distance. With a touching distance of
    // 0.15, an offset of 0.3 on one axis is rejected here, while (0.1, 0.1) goes on, measures
    // about 0.141 and touches.
    if (touch >= Net::TopRadius && ax < LargestClearComponent && ay < LargestClearComponent &&
        ZRFloat::Max(ax, ay) >= touch * ZRFloat::Two)
        return false;
    return FixedVector2::Distance(gameState.BallState.Position, top) < touch;
}

// Agrees with what TryHandleNetCollision would return: without a crossing, nothing moves the
// shuttle before the top is tested, so the order of the tests does not matter here.
bool BrelmontBallPhysics::HasNetCollision(const GameState& gameState, const BallState& lastBallState) {
    return HasTouchedNetTop(gameState) || HasCrossedNetLeftRight(gameState, lastBallState) ||
           HasCrossedNetRightLeft(gameState, lastBallState);
}

bool BrelmontBallPhysics::BounceOffNetWall(BallState& ballState, bool fromLeft, ZRFloat bounciness) {
    const ZRFloat radius = ballState.Radius();
    // The extra gap leaves the shuttle clear of the wall, so the next step again starts from a
    // position that the crossing test accepts. With a left edge at -0.05 and a radius of 0.1, x
    // becomes -0.16 and the right edge -0.06.
    ballState.Position.SetX(fromLeft ? Net::LeftEdge - radius - RepositionOffset
                                     : Net::RightEdge + radius + RepositionOffset);
    // A shuttle at rest or already moving away keeps its velocity; reversing it would drive it
    // back into the wall.
    if (fromLeft ? ballState.Velocity.X() <= 0 : ballState.Velocity.X() >= 0) return false;
    // With a bounciness and a damping of 0.5 each, (10, -4) becomes (-5, -2).
    ballState.Velocity.Set(ballState.Velocity.X() * -bounciness,
                           ballState.Velocity.Y() * GameSettings::BallSettings.Damping);
    return true;
}

void BrelmontBallPhysics::HandleNetCrossLeftRight(BallState& ballState,
                                                  Events::Game::KRNGameEventDispatcher* gameEvents,
                                                  BallContactEvents* contactEvents) {
    if (!BounceOffNetWall(ballState, true, ShuttleConstants::Current().Bounciness)) return;
    QueueNetEvent(contactEvents != nullptr ? contactEvents->Net : ballNetCollidedEvent, ballState.Velocity,
                  false, gameEvents);
}

void BrelmontBallPhysics::HandleNetCrossRightLeft(BallState& ballState,
                                                  Events::Game::KRNGameEventDispatcher* gameEvents,
                                                  BallContactEvents* contactEvents) {
    if (!BounceOffNetWall(ballState, false, ShuttleConstants::Current().Bounciness)) return;
    QueueNetEvent(contactEvents != nullptr ? contactEvents->Net : ballNetCollidedEvent, ballState.Velocity,
                  false, gameEvents);
}

// Counts bounces, not crossings: a shuttle that was put back without bouncing adds nothing,
// although TryHandleNetCollision reports it as a contact.
std::int32_t BrelmontBallPhysics::ResolveNetContacts(GameState& gameState, const ShuttleBefore& before,
                                                     const ShuttleConstants& constants) {
    std::int32_t contacts = 0;
    BallState& ballState = gameState.BallState;
    // The crossing test has to stay on the left of &&, because BounceOffNetWall moves the shuttle
    // whenever it is called.
    if (HasCrossedNetLeftRight(gameState, before) && BounceOffNetWall(ballState, true, constants.Bounciness))
        ++contacts;
    if (HasCrossedNetRightLeft(gameState, before) && BounceOffNetWall(ballState, false, constants.Bounciness))
        ++contacts;
    if (HasTouchedNetTop(gameState)) {
        ApplyNetVelocityDampening(ballState);
        // Counted even if the shuttle was too slow to be dampened, as HandleNetTopCollision queues
        // its event in that case too.
        ++contacts;
    }
    return contacts;
}

void BrelmontBallPhysics::HandleNetTopCollision(BallState& ballState,
                                                Events::Game::KRNGameEventDispatcher* gameEvents,
                                                BallContactEvents* contactEvents) {
    ApplyNetVelocityDampening(ballState);
    QueueNetEvent(contactEvents != nullptr ? contactEvents->Net : ballNetCollidedEvent, ballState.Velocity,
                  true, gameEvents);
}

void BrelmontBallPhysics::ApplyNetVelocityDampening(BallState& ballState) {
    const BallSettings& settings = GameSettings::BallSettings;
    // Comparing squares saves a square root. With a limit of 25 and an effect of 0.5, (6, 0) has a
    // square of 36 and becomes (3, 0); at 9 it is then left alone, even if the touch lasts into
    // the next step.
    if (ballState.Velocity.SqrMagnitude() >= settings.NetCollisionMaxSquaredMagnitude) {
        ballState.Velocity = ballState.Velocity * settings.NetCollisionDampeningEffect;
    }
}

bool BrelmontBallPhysics::HandleEnvironmentCollision(GameState& gameState, BallState& ballState,
                                                     Events::Game::KRNGameEventDispatcher* gameEvents,
                                                     BallContactEvents* contactEvents) {
    // Cleared first, so that the flag speaks for this step alone.
    gameState.BallTouchedGround = false;
    // The height of the centre when the shuttle rests on the ground: -2.9 for a floor at -3 and a
    // radius of 0.1. The bounce puts it exactly there, and since the test is strict, that position
    // is no new contact.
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
    // The limit passed in already includes the radius, so it is used as the centre's height
    // without further correction.
    BounceOnFloor(ballState, bottomLimit, ShuttleConstants::Current());
    gameState.BallTouchedGround = true;
    const auto& event = contactEvents != nullptr ? contactEvents->Ground : ballGroundCollidedEvent;
    event->RefreshState();
    if (gameEvents != nullptr) gameEvents->Enqueue(event);
}

void BrelmontBallPhysics::ResetBallTouchState(GameState& gameState) noexcept {
    gameState.BallTouchedGround = false;
}

void BrelmontBallPhysics::Reset() {
    // New objects rather than cleared ones: whoever still holds an old pointer keeps that object,
    // and later contacts no longer write to it.
    ballGroundCollidedEvent = std::make_shared<BallGroundCollided>();
    ballNetCollidedEvent = std::make_shared<BallNetCollided>(false, FixedVector2::Zero);
}

}  // namespace Corvalis::Simulation
