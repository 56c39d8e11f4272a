/*
 * Supplies the promotion engine with delegates that answer without any campaign content. The
 * constructor creates all the delegates and Bind then hands those same objects to the container,
 * so this struct and the container share them. To use another delivery, replace the Delivery
 * member before calling Bind, which registers whatever the members hold at that moment.
 */
#include "app/headless/startup/HeadlessLoadServices.h"

#include <any>
#include <utility>

#include "core/persistence/UserService.h"
#include "platform/di/DiContainer.h"
#include "platform/tasks/Tasks.h"
#include "promo/engine/ActionDelegate.h"
#include "promo/engine/AnalyticsDelegate.h"
#include "promo/engine/DataAccessDelegate.h"

namespace Corvalis::Headless {

namespace PS = Orvex::PromoSystem;

void HeadlessDeliveryDelegate::RequestPromoConfiguration() { areConfigurationsLoaded = true; }

// The completion callback is dropped without being called, so nothing may wait for it.
void HeadlessDeliveryDelegate::LoadLayoutForOffer(const std::string&, const std::string&, const std::string&,
                                                  PS::DisplayType, PS::LayoutLoadCompleted) {}

void HeadlessDeliveryDelegate::LoadGameAsset(const std::string&, const std::string&,
                                             PS::GameAssetLoaded callback) {
    // The callback runs before this method returns. The std::any must hold exactly this table
    // type, as std::any_cast does not convert between types.
    if (callback) callback(std::any(PS::UpdatableLayoutDelegateDisplayTypes{}));
}

HeadlessPromoDelegates::HeadlessPromoDelegates()
    : Action(std::make_shared<PS::ActionDelegate>()),
      ProductInfo(std::make_shared<PS::ProductInfoDelegate>()),
      DataAccess(std::make_shared<PS::DataAccessDelegate>()),
      Delivery(std::make_shared<HeadlessDeliveryDelegate>()),
      Layout(std::make_shared<PS::UpdatableLayoutDelegate>()),
      Analytics(std::make_shared<PS::AnalyticsDelegate>()),
      Localization(std::make_shared<PS::LocalizationServiceDelegate>()),
      Events(std::make_shared<HeadlessEventsDelegate>()) {}

void HeadlessPromoDelegates::Bind(Platform::DiContainer& container) const {
    container.Bind<PS::ActionDelegate>().FromInstance(Action);
    container.Bind<PS::ProductInfoDelegate>().FromInstance(ProductInfo);
    container.Bind<PS::DataAccessDelegate>().FromInstance(DataAccess);
    container.Bind<PS::DeliveryDelegate>().FromInstance(Delivery);
    container.Bind<PS::UpdatableLayoutDelegate>().FromInstance(Layout);
    container.Bind<PS::AnalyticsDelegate>().FromInstance(Analytics);
    container.Bind<PS::LocalizationDelegate>().FromInstance(Localization);
    // Events is held by its concrete type, so it is cast to the contract type for the binding; the
    // cast pointer shares ownership with the member.
    container.Bind<PS::EventsDelegate>().FromInstance(std::static_pointer_cast<PS::EventsDelegate>(Events));
}

}  // namespace Corvalis::Headless
