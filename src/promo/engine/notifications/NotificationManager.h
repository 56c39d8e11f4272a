#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "promo/engine/OfferConfig.h"

namespace Orvex::PromoSystem {

class Offer;

// One local notification the game should have pending now.
struct Notification {
    std::string Identifier;  // the config's Identifier
    std::string Message;     // the config's Message through the localization hook
    // Seconds from now until it is due, jitter included.
    std::int32_t TimeOffset = 0;

    friend bool operator==(const Notification&, const Notification&) = default;
};

// Answers which promotion notifications should be pending right now. Holds
// no state: every call evaluates the offers as they are at that moment, so the
// game replaces its whole previous schedule with each answer. Main thread
// only (it reads the promotion system and the engine's random source).
class NotificationManager {
public:
    // The jitter added to every notification: a whole number of seconds drawn
    // from the engine's random source in [0, JitterSeconds).
    static constexpr std::int32_t JitterSeconds = 3600;

    NotificationManager() = delete;

    // For every offer of the promotion system in its order, and each of its
    // notification configs in order while the offer is enabled and not
    // interrupted: a notification when GetDeltaTimeForNotification is 0 or
    // more, due that many seconds plus a fresh jitter from now. True with the
    // list filled when there is at least one; otherwise false and none.
    static bool GetAllNotifications(std::optional<std::vector<Notification>>& allNotifications);

    // Seconds from now (the offer's CurrentTimestamp) until the notification
    // is due; negative when it is not to be scheduled. The offer must have its
    // configuration. A value beyond the 32-bit range saturates at its maximum.
    [[nodiscard]] static std::int32_t GetDeltaTimeForNotification(
        const NotificationConfig& notificationConfig, const Offer& offer);
};

}  // namespace Orvex::PromoSystem
