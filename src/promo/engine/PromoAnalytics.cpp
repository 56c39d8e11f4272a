/*
 * Turns clicks on and impressions of promotion displays into named events with parameters and
 * posts them through one shared hook. Each send operation reads the hook, returns when there is
 * none, and otherwise pairs the generated event names with the data built by AnalyticsDelegate.
 * Enumeration values become fixed lower-case words, which appear in the event names or in the
 * event data.
 */
#include "promo/engine/PromoAnalytics.h"

namespace Orvex::PromoSystem {

namespace {

// Returns a reference to the pointer itself, so the setter and the send operations share one slot,
// which is null until a hook is set.
AnalyticsDelegate*& CurrentDelegate() {
    static AnalyticsDelegate* current = nullptr;
    return current;
}

// Changes only A to Z, so bytes of non-ASCII display names pass through unchanged and the locale
// has no influence on event names.
std::string LowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

void PromoAnalytics::SetAnalyticsDelegate(AnalyticsDelegate* analyticsDelegate) {
    CurrentDelegate() = analyticsDelegate;
}

AnalyticsDelegate* PromoAnalytics::GetAnalyticsDelegate() { return CurrentDelegate(); }

std::string_view PromoAnalytics::InteractionTypeText(InteractionType type) {
    switch (type) {
        case InteractionType::Action:
            return "action";
        case InteractionType::Close:
            return "close";
        case InteractionType::Cycle:
            return "cycle";
    }
    // Reached only by a value cast from outside the enumeration; a new enumerator without its own
    // case would also end up here.
    return "interactiontypeerror";
}

std::string_view PromoAnalytics::DisplayGenerationTypeText(DisplayGenerationType type) {
    switch (type) {
        case DisplayGenerationType::Auto:
            return "auto";
        case DisplayGenerationType::Manual:
            return "manual";
        case DisplayGenerationType::Cycle:
            return "cycle";
    }
    return "generationtypeerror";
}

std::string_view PromoAnalytics::AnalyticEventTypeText(AnalyticEventType type) {
    switch (type) {
        case AnalyticEventType::Click:
            return "click";
        case AnalyticEventType::Impression:
            return "impression";
    }
    return "eventtypeerror";
}

// For display name "Shop_Banner" and Click, middle is "Shop_Banner_click", giving
// "promo_shop_banner_click" and "zrostrel_shop_banner_click_event_enabled". Lower-casing comes
// last so that it also covers the display name.
AnalyticsEventPair PromoAnalytics::GenerateOstrelEventPair(std::string_view displayName,
                                                           AnalyticEventType type) {
    const std::string middle = std::string(displayName) + "_" + std::string(AnalyticEventTypeText(type));
    return AnalyticsEventPair{LowerCase("promo_" + middle),
                              LowerCase("zrostrel_" + middle + "_event_enabled")};
}

void PromoAnalytics::SendClickEvent(const ActionAnalyticsInfo& action, InteractionType interactionType,
                                    const OfferAnalyticsIds& offer, std::string_view displayName,
                                    DisplayGenerationType generationType) {
    AnalyticsDelegate* hook = CurrentDelegate();
    // Checked before the names and data are built, so without a hook a click costs no string work.
    if (hook == nullptr) return;
    hook->PostAnalyticsEvent(
        GenerateOstrelEventPair(displayName, AnalyticEventType::Click),
        AnalyticsDelegate::GenerateClickEventData(
            offer.offerId, offer.familyId, offer.subFamilyId, DisplayGenerationTypeText(generationType),
            action.actionId, action.actionType, action.actionTarget, InteractionTypeText(interactionType)));
}

// For clicks with no action behind them: the data is built without action id, type and target,
// while the event name is the same as for an action click.
void PromoAnalytics::SendClickEvent(InteractionType interactionType, const OfferAnalyticsIds& offer,
                                    std::string_view displayName, DisplayGenerationType generationType) {
    AnalyticsDelegate* hook = CurrentDelegate();
    if (hook == nullptr) return;
    hook->PostAnalyticsEvent(
        GenerateOstrelEventPair(displayName, AnalyticEventType::Click),
        AnalyticsDelegate::GenerateClickEventData(offer.offerId, offer.familyId, offer.subFamilyId,
                                                  DisplayGenerationTypeText(generationType),
                                                  InteractionTypeText(interactionType)));
}

void PromoAnalytics::SendImpressionEvent(const OfferAnalyticsIds& offer, std::string_view displayName,
                                         DisplayGenerationType generationType) {
    AnalyticsDelegate* hook = CurrentDelegate();
    if (hook == nullptr) return;
    hook->PostAnalyticsEvent(
        GenerateOstrelEventPair(displayName, AnalyticEventType::Impression),
        AnalyticsDelegate::GenerateImpressionEventData(offer.offerId, offer.familyId, offer.subFamilyId,
                                                       DisplayGenerationTypeText(generationType)));
}

}  // namespace Orvex::PromoSystem
