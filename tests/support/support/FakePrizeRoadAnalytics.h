/*
 * Captures each prize-road click as a full copy in arrival order, for a test to read from events
 * or, as types alone, through Interactions. Construction registers the object and destruction
 * registers null instead of an earlier reporter, so keep one alive at a time.
 */
#pragma once

#include <vector>

#include "commerce/promo/PrizeRoadEventReporter.h"

namespace CorvaTest {

// Records the prize-road analytics events; installs itself while it lives.
class FakePrizeRoadAnalytics final : public Corvalis::Commerce::IPrizeRoadAnalytics {
public:
    FakePrizeRoadAnalytics() { Corvalis::Commerce::PrizeRoadEventReporter::Install(this); }
    ~FakePrizeRoadAnalytics() override { Corvalis::Commerce::PrizeRoadEventReporter::Install(nullptr); }
    FakePrizeRoadAnalytics(const FakePrizeRoadAnalytics&) = delete;
    FakePrizeRoadAnalytics& operator=(const FakePrizeRoadAnalytics&) = delete;

    void QueuePrizeRoadClick(const Corvalis::Commerce::PrizeRoadClick& event) override {
        events.push_back(event);
    }

    // The interaction types, in order.
    [[nodiscard]] std::vector<std::string> Interactions() const {
        // Built afresh on each call, with repeats kept: three clicks give three entries even if
        // their types match.
        std::vector<std::string> types;
        for (const auto& event : events) types.push_back(event.InteractionType);
        return types;
    }

    std::vector<Corvalis::Commerce::PrizeRoadClick> events;
};

}  // namespace CorvaTest
