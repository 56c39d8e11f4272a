#pragma once

#include <optional>
#include <string>

namespace Orvex::Ostrel {

// The game's one builder of its own analytics events. Each operation makes
// the event record, sets the given fields and hands it to the installed
// client (IOstrel::Instance): ReportAnr sends at once, the others queue. The
// inputs are not checked here: the records warn about missing or over-long
// fields, and the client refuses events it cannot take (both with their
// logs). Main thread.
class OstrelBrelmontEventFactory {
public:
    OstrelBrelmontEventFactory() = delete;

    // "app_termination" (an empty object), sent at once with no callback.
    static void ReportAnr();
    // "client_init" and then "client_init_extended", queued. The first is
    // completed from the device defaults, possibly frames later, so it may
    // reach the client after the second (the intake keys events by type).
    static void ReportClientInitEvent();
    static void ReportPrivacyPolicyConsent(const std::string& step, const std::string& clickResult,
                                           const std::string& context);
    static void ReportTutorialEvent(const std::string& step);
    // `id` may be none (the record refuses it with its error and the event
    // goes without "id").
    static void ReportExternalIdUpdateEvent(const std::optional<std::string>& id, const std::string& type);
    // "ua_tracker", the attribution's conversion data: a missing (or empty)
    // ad group or campaign leaves its key out.
    static void ReportUaTrackerEvent(const std::optional<std::string>& adGroup, const std::string& adId,
                                     const std::optional<std::string>& campaign, const std::string& network);
};

}  // namespace Orvex::Ostrel
