#pragma once

#include <memory>

#include "platform/engine/Component.h"

namespace Orvex::PrizeRoad {
class PrizeRoadState;
}

namespace Corvalis::Commerce {

// The prize-road badge (the PrizeRoadNotification badge of the in-game
// notifications): shown at most once a day, and only while the player has no
// points on the road. The day ends at the road's reset moment. The shown
// mark is the saved record's PrizeRoadData. Main thread.
class PrizeRoadNotificationController : public Platform::Component {
public:
    // Keeps the road, then shows the badge when ShouldShowNotification,
    // otherwise switches it off.
    void Setup(std::shared_ptr<const Orvex::PrizeRoad::PrizeRoadState> prizeRoadState);
    // Switches the badge on and marks it shown today.
    void ShowBubbleInfo();
    // Switches the badge off.
    void DisableBubbleNotification();

    // The first time of the day and no points yet.
    [[nodiscard]] bool ShouldShowNotification();
    // Clears an expired shown mark, then whether the badge has not been shown today.
    [[nodiscard]] bool IsFirstTimeOfTheDay();
    // Resets the record (last shown now, mark clear) when ShouldResetShowCount.
    void TryResetPrizeRoadDate();
    // The day of the last reset ends at its midnight plus the road's time
    // left (one day later when that is not after the reset itself); true
    // once that end is before now, in local time. An unreadable date counts
    // as never reset.
    [[nodiscard]] bool ShouldResetShowCount() const;

private:
    void SetBadge(bool on);

    std::shared_ptr<const Orvex::PrizeRoad::PrizeRoadState> prizeRoadState;
};

}  // namespace Corvalis::Commerce
