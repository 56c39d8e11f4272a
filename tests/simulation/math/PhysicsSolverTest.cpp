/*
 * Exercises the quadratic solver and the ball-against-segment test that asks whether a circle
 * meets a finite line. Both are small static functions, checked with values that can be followed
 * by hand.
 */
#include <gtest/gtest.h>

#include "simulation/math/PhysicsSolver.h"
#include "support/SimulationPrinters.h"

using Orvex::Tornel::Physics::FixedVector2;
using Orvex::Tornel::Physics::PhysicsSolver;
using Orvex::Tornel::Physics::ZRFloat;

TEST(PhysicsSolver, QuadraticFormulaGivesBothRootsOrNothing) {
    // The discriminant is 9 − 8 = 1, so the roots are (3 − 1) ÷ 2 = 1 and (3 + 1) ÷ 2 = 2. With a
    // negative a the same formula yields the larger root first.
    const auto roots = PhysicsSolver::SolveQuadraticFormula(1, -3, 2);
    ASSERT_TRUE(roots.has_value());
    EXPECT_EQ((*roots)[0], ZRFloat(1));
    EXPECT_EQ((*roots)[1], ZRFloat(2));

    const auto flipped = PhysicsSolver::SolveQuadraticFormula(-1, 3, -2);
    ASSERT_TRUE(flipped.has_value());
    EXPECT_EQ((*flipped)[0], ZRFloat(2)) << "(-b - √D) ÷ 2a comes first, whatever its size";
    EXPECT_EQ((*flipped)[1], ZRFloat(1));

    EXPECT_FALSE(PhysicsSolver::SolveQuadraticFormula(0, 1, 1).has_value()) << "not a quadratic";
    EXPECT_FALSE(PhysicsSolver::SolveQuadraticFormula(1, 0, 1).has_value()) << "negative discriminant";
    const auto touching = PhysicsSolver::SolveQuadraticFormula(1, -2, 1);
    ASSERT_TRUE(touching.has_value()) << "a zero discriminant has a double root";
    EXPECT_EQ((*touching)[0], (*touching)[1]);
}

TEST(PhysicsSolver, BallLineCollisionNeedsARootOnTheSegment) {
    const FixedVector2 ball(0, 0);
    const ZRFloat radius = 1;
    struct Case {
        const char* name;
        FixedVector2 start;
        FixedVector2 end;
        bool hit;
    };
    // Positions count as fractions along the segment. From (3, 0) to (2, 0) the circle is met at
    // 2, past the end, while to (1, 0) it is met at exactly 1, which still counts. The zero-length
    // segment lies inside the circle but is no hit.
    const Case cases[] = {
        {"a chord through the circle", FixedVector2(-2, ZRFloat::Half), FixedVector2(2, ZRFloat::Half), true},
        {"a line above the circle", FixedVector2(-2, 2), FixedVector2(2, 2), false},
        {"a segment that stops short of it", FixedVector2(3, 0), FixedVector2(2, 0), false},
        {"a segment that ends on the circle", FixedVector2(3, 0), FixedVector2(1, 0), true},
        {"a segment of zero length", FixedVector2(0, 0), FixedVector2(0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PhysicsSolver::SolveBallLineCollision(ball, radius, c.start, c.end), c.hit);
    }
}
