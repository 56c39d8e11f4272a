/*
 * Feeds float inputs through the simulation's own fixed-point collision test and shows the outcome
 * as a colour. The edit step stores the verdict and the draw step only reads it, so the colour is
 * as fresh as the last OnValidate call.
 */
#include "devtools/hooks/TestLineBallCollision.h"

#include "devtools/hooks/DebugColours.h"
#include "platform/debug/DebugDraw.h"
#include "simulation/math/PhysicsSolver.h"

namespace Corvalis::DevTools {

namespace {

using Orvex::Tornel::Physics::FixedVector2;
using Orvex::Tornel::Physics::ZRFloat;

FixedVector2 Fixed(const Platform::Vector2& value) {
    return FixedVector2(ZRFloat::FromNumber(value.x), ZRFloat::FromNumber(value.y));
}

Platform::Vector3 AtDepth(const Platform::Vector2& value) {
    return {value.x, value.y, TestLineBallCollision::Depth};
}

}  // namespace

void TestLineBallCollision::OnValidate() {
    ballPos = Fixed(bpos);
    ballRadius = ZRFloat::FromNumber(bradius);
    lineStartPoint = Fixed(lstart);
    lineEndPoint = Fixed(lend);
    IsColliding = Orvex::Tornel::Physics::PhysicsSolver::SolveBallLineCollision(ballPos, ballRadius,
                                                                                lineStartPoint, lineEndPoint);
}

// The shapes come from the float inputs, not from the fixed-point copies the solver was given, so
// conversion rounding does not show.
void TestLineBallCollision::OnDrawGizmos(Platform::Debug::DebugDraw& view) const {
    view.DrawSphere(AtDepth(bpos), bradius, IsColliding ? DebugColours::Green : DebugColours::Red);
    view.DrawLine(AtDepth(lstart), AtDepth(lend), DebugColours::Yellow);
}

}  // namespace Corvalis::DevTools
