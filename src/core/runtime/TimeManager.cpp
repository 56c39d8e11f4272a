/*
 * Runs pausable, scalable clocks and ties one of them, the master, to the engine's time settings.
 * Sources join the manager's list when enabled and leave it when disabled; each frame the manager
 * advances the live ones. A source takes pauses out of real time, caps the step, scales it and
 * then moves its slow-motion queue on. Application pause and focus changes reach the master
 * through its counted Pause and Resume, and only the master writes the engine's time scale.
 */
#include "core/runtime/TimeManager.h"

#include <algorithm>
#include <limits>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace Orvex::Core {

namespace {
float RealTime() { return Platform::Time::RealtimeSinceStartup(); }
// Uses Current, not Instance, so a source being disabled during shutdown neither creates a manager
// nor logs a warning.
TimeManager* LiveManager() { return SingletonEngineObjectHelper<TimeManager>::Current(); }
}  // namespace

// ---- manager -------------------------------------------------------------------

void TimeManager::OnAwake() {
    appIsPaused_ = false;
    appIsFocused_ = true;
    // The base registers this manager before calling OnAwake, so LiveManager can already find it
    // if the new source enables itself here.
    masterSource_ = Platform::Handle<TimeSource>(GetGameObject()->AddComponent<TimeSource>());
}

void TimeManager::Start() {
    if (TimeSource* master = masterSource_.Get()) {
        // Copies engine to source, the reverse of SetMasterSource, so the first master starts from
        // the configured steps.
        master->fixedDeltaTime = Platform::Time::FixedDeltaTime();
        master->maxDeltaTime = Platform::Time::MaximumDeltaTime();
    }
}

void TimeManager::Update() {
    for (TimeSource* source : Sources()) source->UpdateTime();
}

float TimeManager::Time() const {
    TimeSource* master = masterSource_.Get();
    return master != nullptr ? master->TotalTime() : 0.0f;
}

float TimeManager::DeltaTime() const {
    TimeSource* master = masterSource_.Get();
    return master != nullptr ? master->DeltaTime() : 0.0f;
}

void TimeManager::SetMasterSource(TimeSource* source) {
    TimeSource* old = masterSource_.Get();
    if (old != nullptr && source != nullptr) {
        // Raised only when the two sources differ in pause state, and before the handle changes: a
        // handler reading DeltaTime still gets the old master's.
        if (!old->IsPaused() && source->IsPaused()) onGamePaused.Invoke();
        if (old->IsPaused() && !source->IsPaused()) onGameResumed.Invoke();
    }
    masterSource_ = Platform::Handle<TimeSource>(source);
    if (source != nullptr) {
        Platform::Time::SetFixedDeltaTime(source->fixedDeltaTime);
        Platform::Time::SetMaximumDeltaTime(source->maxDeltaTime);
    }
}

void TimeManager::AddSource(TimeSource* source) {
    if (source != nullptr) sources_.emplace_back(source);
}

void TimeManager::RemoveSource(TimeSource* source) {
    auto it =
        std::find_if(sources_.begin(), sources_.end(), [source](const auto& h) { return h.Get() == source; });
    if (it != sources_.end()) sources_.erase(it);
}

std::vector<TimeSource*> TimeManager::Sources() const {
    // A separate list, so a source added or removed during Update does not disturb the loop there.
    std::vector<TimeSource*> live;
    for (const auto& handle : sources_) {
        if (TimeSource* source = handle.Get()) live.push_back(source);
    }
    return live;
}

void TimeManager::OnApplicationPause(bool paused) {
    if (avoidApplicationPause || paused == appIsPaused_) return;
    // Pause and focus are tracked apart but share the master's counter: if both stop it, both must
    // return before it runs.
    appIsPaused_ = paused;
    if (TimeSource* master = masterSource_.Get()) {
        if (paused) {
            master->Pause();
        } else {
            master->Resume();
        }
    }
}

void TimeManager::OnApplicationFocus(bool hasFocus) {
    if (avoidApplicationFocus || Platform::Application::RunInBackground() ||
        Platform::Application::Platform() == Platform::RuntimePlatform::Android ||
        hasFocus == appIsFocused_) {
        return;
    }
    appIsFocused_ = hasFocus;
    if (TimeSource* master = masterSource_.Get()) {
        if (hasFocus) {
            master->Resume();
        } else {
            master->Pause();
        }
    }
}

// ---- source --------------------------------------------------------------------

void TimeSource::OnEnable() {
    if (TimeManager* manager = LiveManager()) manager->AddSource(this);
}

void TimeSource::OnDisable() {
    if (TimeManager* manager = LiveManager()) manager->RemoveSource(this);
}

bool TimeSource::IsMaster() const {
    TimeManager* manager = LiveManager();
    return manager != nullptr && manager->MasterSource() == this;
}

void TimeSource::SetTimeMultiplier(float value) {
    timeMultiplier_ = std::max(value, 0.0f);
    if (IsMaster()) {
        Platform::Time::SetTimeScale(timeMultiplier_);
        // Scaling the fixed step with the time scale keeps the number of fixed steps per real
        // second: 0.02 at multiplier 0.5 becomes 0.01.
        Platform::Time::SetFixedDeltaTime(fixedDeltaTime * timeMultiplier_);
    }
}

