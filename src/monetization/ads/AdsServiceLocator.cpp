/*
 * Builds the ad stack in one pass: the error resolver, then the provider, then four managers that
 * all receive that provider. The managers are stored by class and found again through
 * GetAdManagerOrNull. The destructor clears them explicitly because adProvider_ is declared after
 * the map and would otherwise be destroyed first, while managers still refer to it.
 */
#include "monetization/ads/AdsServiceLocator.h"

#include "monetization/ads/ExtraCardAdsListener.h"
#include "monetization/ads/ExtraCardAdsManager.h"
#include "monetization/ads/GachaAccelerationAdsListener.h"
#include "monetization/ads/GachaAccelerationAdsManager.h"
#include "monetization/ads/IDependencyResolver.h"
#include "monetization/ads/InterstitialAdsListener.h"
#include "monetization/ads/InterstitialAdsManager.h"
#include "monetization/ads/ProgressiveAdsManager.h"
#include "monetization/ads/VideoAdsListener.h"
#include "monetization/ads/VideoAdsNetworkManager.h"
#include "platform/log/Log.h"

namespace Orvex::ZQAdsImplementation {

// The managers go before the provider they use.
AdsServiceLocator::~AdsServiceLocator() { adsManagers_.clear(); }

void AdsServiceLocator::Initialize(::Corvalis::Install::IDependencyResolver& resolver) {
    if (adProvider_) {
        Platform::Log::Warning(SecondInitializeWarning);
        return;
    }
    // Resolved before anything is built, so an exception here leaves the locator empty and
    // Initialize can be called again.
    IVideoAdsErrorResolver& videoAdsErrorResolver = resolver.Resolve<IVideoAdsErrorResolver>();
    auto provider = std::make_unique<AdsProvider>(resolver);
    RegisterManagers(resolver, videoAdsErrorResolver, *provider);
    // Stored last: while RegisterManagers runs, IsInitialized is still false and adProvider()
    // null, so managers must use the provider passed to them.
    adProvider_ = std::move(provider);
}

// Each rewarded-video listener makes itself the global one when it is made, so
// the extra-card listener, made last, is the global one until a manager
// switches it.
void AdsServiceLocator::RegisterManagers(::Corvalis::Install::IDependencyResolver& resolver,
                                         IVideoAdsErrorResolver& videoAdsErrorResolver,
                                         AdsProvider& provider) {
    // One network manager serves both the progressive and the extra-card manager.
    VideoAdsNetworkManager& networkManager = resolver.Resolve<VideoAdsNetworkManager>();
    // Register deduces T from the unique_ptr, so the key is the concrete class: a lookup for
    // ProgressiveAdsManager succeeds, one for IAdsManager returns null. Separate statements also
    // fix the order in which the listeners are made.
    Register(std::make_unique<ProgressiveAdsManager>(
        resolver, networkManager, provider, std::make_unique<VideoAdsListener>(&videoAdsErrorResolver)));
    Register(std::make_unique<GachaAccelerationAdsManager>(
        resolver, provider, std::make_unique<GachaAccelerationAdsListener>(&videoAdsErrorResolver)));
    Register(std::make_unique<InterstitialAdsManager>(resolver, provider,
                                                      std::make_unique<InterstitialAdsListener>()));
    Register(std::make_unique<ExtraCardAdsManager>(
        resolver, networkManager, provider, std::make_unique<ExtraCardAdsListener>(&videoAdsErrorResolver)));
}

}  // namespace Orvex::ZQAdsImplementation
