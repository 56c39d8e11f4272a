/*
 * Decides whether the road's badge is lit, from the saved date and shown mark, the road's points
 * and its time left. Setup runs the whole chain: an expired mark is cleared first, then the mark
 * and the points are weighed together. Asking whether to show the badge can therefore write to the
 * saved record. Dates are compared as local time, read from the stored text or taken from the
 * clock.
 */
#include "commerce/promo/PrizeRoadNotificationController.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/util/WallClock.h"
#include "rewards/prizeroad/PrizeRoadState.h"
#include "services/SaveData.h"
#include "ui/widgets/InGameNotificationManager.h"

namespace Corvalis::Commerce {

namespace {

// Local wall time, counted like universal time from the epoch.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using LocalTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;

LocalTime LocalNow() {
    const Platform::IWallClock& clock = Platform::WallClock::Current();
    return std::chrono::floor<Ticks>(clock.UtcNow()) + clock.LocalUtcOffset();
}

// The local date and time of a stored "YYYY-MM-DDTHH:MM:SS[.fffffff][offset]"
// (the offset is not read: the text is local time already); none when the
// text does not read as one.
std::optional<LocalTime> ParseLocal(const std::string& text) {
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int consumed = 0;
    // The %n is not counted in sscanf's result, so a full match is 6; consumed then holds the
    // index just after the seconds, where a fraction may start.
    if (std::sscanf(text.c_str(), "%4d-%2u-%2uT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second,
                    &consumed) != 6) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                                           std::chrono::day{day}};
    // The format alone would let through 30 February, hour 25 or a minus sign, so the fields are
    // checked here.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59 || hour < 0 || minute < 0 || second < 0) {
        return std::nullopt;
    }
    std::int64_t fraction = 0;
    std::size_t position = static_cast<std::size_t>(consumed);
    if (position < text.size() && text[position] == '.') {
        // The first digit is worth 1,000,000 ticks of 100 ns: ".25" gives 2,000,000 + 500,000 =
        // 2,500,000, a quarter of a second. After seven digits scale is 0 and further digits are
        // skipped without adding anything.
        std::int64_t scale = 1'000'000;
        for (++position; position < text.size() && text[position] >= '0' && text[position] <= '9';
             ++position) {
            if (scale > 0) fraction += (text[position] - '0') * scale;
            scale /= 10;
        }
    }
    return LocalTime(std::chrono::sys_days(date).time_since_epoch()) + std::chrono::hours(hour) +
           std::chrono::minutes(minute) + std::chrono::seconds(second) + Ticks(fraction);
}

}  // namespace

void PrizeRoadNotificationController::Setup(std::shared_ptr<const Orvex::PrizeRoad::PrizeRoadState> state) {
    prizeRoadState = std::move(state);
    if (ShouldShowNotification()) {
        ShowBubbleInfo();
    } else {
        DisableBubbleNotification();
    }
}

void PrizeRoadNotificationController::ShowBubbleInfo() {
    SetBadge(true);
    Services::SaveData::PrizeRoadData().SetShown();
}

void PrizeRoadNotificationController::DisableBubbleNotification() { SetBadge(false); }

bool PrizeRoadNotificationController::ShouldShowNotification() {
    // The day's mark is brought up to date whatever the points.
    const bool firstTime = IsFirstTimeOfTheDay();
    return firstTime && prizeRoadState != nullptr && prizeRoadState->CurrentPoints == 0;
}

bool PrizeRoadNotificationController::IsFirstTimeOfTheDay() {
    TryResetPrizeRoadDate();
    return !Services::SaveData::PrizeRoadData().AlreadyShownToday();
}

void PrizeRoadNotificationController::TryResetPrizeRoadDate() {
    if (ShouldResetShowCount()) Services::SaveData::PrizeRoadData().ResetShownToday();
}

bool PrizeRoadNotificationController::ShouldResetShowCount() const {
    const std::optional<LocalTime> parsed = ParseLocal(Services::SaveData::PrizeRoadData().LastTimeShown());
    const LocalTime lastShown = parsed.value_or(ParseLocal(Services::MinDateTime).value());
    double secondsLeft = prizeRoadState != nullptr ? prizeRoadState->GetTimeLeftInSeconds() : 0.0;
    // Kept within the clock's reach whatever the server's reset moment.
    secondsLeft = std::isfinite(secondsLeft) ? std::clamp(secondsLeft, -1e9, 1e9) : 0.0;
    // Last shown on the 10th at 09:00 with 36,000 seconds left, the end is 10:00 on the 10th. With
    // 7,200 seconds left it would be 02:00, before the showing itself, so the next line moves it
    // to 02:00 on the 11th.
    LocalTime end = std::chrono::floor<std::chrono::days>(lastShown) +
                    std::chrono::round<Ticks>(std::chrono::duration<double>(secondsLeft));
    if (lastShown >= end) end += std::chrono::days(1);
    return end < LocalNow();
}

void PrizeRoadNotificationController::SetBadge(bool on) {
    if (Orvex::UI::InGameNotificationManager* badges = Orvex::UI::InGameNotificationManager::Instance()) {
        badges->SetNotify(Orvex::UI::InGameNotificationType::PrizeRoadNotification, on);
    }
}

}  // namespace Corvalis::Commerce