void TimeSource::UpdateTime() {
    if (pauseCounter_ > 0) return;
    float previous = realTime_;
    realTime_ = RealTime() - totalPauseTime_;
    // Caps a long frame before scaling: with a cap of 0.1 and multiplier 0.5, a 0.4 s frame adds
    // 0.05. realTime_ itself is not capped, so slow motion follows the full elapsed time.
    float step = std::min(maxDeltaTime, realTime_ - previous);
    deltaTime_ = timeMultiplier_ * step;
    totalTime_ += deltaTime_;
    if (timeMultiplier_ > std::numeric_limits<float>::denorm_min()) StepSloMo();
}

void TimeSource::StepSloMo() {
    if (sloMoEffects_.empty()) return;
    const SloMoEffect& effect = sloMoEffects_.front();
    float elapsed = std::max(realTime_ - effect.startTime, 0.0f);
    // Clamped to the duration so that the last step lands on the curve's end, however late the
    // frame.
    float t = std::min(elapsed, effect.duration);
    SetTimeMultiplier(effect.easeFunc(t, effect.begin, effect.delta, effect.duration));
    if (elapsed >= effect.duration) {
        // `effect` refers to this element and must not be read after the pop.
        sloMoEffects_.pop_front();
        if (sloMoEffects_.empty()) SetTimeMultiplier(sloMoEndTimeMult_);
    }
}

void TimeSource::PlaySloMo(float start, float end, float duration, Easing::EaseFunction ease) {
    sloMoBeginTime_ = realTime_;
    sloMoBeginTimeMult_ = timeMultiplier_;
    sloMoEffects_.clear();
    // The ease function takes a change, not a target: from 1 to 0.25 is stored as begin 1, delta
    // -0.75.
    sloMoEffects_.push_back({realTime_, duration, start, end - start, ease});
    sloMoEndTime_ = realTime_ + duration;
    sloMoEndTimeMult_ = end;
}

void TimeSource::PlaySloMo(float end, float duration, Easing::EaseFunction ease) {
    PlaySloMo(timeMultiplier_, end, duration, ease);
}

void TimeSource::PlaySloMo(float end, float duration) { PlaySloMo(end, duration, &Easing::EaseNone); }

void TimeSource::QueueSloMo(float start, float end, float duration, Easing::EaseFunction ease) {
    float startTime;
    if (sloMoEffects_.empty()) {
        startTime = realTime_;
        sloMoBeginTime_ = realTime_;
        sloMoBeginTimeMult_ = timeMultiplier_;
    } else {
        // Starts at the planned end of the queue, not now: at time 5, effects of 2 s and 3 s run 5
        // to 7 and 7 to 10.
        startTime = sloMoEndTime_;
    }
    sloMoEffects_.push_back({startTime, duration, start, end - start, ease});
    sloMoEndTime_ = startTime + duration;
    sloMoEndTimeMult_ = end;
}

void TimeSource::QueueSloMo(float end, float duration, Easing::EaseFunction ease) {
    float start = sloMoEffects_.empty() ? timeMultiplier_ : sloMoEndTimeMult_;
    QueueSloMo(start, end, duration, ease);
}

void TimeSource::QueueSloMo(float end, float duration) { QueueSloMo(end, duration, &Easing::EaseNone); }

void TimeSource::StopSloMo() {
    sloMoEffects_.clear();
    // Before the planned end, the multiplier from before the sequence returns; after it, the
    // current one stays.
    if (realTime_ < sloMoEndTime_) SetTimeMultiplier(sloMoBeginTimeMult_);
}

void TimeSource::Pause() {
    if (pauseCounter_ == 0 && !lockPause_) {
        // The counter is still 0 while the handlers run, so this flag keeps a nested Pause from
        // raising the events again; it only counts.
        lockPause_ = true;
        lastPauseTime_ = RealTime();
        if (IsMaster()) {
            Platform::Time::SetTimeScale(0);
            if (TimeManager* manager = LiveManager()) manager->onGamePaused.Invoke();
        }
        onPause.Invoke();
        lockPause_ = false;
    }
    pauseCounter_ += 1;
}

void TimeSource::Resume() {
    pauseCounter_ -= 1;
    // Only the Resume matching the first Pause restarts the clock.
    if (pauseCounter_ != 0) return;
    // Paused from 10 to 14 adds 4, so at 15 the source reads 11 and the pause gives no jump.
    totalPauseTime_ += RealTime() - lastPauseTime_;
    if (IsMaster()) {
        Platform::Time::SetTimeScale(timeMultiplier_);
        if (TimeManager* manager = LiveManager()) manager->onGameResumed.Invoke();
    }
    onResume.Invoke();
}

void TimeSource::ResetTime() {
    lastPauseTime_ = RealTime();
    totalPauseTime_ = 0;
    // With the pause total cleared, the next step is measured from this moment.
    realTime_ = RealTime();
    totalTime_ = 0;
    deltaTime_ = 0;
    timeMultiplier_ = 1;
}

}  // namespace Orvex::Core
