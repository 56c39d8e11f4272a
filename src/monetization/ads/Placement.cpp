/*
 * Keeps the state of one placement and passes accepted callbacks on to the listeners. Preload and
 * Show set the new state before calling the format's implementation, because the load and show
 * callbacks are checked against that state and may arrive during the call. The callbacks likewise
 * change the state before they fan out, so a listener sees the new state and can start the next
 * step from inside its handler.
 */
#include "monetization/ads/Placement.h"

#include <utility>

#include "monetization/ads/EventReport.h"
#include "monetization/ads/PlacementListenerAux.h"
#include "monetization/ads/ZQAdsDebug.h"

namespace Zq::Ads {

namespace {

// The state is logged as its enum number.
void WrongAction(const char* action, PlacementState state) {
    ZQAdsDebug::Log(std::string("Wrong action ") + action + " in state " +
                    std::to_string(static_cast<int>(state)));
}

}  // namespace

Placement::Placement(AdFormat format, std::string mediatorName, std::string mediatorKey)
    : MediatorKey(std::move(mediatorKey)), MediatorName(std::move(mediatorName)), AdFormat_(format) {}

// Derived placements have already run Dispose by now, so their SDK handlers are gone before the
// event reports forget this pointer.
Placement::~Placement() { EventReport::ForgetPlacement(this); }

bool Placement::Preload() {
    // A load under way or finished is kept: the call is logged and starts no second one, but still
    // answers true.
    if (IsLoading() || IsReady()) {
        WrongAction("Preload", State);
        return true;
    }
    if (IsShowing()) {
        WrongAction("Preload", State);
        return false;
    }
    const PlacementState previous = State;
    State = PlacementState::Loading;
    // The comparison is case-sensitive and matches the name the rewarded placement passes to its
    // constructor.
    const bool rewarded = MediatorName == "ironSource" && AdFormat_ == AdFormat::RewardedVideos;
    if (PreloadImpl()) {
        // Reported before the rewarded result below, so the load's start precedes its end.
        EventReport::StartLoad(this);
        if (rewarded) OnPlacementLoaded(UnknownProvider, true, "");
        return true;
    }
    // A rewarded video that is unavailable is still reported as a load that started and failed.
    if (rewarded) {
        EventReport::StartLoad(this);
        OnPlacementLoaded("Unknown", false, "");
    }
    // Without this, an interstitial whose load could not start would stay in Loading, and later
    // calls would return true without loading.
    State = previous;
    return false;
}

bool Placement::Show() {
    // A repeated call joins the show under way and sends no second request.
    if (IsRequestingShow() || IsShowing()) return true;
    if (!IsReady()) {
        WrongAction("Show", State);
        return false;
    }
    const PlacementState previous = State;
    State = PlacementState::RequestingShow;
    if (ShowImpl()) return true;
    // Back to Ready, so a refused show can be tried again without a new load.
    State = previous;
    return false;
}

void Placement::OnPlacementLoaded(const std::string& providerName, bool success, const std::string& message) {
    if (!IsLoading() && !IsReady()) {
        ZQAdsDebug::Log("Dropped a load callback in state " + std::to_string(static_cast<int>(State)));
        return;
    }
    // A failure also takes a Ready placement back to None, so it needs a new Preload.
    State = success ? PlacementState::Ready : PlacementState::None;
    PlacementListenerAux::OnPlacementLoaded(this, providerName, success, message);
}

void Placement::OnPlacementShown(const std::string& providerName, bool success, const std::string& message) {
    if (!IsReady() && !IsRequestingShow()) {
        ZQAdsDebug::Log("Dropped a show callback in state " + std::to_string(static_cast<int>(State)));
        return;
    }
    State = success ? PlacementState::Showing : PlacementState::None;
    PlacementListenerAux::OnPlacementShown(this, providerName, success, message);
}

void Placement::OnPlacementDismissed(const std::string& providerName) {
    if (IsShowing()) {
        // Must come before the fan-out: Preload returns false while the state is Showing, and the
        // interstitial listener preloads from inside this callback.
        State = PlacementState::None;
        PlacementListenerAux::OnPlacementDismissed(this, providerName);
    } else if (IsRequestingShow()) {
        PlacementListenerAux::OnPlacementShown(this, providerName, false, DismissWhileRequestingShowMessage);
    }
}

void Placement::OnPlacementClicked(const std::string& providerName) {
    if (IsShowing()) PlacementListenerAux::OnPlacementClicked(this, providerName);
}

// There is no state check, because a reward may arrive after the close, when the state is already
// None.
void Placement::OnPlacementRewarded(const std::string& providerName, const std::string& currency,
                                    std::int32_t amount) {
    PlacementListenerAux::OnPlacementRewarded(this, providerName, currency, amount);
}

void Placement::OnPlacementImpressionRegistered(const std::string& providerName,
                                                const ImpressionData& impressionData) {
    PlacementListenerAux::OnPlacementImpressionRegistered(this, providerName, impressionData);
}

}  // namespace Zq::Ads
