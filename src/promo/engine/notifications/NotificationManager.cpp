/*
 * Works out how many seconds remain until each promotion notification is due, from the offer's own
 * clock, its dates and its triggers. Each notification type has a helper that decides by the
 * offer's state and returns an offset, negative when nothing is to be scheduled; two further
 * helpers find when a waiting offer would begin. GetAllNotifications walks the offers and their
 * configs, drops negative offsets and adds a random delay to the rest. Sums are made in 64 bits
 * and narrowed at the end, so a far date cannot wrap into a wrong offset.
 */
#include "promo/engine/notifications/NotificationManager.h"

#include <algorithm>
#include <limits>

#include "platform/engine/Random.h"
#include "promo/engine/Offer.h"
#include "promo/engine/PromoDelegates.h"
#include "promo/engine/PromoManager.h"
#include "promo/engine/PromoSystem.h"
#include "promo/engine/triggers/TriggerOnDate.h"
#include "promo/engine/triggers/TriggerOnDeltaTime.h"

namespace Orvex::PromoSystem {

namespace {

// Stands for "no such time" in timestamps and offsets alike. Being negative, it is dropped by
// GetAllNotifications.
constexpr std::int64_t None = -1;

// Clamps the upper end alone: 3000000000 becomes 2147483647, while -1 passes through unchanged.
std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

// Zero counts as none, so a notification due at this very second is not returned by the cases that
// use this.
std::int64_t PositiveOrNone(std::int64_t value) { return value > 0 ? value : None; }

// When the start trigger fires next as seen from the offer's clock: a date
// trigger's next date after now, a delta-time trigger's period from the
// start date; -1 for other kinds or when it cannot be known.
std::int64_t StartTriggerTime(const Offer& offer) {
    const std::int64_t now = offer.CurrentTimestamp;
    if (const auto* date = dynamic_cast<const TriggerOnDate*>(offer.StartTrigger.get()))
        return date->GetClosestActivationTimestamp(now);
    if (const auto* delta = dynamic_cast<const TriggerOnDeltaTime*>(offer.StartTrigger.get())) {
        // A negative start or period would give a meaningless sum. With start 1000 and period 60
        // the answer is 1060.
        if (offer.StartTimestamp < 0 || delta->deltaTime < 0) return None;
        return offer.StartTimestamp + delta->deltaTime;
    }
    return None;
}

// When an offer waiting for its wake-up becomes active again, or -1.
std::int64_t WakeUpBegin(const Offer& offer) {
    const std::int64_t now = offer.CurrentTimestamp;
    if (!offer.WakeUpTrigger) return None;
    const std::int64_t wake = offer.WakeUpTrigger->TimeOfNextActivation();
    if (wake == None) return None;
    std::int64_t begin = None;
    if (!offer.StartTrigger) {
        begin = wake;
    } else if (const auto* date = dynamic_cast<const TriggerOnDate*>(offer.StartTrigger.get())) {
        begin = date->GetClosestActivationTimestamp(now);
        // The date is searched from now, not from the wake-up, so it may fall while the offer
        // still sleeps. With wake-up 500, a date of 400 gives -1 and a date of 600 gives 600.
        if (begin <= wake) return None;
    } else if (const auto* delta = dynamic_cast<const TriggerOnDeltaTime*>(offer.StartTrigger.get())) {
        // The start period begins when the offer wakes up. The period's end
        // is computed from now and shifted to the wake-up: with now or the
        // delta negative that end is -1, and so the value wake - 1 - now.
        const std::int64_t end = (now < 0 || delta->deltaTime < 0) ? None : now + delta->deltaTime;
        // With now 100, period 30 and wake-up 500, the end is 130 and the begin 530.
        begin = wake + (end - now);
    } else {
        return None;
    }
    // The end of activation is exclusive: an offer that would begin exactly then does not begin.
    if (begin >= offer.EndOfActivationTimestamp) return None;
    return begin;
}

std::int64_t BeforeBegin(const Offer& offer, std::int64_t d) {
    const std::int64_t now = offer.CurrentTimestamp;
    switch (offer.OfferState) {
        case OfferState::NotStarted: {
            const std::int64_t begin = offer.StartTrigger ? StartTriggerTime(offer) : offer.StartTimestamp;
            if (offer.StartTrigger && begin == None) return None;
            // With begin 1000, now 400 and d 300 the answer is 300; with d 600 it would be 0 and
            // so becomes -1.
            return PositiveOrNone(begin - now - d);
        }
        case OfferState::WaitStartTrigger: {
            const std::int64_t begin = offer.StartTrigger ? offer.StartTrigger->TimeOfNextActivation() : None;
            if (begin < 0 || begin >= offer.EndOfActivationTimestamp) return None;
            return PositiveOrNone(begin - now - d);
        }
        case OfferState::WaitWakeUpTrigger: {
            const std::int64_t begin = WakeUpBegin(offer);
            if (begin == None) return None;
            return PositiveOrNone(begin - now - d);
        }
        case OfferState::Active:
        case OfferState::Killed:
            return None;
    }
    return None;
}

// In the states before activation the result is not tested for positivity:
// the caller drops negative values and keeps 0.
std::int64_t AfterBegin(const Offer& offer, std::int64_t d) {
    const std::int64_t now = offer.CurrentTimestamp;
    switch (offer.OfferState) {
        case OfferState::NotStarted: {
            // Goes negative once the moment has passed: start 1000, d 60 and now 1100 give -40,
            // which the caller drops.
            if (!offer.StartTrigger) return offer.StartTimestamp + d - now;
            const std::int64_t begin = StartTriggerTime(offer);
            // The limit applies to the notification's own moment, begin + d, so an offer that
            // begins in time can still get none.
            if (begin == None || begin + d >= offer.EndOfActivationTimestamp) return None;
            return begin + d - now;
        }
        case OfferState::WaitStartTrigger: {
            const std::int64_t begin = offer.StartTrigger ? offer.StartTrigger->TimeOfNextActivation() : None;
            if (begin == None || begin + d >= offer.EndOfActivationTimestamp) return None;
            return begin + d - now;
        }
        case OfferState::Active:
            // Counts from the latest activation: activated at 1000 with d 600, the answer is 400
            // at time 1200 and -1 from 1600 on.
            return PositiveOrNone(offer.LastActivationTimestamp + d - now);
        case OfferState::WaitWakeUpTrigger: {
            const std::int64_t begin = WakeUpBegin(offer);
            if (begin == None || begin + d >= offer.EndOfActivationTimestamp) return None;
            return begin + d - now;
        }
        case OfferState::Killed:
            return None;
    }
    return None;
}

std::int64_t BeforeEnd(const Offer& offer, std::int64_t d) {
    if (offer.OfferState != OfferState::Active) return None;
    // With 3600 seconds left and d 600 the answer is 3000; once the remaining time is down to d,
    // it is -1.
    return PositiveOrNone(offer.GetBadgeRemainingTime() - d);
}

std::int64_t AfterStartDate(const Offer& offer, std::int64_t d) {
    // A recorded activation rules this type out, whatever state the offer is in now.
    if (offer.LastActivationTimestamp != None) return None;
    if (offer.OfferState != OfferState::NotStarted && offer.OfferState != OfferState::WaitStartTrigger)
        return None;
    const std::int64_t at = offer.StartTimestamp + d;
    // Both end dates are exclusive, and the notification's moment must come before the earlier of
    // them.
    if (at >= offer.EndTimestamp || at >= offer.EndOfActivationTimestamp) return None;
    return PositiveOrNone(at - offer.CurrentTimestamp);
}

std::int64_t BeforeEndDate(const Offer& offer, std::int64_t d) {
    // With end date 5000, d 1000 and now 3500 this gives 500. From time 4000 on it is below 1 and
    // nothing is scheduled.
    const std::int64_t r = offer.EndTimestamp - d - offer.CurrentTimestamp;
    if (r < 1) return None;
    switch (offer.OfferState) {
        case OfferState::Active:
            return r;
        case OfferState::NotStarted:
        case OfferState::WaitStartTrigger:
        case OfferState::WaitWakeUpTrigger:
            // An offer that is not active must also reach this moment before its end of
            // activation; an active one is not held to that limit.
            return offer.EndTimestamp - d < offer.EndOfActivationTimestamp ? r : None;
        case OfferState::Killed:
            return None;
    }
    return None;
}

}  // namespace

std::int32_t NotificationManager::GetDeltaTimeForNotification(const NotificationConfig& notificationConfig,
                                                              const Offer& offer) {
    const std::int64_t d = notificationConfig.DeltaTime;
    switch (notificationConfig.NotificationType) {
        case NotificationType::BeforeBegin:
            return Saturate(BeforeBegin(offer, d));
        case NotificationType::AfterBegin:
            return Saturate(AfterBegin(offer, d));
        case NotificationType::BeforeEnd:
            return Saturate(BeforeEnd(offer, d));
        case NotificationType::AfterStartDate:
            return Saturate(AfterStartDate(offer, d));
        case NotificationType::BeforeEndDate:
            return Saturate(BeforeEndDate(offer, d));
    }
    // Reached when the type holds a value outside the cases above; the switch has no default.
    return static_cast<std::int32_t>(None);
}

bool NotificationManager::GetAllNotifications(std::optional<std::vector<Notification>>& allNotifications) {
    std::vector<Notification> found;
    LocalizationDelegate* localization = PromoManager::LocalizationDelegate();
    for (const std::unique_ptr<Offer>& offer : PromoSystem::Instance().Offers()) {
        const std::shared_ptr<OfferConfig>& config = offer->Config();
        // GetDeltaTimeForNotification needs an offer with its configuration, so offers without one
        // are passed over here.
        if (!config || config->notificationConfigs.empty()) continue;
        for (const NotificationConfig& notification : config->notificationConfigs) {
            // Leaves this offer's configs alone; the outer loop goes on with the next offer.
            if (!offer->IsEnabled || offer->IsInterrupted) break;
            const std::int32_t delta = GetDeltaTimeForNotification(notification, *offer);
            if (delta < 0) continue;
            // Drawn after the test above, so a dropped notification uses up no random number. An
            // offset of 120 with a jitter of 900 gives 1020.
            const std::int32_t jitter = Platform::Random::Range(0, JitterSeconds);
            found.push_back(Notification{
                notification.Identifier,
                localization ? localization->GetLocalizedString(notification.Message) : notification.Message,
                Saturate(static_cast<std::int64_t>(delta) + jitter)});
        }
    }
    // The reset clears any list the caller passed in, so an old schedule cannot be taken for the
    // new answer.
    if (found.empty()) {
        allNotifications.reset();
        return false;
    }
    allNotifications = std::move(found);
    return true;
}

}  // namespace Orvex::PromoSystem
