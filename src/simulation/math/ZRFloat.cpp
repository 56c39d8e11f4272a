/*
 * Writes a number as float text.
 */
#include "simulation/math/ZRFloat.h"

#include <charconv>

namespace Orvex::Tornel::Physics {

std::string ZRFloat::ToString() const {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, ToFloat());
    // to_chars adds no terminating null, so result.ptr marks the end.
    return std::string(buffer, result.ptr);
}

}  // namespace Orvex::Tornel::Physics
