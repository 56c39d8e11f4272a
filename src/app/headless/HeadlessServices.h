#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/states/startup/PromoAdsSeams.h"
#include "commerce/promo/PromoGameSeams.h"
#include "match/flow/MatchFlowSeams.h"
#include "monetization/ads/AdsInterfaces.h"
#include "platform/ads/AdMediationSdk.h"
#include "services/IQbxViewContainer.h"
#include "wallet/IWallet.h"
#include "windows/states/AppStateSeams.h"

// Stand-ins of the services that the application states and the main-menu
// flow reach through their seams, for headless programs: each does the least
// real thing (nothing to start, to show or to sell) and counts what it was
// asked, so that a program or a test can tell the road it took. Main thread.
namespace Corvalis::Headless {

// A tutorial starter without tutorials, for the headless application (the
// game installer binds the tutorial manager): nothing is ever started.
class HeadlessTutorialStarter final : public States::ITutorialStarter {
public:
    bool TryStartTutorial() override {
        ++attempts;
        return false;
    }
    [[nodiscard]] int Attempts() const noexcept { return attempts; }

private:
    int attempts = 0;
};

// The targeted-ads consent of a program without a consent record: none given.
class HeadlessTargetedAdsConsent final : public Orvex::ZQAdsImplementation::ITargetedAdsConsent {
public:
    [[nodiscard]] bool GetTargetedAdsConsent() const override { return false; }
};

// The ad-mediation SDK of an ad network with nothing to serve, for headless
// programs: Init reports the initialisation completed in the next frame (on
// the main thread's context), no rewarded video is ever available and an
// interstitial load is never answered, so no ad ever shows. It counts its
// initialisations.
class HeadlessAdMediationSdk final : public Platform::Ads::IAdMediationSdk {
public:
    void Init(const std::string& appKey, const std::vector<Platform::Ads::AdUnit>& adUnits) override;
    void SetConsent(bool) override {}
    void SetDynamicUserId(const std::string&) override {}
    void SetSegment(const Platform::Ads::AdSegment&) override {}
    void OnApplicationPause(bool) override {}
    void LoadInterstitial() override {}
    void ShowInterstitial(const std::string&) override {}
    [[nodiscard]] bool IsRewardedVideoAvailable() override { return false; }
    void ClearRewardedVideoServerParameters() override {}
    void SetRewardedVideoServerParameters(const std::map<std::string, std::string>&) override {}
    void ShowRewardedVideo(const std::string&) override {}
    [[nodiscard]] int Initializations() const noexcept { return initializations_; }

private:
    int initializations_ = 0;
    // Tells a posted completion whether the SDK is still there.
    std::shared_ptr<HeadlessAdMediationSdk*> self_ = std::make_shared<HeadlessAdMediationSdk*>(this);
};

// The level-up manager with no pending animation: the
// close callback runs at once.
class HeadlessLevelUpManager final : public States::ILevelUpManager {
public:
    void TriggerAnimationIfAvailable(std::uint32_t level, std::function<void()> onClose) override;
    [[nodiscard]] const std::vector<std::uint32_t>& Levels() const noexcept { return levels; }

private:
    std::vector<std::uint32_t> levels;
};

// The rate-the-app service that never asks, for the headless application's
// match road (the game installer binds the game's own).
class HeadlessRatePrompt final : public States::IRatePrompt, public Match::IRatePopupService {
public:
    void Initialize() override { ++initializations; }
    [[nodiscard]] bool CanShowRatePopup() override { return false; }
    void ShowRatePopup() override {}
    [[nodiscard]] int Initializations() const noexcept { return initializations; }

private:
    int initializations = 0;
};

// The account-deletion flow with nothing scheduled: no
// popup, the task yields false at once.
class HeadlessAccountDeletion final : public States::IAccountDeletion {
public:
    [[nodiscard]] Platform::Task<bool> ShowAccountDeletionWarningPopupIfScheduled() override;
    [[nodiscard]] int Checks() const noexcept { return checks; }

private:
    int checks = 0;
};

// The menus' entries for corva-match's road, which runs no promotion engine
// (the game installer binds the game's events hook): it records the menus
// entered, in order.
class HeadlessPromotionEvents final : public States::IPromotionEvents {
public:
    void OnMenuStateEnter(const std::string& menuName) override { menus.push_back(menuName); }
    [[nodiscard]] const std::vector<std::string>& Menus() const noexcept { return menus; }

private:
    std::vector<std::string> menus;
};

// The wallet's view container with no views, for corva-match's road (the
// game installer binds the real one, src/app/views/): every call opens nothing and its task completes at
// once.
class HeadlessQbxViewContainer final : public Orvex::Qbx::IQbxViewContainer {
public:
    [[nodiscard]] Platform::Task<void> Open(std::string qbxOpaqueData,
                                            const google::protobuf::Message& message) override;
    [[nodiscard]] Platform::Task<void> Open(Orvex::Qbx::QbxUpdate update) override;
    [[nodiscard]] Platform::Task<void> Open(
        Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValue> changes) override;
    [[nodiscard]] int Opened() const noexcept { return opened; }

private:
    int opened = 0;
};

// The wallet of a player who holds nothing: every read is empty, only an empty cost is affordable, nothing
// ever changes.
class HeadlessWallet final : public Orvex::Qbx::IWallet {
public:
    [[nodiscard]] Platform::Subscription OnChanged(Orvex::Qbx::OnWalletChangedEventHandler handler) override;
    [[nodiscard]] Orvex::Qbx::ValuePtr<Orvex::Qbx::IProductPropertyValue> GetValue(
        const Orvex::Qbx::ProductPtr& product, const Orvex::Qbx::PropertyPtr& property) const override;
    [[nodiscard]] Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValue> GetValues(
        const Orvex::Qbx::ProductPtr& productFilter,
        const Orvex::Qbx::PropertyPtr& propertyFilter) const override;
    [[nodiscard]] Orvex::Qbx::ValuePtr<Orvex::Qbx::IProductPropertyValue> GetAmountValue(
        const Orvex::Qbx::ProductPtr& product) const override;
    [[nodiscard]] Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValue> GetAmountValues()
        const override;
    [[nodiscard]] bool CanAfford(
        const Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValue>* costValues) const override;
};

}  // namespace Corvalis::Headless
