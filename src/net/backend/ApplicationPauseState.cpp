/*
 * Answers on demand whether the application has been paused past a limit. Each notification stores
 * the paused flag and a clock stamp under one mutex, and IsPaused works out the elapsed time when
 * asked. No timer runs, so passing the limit raises nothing; only Pause raises Changed.
 */
#include "net/backend/ApplicationPauseState.h"

#include "core/runtime/ApplicationEvents.h"
#include "core/runtime/MainThreadDispatcher.h"
#include "platform/engine/Engine.h"

namespace Orvex::Net {

ApplicationPauseState::ApplicationPauseState() {
    // Without the framework's runtime there is no application event component to follow.
    if (Platform::Engine::TryCurrent() == nullptr || Core::MainThreadDispatcher::Implementation() == nullptr)
        return;
    if (Core::ApplicationEvents* events = Core::ApplicationEvents::Instance()) {
        applicationPaused_ = events->SubscribePaused([this](bool paused) { Pause(paused); });
    }
}

// The subscription goes first, so no notification reaches a dying object.
ApplicationPauseState::~ApplicationPauseState() { applicationPaused_.Reset(); }

std::int32_t ApplicationPauseState::MinPauseTime() const {
    std::lock_guard lock(mutex_);
    return minPauseTime_;
}

void ApplicationPauseState::SetMinPauseTime(std::int32_t milliseconds) {
    std::lock_guard lock(mutex_);
    minPauseTime_ = milliseconds;
}

double ApplicationPauseState::NowSeconds() {
    Platform::Engine* engine = Platform::Engine::TryCurrent();
    if (engine == nullptr) return 0;
    return engine->Clock().realtime.load(std::memory_order_relaxed);
}

// The caller must hold mutex_, which is not recursive: locking here would deadlock PauseTime and
// IsPaused.
double ApplicationPauseState::PauseTimeLocked() const { return (NowSeconds() - pauseTimeSeconds_) * 1000.0; }

double ApplicationPauseState::PauseTime() const {
    std::lock_guard lock(mutex_);
    return PauseTimeLocked();
}

void ApplicationPauseState::Pause(bool pauseStatus) {
    {
        std::lock_guard lock(mutex_);
        paused_ = pauseStatus;
        pauseTimeSeconds_ = NowSeconds();
    }
    // Raised after the lock is released, because a handler may call IsPaused, as the connection's
    // ping answering does, and that takes mutex_ again.
    changed_.Raise(pauseStatus);
}

bool ApplicationPauseState::IsPaused() const {
    std::lock_guard lock(mutex_);
    // The comparison is strict: with a limit of 30000 and a pause stamped at 100.0 s, 130.0 s
    // gives false and 130.5 s (30500) gives true.
    return enabled_ && paused_ && minPauseTime_ >= 1 &&
           PauseTimeLocked() > static_cast<double>(minPauseTime_);
}

void ApplicationPauseState::DisableTimeout() {
    std::lock_guard lock(mutex_);
    enabled_ = false;
}

void ApplicationPauseState::EnableTimeout() {
    std::lock_guard lock(mutex_);
    enabled_ = true;
}

}  // namespace Orvex::Net
