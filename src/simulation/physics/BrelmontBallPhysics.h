#pragma once

#include <cstdint>
#include <memory>

#include "simulation/math/FixedVector2.h"
#include "simulation/math/ZRFloat.h"
#include "simulation/physics/ShuttleConstants.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/state/BallState.h"
#include "simulation/state/Fwd.h"

namespace Corvalis::Simulation {

using Orvex::Tornel::Physics::FixedVector2;
using Orvex::Tornel::Physics::ZRFloat;

// The two event objects a shuttle's contacts are queued as. The match uses
// the physics' shared pair; a look-ahead passes a pair of its own, so that
// imagined contacts never re-stamp an event still waiting in the match's
// queue.
// The shuttle as the step before left it, all the net's crossing tests read
// of it: its centre and its radius.
struct ShuttleBefore {
    FixedVector2 Position;
    ZRFloat Radius;

    [[nodiscard]] static ShuttleBefore Of(const BallState& ballState);
};

struct BallContactEvents {
    BallContactEvents();
    std::shared_ptr<Events::Game::GameEvents::BallGroundCollided> Ground;
    std::shared_ptr<Events::Game::GameEvents::BallNetCollided> Net;
};

// The shuttle's fixed-point integration and its contacts with the net and the
// floor, run once per frame on the frame's state (BallController), and with
// no event queue by the bot's trajectory look-ahead.
//
// Court: the net at x = 0, its wall between Net::LeftEdge and Net::RightEdge,
// its top a circle of radius Net::TopRadius around (0, -3 + the state's
// NetWallHeight); the floor at y = -3. Tuning values and the fixed step come
// converted from ShuttleConstants; a change is seen by the next call.
//
// The net and floor contacts queue two reused event objects: before each
// queuing the object's frame stamps are refreshed and, for the net, its
// velocity and CollidedWithTop set. Queuing happens only when a queue is
// given. The objects are the shared pair unless a BallContactEvents of the
// caller's is given. Main thread only.
class BrelmontBallPhysics {
public:
    BrelmontBallPhysics() = delete;

    // The gap left between the shuttle and the net wall after a wall hit.
    static constexpr ZRFloat RepositionOffset = ZRFloat::FromNumber(0.01f);  // raw 164

    // ApplyDrag, ApplyGravity, MovePosition.
    static void UpdateBallStatePhysics(BallState& ballState);
    // velocity.Magnitude() < minimum, with no square root when the answer is clear.
    [[nodiscard]] static bool IsBelowMinimumVelocity(const FixedVector2& velocity, ZRFloat minimum);
    // Below MinimumVelocity nothing; else velocity -= velocity × (BallDrag × dt).
    static void ApplyDrag(BallState& ballState);
    static void ApplyDrag(BallState& ballState, const ShuttleConstants& constants);
    // velocity.y += (Gravity × Mass) × dt.
    static void ApplyGravity(BallState& ballState);
    static void ApplyGravity(BallState& ballState, const ShuttleConstants& constants);
    // x += velocity.x × dt, then y += velocity.y × dt.
    static void MovePosition(BallState& ballState);
    static void MovePosition(BallState& ballState, const ShuttleConstants& constants);

