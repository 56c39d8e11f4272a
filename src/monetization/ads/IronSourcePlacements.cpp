/*
 * Connects ad placements to the mediation SDK's events. Placements subscribe their own handlers at
 * construction, so one SDK event can reach several of them, and the shared slots decide which
 * placement it concerns. Preloading and showing move a placement through the slots, while the
 * handlers report results to the Placement callbacks, which keep the state of the single
 * placement. The slots own nothing, so Dispose must clear those naming a placement before it goes
 * away. Interstitials wait for a ready event; rewarded videos only ask whether one is available.
 */
#include "monetization/ads/IronSourcePlacements.h"

#include <utility>

#include "monetization/ads/ZQAdsDebug.h"
#include "platform/engine/Engine.h"

namespace Zq::Ads {

namespace {

using Platform::Ads::AdMediation;

// The class slots of both placement kinds. Plain shared fields: main thread only.
struct InterstitialSlots {
    // Set by PreloadImpl and emptied by the ready or load-failed event.
    IronSourceInterstitialsPlacement* loading = nullptr;
    // One load serves one show. If A and then B finish loading, this names B, and a show of A is
    // refused.
    IronSourceInterstitialsPlacement* loaded = nullptr;
    // Held from the accepted request, before the ad opens, until the close or a failed show.
    IronSourceInterstitialsPlacement* showing = nullptr;
    IronSourceInterstitialsPlacement::IronSourceInterstitialsListener* listener = nullptr;
};
// There is no loading slot here, because PreloadImpl gets its answer from the SDK within the call.
struct RewardedSlots {
    IronSourceRewardedVideosPlacement* loaded = nullptr;
    IronSourceRewardedVideosPlacement* showing = nullptr;
    // Set at the close and emptied by the first reward that arrives afterwards.
    IronSourceRewardedVideosPlacement* lastShown = nullptr;
    IronSourceRewardedVideosPlacement::IronSourceRewardedVideosListener* listener = nullptr;
};

// The local static is built on first use, so the slots exist whenever a constructor or the
// teardown hook asks for them.
InterstitialSlots& Interstitial() {
    static InterstitialSlots slots;
    return slots;
}
RewardedSlots& Rewarded() {
    static RewardedSlots slots;
    return slots;
}

// Placements outliving an engine keep their own subscriptions; only the slots
// are forgotten, so the next engine starts clean.
const bool ironSourcePlacementsResetRegistered = [] {
    Platform::Engine::RegisterTeardownHook([] {
        // This only nulls the pointers: no placement is destroyed, and none has its own state
        // changed.
        Interstitial() = {};
        Rewarded() = {};
    });
    return true;
}();

// Empties a slot only if it names the given placement, so disposing of one placement cannot drop
// another's load or show.
template <class T>
void ClearIf(T*& slot, const void* placement) {
    if (slot == placement) slot = nullptr;
}

}  // namespace

// The ad network is not copied here; the impression handlers pass it separately as the provider
// name.
ImpressionData ToImpressionData(const Platform::Ads::AdImpression& impression) {
    ImpressionData data;
    data.RevenueAmount = impression.revenue;
    data.AdUnit = impression.adUnit;
    data.Placement = impression.placement;
    data.Precision = impression.precision;
    return data;
}

// ---- interstitials ----------------------------------------------------------

IronSourceInterstitialsPlacement::IronSourceInterstitialsPlacement(std::string placementName)
    : Placement(AdFormat::Interstitials, "IronSource", placementName),
      placementName_(std::move(placementName)),
      listener_(std::make_unique<IronSourceInterstitialsListener>(this)) {
    (void)ironSourcePlacementsResetRegistered;
    listener_->Register();
    // The newest placement takes this slot, while older ones keep their subscriptions and still
    // receive events.
    Interstitial().listener = listener_.get();
}

IronSourceInterstitialsPlacement::~IronSourceInterstitialsPlacement() {
    // Needed here because the base destructor can no longer reach this override. After an explicit
    // Dispose, a second run finds nothing left to clear.
    IronSourceInterstitialsPlacement::Dispose();
}

void IronSourceInterstitialsPlacement::Dispose() {
    InterstitialSlots& slots = Interstitial();
    // Only this placement's own listener: another placement's stays live.
    if (slots.listener == listener_.get()) slots.listener = nullptr;
    // The handlers hold a raw pointer to the placement, so they must be gone before it is.
    listener_->Deregister();
    ClearIf(slots.loading, this);
    ClearIf(slots.loaded, this);
    ClearIf(slots.showing, this);
}

IronSourceInterstitialsPlacement* IronSourceInterstitialsPlacement::LoadingPlacement() noexcept {
    return Interstitial().loading;
}
IronSourceInterstitialsPlacement* IronSourceInterstitialsPlacement::LoadedPlacement() noexcept {
    return Interstitial().loaded;
}
IronSourceInterstitialsPlacement* IronSourceInterstitialsPlacement::ShowingPlacement() noexcept {
    return Interstitial().showing;
}

// True means only that a load was requested. The result comes through the ready or load-failed
// handler, which acts only for the placement in the loading slot.
bool IronSourceInterstitialsPlacement::PreloadImpl() {
    AdMediation::Current().LoadInterstitial();
    Interstitial().loading = this;
    return true;
}

bool IronSourceInterstitialsPlacement::ShowImpl() {
    InterstitialSlots& slots = Interstitial();
    // One interstitial shows at a time across all placements, and only the one loaded last may
    // start.
    if (slots.showing != nullptr || slots.loaded != this) return false;
    slots.loaded = nullptr;
    // Filled before the SDK call, because the opened and failed handlers look here to find the
    // placement.
    slots.showing = this;
    AdMediation::Current().ShowInterstitial(placementName_);
    return true;
}

// The guard keeps a repeated call from subscribing the handlers twice. They capture the owning
// placement, not this listener.
void IronSourceInterstitialsPlacement::IronSourceInterstitialsListener::Register() {
    if (IsRegistered()) return;
    Platform::Ads::AdMediationSdkEvents& events = AdMediation::Current().Events();
    IronSourceInterstitialsPlacement* owner = owner_;
    subscriptions_.push_back(events.interstitialReady.Subscribe([owner] {
        InterstitialSlots& slots = Interstitial();
        // A ready event with no load under way, or for another placement's load, is ignored.
        if (slots.loading != owner) return;
        slots.loading = nullptr;
        slots.loaded = owner;
        owner->OnPlacementLoaded(UnknownProvider, true, "");
    }));
    subscriptions_.push_back(events.interstitialLoadFailed.Subscribe([owner](const std::string& error) {
        InterstitialSlots& slots = Interstitial();
        if (slots.loading != owner) return;
        // The loaded slot is left alone, so a failed load does not take away another placement's
        // finished one.
        slots.loading = nullptr;
        owner->OnPlacementLoaded(UnknownProvider, false, error);
    }));
    subscriptions_.push_back(events.interstitialOpened.Subscribe([owner] {
        if (Interstitial().showing == owner) owner->OnPlacementShown(UnknownProvider, true, "");
    }));
    // The opened event already reports the successful show. Reporting it here too would make
    // Placement drop and log whichever callback came second.
    subscriptions_.push_back(events.interstitialShowSucceeded.Subscribe([] {}));
    // The slot is cleared before the placement hears of the failure, so that a
    // listener retrying the show from inside the callback is not refused.
    subscriptions_.push_back(events.interstitialShowFailed.Subscribe([](const std::string& error) {
        InterstitialSlots& slots = Interstitial();
        // No owner is compared here: the handler acts for whichever placement is showing. Taking
        // the pointer out of the slot keeps another placement's handler from reporting the same
        // failure again.
        IronSourceInterstitialsPlacement* showing = std::exchange(slots.showing, nullptr);
        if (showing != nullptr) showing->OnPlacementShown(UnknownProvider, false, error);
    }));
    subscriptions_.push_back(events.interstitialClicked.Subscribe([owner] {
        if (Interstitial().showing == owner) owner->OnPlacementClicked(UnknownProvider);
    }));
    subscriptions_.push_back(events.interstitialClosed.Subscribe([owner] {
        InterstitialSlots& slots = Interstitial();
        if (slots.showing != owner) return;
        // Emptied before the dismissal is reported, so listeners that react to the close find no
        // interstitial showing.
        slots.showing = nullptr;
        owner->OnPlacementDismissed(UnknownProvider);
    }));
    subscriptions_.push_back(events.impressionDataReady.Subscribe(
        [owner](const std::optional<Platform::Ads::AdImpression>& impression) {
            // Both placement kinds subscribe to this event, and their showing slots tell whose
            // impression it is. One that arrives after the close is dropped.
            if (!impression.has_value() || Interstitial().showing != owner) return;
            owner->OnPlacementImpressionRegistered(impression->adNetwork, ToImpressionData(*impression));
        }));
}

void IronSourceInterstitialsPlacement::IronSourceInterstitialsListener::Deregister() {
    // Dropping the subscriptions also makes IsRegistered false, so Register can run again on the
    // SDK current at that time.
    subscriptions_.clear();
}

// ---- rewarded videos --------------------------------------------------------

IronSourceRewardedVideosPlacement::IronSourceRewardedVideosPlacement(std::string placementName)
    : Placement(AdFormat::RewardedVideos, "ironSource", placementName),
      placementName_(std::move(placementName)),
      listener_(std::make_unique<IronSourceRewardedVideosListener>(this)) {
    (void)ironSourcePlacementsResetRegistered;
    listener_->Register();
    Rewarded().listener = listener_.get();
}

IronSourceRewardedVideosPlacement::~IronSourceRewardedVideosPlacement() {
    IronSourceRewardedVideosPlacement::Dispose();
}

void IronSourceRewardedVideosPlacement::Dispose() {
    RewardedSlots& slots = Rewarded();
    // Only this placement's own listener: another placement's stays live.
    if (slots.listener == listener_.get()) slots.listener = nullptr;
    listener_->Deregister();
    ClearIf(slots.loaded, this);
    ClearIf(slots.showing, this);
    // A late reward must not reach a placement that has been disposed of.
    ClearIf(slots.lastShown, this);
}

IronSourceRewardedVideosPlacement* IronSourceRewardedVideosPlacement::LoadedPlacement() noexcept {
    return Rewarded().loaded;
}
IronSourceRewardedVideosPlacement* IronSourceRewardedVideosPlacement::ShowingPlacement() noexcept {
    return Rewarded().showing;
}
IronSourceRewardedVideosPlacement* IronSourceRewardedVideosPlacement::LastShownPlacement() noexcept {
    return Rewarded().lastShown;
}

// Starts no load: it asks whether a video is available now and claims the loaded slot if so.
// Placement::Preload turns the answer into a load result at once.
bool IronSourceRewardedVideosPlacement::PreloadImpl() {
    const bool available = AdMediation::Current().IsRewardedVideoAvailable();
    if (available) Rewarded().loaded = this;
    return available;
}

bool IronSourceRewardedVideosPlacement::ShowImpl() {
    RewardedSlots& slots = Rewarded();
    // Being available is not enough: this placement must also have been the last to preload
    // successfully.
    if (slots.showing != nullptr || slots.loaded != this) return false;
    slots.loaded = nullptr;
    slots.showing = this;
    Platform::Ads::IAdMediationSdk& sdk = AdMediation::Current();
    // Cleared first so that parameters from an earlier show are not sent with this one. Both calls
    // must come before the show request.
    sdk.ClearRewardedVideoServerParameters();
    sdk.SetRewardedVideoServerParameters(CustomParams);
    sdk.ShowRewardedVideo(placementName_);
    return true;
}

void IronSourceRewardedVideosPlacement::IronSourceRewardedVideosListener::Register() {
    if (IsRegistered()) return;
    Platform::Ads::AdMediationSdkEvents& events = AdMediation::Current().Events();
    IronSourceRewardedVideosPlacement* owner = owner_;
    subscriptions_.push_back(events.rewardedVideoOpened.Subscribe([owner] {
        if (Rewarded().showing == owner) owner->OnPlacementShown(UnknownProvider, true, "");
    }));
    subscriptions_.push_back(events.rewardedVideoClosed.Subscribe([owner] {
        RewardedSlots& slots = Rewarded();
        if (slots.showing != owner) return;
        slots.showing = nullptr;
        // Recorded before the dismissal is reported, so a reward that follows the close can still
        // be matched to this placement.
        slots.lastShown = owner;
        owner->OnPlacementDismissed(UnknownProvider);
    }));
    subscriptions_.push_back(events.rewardedVideoClicked.Subscribe([] {
        RewardedSlots& slots = Rewarded();
        IronSourceRewardedVideosPlacement* target =
            slots.showing != nullptr ? slots.showing : slots.lastShown;
        if (target != nullptr) target->OnPlacementClicked(UnknownProvider);
    }));
    subscriptions_.push_back(
        events.rewardedVideoRewarded.Subscribe([owner](const std::string& reward, std::int32_t amount) {
            RewardedSlots& slots = Rewarded();
            // A showing placement comes first: while B is showing, a reward goes to B even if A
            // was the last shown.
            if (slots.showing == owner) {
                owner->OnPlacementRewarded(UnknownProvider, reward, amount);
            } else if (slots.showing == nullptr && slots.lastShown == owner) {
                // Emptied before the report, so one close yields at most one late reward: after A
                // closes, the first reward goes to A and a second finds no placement.
                slots.lastShown = nullptr;
                owner->OnPlacementRewarded(UnknownProvider, reward, amount);
            }
        }));
    subscriptions_.push_back(events.rewardedVideoShowFailed.Subscribe([owner](const std::string& error) {
        RewardedSlots& slots = Rewarded();
        if (slots.showing != owner) return;
        // lastShown is not touched, since a failed show gives no new claim to a late reward.
        slots.showing = nullptr;
        owner->OnPlacementShown(UnknownProvider, false, error);
    }));
    subscriptions_.push_back(events.impressionDataReady.Subscribe(
        [owner](const std::optional<Platform::Ads::AdImpression>& impression) {
            if (!impression.has_value() || Rewarded().showing != owner) return;
            owner->OnPlacementImpressionRegistered(impression->adNetwork, ToImpressionData(*impression));
        }));
    subscriptions_.push_back(events.rewardedVideoStarted.Subscribe([] {}));
    subscriptions_.push_back(events.rewardedVideoEnded.Subscribe([] {}));
    // Only logged: the loaded slot changes through Preload and Show, not through this event.
    subscriptions_.push_back(events.rewardedVideoAvailabilityChanged.Subscribe([](bool available) {
        ZQAdsDebug::Log(available ? "Rewarded video available" : "Rewarded video unavailable");
    }));
}

void IronSourceRewardedVideosPlacement::IronSourceRewardedVideosListener::Deregister() {
    subscriptions_.clear();
}

}  // namespace Zq::Ads
