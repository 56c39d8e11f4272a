#pragma once

#include <cstdint>

namespace Platform {

// Static facade over the current engine's clocks (see EngineClock). During a
// fixed step GameTime reads the fixed-step time and DeltaTime the fixed step
// length, so fixed-step code sees the same values on every run.
class Time {
public:
    [[nodiscard]] static float GameTime();
    [[nodiscard]] static double GameTimeAsDouble();
    [[nodiscard]] static float DeltaTime();
    [[nodiscard]] static float UnscaledTime();
    [[nodiscard]] static float UnscaledDeltaTime();
    [[nodiscard]] static float RealtimeSinceStartup();
    [[nodiscard]] static double RealtimeSinceStartupAsDouble();
    [[nodiscard]] static float FixedTime();
    [[nodiscard]] static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    [[nodiscard]] static float TimeScale();
    // Negative values are clamped to 0.
    static void SetTimeScale(float scale);
    [[nodiscard]] static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    [[nodiscard]] static std::int64_t FrameCount();
    [[nodiscard]] static bool InFixedTimeStep();
};

}  // namespace Platform
