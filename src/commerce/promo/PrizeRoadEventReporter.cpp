/*
 * Builds one event per prize-road interaction and sends it to a single receiver. The four named
 * reports differ just in their interaction word and meet in ReportPrizeRoadEvent, which adds the
 * fixed placement. The receiver is looked up for each event, so a change through Install takes
 * effect from the next one.
 */
#include "commerce/promo/PrizeRoadEventReporter.h"

#include <nlohmann/json.hpp>

#include "promo/engine/OstrelAnalyticsDelegate.h"

namespace Corvalis::Commerce {

namespace {

// Not owned: an installed object must be replaced, or cleared with null, before it is destroyed.
IPrizeRoadAnalytics* installed = nullptr;

}  // namespace

std::string PrizeRoadClick::ToJson() const {
    // The JSON library's default object sorts its keys, so the order written here is not the order
    // in the text.
    nlohmann::json body = {{"placement", Placement},
                           {"prize_road_id", PrizeRoadId},
                           {"interaction_type", InteractionType},
                           {"points", Points}};
    return body.dump();
}

void PrizeRoadEventReporter::ReportPrizeRoadClickEvent(const std::string& prizeRoadId, std::uint32_t points) {
    ReportPrizeRoadEvent(prizeRoadId, "click", points);
}

void PrizeRoadEventReporter::ReportPrizeRoadOpenEvent(const std::string& prizeRoadId, std::uint32_t points) {
    ReportPrizeRoadEvent(prizeRoadId, "open", points);
}

void PrizeRoadEventReporter::ReportPrizeRoadCloseEvent(const std::string& prizeRoadId, std::uint32_t points) {
    ReportPrizeRoadEvent(prizeRoadId, "close", points);
}

void PrizeRoadEventReporter::ReportPrizeRoadCollectEvent(const std::string& prizeRoadId,
                                                         std::uint32_t points) {
    ReportPrizeRoadEvent(prizeRoadId, "collect", points);
}

void PrizeRoadEventReporter::ReportPrizeRoadEvent(const std::string& prizeRoadId,
                                                  const std::string& interactionType, std::uint32_t points) {
    const PrizeRoadClick event{Placement, prizeRoadId, interactionType, points};
    // Installed analytics receive the struct itself; the in-house client receives the event name
    // and JSON text instead.
    if (installed != nullptr) {
        installed->QueuePrizeRoadClick(event);
        return;
    }
    if (Orvex::PromoSystem::IOstrel* client = Orvex::PromoSystem::IOstrel::Instance()) {
        client->Queue(PrizeRoadClick::EventType, event.ToJson());
    }
}

void PrizeRoadEventReporter::Install(IPrizeRoadAnalytics* analytics) noexcept { installed = analytics; }

}  // namespace Corvalis::Commerce
