#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/runtime/UnixTimeHelper.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/routines/Coroutine.h"
#include "platform/text/TextComponents.h"
#include "platform/util/EventSource.h"

namespace Orvex::UI {

// A countdown text. The owner gives a duration or an end moment and two
// optional callbacks; the timer refreshes four times a second of scaled
// game time, the first time at once: each refresh takes 0.25 s off the time
// left, shows its ceiling in whole seconds in the short form of
// StringUtils::SecondsToTimeString (1d 05h, 2h 07m, 3m 09s, 09s, 0s), calls
// the update callback and, once the time left is 0 or less, the end callback
// and stops. A countdown of T seconds thus ends after T / 0.25 refreshes,
// 0.25 s before T seconds have passed.
//
// Time spent in the background is taken off when the application returns:
// the timer notes the calendar clock (Platform::WallClock, universal time)
// when the application pauses and takes the time passed since off when it
// resumes, whether a countdown runs or not; a resume with no pause noted
// changes nothing. The refreshes are a routine of the timer, so they go on
// while the component is disabled (with CancelOnDisable false) and stop
// when its node is deactivated. Main thread only.
class StandardTimer : public Platform::Component {
public:
    static constexpr float RefreshInterval = 0.25f;

    // Set in the object template.
    bool CancelOnDisable = true;
    bool CancelOnDestroy = false;
    Platform::Handle<Platform::ITextComponent> timerText;

    // Starts (or restarts, dropping the previous callbacks) a countdown of
    // `timeLeftInSeconds`; either callback may be empty. The first refresh
    // runs before this returns. A time that is not a number throws
    // Platform::ArgumentException.
    void StartTimer(float timeLeftInSeconds, std::function<void()> onTimerEnded = nullptr,
                    std::function<void()> onTimerUpdate = nullptr);
    // A countdown to `endDateTime`, whose ticks are taken as universal time
    // whatever its kind; a moment already past ends at the first refresh.
    void StartTimer(Core::DateTime endDateTime, std::function<void()> onTimerEnded = nullptr,
                    std::function<void()> onTimerUpdate = nullptr);
    // Stops the refreshes and drops both callbacks; the text stays.
    void Cancel();
    // Writes `text` directly (for owners that show their own text when no countdown runs).
    void SetTimerText(std::string text);

    [[nodiscard]] float TimeLeftInSeconds() const noexcept { return timeLeftInSeconds_; }
    [[nodiscard]] bool IsCounting() const noexcept { return refresh_.IsValid() && !refresh_.IsDone(); }

protected:
    // Listens to the application's pause notification from now on.
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void TimerUpdate();
    void OnApplicationPaused(bool paused);
    static Platform::Enumerator Refreshing(Platform::Handle<StandardTimer> self, std::uint64_t generation);

    float timeLeftInSeconds_ = 0;
    std::function<void()> onTimerEnded_;
    std::function<void()> onTimerUpdate_;
    std::optional<std::chrono::system_clock::time_point> timeOnPause_;
    std::uint64_t generation_ = 0;  // changes with every start and cancel
    Platform::Coroutine refresh_;
    Platform::Subscription paused_;
};

// Relays animation events: an animation calls Fire (by name, with a tag
// text) at its events, and Fire hands the tag to Callback when one is set.
class AnimationCallback : public Platform::Component {
public:
    std::function<void(const std::string& tag)> Callback;

    void Fire(const std::string& tag);

protected:
    // "Fire" with a text argument (std::string or const char*), as an animation event sends it.
    bool ReceiveMessage(std::string_view method, const Platform::MessageArgument& argument) override;
};

}  // namespace Orvex::UI
