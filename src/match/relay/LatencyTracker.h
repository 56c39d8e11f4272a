#pragma once

#include <cstdint>

namespace Corvalis::Match {

// The relay connection's latency: the newest round trip of an own ping and
// its running average. Main thread.
class LatencyTracker {
public:
    // Weight of a new round trip in the running average.
    static constexpr float AverageWeight = 0.2f;

    // Simulated latency for trying the relay on a fast network, class-wide,
    // all 0 (off) unless a developer sets them: a measured round trip is
    // raised to (SimulatedLatency + uniform[-variance, +variance] x 0.001),
    // times SpikeMultiplier when a uniform value in [0, 1] is at most
    // SpikeProbability. The random values come from the engine's random
    // source, drawn only while SimulatedLatency, SimulatedLatencyVariance or
    // SpikeProbability is not 0, so the default settings draw nothing.
    static inline float SimulatedLatency = 0.0f;          // seconds
    static inline float SimulatedLatencyVariance = 0.0f;  // milliseconds
    static inline float SpikeProbability = 0.0f;          // 0 to 1
    static inline float SpikeMultiplier = 0.0f;

    // Takes the round trip of one returned ping (seconds): Latency becomes
    // it, raised to the simulated latency when that is larger, and
    // AverageLatency moves towards it by AverageWeight.
    void AddRoundTrip(float roundTripSeconds);
    void Reset() noexcept;

    [[nodiscard]] float Latency() const noexcept { return latency; }
    [[nodiscard]] float AverageLatency() const noexcept { return averageLatency; }

    // The input delay in frames for an average latency and a fixed step, in
    // the simulation's fixed point: both converted with rounding to the
    // nearest raw value, averageLatency x GameSettings.InputDelayPercentage
    // and the quotient by the fixed step truncated, then the whole part
    // clamped to [GameSettings.MinInputDelay, GameSettings.MaxInputDelay].
    [[nodiscard]] static std::int32_t ComputeInputDelay(float averageLatencySeconds, float fixedStepSeconds);

private:
    [[nodiscard]] static float SimulatedRoundTrip();

    float latency = 0.0f;
    float averageLatency = 0.0f;
};

}  // namespace Corvalis::Match
