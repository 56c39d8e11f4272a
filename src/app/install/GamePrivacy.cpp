/*
 * Puts the one GdprManager behind narrow interfaces: each view holds a reference to it and
 * forwards to its Consent() object, so an answer recorded through one view goes to the same
 * manager the other reads. The tracking prompt needs no manager and calls the privacy library
 * directly. BindGdprManager registers the manager first, then the views that resolve it.
 */
#include "app/install/GamePrivacy.h"

#include "accounts/privacy/GdprManager.h"
#include "accounts/privacy/IDFA.h"
#include "platform/di/DiContainer.h"
#include "services/IUserAccountDeletionImplementation.h"
#include "services/IUserPrivacyImplementation.h"

namespace Corvalis::Install {

bool GameGdprConsentRecord::NeedsConsent() const { return manager_.Consent().ShouldAskGDPRConsent(); }

void GameGdprConsentRecord::RecordConsent(bool consent) {
    (void)manager_.Consent().SetUserAnswer(ZQServices::ConsentType::TargetedAds, consent);
}

bool GameTargetedAdsConsent::GetTargetedAdsConsent() const {
    return manager_.Consent().GetTargetedAdsConsent();
}

void GameTrackingPrompt::ShowATTPopup() { Orvex::UserPrivacy::IDFA::ShowATTPopup(); }

void BindGdprManager(Platform::DiContainer& container, BindingLifetime lifetime) {
    using Orvex::UserPrivacy::GdprManager;
    auto manager =
        container.Bind<GdprManager, Services::IGdprManager>().FromMethod([](Platform::DiContainer& d) {
            return std::make_shared<GdprManager>(d.Resolve<Services::IUserPrivacyImplementation>(),
                                                 d.Resolve<Services::IUserAccountDeletionImplementation>());
        });
    // The caller's lifetime governs the manager alone; both views below are single instances
    // whatever it says, and each factory resolves the manager by its concrete type.
    ApplyLifetime(manager, lifetime);
    container.Bind<States::IGdprConsentRecord>()
        .FromMethod([](Platform::DiContainer& d) {
            return std::make_shared<GameGdprConsentRecord>(d.Resolve<GdprManager>());
        })
        .AsSingle();
    container.Bind<Orvex::ZQAdsImplementation::ITargetedAdsConsent>()
        .FromMethod([](Platform::DiContainer& d) {
            return std::make_shared<GameTargetedAdsConsent>(d.Resolve<GdprManager>());
        })
        .AsSingle();
}

}  // namespace Corvalis::Install
