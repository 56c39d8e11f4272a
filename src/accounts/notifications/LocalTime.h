#pragma once

#include <chrono>

namespace ZQNotifications::LocalNotifications {

// A moment of the device's local time (its time zone and daylight saving).
using LocalDateTime = std::chrono::local_time<std::chrono::system_clock::duration>;

// Now in local time: the calendar clock's universal time plus its local offset.
[[nodiscard]] LocalDateTime LocalNow();

}  // namespace ZQNotifications::LocalNotifications
