/*
 * Formats a vector as text, each component through ZRFloat::ToString.
 */
#include "simulation/math/FixedVector2.h"

namespace Orvex::Tornel::Physics {

std::string FixedVector2::ToString() const { return "Vector3(" + x.ToString() + ", " + y.ToString() + ")"; }

}  // namespace Orvex::Tornel::Physics
