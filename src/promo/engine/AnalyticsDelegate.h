#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/util/Json.h"
#include "core/util/WeightedRandom.h"

namespace Orvex::PromoSystem {

// An analytics event: First is its name, Second the name of the switch that
// enables it.
using AnalyticsEventPair = Core::Tuple<std::string, std::string>;

// The analytics hook of the promotion engine: turns display clicks and
// impressions into analytics events. The base posts nothing; the game's hook
// forwards them to the in-house analytics client. Called on the main thread
// by PromoAnalytics.
class AnalyticsDelegate {
public:
    static constexpr std::string_view keyOfferId = "offer_id";
    static constexpr std::string_view keyFamilyId = "family_id";
    static constexpr std::string_view keySubFamilyId = "sub_family_id";
    static constexpr std::string_view keyGenerationType = "generation_type";
    static constexpr std::string_view keyActionId = "action_id";
    static constexpr std::string_view keyActionType = "action_type";
    static constexpr std::string_view keyActionTarget = "action_target";
    static constexpr std::string_view keyInteractionType = "interaction_type";

    AnalyticsDelegate() = default;
    virtual ~AnalyticsDelegate() = default;
    AnalyticsDelegate(const AnalyticsDelegate&) = delete;
    AnalyticsDelegate& operator=(const AnalyticsDelegate&) = delete;

    // Hands the event to the analytics system; the base does nothing.
    virtual void PostAnalyticsEvent(const AnalyticsEventPair& pair, const Core::Json::Map& parameters);

    // Parameter maps in their fixed key order. Ids the offer's configuration
    // leaves unset are written as null.
    [[nodiscard]] static Core::Json::Map GenerateClickEventData(
        const std::optional<std::string>& offerId, const std::optional<std::string>& familyId,
        const std::optional<std::string>& subFamilyId, std::string_view generationType,
        std::string_view actionId, std::string_view actionType, std::string_view actionTarget,
        std::string_view interactionType);
    [[nodiscard]] static Core::Json::Map GenerateClickEventData(const std::optional<std::string>& offerId,
                                                                const std::optional<std::string>& familyId,
                                                                const std::optional<std::string>& subFamilyId,
                                                                std::string_view generationType,
                                                                std::string_view interactionType);
    [[nodiscard]] static Core::Json::Map GenerateImpressionEventData(
        const std::optional<std::string>& offerId, const std::optional<std::string>& familyId,
        const std::optional<std::string>& subFamilyId, std::string_view generationType);
};

}  // namespace Orvex::PromoSystem
