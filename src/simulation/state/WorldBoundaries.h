#pragma once

#include <cstdint>

#include "simulation/math/FixedVector2.h"
#include "simulation/math/ZRFloat.h"
#include "simulation/stats/Attribute.h"

namespace Corvalis::Simulation {

using Orvex::Tornel::Physics::FixedVector2;
using Orvex::Tornel::Physics::ZRFloat;

// The court's geometry. Court frame: x along the court with the net at 0 and
// player 0 on the negative side; y up with the floor at -3.
//
// InnerSideLimit and ServePositionX are computed from the tuning value
// CourtBackLimit and the ball settings' BaseRadius the first time either is
// read and then kept: later changes of either source do not move them until
// Reset(). OuterSideLimit, NearNetDistance, HalfCourtX and Net's wall height
// follow their sources on every read.
//
// Main thread only; nothing here locks.
class WorldBoundaries {
public:
    WorldBoundaries() = delete;

    // The ceiling; written by the developer tools, read by no rule.
    static inline ZRFloat TopLimit = ZRFloat::FromNumber(8.14f);  // raw 133366
    // The floor.
    static constexpr ZRFloat BottomLimit = ZRFloat(-3);
    // The players' start height.
    static constexpr ZRFloat PlayerInitialPositionY = BottomLimit;
    // Distance of the players' start positions from the net.
    static constexpr ZRFloat PlayerMatchStartPositionX = ZRFloat(3);
    // Declared court marking; no rule reads it.
    static constexpr ZRFloat WhiteLinePosition = ZRFloat::FromNumber(0.25f);  // raw 4096

    // OuterSideLimit - 2 × BaseRadius: the farthest x a shot or a player uses.
    [[nodiscard]] static ZRFloat InnerSideLimit();
    // InnerSideLimit × 0.8 (raw 13107); no rule reads it.
    [[nodiscard]] static ZRFloat ServePositionX();
    // ZRFloat::FromNumber of the tuning value CourtBackLimit, read on every call.
    [[nodiscard]] static ZRFloat OuterSideLimit();
    // OuterSideLimit ÷ 3.
    [[nodiscard]] static ZRFloat NearNetDistance();
    // Halfway between the net and the back of the court.
    [[nodiscard]] static ZRFloat HalfCourtX();
    // 0 left of the net's x, 1 from the net's x on.
    [[nodiscard]] static std::int32_t GetPlayerSide(const FixedVector2& position) noexcept;
    // Player 0 starts at (-3, -3), any other id at (3, -3).
    [[nodiscard]] static FixedVector2 GetPlayerMatchStartPosition(std::int32_t playerID) noexcept;

    // TopLimit back to its start value; InnerSideLimit and ServePositionX are
    // computed again at their next read.
    static void Reset() noexcept;

    // The net: a wall of half width TopRadius around x = 0 standing on the
    // floor, topped by a circle of radius TopRadius.
    class Net {
    public:
        Net() = delete;

        static constexpr ZRFloat BasePositionX = ZRFloat::Zero;
        static constexpr ZRFloat TopRadius = ZRFloat::FromNumber(0.086f);  // raw 1409
        static constexpr ZRFloat RightEdge = BasePositionX + TopRadius;
        static constexpr ZRFloat LeftEdge = BasePositionX - TopRadius;

        // ZRFloat::FromNumber of the tuning value NetHeight, read on every
        // call: the start value of each match's NetWallHeight attribute.
        [[nodiscard]] static ZRFloat BaseWallHeight();
        [[nodiscard]] static ZRFloat GetBaseWallHeight() { return BaseWallHeight(); }
        // (BasePositionX, BottomLimit): the foot of the net.
        [[nodiscard]] static FixedVector2 GetPivotPosition() noexcept;
        // The pivot raised by the value of a match's NetWallHeight attribute,
        // so effects on that attribute move the net's top for the shuttle.
        [[nodiscard]] static FixedVector2 GetTopCenterPosition(
            const Orvex::Corvalis::Stats::Attribute& netWallHeight);
    };
};

}  // namespace Corvalis::Simulation
