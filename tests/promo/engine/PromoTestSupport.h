#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "promo/engine/DataAccess.h"
#include "promo/engine/PromoEventDispatcher.h"
#include "promo/engine/triggers/Trigger.h"
#include "support/LogCapture.h"

namespace PromoTest {

// Seconds since 1970 of a calendar date and time (the promotion clock reads
// wall-clock time as UTC).
inline std::int64_t At(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0) {
    using namespace std::chrono;
    const sys_seconds time =
        sys_days{std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day)} + hours(hour) +
        minutes(minute) + seconds(second);
    return time.time_since_epoch().count();
}

// No subscribers, nothing queued, no enabled-switch refresh, no data-access context.
inline void ResetBus() {
    Orvex::PromoSystem::PromoEventDispatcher::CleanUp();
    Orvex::PromoSystem::PromoEventDispatcher::SetEnabledSwitchRefresh({});
    Orvex::PromoSystem::DataAccess::SetContext({});
}

inline void Publish(const std::string& eventName) {
    Orvex::PromoSystem::PromoEventDispatcher::PublishPromoEvent(eventName);
}

// A clean promotion bus before and after every test, and the log.
class BusTest : public ::testing::Test {
protected:
    BusTest() { ResetBus(); }
    ~BusTest() override { ResetBus(); }

    CorvaTest::LogCapture log;
};

// Counts an owner's callbacks and remembers the trigger's activation time at each.
struct Firings {
    const Orvex::PromoSystem::Trigger* trigger = nullptr;
    std::vector<std::int64_t> times;

    [[nodiscard]] Orvex::PromoSystem::TriggerCallback Callback() {
        return [this] { times.push_back(trigger != nullptr ? trigger->LastActivationTimestamp() : 0); };
    }
    [[nodiscard]] std::size_t Count() const { return times.size(); }
};

// Builds a trigger from a config and binds the firing recorder to it.
template <class Config>
std::unique_ptr<Orvex::PromoSystem::Trigger> Build(const std::shared_ptr<Config>& config, Firings& firings) {
    auto trigger = config->InstantiateTrigger(firings.Callback());
    firings.trigger = trigger.get();
    return trigger;
}

inline Orvex::PromoSystem::MultiTriggerEventInfo Events(std::vector<std::string> names, bool first = false) {
    return Orvex::PromoSystem::MultiTriggerEventInfo{std::move(names), first};
}

}  // namespace PromoTest
