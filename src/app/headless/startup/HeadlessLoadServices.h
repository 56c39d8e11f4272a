#pragma once

#include <memory>
#include <vector>

#include "app/states/startup/PromoAdsSeams.h"
#include "promo/engine/PromoDelegates.h"
#include "promo/engine/startup/IPromoEngineStartup.h"

namespace Platform {
class DiContainer;
}

// Stand-ins of the subsystems the promotion load, consent and ads states
// reach, for headless programs: each does the least its callers rely on and
// counts what it was asked. Main thread.
namespace Corvalis::Headless {

// Campaign delivery with no campaigns: the
// configuration is loaded as soon as it is asked for, every game asset asked
// for is an empty display-type table, no layout ever loads.
class HeadlessDeliveryDelegate final : public Orvex::PromoSystem::DeliveryDelegate {
public:
    void RequestPromoConfiguration() override;
    void LoadLayoutForOffer(const std::string& campaignName, const std::string& offerName,
                            const std::string& layoutName, Orvex::PromoSystem::DisplayType displayType,
                            Orvex::PromoSystem::LayoutLoadCompleted onLayoutLoadCompleted) override;
    void UnloadLayout(const std::string&, const std::string&) override {}
    void UnloadConfiguration(const std::string&) override {}
    void LoadGameAsset(const std::string& assetBundleName, const std::string& assetName,
                       Orvex::PromoSystem::GameAssetLoaded callback) override;
    void UnloadGameAsset(const std::string&, const std::string&) override {}
};

// The game's events hook without game events to forward.
class HeadlessEventsDelegate final : public Orvex::PromoSystem::EventsDelegate {
protected:
    void Register() override {}
    void Unregister() override {}
};

// The promotion engine's eight delegates: the engine's own base hooks for
// action, product info, data access, analytics and localisation, the
// stand-ins above for delivery and events, and the plain updatable layout.
struct HeadlessPromoDelegates {
    std::shared_ptr<Orvex::PromoSystem::ActionDelegate> Action;
    std::shared_ptr<Orvex::PromoSystem::ProductInfoDelegate> ProductInfo;
    std::shared_ptr<Orvex::PromoSystem::DataAccessDelegate> DataAccess;
    // The stand-in by default; programs give the addressed delivery of the bundled campaigns.
    std::shared_ptr<Orvex::PromoSystem::DeliveryDelegate> Delivery;
    std::shared_ptr<Orvex::PromoSystem::UpdatableLayoutDelegate> Layout;
    std::shared_ptr<Orvex::PromoSystem::AnalyticsDelegate> Analytics;
    std::shared_ptr<Orvex::PromoSystem::LocalizationDelegate> Localization;
    std::shared_ptr<HeadlessEventsDelegate> Events;

    HeadlessPromoDelegates();
    // Binds each under its contract type, as the promotion load state
    // resolves them.
    void Bind(Platform::DiContainer& container) const;
};

}  // namespace Corvalis::Headless
