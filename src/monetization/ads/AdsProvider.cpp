/*
 * Connects the game's ad calls to the SDK wrapper: the constructor sets up the wrapper's global
 * state, Setup starts the SDK, and the per-ad calls are forwarded to the placement provider. That
 * object exists only once Setup has run, so the forwarding methods check for it and answer with
 * null, false or nothing until then. The wrapper holds a raw pointer to this provider's
 * configurator listener, which is why the destructor has to take it back.
 */
#include "monetization/ads/AdsProvider.h"

#include <utility>

#include "monetization/ads/Configurator.h"
#include "monetization/ads/IDependencyResolver.h"
#include "net/backend/VorlinkComm.h"
#include "net/comm/MessagesListenerHandle.h"

namespace Orvex::ZQAdsImplementation {

namespace user = vorlink::user_proto;

AdsProvider::AdsProvider(::Corvalis::Install::IDependencyResolver& resolver)
    : configuratorListener_(std::make_unique<ZQAdsImplementation::AdsConfiguratorListener>()),
      gdprManager_(resolver.Resolve<ITargetedAdsConsent>()),
      adsAppKeyProvider_(resolver.Resolve<IAdsAppKeyProvider>()) {
    Zq::Ads::Configurator::SetEventReportingEnabled(true);
    // Builds without NDEBUG start with wrapper logging on; this turns it off there too.
    Zq::Ads::Configurator::SetLoggingEnabled(false);
    Zq::Ads::Configurator::SetListener(configuratorListener_.get());
    Net::VorlinkComm& comm = resolver.Resolve<Net::VorlinkComm>();
    // The lambda captures nothing, so it does not depend on the provider's lifetime. The handle is
    // kept so that the destructor can unregister it.
    sessionListener_ =
        comm.CreateMessageListener<user::CreateSessionResponse>(
                [](const user::CreateSessionResponse& response) {
                    Zq::Ads::Configurator::SetUserId(response.user_id());
                })
            .OverrideDefaultCallbackLifetimeBehaviour(Net::CallbackLifetimeBehaviour::Permanent)
            .Register();
}

AdsProvider::~AdsProvider() {
    if (sessionListener_) sessionListener_->Unregister();
    // Clears the global listener only while it is still this one, so a listener set later by other
    // code stays in place.
    if (&Zq::Ads::Configurator::Listener() == configuratorListener_.get())
        Zq::Ads::Configurator::SetListener(nullptr);
}

void AdsProvider::Setup() {
    initialized_ = true;
    // A repeated Setup destroys the previous AdPlacementProvider, so a pointer from
    // GetAdPlacementProvider must not be kept across the call.
    placementProvider_ = std::make_unique<AdPlacementProvider>();
    const bool consent = gdprManager_.GetTargetedAdsConsent();
    const std::string appKey = adsAppKeyProvider_.GetKey(AdMediation::IronSource);
    // True means the start was requested. The SDK's own completion arrives later through
    // OnIronSourceInitialized.
    setupIronSourceSuccess_ = Zq::Ads::Configurator::SetupIronSource(
        appKey, std::make_shared<Zq::Ads::GDPRDataProtection>(consent), std::string(), std::nullopt);
    placementProvider_->SetupIronSourceSuccess(setupIronSourceSuccess_);
}

Zq::Ads::Placement* AdsProvider::GetPlacement(std::string_view managerType) {
    return placementProvider_ ? placementProvider_->GetPlacement(managerType) : nullptr;
}

bool AdsProvider::PreloadAd(std::string_view managerType, AdReadyCallback onReady) {
    // Before Setup the false result is the whole answer: onReady is dropped without being run.
    return placementProvider_ ? placementProvider_->Preload(managerType, std::move(onReady)) : false;
}

void AdsProvider::ShowAd(std::string_view managerType, std::optional<Zq::Ads::CustomParameters> parameters,
                         AdShowCallback onShown) {
    if (placementProvider_) {
        placementProvider_->ShowAd(managerType, std::move(parameters), std::move(onShown));
    } else if (onShown) {
        // Unlike PreloadAd, this returns nothing, so the callback is run at once with false to
        // tell the caller that no ad was shown.
        onShown(false);
    }
}

void AdsProvider::UnregisterFromAdsPreload(std::string_view managerType, const AdReadyCallback& onReady) {
    if (placementProvider_) placementProvider_->UnregisterFromPreload(managerType, onReady);
}

}  // namespace Orvex::ZQAdsImplementation
