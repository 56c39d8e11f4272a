/*
 * Turns the steps of an ad's life into funnel events that share a request id per attempt. Each
 * step method passes the Active gate, gathers its own entries and hands them to
 * FillAndSubmitStepPayload, which adds the common ones; SubmitPayload then picks the funnel by ad
 * format and publishes. The process-wide Funnel state links a placement to its request id, and
 * that id to the network on show. Steps that end an attempt submit first and clear the id
 * afterwards.
 */
#include "monetization/ads/EventReport.h"

#include <any>
#include <chrono>
#include <map>
#include <utility>

#include "core/events/EventDispatcher.h"
#include "monetization/ads/Configurator.h"
#include "monetization/ads/Placement.h"
#include "platform/engine/Engine.h"
#include "platform/util/WallClock.h"

namespace Zq::Ads {

namespace {

using Orvex::Core::Json::Map;

// Ids are keyed by the placement's address, so an entry must not outlive its placement;
// ForgetPlacement removes it. Show fills the networks, and Dismiss falls back on them when it is
// given no known network.
struct FunnelState {
    std::map<const Placement*, std::string> currentRequestIds;  // "" marks a reset id
    std::map<std::string, std::string> networksBeingShown;      // by request id
};

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other source files.
FunnelState& Funnel() {
    static FunnelState state;
    return state;
}

// The initialiser runs for its side effect: it registers a hook that empties the funnel state and
// switches reporting off at engine teardown, so no placement address carries over into the next
// engine.
const bool eventReportResetRegistered = [] {
    Platform::Engine::RegisterTeardownHook([] {
        Funnel() = FunnelState{};
        EventReport::EventLogging = false;
    });
    return true;
}();

// The step methods call this before anything else, because they dereference the placement without
// a further null check.
bool Active(const Placement* placement) {
    (void)eventReportResetRegistered;
    return EventReport::EventLogging && placement != nullptr;
}

bool Names(const std::string& network) { return network != UnknownProvider; }

// Milliseconds since 1970-01-01 00:00:00 UTC, rounded to the nearest, halves to even.
long long UtcMilliseconds() {
    using namespace std::chrono;
    const long long nanoseconds =
        duration_cast<std::chrono::nanoseconds>(Platform::WallClock::UtcNow().time_since_epoch()).count();
    constexpr long long PerMillisecond = 1'000'000;
    long long quotient = nanoseconds / PerMillisecond;
    long long remainder = nanoseconds % PerMillisecond;
    // Division truncates toward zero, so times before 1970 are moved to the floor first. For
    // -1,500,000 ns, quotient -1 and remainder -500,000 become -2 and 500,000.
    if (remainder < 0) {
        remainder += PerMillisecond;
        --quotient;
    }
    // An exact half goes up only from an odd quotient: 2,500,000 ns stays at 2, while 3,500,000 ns
    // becomes 4.
    if (remainder > PerMillisecond / 2 || (remainder == PerMillisecond / 2 && (quotient & 1) != 0))
        ++quotient;
    return quotient;
}

}  // namespace

std::string EventReport::GenerateUniqueString() {
    return Configurator::GetUserId() + "@" + std::to_string(UtcMilliseconds());
}

std::string EventReport::GetRequestIdForPlacement(const Placement* placement) {
    // The lookup inserts an empty id for a placement not seen before, so a new placement and a
    // reset one both get their id from the next line.
    std::string& id = Funnel().currentRequestIds[placement];
    if (id.empty()) id = GenerateUniqueString();
    return id;
}

void EventReport::ResetRequestIdForPlacement(const Placement* placement) {
    auto& ids = Funnel().currentRequestIds;
    // Looking up with find keeps a reset from adding an entry for a placement that has none.
    if (auto it = ids.find(placement); it != ids.end()) it->second.clear();
}

void EventReport::ForgetPlacement(const Placement* placement) {
    auto& ids = Funnel().currentRequestIds;
    if (auto it = ids.find(placement); it != ids.end()) {
        // The network is keyed by the request id, so it has to go while the entry holding that id
        // still exists.
        Funnel().networksBeingShown.erase(it->second);
        ids.erase(it);
    }
}

void EventReport::FillAndSubmitStepPayload(const Placement* placement, std::string_view step,
                                           Map extraEntries) {
    Map payload;
    payload.Set("request_id", GetRequestIdForPlacement(placement));
    payload.Set("mediator", placement->GetMediatorName());
    payload.Set("step", step);
    for (auto& [key, value] : extraEntries) payload.Set(key, std::move(value));
    (void)SubmitPayload(placement->GetAdFormat(), std::move(payload));
}

bool EventReport::SubmitPayload(AdFormat format, Map payload) {
    std::string_view funnel;
    if (format == AdFormat::RewardedVideos) {
        funnel = RewardedFunnel;
    } else if (format == AdFormat::Interstitials) {
        funnel = InterstitialFunnel;
        payload.Set("type", "interstitial");
    } else {
        // Any other ad format belongs to no funnel, so nothing is published for it.
        return false;
    }
    payload.Set("tech_version", TechVersion);
    Map event;
    event.Set("event_name", funnel);
    event.Set("payload", std::move(payload));
    Orvex::Core::EventDispatcher<>::GlobalInstance().Publish(
        std::string(EventKey), Orvex::Core::ObjectArray{std::any(std::move(event))});
    return true;
}

void EventReport::StartLoad(const Placement* placement) {
    if (!Active(placement)) return;
    FillAndSubmitStepPayload(placement, "start_load", {});
}

// The request id is kept after a successful load, so the show that follows joins the same attempt.
void EventReport::LoadSuccess(const Placement* placement, const std::string& network) {
    if (!Active(placement)) return;
    Map entries;
    if (Names(network)) entries.Set("network", network);
    entries.Set("ad_unit_id", placement->GetMediatorKey());
    FillAndSubmitStepPayload(placement, "end_load_success", std::move(entries));
}

void EventReport::LoadFailure(const Placement* placement, const std::string& errorMessage) {
    if (!Active(placement)) return;
    FillAndSubmitStepPayload(
        placement, "end_load_failure",
        Map{{"failure_reason", errorMessage}, {"ad_unit_id", placement->GetMediatorKey()}});
    // Cleared only after the submission; otherwise the failure would be reported under a fresh id
    // instead of the attempt's own.
    ResetRequestIdForPlacement(placement);
}

void EventReport::Show(const Placement* placement, const std::string& network) {
    if (!Active(placement)) return;
    Map entries;
    if (Names(network)) {
        entries.Set("network", network);
        // If the placement has no id yet, this call makes and stores one, and the payload built
        // below picks up the same id.
        Funnel().networksBeingShown[GetRequestIdForPlacement(placement)] = network;
    }
    entries.Set("ad_unit_id", placement->GetMediatorKey());
    if (!placement->GetEventReportingName().empty())
        entries.Set("placement_name", placement->GetEventReportingName());
    FillAndSubmitStepPayload(placement, "show", std::move(entries));
}

void EventReport::ShowFailure(const Placement* placement, const std::string& network,
                              const std::string& errorMessage) {
    if (!Active(placement)) return;
    Map entries{{"failure_reason", errorMessage}};
    if (Names(network)) entries.Set("network", network);
    entries.Set("ad_unit_id", placement->GetMediatorKey());
    FillAndSubmitStepPayload(placement, "unavailable", std::move(entries));
    // The erase must come before the reset. After a reset, the lookup would make a new id and the
    // network stored under the old one would stay behind.
    Funnel().networksBeingShown.erase(GetRequestIdForPlacement(placement));
    ResetRequestIdForPlacement(placement);
}

// A click does not end the attempt: the id and the remembered network stay for the dismiss.
void EventReport::Click(const Placement* placement, const std::string& network) {
    if (!Active(placement)) return;
    Map entries;
    if (Names(network)) entries.Set("network", network);
    entries.Set("ad_unit_id", placement->GetMediatorKey());
    FillAndSubmitStepPayload(placement, "click", std::move(entries));
}

void EventReport::Dismiss(const Placement* placement, const std::string& network) {
    if (!Active(placement)) return;
    Map entries;
    if (Names(network)) {
        entries.Set("network", network);
    } else {
        // With no known network, the one Show stored for this request id is reported with a suffix
        // that marks it as inferred: a stored "abc" is sent as "abc (Assumed)".
        auto& shown = Funnel().networksBeingShown;
        if (auto it = shown.find(GetRequestIdForPlacement(placement)); it != shown.end()) {
            entries.Set("network", it->second + std::string(AssumedSuffix));
            shown.erase(it);
        }
    }
    FillAndSubmitStepPayload(placement, "dismiss", std::move(entries));
    ResetRequestIdForPlacement(placement);
}

// The two unnamed arguments do not enter the payload. The id is left in place, so a reward and a
// later dismiss share it.
void EventReport::Reward(const Placement* placement, const std::string& network, const std::string&,
                         std::int32_t) {
    if (!Active(placement)) return;
    Map entries;
    if (Names(network)) entries.Set("network", network);
    entries.Set("ad_unit_id", placement->GetMediatorKey());
    FillAndSubmitStepPayload(placement, "reward_trigger", std::move(entries));
}

void EventReport::RewardedVideosButtonPress(const Placement* placement) {
    // Active is evaluated first, so the format is never read through a null placement.
    if (!Active(placement) || placement->GetAdFormat() != AdFormat::RewardedVideos) return;
    Map entries;
    if (!placement->GetEventReportingName().empty())
        entries.Set("placement_name", placement->GetEventReportingName());
    entries.Set("ad_unit_id", placement->GetMediatorKey());
    FillAndSubmitStepPayload(placement, "press_button", std::move(entries));
}

void EventReport::RewardedVideosRewardAttribution(const Placement* placement, const std::string& product,
                                                  std::int32_t amount) {
    if (!Active(placement) || placement->GetAdFormat() != AdFormat::RewardedVideos) return;
    // Unlike reward_trigger, this step carries the product and the amount.
    FillAndSubmitStepPayload(placement, "reward_attribution",
                             Map{{"reward_product", product},
                                 {"reward_amount", amount},
                                 {"ad_unit_id", placement->GetMediatorKey()}});
}

// Since the id is made on demand, an opportunity reported before any other step opens the attempt,
// and the steps after it reuse that id until one of them ends it.
void EventReport::AdOpportunity(const Placement* placement) {
    if (!Active(placement) || placement->GetAdFormat() != AdFormat::Interstitials) return;
    Map entries;
    if (!placement->GetEventReportingName().empty())
        entries.Set("placement_name", placement->GetEventReportingName());
    entries.Set("ad_unit_id", placement->GetMediatorKey());
    FillAndSubmitStepPayload(placement, "opportunity", std::move(entries));
}

}  // namespace Zq::Ads