    // The net (on the state's shuttle) and then the environment, both always;
    // true when either reports a contact.
    static bool HandleCollisions(GameState& gameState, BallState& ballState, const BallState& lastBallState,
                                 Events::Game::KRNGameEventDispatcher* gameEvents,
                                 BallContactEvents* contactEvents = nullptr);
    static bool HandleCollisions(GameState& gameState, BallState& ballState, const ShuttleBefore& before,
                                 Events::Game::KRNGameEventDispatcher* gameEvents,
                                 BallContactEvents* contactEvents = nullptr);
    // A crossing from the left, else one from the right, then a touch of the
    // net's top, each tested on the shuttle as the step before left it; true
    // when one of them was handled.
    static bool TryHandleNetCollision(GameState& gameState, const BallState& lastBallState,
                                      Events::Game::KRNGameEventDispatcher* gameEvents,
                                      BallContactEvents* contactEvents = nullptr);
    static bool TryHandleNetCollision(GameState& gameState, const ShuttleBefore& before,
                                      Events::Game::KRNGameEventDispatcher* gameEvents,
                                      BallContactEvents* contactEvents = nullptr);
    [[nodiscard]] static bool HasCrossedNetLeftRight(const GameState& gameState,
                                                     const BallState& lastBallState);
    [[nodiscard]] static bool HasCrossedNetLeftRight(const GameState& gameState, const ShuttleBefore& before);
    [[nodiscard]] static bool HasCrossedNetRightLeft(const GameState& gameState,
                                                     const BallState& lastBallState);
    [[nodiscard]] static bool HasCrossedNetRightLeft(const GameState& gameState, const ShuttleBefore& before);
    // The shuttle's bottom edge, or else the last one's, is below the net top's centre.
    [[nodiscard]] static bool CanCollideWithNetWall(const GameState& gameState,
                                                    const BallState& lastBallState);
    [[nodiscard]] static bool CanCollideWithNetWall(const GameState& gameState, const ShuttleBefore& before);
    [[nodiscard]] static bool HasTouchedNetTop(const GameState& gameState);
    // A touch of the top or a crossing; changes nothing.
    [[nodiscard]] static bool HasNetCollision(const GameState& gameState, const BallState& lastBallState);
    // Puts the shuttle back left of the wall; when it moved right, reverses and
    // scales its horizontal speed by Bounciness, scales its vertical speed by
    // Damping and queues a wall event.
    static void HandleNetCrossLeftRight(BallState& ballState,
                                        Events::Game::KRNGameEventDispatcher* gameEvents,
                                        BallContactEvents* contactEvents = nullptr);
    static void HandleNetCrossRightLeft(BallState& ballState,
                                        Events::Game::KRNGameEventDispatcher* gameEvents,
                                        BallContactEvents* contactEvents = nullptr);
    // Dampens a fast shuttle and queues a top event; the position stays.
    static void HandleNetTopCollision(BallState& ballState, Events::Game::KRNGameEventDispatcher* gameEvents,
                                      BallContactEvents* contactEvents = nullptr);
    // velocity × NetCollisionDampeningEffect when its square is at least
    // NetCollisionMaxSquaredMagnitude.
    static void ApplyNetVelocityDampening(BallState& ballState);
    // Clears BallTouchedGround, then handles a shuttle below the floor.
    static bool HandleEnvironmentCollision(GameState& gameState, BallState& ballState,
                                           Events::Game::KRNGameEventDispatcher* gameEvents,
                                           BallContactEvents* contactEvents = nullptr);
    static void HandleFloorCollision(GameState& gameState, BallState& ballState,
                                     Events::Game::KRNGameEventDispatcher* gameEvents, ZRFloat bottomLimit,
                                     BallContactEvents* contactEvents = nullptr);
    static void ResetBallTouchState(GameState& gameState) noexcept;

    // The contacts without their events, for a look-ahead: each changes the
    // state exactly as its Handle… counterpart and touches no event object.
    // ResolveNetContacts is TryHandleNetCollision and returns how many net
    // events the match would queue; BounceOnFloor is HandleFloorCollision's
    // bounce but for the state's BallTouchedGround, which the caller sets
    // (the match queues one floor event with it).
    static std::int32_t ResolveNetContacts(GameState& gameState, const ShuttleBefore& before,
                                           const ShuttleConstants& constants);
    static void BounceOnFloor(BallState& ballState, ZRFloat bottomLimit, const ShuttleConstants& constants) {
        ZRFloat y = ballState.Position.Y();
        ZRFloat vx = ballState.Velocity.X();
        ZRFloat vy = ballState.Velocity.Y();
        BounceOnFloor(y, vx, vy, bottomLimit, constants);
        ballState.Position.SetY(y);
        ballState.Velocity.Set(vx, vy);
    }
    // The same bounce on the shuttle's height and velocity held apart.
    static constexpr void BounceOnFloor(ZRFloat& y, ZRFloat& vx, ZRFloat& vy, ZRFloat bottomLimit,
                                        const ShuttleConstants& constants) noexcept {
        y = bottomLimit;
        vx = vx * constants.FloorDrag;
        vy = vy * constants.FloorDrag;
        if (vy < ZRFloat(0)) vy = vy * constants.FloorBounce;
    }

    // The two reused event objects made anew, so nothing of one match's
    // contacts is seen by the next. Called by ResetMatchConstants.
    static void Reset();

private:
    // Puts the shuttle back beside the wall it crossed (from the left: left of
    // it); true when it was moving into the wall and bounced.
    static bool BounceOffNetWall(BallState& ballState, bool fromLeft, ZRFloat bounciness);

    static std::shared_ptr<Events::Game::GameEvents::BallGroundCollided> ballGroundCollidedEvent;
    static std::shared_ptr<Events::Game::GameEvents::BallNetCollided> ballNetCollidedEvent;
};

inline bool BrelmontBallPhysics::IsBelowMinimumVelocity(const FixedVector2& velocity, ZRFloat minimum) {
    // The fixed-point square root is within a few raw units of the true
    // length (above it, for the tiniest lengths, by at most 1/256), so a
    // velocity clearly faster or clearly slower than the minimum needs none.
    constexpr ZRFloat Margin = ZRFloat::FromRaw(64);
    constexpr ZRFloat SmallestClearMinimum = ZRFloat::FromNumber(0.05f);
    constexpr ZRFloat LargestClearComponent = ZRFloat(1000);  // no product wraps below it
    const ZRFloat ax = ZRFloat::Abs(velocity.X());
    const ZRFloat ay = ZRFloat::Abs(velocity.Y());
    if (ax < LargestClearComponent && ay < LargestClearComponent) {
        if (ZRFloat::Max(ax, ay) >= minimum + Margin) return false;
        if (minimum >= SmallestClearMinimum && ax + ay < minimum - Margin - Margin) return true;
    }
    return velocity.Magnitude() < minimum;
}

}  // namespace Corvalis::Simulation
