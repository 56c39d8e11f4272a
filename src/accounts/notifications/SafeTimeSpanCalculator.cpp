/*
 * Works out the local hour of a planned time and, when it is quiet, rebuilds the time from that
 * day's midnight. CalculateSafeTime combines the other methods, and the shared counter of moved
 * notifications spaces its results. Reset starts that spacing again.
 */
#include "accounts/notifications/SafeTimeSpanCalculator.h"

#include "platform/engine/Random.h"

namespace ZQNotifications::LocalNotifications {

namespace {

std::int32_t HourOf(LocalDateTime t) {
    const auto midnight = std::chrono::floor<std::chrono::days>(t);
    return static_cast<std::int32_t>(std::chrono::floor<std::chrono::hours>(t - midnight).count());
}

}  // namespace

bool SafeTimeSpanCalculator::NotificationFallsInSafeTimeSpan(LocalDateTime t) const {
    const std::int32_t h = HourOf(t);
    // With 22 to 7, hours 23 and 3 both match. Equal hours use the plain range below, which is
    // then empty.
    if (safeTs.EndHour < safeTs.BeginHour) return h >= safeTs.BeginHour || h < safeTs.EndHour;
    return h >= safeTs.BeginHour && h < safeTs.EndHour;
}

std::int32_t SafeTimeSpanCalculator::CalculateNumDaysToAdd(LocalDateTime t) const {
    if (safeTs.EndHour >= safeTs.BeginHour) return 0;
    return HourOf(t) >= safeTs.BeginHour ? 1 : 0;
}

std::int32_t SafeTimeSpanCalculator::CalculateMinutesDelay() const noexcept {
    return safeTs.MinutesToWaitWhenPushIsDelayed * numDelayedNotifications;
}

std::int32_t SafeTimeSpanCalculator::CalculateExtraRandomSecondsDelay() const {
    return Platform::Random::Range(0, safeTs.MaxAdditionalRandomSecondsForDelayedNotifications);
}

LocalDateTime SafeTimeSpanCalculator::CalculateSafeTime(LocalDateTime t) {
    if (!NotificationFallsInSafeTimeSpan(t)) return t;
    LocalDateTime safe = std::chrono::floor<std::chrono::days>(t);
    // With the default span, 23:15 becomes 07:00 the next day, while 03:00 stays on its own date.
    safe += std::chrono::days{CalculateNumDaysToAdd(t)};
    safe += std::chrono::hours{safeTs.EndHour};
    safe += std::chrono::minutes{CalculateMinutesDelay()};
    safe += std::chrono::seconds{CalculateExtraRandomSecondsDelay()};
    // Counted after the delay is computed, so the first moved notification waits 0 minutes and the
    // second 30.
    ++numDelayedNotifications;
    return safe;
}

}  // namespace ZQNotifications::LocalNotifications
