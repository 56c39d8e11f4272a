#include "monetization/ads/AdsServiceLocator.h"

#include "app/install/IDependencyResolver.h"
#include "platform/log/Log.h"

namespace Orvex::ZQAdsImplementation {

// The managers go before the provider they use.
AdsServiceLocator::~AdsServiceLocator() { adsManagers_.clear(); }

void AdsServiceLocator::Initialize(::Corvalis::Install::IDependencyResolver& resolver) {
    if (adProvider_) {
        Platform::Log::Warning(SecondInitializeWarning);
        return;
    }
    IVideoAdsErrorResolver& videoAdsErrorResolver = resolver.Resolve<IVideoAdsErrorResolver>();
    auto provider = std::make_unique<AdsProvider>(resolver);
    RegisterManagers(resolver, videoAdsErrorResolver, *provider);
    adProvider_ = std::move(provider);
}

void AdsServiceLocator::RegisterManagers(::Corvalis::Install::IDependencyResolver&, IVideoAdsErrorResolver&,
                                         AdsProvider&) {}

}  // namespace Orvex::ZQAdsImplementation
