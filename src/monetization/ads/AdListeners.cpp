/*
 * Holds one process-wide listener pointer per ad format and builds the placements of each format.
 * Listener() reads the slot at the time of the call and falls back to one shared stub, so callers
 * need no null check. An engine teardown hook empties both slots.
 */
#include "monetization/ads/AdListeners.h"

#include "monetization/ads/IronSourcePlacements.h"
#include "platform/engine/Engine.h"

namespace Zq::Ads {

namespace {

StubListener& Stub() {
    static StubListener stub;
    return stub;
}

// Returns a reference to the pointer itself, so the setter and the teardown hook write the same
// slot. Being a local static, it is ready even when first used during static initialisation.
IInterstitialsListener*& InterstitialsListenerSlot() {
    static IInterstitialsListener* listener = nullptr;
    return listener;
}

IRewardedVideosListener*& RewardedVideosListenerSlot() {
    static IRewardedVideosListener* listener = nullptr;
    return listener;
}

// Registers the hook once, during static initialisation, so a listener set under one engine does
// not carry over to the next.
const bool adListenersResetRegistered = [] {
    Platform::Engine::RegisterTeardownHook([] {
        InterstitialsListenerSlot() = nullptr;
        RewardedVideosListenerSlot() = nullptr;
    });
    return true;
}();

}  // namespace

void Interstitials::SetListener(IInterstitialsListener* listener) noexcept {
    (void)adListenersResetRegistered;
    InterstitialsListenerSlot() = listener;
}

IInterstitialsListener& Interstitials::Listener() noexcept {
    IInterstitialsListener* listener = InterstitialsListenerSlot();
    // The reference follows the slot only at this moment; fetch it again after SetListener.
    return listener != nullptr ? *listener : Stub();
}

std::unique_ptr<IronSourceInterstitialsPlacement> Interstitials::CreateIronSourcePlacement(
    const std::string& placementName) {
    return std::make_unique<IronSourceInterstitialsPlacement>(placementName);
}

void RewardedVideos::SetListener(IRewardedVideosListener* listener) noexcept {
    (void)adListenersResetRegistered;
    RewardedVideosListenerSlot() = listener;
}

IRewardedVideosListener& RewardedVideos::Listener() noexcept {
    IRewardedVideosListener* listener = RewardedVideosListenerSlot();
    return listener != nullptr ? *listener : Stub();
}

std::unique_ptr<IronSourceRewardedVideosPlacement> RewardedVideos::CreateIronSourcePlacement(
    const std::string& placementName) {
    return std::make_unique<IronSourceRewardedVideosPlacement>(placementName);
}

}  // namespace Zq::Ads
