#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "platform/engine/Random.h"

namespace CorvaTest {

// The engine's random numbers with the integer Range played from a script,
// remembering the ranges asked for; an exhausted script gives the lower bound.
// Value and the float Range give 0 and the lower bound.
class ScriptedIntegerRandom final : public Platform::IRandomSource {
public:
    void InitState(std::int32_t) override {}
    float Value() override { return 0; }
    float Range(float min, float) override { return min; }
    std::int32_t Range(std::int32_t min, std::int32_t max) override {
        ranges.emplace_back(min, max);
        if (draws.empty()) return min;
        const std::int32_t draw = draws.front();
        draws.pop_front();
        return draw;
    }

    std::deque<std::int32_t> draws;
    std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
};

}  // namespace CorvaTest
