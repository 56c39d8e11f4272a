/*
 * Keeps the newest round trip and a running average, and converts an average into a whole number
 * of delay frames within the game's limits. ComputeInputDelay uses only its arguments, so the
 * caller passes the average in.
 */
#include "match/relay/LatencyTracker.h"

#include <algorithm>

#include "platform/engine/Random.h"
#include "simulation/math/ZRFloat.h"
#include "simulation/state/GameSettings.h"

namespace Corvalis::Match {

float LatencyTracker::SimulatedRoundTrip() {
    if (SimulatedLatency == 0.0f && SimulatedLatencyVariance == 0.0f && SpikeProbability == 0.0f) return 0.0f;
    // Only the variance is in milliseconds: a latency of 0.1 with a variance of 20 gives 0.08 to
    // 0.12 seconds.
    float simulated = SimulatedLatency +
                      Platform::Random::Range(-SimulatedLatencyVariance, SimulatedLatencyVariance) * 0.001f;
    if (Platform::Random::Value() <= SpikeProbability) simulated *= SpikeMultiplier;
    return simulated;
}

void LatencyTracker::AddRoundTrip(float roundTripSeconds) {
    latency = std::max(roundTripSeconds, SimulatedRoundTrip());
    // The average climbs from 0: two round trips of 0.1 give 0.02, then 0.036.
    averageLatency += (latency - averageLatency) * AverageWeight;
}

void LatencyTracker::Reset() noexcept {
    latency = 0.0f;
    averageLatency = 0.0f;
}

std::int32_t LatencyTracker::ComputeInputDelay(float averageLatencySeconds, float fixedStepSeconds) {
    using Orvex::Tornel::Physics::ZRFloat;
    const ZRFloat frames = ZRFloat(averageLatencySeconds) * Simulation::GameSettings::InputDelayPercentage /
                           ZRFloat(fixedStepSeconds);
    return std::clamp(frames.IntValue(), Simulation::GameSettings::MinInputDelay,
                      Simulation::GameSettings::MaxInputDelay);
}

}  // namespace Corvalis::Match
