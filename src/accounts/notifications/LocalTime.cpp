/*
 * Turns universal time into a plain local count: 10:00 with an offset of two hours gives 12:00.
 */
#include "accounts/notifications/LocalTime.h"

#include "platform/util/WallClock.h"

namespace ZQNotifications::LocalNotifications {

LocalDateTime LocalNow() {
    const Platform::IWallClock& clock = Platform::WallClock::Current();
    return LocalDateTime{clock.UtcNow().time_since_epoch() + clock.LocalUtcOffset()};
}

}  // namespace ZQNotifications::LocalNotifications
