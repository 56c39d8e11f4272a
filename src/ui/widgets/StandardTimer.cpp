/*
 * Runs a countdown that refreshes a text and calls back on each refresh and at the end, and
 * forwards animation messages to a callback. StartTimer stores the callbacks, starts a coroutine
 * and does the first refresh itself; the coroutine then calls TimerUpdate once per RefreshInterval
 * of game time. A generation number, raised by each start and Cancel, tells a running refresh or
 * coroutine that its countdown is over. Time spent paused is measured on the wall clock and taken
 * off on return.
 */
#include "ui/widgets/StandardTimer.h"

#include <cmath>
#include <limits>

#include "core/runtime/ApplicationEvents.h"
#include "core/util/StringUtils.h"
#include "platform/engine/Time.h"
#include "platform/util/Exceptions.h"
#include "platform/util/WallClock.h"

namespace Orvex::UI {

namespace {

// Clock values within this of a refresh's moment count as having reached it.
constexpr double ClockEpsilon = 1e-6;

// The ceiling of a time in whole seconds, within the 32-bit range.
std::int64_t CeilingSeconds(float seconds) {
    // Rounding up keeps a started second on display: 59.2 gives 60, and -0.5 gives 0. Clamping
    // comes before the cast because casting an out-of-range double to an integer is undefined.
    const double ceiling = std::ceil(static_cast<double>(seconds));
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int64_t>(std::clamp(ceiling, lowest, highest));
}

// Now on the calendar clock, in 100-nanosecond ticks since 0001-01-01 UTC.
std::int64_t UtcNowTicks() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, Core::DateTime::TicksPerSecond>>;
    const auto sinceEpoch =
        std::chrono::duration_cast<Ticks>(Platform::WallClock::UtcNow().time_since_epoch());
    return Core::DateTime::UnixEpochTicks + sinceEpoch.count();
}

}  // namespace

void StandardTimer::Awake() {
    if (auto* events = Core::ApplicationEvents::Instance()) {
        paused_ = events->SubscribePaused([this](bool paused) { OnApplicationPaused(paused); });
    }
}

void StandardTimer::OnDisable() {
    if (CancelOnDisable) Cancel();
}

void StandardTimer::OnDestroy() {
    if (CancelOnDestroy) Cancel();
    paused_.Reset();
}

void StandardTimer::StartTimer(float timeLeftInSeconds, std::function<void()> onTimerEnded,
                               std::function<void()> onTimerUpdate) {
    // Checked before any state changes, so a running countdown survives the exception.
    if (std::isnan(timeLeftInSeconds)) throw Platform::ArgumentException("The time left is not a number.");
    timeLeftInSeconds_ = timeLeftInSeconds;
    onTimerEnded_ = std::move(onTimerEnded);
    onTimerUpdate_ = std::move(onTimerUpdate);
    StopCoroutine(refresh_);
    refresh_ = {};
    const std::uint64_t generation = ++generation_;
    refresh_ = StartCoroutine(Refreshing(Platform::Handle<StandardTimer>(this), generation));
    // Takes one interval off at once. With no more than RefreshInterval left, onTimerEnded can run
    // before StartTimer returns.
    TimerUpdate();
}

void StandardTimer::StartTimer(Core::DateTime endDateTime, std::function<void()> onTimerEnded,
                               std::function<void()> onTimerUpdate) {
    const double seconds =
        static_cast<double>(endDateTime.Ticks - UtcNowTicks()) / Core::DateTime::TicksPerSecond;
    // An end already past gives a negative time, which the first refresh treats as finished.
    StartTimer(static_cast<float>(seconds), std::move(onTimerEnded), std::move(onTimerUpdate));
}

// Drops both callbacks without calling them; the text and the time left stay as they were.
void StandardTimer::Cancel() {
    ++generation_;
    StopCoroutine(refresh_);
    refresh_ = {};
    onTimerEnded_ = nullptr;
    onTimerUpdate_ = nullptr;
}

void StandardTimer::SetTimerText(std::string text) {
    if (Platform::ITextComponent* target = timerText.Get()) target->SetText(std::move(text));
}

void StandardTimer::TimerUpdate() {
    const std::uint64_t generation = generation_;
    timeLeftInSeconds_ -= RefreshInterval;
    SetTimerText(Core::StringUtils::SecondsToTimeString(CeilingSeconds(timeLeftInSeconds_)));
    // A callback may start a new countdown or cancel this one: the rest of
    // this refresh then belongs to nobody.
    if (auto onUpdate = onTimerUpdate_) onUpdate();
    if (generation_ != generation || timeLeftInSeconds_ > 0) return;
    if (auto onEnded = onTimerEnded_) onEnded();
    // If onEnded started a new countdown, the generation differs and Cancel must not wipe it.
    if (generation_ == generation) Cancel();
}

void StandardTimer::OnApplicationPaused(bool paused) {
    const auto now = Platform::WallClock::UtcNow();
    if (paused) {
        timeOnPause_ = now;
        return;
    }
    // A resume without a recorded pause has nothing to measure.
    if (!timeOnPause_) return;
    const auto away = now - *timeOnPause_;
    timeOnPause_.reset();
    // A clock set back while away counts as no time away.
    if (away.count() > 0) timeLeftInSeconds_ -= std::chrono::duration<float>(away).count();
}

Platform::Enumerator StandardTimer::Refreshing(Platform::Handle<StandardTimer> self,
                                               std::uint64_t generation) {
    double due = Platform::Time::GameTimeAsDouble();
    for (;;) {
        // Advances from the previous due time, not from now, so late frames do not add up:
        // starting at 10 with an interval of 1, a refresh at 11.3 is still followed by one due at
        // 12.
        due += RefreshInterval;
        co_yield Platform::WaitUntil(
            [due] { return Platform::Time::GameTimeAsDouble() + ClockEpsilon >= due; });
        // The timer may be destroyed or restarted during the wait, so it is fetched through the
        // handle and its generation compared each time.
        StandardTimer* timer = self.Get();
        if (timer == nullptr || timer->generation_ != generation) co_return;
        timer->TimerUpdate();
    }
}

void AnimationCallback::Fire(const std::string& tag) {
    if (Callback) Callback(tag);
}

bool AnimationCallback::ReceiveMessage(std::string_view method, const Platform::MessageArgument& argument) {
    if (method != "Fire") return false;
    if (const auto* text = std::any_cast<std::string>(&argument)) {
        Fire(*text);
    } else if (const auto* chars = std::any_cast<const char*>(&argument)) {
        // Building a std::string from a null pointer is undefined, hence the test.
        Fire(*chars != nullptr ? std::string(*chars) : std::string());
    } else {
        // An argument of another type still fires and counts as handled; false is returned only
        // for another method name.
        Fire(std::string());
    }
    return true;
}

}  // namespace Orvex::UI
