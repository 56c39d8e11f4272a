#pragma once

#include <cstdint>

#include "accounts/notifications/LocalTime.h"

namespace ZQNotifications::LocalNotifications {

// Moves notifications out of the night's quiet hours to the morning after,
// spreading those it moves apart. Main thread (it draws from the engine's
// shared random numbers).
class SafeTimeSpanCalculator {
public:
    // The quiet hours: from BeginHour:00 up to but not including EndHour:00,
    // across midnight when EndHour < BeginHour.
    struct SafeTimeSpan {
        std::int32_t BeginHour = 22;
        std::int32_t EndHour = 7;
        std::int32_t MinutesToWaitWhenPushIsDelayed = 30;
        std::int32_t MaxAdditionalRandomSecondsForDelayedNotifications = 1800;
    };

    explicit SafeTimeSpanCalculator(SafeTimeSpan span) noexcept : safeTs(span) {}

    [[nodiscard]] const SafeTimeSpan& Span() const noexcept { return safeTs; }
    [[nodiscard]] std::int32_t NumDelayedNotifications() const noexcept { return numDelayedNotifications; }

    [[nodiscard]] bool NotificationFallsInSafeTimeSpan(LocalDateTime t) const;
    // 1 when the span wraps midnight and `t` is on its evening side, else 0.
    [[nodiscard]] std::int32_t CalculateNumDaysToAdd(LocalDateTime t) const;
    // MinutesToWaitWhenPushIsDelayed times the notifications moved so far.
    [[nodiscard]] std::int32_t CalculateMinutesDelay() const noexcept;
    // A uniform draw in [0, MaxAdditionalRandomSecondsForDelayedNotifications)
    // from the engine's random numbers.
    [[nodiscard]] std::int32_t CalculateExtraRandomSecondsDelay() const;
    // `t` unchanged outside the quiet hours; otherwise the span's end hour of
    // the morning after (or of the same day before dawn) plus the spacing
    // and a random delay, and one more notification counts as moved.
    [[nodiscard]] LocalDateTime CalculateSafeTime(LocalDateTime t);
    void Reset() noexcept { numDelayedNotifications = 0; }

private:
    SafeTimeSpan safeTs;
    std::int32_t numDelayedNotifications = 0;
};

}  // namespace ZQNotifications::LocalNotifications
