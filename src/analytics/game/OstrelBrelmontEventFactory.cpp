/*
 * Turns plain arguments into typed event records and passes them on in a single call. No state is
 * kept between calls, and a record lives just as long as the function that fills it. Anything the
 * game wants to report goes through one of these functions, which keeps the field names inside the
 * record types.
 */
#include "analytics/game/OstrelBrelmontEventFactory.h"

#include "analytics/OstrelEvent.h"

namespace Orvex::Ostrel {

void OstrelBrelmontEventFactory::ReportAnr() { OstrelEvents::AppTermination().TransmitWithResponse(nullptr); }

void OstrelBrelmontEventFactory::ReportClientInitEvent() {
    // Two separate records, so one can be refused or delayed without holding back the other.
    OstrelEvents::ClientInit().Queue();
    OstrelEvents::ClientInitExtended().Queue();
}

void OstrelBrelmontEventFactory::ReportPrivacyPolicyConsent(const std::string& step,
                                                            const std::string& clickResult,
                                                            const std::string& context) {
    OstrelEvents::PrivacyPolicyConsent event;
    event.SetClickResult(clickResult);
    event.SetContext(context);
    event.SetStep(step);
    event.Queue();
}

void OstrelBrelmontEventFactory::ReportTutorialEvent(const std::string& step) {
    OstrelEvents::TutorialFunnel event;
    event.SetStep(step);
    event.Queue();
}

void OstrelBrelmontEventFactory::ReportExternalIdUpdateEvent(const std::optional<std::string>& id,
                                                             const std::string& type) {
    OstrelEvents::ExternalIdUpdate event;
    event.SetId(id);
    event.SetType(type);
    event.Queue();
}

void OstrelBrelmontEventFactory::ReportUaTrackerEvent(const std::optional<std::string>& adGroup,
                                                      const std::string& adId,
                                                      const std::optional<std::string>& campaign,
                                                      const std::string& network) {
    OstrelEvents::UaTracker event;
    // The optionals are passed on unopened: whether a missing value drops its key is decided in
    // the record, not here.
    event.SetAdGroup(adGroup);
    event.SetAdId(adId);
    event.SetCampaign(campaign);
    event.SetNetwork(network);
    event.Queue();
}

}  // namespace Orvex::Ostrel
