#pragma once

#include <deque>
#include <vector>

#include "core/events/Signal.h"
#include "core/runtime/SingletonComponent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Orvex::Core {

// Easing curves of the slow-motion effects: (elapsed, begin, change, duration).
class Easing {
public:
    using EaseFunction = float (*)(float t, float b, float c, float d);
    // The linear curve: t * c / d + b.
    static float EaseNone(float t, float b, float c, float d) { return (t * c) / d + b; }
};

class TimeSource;

// A clock service apart from the engine clock: pausable, slow-motion-capable
// game time kept by TimeSource components, one of which (the master) drives
// the engine's time scale and step lengths. Main thread only.
class TimeManager final : public SingletonComponent<TimeManager> {
public:
    bool avoidApplicationPause = false;
    bool avoidApplicationFocus = false;
    Signal onGamePaused = Signal::CreateVoid();
    Signal onGameResumed = Signal::CreateVoid();

    // The master source's game time.
    [[nodiscard]] float Time() const;
    // 0 while the master source is paused.
    [[nodiscard]] float DeltaTime() const;
    [[nodiscard]] TimeSource* MasterSource() const { return masterSource_.Get(); }
    void SetMasterSource(TimeSource* source);
    void AddSource(TimeSource* source);
    void RemoveSource(TimeSource* source);
    [[nodiscard]] std::vector<TimeSource*> Sources() const;

protected:
    void OnAwake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    bool appIsPaused_ = false;
    bool appIsFocused_ = true;
    Platform::Handle<TimeSource> masterSource_;
    std::vector<Platform::Handle<TimeSource>> sources_;
};

// One game clock: real time less the time spent paused, scaled by a
// multiplier that slow-motion effects can drive. Pauses nest.
class TimeSource final : public Platform::Component {
public:
    struct SloMoEffect {
        float startTime;  // real time
        float duration;
        float begin;  // multiplier at the start
        float delta;  // end multiplier minus begin
        Easing::EaseFunction easeFunc;
    };

    float maxDeltaTime = 0.083333336f;
    float fixedDeltaTime = 0.02f;
    Signal onPause = Signal::CreateVoid();
    Signal onResume = Signal::CreateVoid();

    [[nodiscard]] float TotalTime() const noexcept { return totalTime_; }
    [[nodiscard]] float DeltaTime() const noexcept { return IsPaused() ? 0.0f : deltaTime_; }
    [[nodiscard]] bool IsPlayingSloMo() const noexcept { return !sloMoEffects_.empty(); }
    [[nodiscard]] float TimeMultiplier() const noexcept { return IsPaused() ? 0.0f : timeMultiplier_; }
    void SetTimeMultiplier(float value);
    [[nodiscard]] bool IsPaused() const noexcept { return pauseCounter_ > 0; }
    [[nodiscard]] bool IsMaster() const;
    [[nodiscard]] int PauseCounter() const noexcept { return pauseCounter_; }
    [[nodiscard]] float TotalPauseTime() const noexcept { return totalPauseTime_; }

    void Pause();
    void Resume();
    void ResetTime();
    void PlaySloMo(float startTimeMultiplier, float endTimeMultiplier, float duration,
                   Easing::EaseFunction ease);
    void PlaySloMo(float endTimeMultiplier, float duration, Easing::EaseFunction ease);
    void PlaySloMo(float endTimeMultiplier, float duration);
    void QueueSloMo(float startTimeMultiplier, float endTimeMultiplier, float duration,
                    Easing::EaseFunction ease);
    void QueueSloMo(float endTimeMultiplier, float duration, Easing::EaseFunction ease);
    void QueueSloMo(float endTimeMultiplier, float duration);
    void StopSloMo();
    void UpdateTime();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StepSloMo();

    float lastPauseTime_ = 0;
    float totalPauseTime_ = 0;
    float realTime_ = 0;
    float totalTime_ = 0;
    float deltaTime_ = 0;
    float timeMultiplier_ = 1;
    int pauseCounter_ = 0;
    bool lockPause_ = false;
    std::deque<SloMoEffect> sloMoEffects_;
    float sloMoBeginTime_ = 0;
    float sloMoBeginTimeMult_ = 1;
    float sloMoEndTime_ = 0;
    float sloMoEndTimeMult_ = 1;
};

}  // namespace Orvex::Core
