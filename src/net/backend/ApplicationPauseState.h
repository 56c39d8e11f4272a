#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/util/EventSource.h"

namespace Orvex::Net {

// Whether the application has been in the background long enough that a
// service connection stops answering the server's pings (so the server's own
// ping time-out ends the session).
//
// It follows the application's pause and resume notifications for its whole
// life (subscribed at construction to the application's event component,
// when the engine and the framework's runtime are up), stamping each with the engine's real-time clock; a
// test or the owner may also call Pause itself. After each notification it raises Changed, so a listener of
// Changed always sees the new state.
//
// Threads: notifications arrive on the main thread; IsPaused is asked on the
// channel's read thread as well. Every member is safe from any thread.
class ApplicationPauseState {
public:
    ApplicationPauseState();
    ~ApplicationPauseState();
    ApplicationPauseState(const ApplicationPauseState&) = delete;
    ApplicationPauseState& operator=(const ApplicationPauseState&) = delete;

    // The time in the background after which answers are held back, in
    // milliseconds; 0 (the initial value) or less never holds them back.
    [[nodiscard]] std::int32_t MinPauseTime() const;
    void SetMinPauseTime(std::int32_t milliseconds);

    // Milliseconds of real time since the last pause or resume.
    [[nodiscard]] double PauseTime() const;

    // One pause (true) or resume (false) notification: records the state and
    // the time, then raises Changed.
    void Pause(bool pauseStatus);

    // True only when the time-out is enabled, the application is paused,
    // MinPauseTime is at least 1 and PauseTime is greater than MinPauseTime.
    [[nodiscard]] bool IsPaused() const;

    void DisableTimeout();
    void EnableTimeout();

    // Raised on the notifying thread after every Pause, with its status.
    [[nodiscard]] Platform::Subscription SubscribeChanged(std::function<void(bool)> handler) {
        return changed_.Subscribe(std::move(handler));
    }

private:
    // The engine's real-time clock in seconds (0 without an engine). The
    // difference is taken before scaling to milliseconds, so clock values that
    // are exact in binary give exact pause times.
    [[nodiscard]] static double NowSeconds();
    [[nodiscard]] double PauseTimeLocked() const;

    mutable std::mutex mutex_;  // guards the four fields below
    std::int32_t minPauseTime_ = 0;
    bool paused_ = false;
    double pauseTimeSeconds_ = 0;  // the engine's real-time clock at the last Pause
    bool enabled_ = true;

    Platform::EventSource<bool> changed_;
    Platform::Subscription applicationPaused_;
};

}  // namespace Orvex::Net
