#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "promo/engine/AnalyticsDelegate.h"

namespace Orvex::PromoSystem {

enum class InteractionType { Action = 0, Close = 1, Cycle = 2 };
enum class DisplayGenerationType { Auto = 0, Manual = 1, Cycle = 2 };
enum class AnalyticEventType { Click = 0, Impression = 1 };

// The analytics ids of an offer, from its configuration (offerId, familyId,
// subFamilyId); unset ones are none.
struct OfferAnalyticsIds {
    std::optional<std::string> offerId;
    std::optional<std::string> familyId;
    std::optional<std::string> subFamilyId;
};

// What a click on an action button reports: the action's id, its method name
// mapped to an action type, and its parameter.
struct ActionAnalyticsInfo {
    std::string actionId;
    std::string actionType;
    std::string actionTarget;
};

// Clicks on and impressions of promotion displays as analytics events, posted
// through the current analytics hook. Main thread only.
class PromoAnalytics {
public:
    PromoAnalytics() = delete;

    // The hook the send operations post through (PromoManager's analytics
    // hook); null posts nothing. Borrowed: the promotion manager installs it
    // and clears it before the hook goes.
    static void SetAnalyticsDelegate(AnalyticsDelegate* analyticsDelegate);
    [[nodiscard]] static AnalyticsDelegate* GetAnalyticsDelegate();

    // Enumeration texts; values outside the enumerations give the error texts
    // "interactiontypeerror", "generationtypeerror" and "eventtypeerror".
    [[nodiscard]] static std::string_view InteractionTypeText(InteractionType type);
    [[nodiscard]] static std::string_view DisplayGenerationTypeText(DisplayGenerationType type);
    [[nodiscard]] static std::string_view AnalyticEventTypeText(AnalyticEventType type);

    // First: "promo_" + display name + "_" + type text; Second: "zrostrel_" +
    // display name + "_" + type text + "_event_enabled"; both lower-cased.
    [[nodiscard]] static AnalyticsEventPair GenerateOstrelEventPair(std::string_view displayName,
                                                                    AnalyticEventType type);

    static void SendClickEvent(const ActionAnalyticsInfo& action, InteractionType interactionType,
                               const OfferAnalyticsIds& offer, std::string_view displayName,
                               DisplayGenerationType generationType);
    static void SendClickEvent(InteractionType interactionType, const OfferAnalyticsIds& offer,
                               std::string_view displayName, DisplayGenerationType generationType);
    static void SendImpressionEvent(const OfferAnalyticsIds& offer, std::string_view displayName,
                                    DisplayGenerationType generationType);
};

}  // namespace Orvex::PromoSystem
