#pragma once

#include <memory>
#include <string_view>

#include "monetization/ads/AdPlacementProvider.h"
#include "monetization/ads/AdsConfiguratorListener.h"
#include "monetization/ads/AdsInterfaces.h"

namespace Corvalis::Install {
class IDependencyResolver;
}
namespace Orvex::Net {
class MessagesListenerHandle;
}

namespace Orvex::ZQAdsImplementation {

// The one ad provider. Construction configures the wrapper (funnel events on,
// logging off, this provider's configurator listener) and keeps the wrapper's
// user id on the user id of every session the backend creates. Setup builds
// new placements and starts the SDK with the build's app key and the player's
// targeted-ads consent; it has no guard of its own (callers call it while
// the provider is not Initialized, or while the SDK has not reported its
// initialisation). Main thread only.
//
// Resolved in the constructor (the resolver's services outlive the provider):
// ITargetedAdsConsent, IAdsAppKeyProvider and Orvex::Net::VorlinkComm.
class AdsProvider final : public IAdProvider {
public:
    explicit AdsProvider(::Corvalis::Install::IDependencyResolver& resolver);
    ~AdsProvider() override;
    AdsProvider(const AdsProvider&) = delete;
    AdsProvider& operator=(const AdsProvider&) = delete;

    [[nodiscard]] bool Initialized() const override { return initialized_; }
    [[nodiscard]] ZQAdsImplementation::AdsConfiguratorListener& AdsConfiguratorListener() override {
        return *configuratorListener_;
    }
    void Setup() override;

    [[nodiscard]] Zq::Ads::Placement* GetPlacement(std::string_view managerType) override;
    bool PreloadAd(std::string_view managerType, AdReadyCallback onReady) override;
    void ShowAd(std::string_view managerType, std::optional<Zq::Ads::CustomParameters> parameters,
                AdShowCallback onShown) override;
    void UnregisterFromAdsPreload(std::string_view managerType, const AdReadyCallback& onReady) override;
    using IAdProvider::GetPlacement;
    using IAdProvider::PreloadAd;
    using IAdProvider::ShowAd;
    using IAdProvider::UnregisterFromAdsPreload;

    [[nodiscard]] bool IsSetupIronSourceSuccess() const noexcept { return setupIronSourceSuccess_; }
    // Null before Setup.
    [[nodiscard]] AdPlacementProvider* GetAdPlacementProvider() noexcept { return placementProvider_.get(); }

private:
    bool initialized_ = false;
    std::unique_ptr<ZQAdsImplementation::AdsConfiguratorListener> configuratorListener_;
    bool setupIronSourceSuccess_ = false;
    std::unique_ptr<AdPlacementProvider> placementProvider_;
    const ITargetedAdsConsent& gdprManager_;
    const IAdsAppKeyProvider& adsAppKeyProvider_;
    std::shared_ptr<Net::MessagesListenerHandle> sessionListener_;
};

}  // namespace Orvex::ZQAdsImplementation
