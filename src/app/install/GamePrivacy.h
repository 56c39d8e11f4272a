#pragma once

#include "app/install/GameInstaller.h"
#include "monetization/ads/AdsInterfaces.h"
#include "windows/states/ConnectSeams.h"
#include "windows/states/PrivacySeams.h"

namespace Orvex::UserPrivacy {
class GdprManager;
}

// The privacy service's faces towards the start-up, the ad set-up and the
// settings: thin views of the one GdprManager, which they borrow (it
// outlives them). Main thread, except where a face says otherwise.
namespace Corvalis::Install {

// The consent state's view of the cached consent: the player must be asked
// when the cache says so; an answer is recorded by sending it to the privacy
// service when it is due (which refetches the cache).
class GameGdprConsentRecord final : public States::IGdprConsentRecord {
public:
    explicit GameGdprConsentRecord(Orvex::UserPrivacy::GdprManager& manager) noexcept : manager_(manager) {}
    [[nodiscard]] bool NeedsConsent() const override;
    void RecordConsent(bool consent) override;

private:
    Orvex::UserPrivacy::GdprManager& manager_;
};

// The ad set-up's reading of the cached targeted-ads consent. Any thread.
class GameTargetedAdsConsent final : public Orvex::ZQAdsImplementation::ITargetedAdsConsent {
public:
    explicit GameTargetedAdsConsent(Orvex::UserPrivacy::GdprManager& manager) noexcept : manager_(manager) {}
    [[nodiscard]] bool GetTargetedAdsConsent() const override;

private:
    Orvex::UserPrivacy::GdprManager& manager_;
};

// The tracking prompt of the connecting state: the privacy library's, which
// shows nothing on this platform.
class GameTrackingPrompt final : public States::ITrackingPrompt {
public:
    void ShowATTPopup() override;
};

// Binds the privacy service (row GdprManager of the game's bindings, over
// the privacy and account-deletion implementations) under its own type and
// the session's set-up seam, living as `lifetime` says, with the consent
// record and the targeted-ads consent over it.
void BindGdprManager(Platform::DiContainer& container, BindingLifetime lifetime);

}  // namespace Corvalis::Install
