#pragma once

#include <cstdint>
#include <string>

namespace Corvalis::Commerce {

// The analytics event of a prize-road interaction: event "prize_road_click"
// with the keys "placement", "prize_road_id", "interaction_type" and "points".
struct PrizeRoadClick {
    static constexpr const char* EventType = "prize_road_click";

    std::string Placement;
    std::string PrizeRoadId;
    std::string InteractionType;
    std::uint32_t Points = 0;

    // The event's body: {"placement": ..., "prize_road_id": ...,
    // "interaction_type": ..., "points": N}.
    [[nodiscard]] std::string ToJson() const;
    friend bool operator==(const PrizeRoadClick&, const PrizeRoadClick&) = default;
};

// Where the game's analytics take the prize-road event.
class IPrizeRoadAnalytics {
public:
    virtual ~IPrizeRoadAnalytics() = default;
    virtual void QueuePrizeRoadClick(const PrizeRoadClick& event) = 0;
};

// The prize-road widget's analytics: one PrizeRoadClick per interaction,
// placed "MainMenu". The events go to the installed analytics; with none
// installed, to the in-house analytics client (Orvex::PromoSystem::IOstrel)
// when there is one, else nowhere. Main thread.
class PrizeRoadEventReporter {
public:
    static constexpr const char* Placement = "MainMenu";

    PrizeRoadEventReporter() = delete;

    static void ReportPrizeRoadClickEvent(const std::string& prizeRoadId, std::uint32_t points);
    static void ReportPrizeRoadOpenEvent(const std::string& prizeRoadId, std::uint32_t points);
    static void ReportPrizeRoadCloseEvent(const std::string& prizeRoadId, std::uint32_t points);
    static void ReportPrizeRoadCollectEvent(const std::string& prizeRoadId, std::uint32_t points);
    static void ReportPrizeRoadEvent(const std::string& prizeRoadId, const std::string& interactionType,
                                     std::uint32_t points);

    // Borrowed until replaced; null: the in-house client again.
    static void Install(IPrizeRoadAnalytics* analytics) noexcept;
};

}  // namespace Corvalis::Commerce
