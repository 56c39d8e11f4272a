#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "promo/engine/ActionDelegate.h"

namespace Orvex::Qbx {
class IQbxService;
struct QbxUpdate;
}  // namespace Orvex::Qbx
namespace Orvex::InAppPurchasing {
class IInAppPurchasesService;
struct Transaction;
}  // namespace Orvex::InAppPurchasing
namespace Orvex::ZQAdsImplementation {
class AdsServiceLocator;
class ProgressiveAdsManager;
class ProgressiveAdsState;
}  // namespace Orvex::ZQAdsImplementation

namespace Corvalis::Promo {

class IMenuAudio;
class IPremiumPackOffer;
class IPurchaseAttribution;
class IShopRedirectEntry;

// What the action hook reaches besides the wallet and the store. Borrowed,
// each may be null (that part does nothing: no attribution report, a
// "BundleBadge" or "GachaPack" target that fails, no progressive video, no
// menu audio); the installer's services outlive the hook.
struct CorvaActionServices {
    IPurchaseAttribution* Attribution = nullptr;
    IShopRedirectEntry* Shop = nullptr;
    IPremiumPackOffer* PremiumPacks = nullptr;
    IMenuAudio* MenuAudio = nullptr;
    Orvex::ZQAdsImplementation::AdsServiceLocator* AdsLocator = nullptr;
};

// The game's action hook.
//
// "Purchase": an affordable transaction (store-paid ones included) opens the
// pending-purchase popup under the shop's placement and answers Delayed; the
// outcome comes back as a wallet update. An unaffordable one publishes the
// not-enough-currency event and fails.
//
// Every wallet update that carries a transaction result is handed to the
// main thread (at once when it arrives there): the engine hears the outcome
// (OnPurchaseComplete with the transaction's name), then "currency_updater"
// is published on the text-keyed bus. Every completed store purchase is
// reported to the attribution manager, whoever started it.
//
// "RedirectToTarget": the parameter split on '!' picks a target:
// "GachaPack!<pack>" (the premium-pack popup), "ProgressiveVideoAds" (the
// progressive video behind the loading window), "DailyDeals!<index>"
// (accepted, nothing claimed), "BundleBadge" (the shop on display type 120,
// then the offer's "StartPagePopup"); anything else is the engine's redirect.
// A target missing its second part, or whose pack is unknown, fails.
//
// Subscribes to the wallet's updates and the store's completed purchases at
// construction, unsubscribes at destruction; the wallet service and the
// store outlive the hook. Main thread, except the wallet's updates.
class CorvaActionDelegate : public Orvex::PromoSystem::ActionDelegate {
public:
    static constexpr std::string_view CurrencyUpdaterEvent = "currency_updater";
    static constexpr char TargetSeparator = '!';
    static constexpr std::string_view GachaPackTarget = "GachaPack";
    static constexpr std::string_view ProgressiveVideoAdsTarget = "ProgressiveVideoAds";
    static constexpr std::string_view DailyDealsTarget = "DailyDeals";
    static constexpr std::string_view BundleBadgeTarget = "BundleBadge";
    // The shop's display type a bundle badge opens, and the display type the
    // offer then shows in.
    static constexpr std::int32_t BundleBadgeDisplayType = 120;
    static constexpr std::string_view StartPagePopupDisplayType = "StartPagePopup";
    // Seconds the loading window stays after a progressive video was shown.
    static constexpr float HideAfterAdSeconds = 3.0f;

    CorvaActionDelegate(Orvex::Qbx::IQbxService& qbxService,
                        Orvex::InAppPurchasing::IInAppPurchasesService& inAppPurchasesService,
                        CorvaActionServices services = {});
    ~CorvaActionDelegate() override;

    // Does nothing; the promotion start-up calls it after the engine's set-up.
    void Initialize() {}
    // Claims nothing and answers false: deals are not claimed from promotions.
    [[nodiscard]] bool TryClaimDailyDeal(std::uint32_t index) {
        (void)index;
        return false;
    }
    // Shows the progressive video as the "ProgressiveVideoAds" target does.
    Orvex::PromoSystem::ActionResult WatchProgressiveVideoAd();

    // A "Purchase" action is valid while its transaction is below its claim
    // limit; every other action is valid.
    [[nodiscard]] bool IsActionValid(const Orvex::PromoSystem::ActionConfig& actionConfig) override;

    // The locator's progressive ads manager, asked on first use and kept once
    // found; null while the locator has none.
    [[nodiscard]] Orvex::ZQAdsImplementation::ProgressiveAdsManager* ProgressiveAdsManager();

    // The progressive video behind the loading window: stops the music,
    // listens to the ad's shown callback and the cycle-state updates, shows
    // the loading window, then asks the manager to show with its token's
    // parameters. Not awaited by callers; nothing without a manager.
    Platform::Task<void> ShowAdWithLoading();

protected:
    Orvex::PromoSystem::ActionResult Purchase(
        const Orvex::PromoSystem::ActionParameters& parameters) override;
    Orvex::PromoSystem::ActionResult RedirectToTarget(
        const Orvex::PromoSystem::ActionParameters& parameters) override;

private:
    void OnPurchaseCompleteCallback(const Orvex::Qbx::QbxUpdate& update);
    void OnInAppPurchaseCompleteCallback(const Orvex::InAppPurchasing::Transaction& transaction);
    Orvex::PromoSystem::ActionResult OpenBundleBadge(const Orvex::PromoSystem::ActionParameters& parameters);

    void OnVideoShown(bool isSuccess);
    Platform::Task<void> VideoShownErrorAsync();
    void OnAdShown(bool success);
    void OnProgressionUpdated(bool isSuccess,
                              const std::shared_ptr<Orvex::ZQAdsImplementation::ProgressiveAdsState>& state);
    void RestoreMenuAudio();

    Orvex::Qbx::IQbxService& qbxService;
    Orvex::InAppPurchasing::IInAppPurchasesService& inAppPurchasesService;
    CorvaActionServices services_;
    Orvex::ZQAdsImplementation::ProgressiveAdsManager* progressiveAdsManager = nullptr;
    // Set while the hook lives; work handed to the main thread checks it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Platform::Subscription walletUpdates_;
    Platform::Subscription storePurchases_;
    Platform::Subscription adShown_;
    Platform::Subscription progressionUpdated_;
};

}  // namespace Corvalis::Promo
