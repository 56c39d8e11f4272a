#pragma once

#include <array>
#include <optional>

#include "simulation/math/FixedVector2.h"
#include "simulation/math/ZRFloat.h"

namespace Orvex::Tornel::Physics {

// Small fixed-point solvers. All arithmetic is ZRFloat's (flooring products,
// truncating quotients, Newton square roots).
class PhysicsSolver {
public:
    PhysicsSolver() = delete;

    // The roots of a·t² + b·t + c = 0 as [(-b - √D) ÷ 2a, (√D - b) ÷ 2a] with
    // D = b × b - c × (4 × a); nothing when a is 0 or D is negative.
    [[nodiscard]] static std::optional<std::array<ZRFloat, 2>> SolveQuadraticFormula(ZRFloat a, ZRFloat b,
                                                                                     ZRFloat c) noexcept;

    // Whether the circle of ballRadius around ballPosition meets the segment
    // from lineStartPoint to lineEndPoint: a root of the intersection
    // polynomial lies in [0, 1]. False for a segment of zero length.
    [[nodiscard]] static bool SolveBallLineCollision(const FixedVector2& ballPosition, ZRFloat ballRadius,
                                                     const FixedVector2& lineStartPoint,
                                                     const FixedVector2& lineEndPoint) noexcept;
};

}  // namespace Orvex::Tornel::Physics
