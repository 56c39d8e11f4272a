#pragma once

#include <string>

namespace Orvex::Ostrel {

// Process-wide request ids for the "NetworkRequestStart"/"NetworkRequestEnd"
// notices. The counter starts at the smallest signed 64-bit value, so the
// first id is that value plus one. Any thread.
class OstrelAtomicCounter {
public:
    OstrelAtomicCounter() = delete;

    // Increments the counter and returns the new value in decimal.
    [[nodiscard]] static std::string GetAtomicId();
};

}  // namespace Orvex::Ostrel
