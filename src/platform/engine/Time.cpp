/*
 * Each accessor looks up the current engine's clock anew and reads or writes one field of it, so
 * nothing is stored here and a change of current engine takes effect on the next call.
 */
#include "platform/engine/Time.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace Platform {

namespace {
EngineClock& ClockOf() { return Engine::Current().Clock(); }
}  // namespace

// The clock's time is narrowed to float, which loses fine steps as it grows: from 131072 seconds
// on, neighbouring floats are 1/64 second apart. GameTimeAsDouble avoids this. The relaxed load
// yields the value alone and orders no other memory access around it.
float Time::GameTime() { return static_cast<float>(ClockOf().time.load(std::memory_order_relaxed)); }
double Time::GameTimeAsDouble() { return ClockOf().time.load(std::memory_order_relaxed); }
float Time::DeltaTime() { return ClockOf().deltaTime; }
float Time::UnscaledTime() {
    return static_cast<float>(ClockOf().unscaledTime.load(std::memory_order_relaxed));
}
float Time::UnscaledDeltaTime() { return ClockOf().unscaledDeltaTime; }
float Time::RealtimeSinceStartup() {
    return static_cast<float>(ClockOf().realtime.load(std::memory_order_relaxed));
}
double Time::RealtimeSinceStartupAsDouble() { return ClockOf().realtime.load(std::memory_order_relaxed); }
float Time::FixedTime() { return static_cast<float>(ClockOf().fixedTime); }
float Time::FixedDeltaTime() { return ClockOf().fixedDeltaTime; }
// The lower bound keeps the step above zero: 0 or -1 is stored as 0.0001.
void Time::SetFixedDeltaTime(float seconds) { ClockOf().fixedDeltaTime = std::max(seconds, 0.0001f); }
float Time::TimeScale() { return ClockOf().timeScale; }
void Time::SetTimeScale(float scale) { ClockOf().timeScale = std::max(scale, 0.0f); }
float Time::MaximumDeltaTime() { return ClockOf().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { ClockOf().maximumDeltaTime = std::max(seconds, 0.0f); }
std::int64_t Time::FrameCount() { return ClockOf().frameCount; }
bool Time::InFixedTimeStep() { return ClockOf().inFixedTimeStep; }

}  // namespace Platform
