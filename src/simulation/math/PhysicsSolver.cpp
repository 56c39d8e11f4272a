/*
 * Solves quadratics in fixed point and uses them to test a circle against a segment.
 */
#include "simulation/math/PhysicsSolver.h"

namespace Orvex::Tornel::Physics {

std::optional<std::array<ZRFloat, 2>> PhysicsSolver::SolveQuadraticFormula(ZRFloat a, ZRFloat b,
                                                                           ZRFloat c) noexcept {
    if (a == 0) return std::nullopt;
    // Products floor, so regrouping these factors can change the low bits of the result.
    const ZRFloat discriminant = b * b - c * (4 * a);
    if (discriminant < 0) return std::nullopt;
    const ZRFloat root = ZRFloat::Sqrt(discriminant);
    const ZRFloat twoA = 2 * a;
    // The smaller root comes first only when a is positive.
    return std::array<ZRFloat, 2>{(-b - root) / twoA, (root - b) / twoA};
}

bool PhysicsSolver::SolveBallLineCollision(const FixedVector2& ballPosition, ZRFloat ballRadius,
                                           const FixedVector2& lineStartPoint,
                                           const FixedVector2& lineEndPoint) noexcept {
    // Points are lineEndPoint + t × d, so t = 0 is the end and t = 1 the start. For radius 1 at
    // (0, 0), start (2, 0) and end (0, 0), t is about ±0.5, a hit.
    const FixedVector2 d = lineStartPoint - lineEndPoint;
    const FixedVector2 f = lineEndPoint - ballPosition;
    const ZRFloat a = FixedVector2::Dot(d, d);
    if (a == 0) return false;
    const ZRFloat b = 2 * FixedVector2::Dot(f, d);
    const ZRFloat c = FixedVector2::Dot(f, f) - ballRadius * ballRadius;
    const auto roots = SolveQuadraticFormula(a, b, c);
    if (!roots) return false;
    for (const ZRFloat t : *roots) {
        if (t >= 0 && t <= 1) return true;
    }
    return false;
}

}  // namespace Orvex::Tornel::Physics
