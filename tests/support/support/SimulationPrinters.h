#pragma once

#include <ostream>

#include "simulation/math/FixedVector2.h"
#include "simulation/math/ZRFloat.h"

// GoogleTest printers: failures show fixed-point values as their raw integer
// and their value, e.g. "raw 24576 (1.5)".
namespace Orvex::Tornel::Physics {

inline void PrintTo(ZRFloat value, std::ostream* os) {
    *os << "raw " << value.RawValue << " (" << value.ToString() << ")";
}

inline void PrintTo(const FixedVector2& vector, std::ostream* os) {
    *os << "(raw " << vector.X().RawValue << ", raw " << vector.Y().RawValue << ") " << vector.ToString();
}

}  // namespace Orvex::Tornel::Physics
