/*
 * Builds the parameter maps for click and impression events. OfferIds lays down the same four
 * leading keys for each of them and the click builders append their own, so the order of the Set
 * calls is meant to be the key order of the event. Nothing is kept between calls; a subclass
 * overrides PostAnalyticsEvent to send the result.
 */
#include "promo/engine/AnalyticsDelegate.h"

namespace Orvex::PromoSystem {

namespace {

// An unset id becomes JSON null while a set but empty one stays an empty string, so the two can be
// told apart in the event.
Core::Json::Value OptionalText(const std::optional<std::string>& text) {
    if (!text) return Core::Json::Value();
    return Core::Json::Value(*text);
}

Core::Json::Map OfferIds(const std::optional<std::string>& offerId,
                         const std::optional<std::string>& familyId,
                         const std::optional<std::string>& subFamilyId, std::string_view generationType) {
    Core::Json::Map map;
    map.Set(std::string(AnalyticsDelegate::keyOfferId), OptionalText(offerId));
    map.Set(std::string(AnalyticsDelegate::keyFamilyId), OptionalText(familyId));
    map.Set(std::string(AnalyticsDelegate::keySubFamilyId), OptionalText(subFamilyId));
    map.Set(std::string(AnalyticsDelegate::keyGenerationType), Core::Json::Value(generationType));
    return map;
}

}  // namespace

void AnalyticsDelegate::PostAnalyticsEvent(const AnalyticsEventPair&, const Core::Json::Map&) {}

// A click on an action carries eight keys: the four shared ones, three about the action and the
// interaction type.
Core::Json::Map AnalyticsDelegate::GenerateClickEventData(
    const std::optional<std::string>& offerId, const std::optional<std::string>& familyId,
    const std::optional<std::string>& subFamilyId, std::string_view generationType, std::string_view actionId,
    std::string_view actionType, std::string_view actionTarget, std::string_view interactionType) {
    Core::Json::Map map = OfferIds(offerId, familyId, subFamilyId, generationType);
    map.Set(std::string(keyActionId), Core::Json::Value(actionId));
    map.Set(std::string(keyActionType), Core::Json::Value(actionType));
    map.Set(std::string(keyActionTarget), Core::Json::Value(actionTarget));
    map.Set(std::string(keyInteractionType), Core::Json::Value(interactionType));
    return map;
}

// For a click without action details: the three action keys are left out rather than written as
// null, which gives five keys.
Core::Json::Map AnalyticsDelegate::GenerateClickEventData(const std::optional<std::string>& offerId,
                                                          const std::optional<std::string>& familyId,
                                                          const std::optional<std::string>& subFamilyId,
                                                          std::string_view generationType,
                                                          std::string_view interactionType) {
    Core::Json::Map map = OfferIds(offerId, familyId, subFamilyId, generationType);
    map.Set(std::string(keyInteractionType), Core::Json::Value(interactionType));
    return map;
}

// The four shared keys are the whole impression event.
Core::Json::Map AnalyticsDelegate::GenerateImpressionEventData(const std::optional<std::string>& offerId,
                                                               const std::optional<std::string>& familyId,
                                                               const std::optional<std::string>& subFamilyId,
                                                               std::string_view generationType) {
    return OfferIds(offerId, familyId, subFamilyId, generationType);
}

}  // namespace Orvex::PromoSystem
