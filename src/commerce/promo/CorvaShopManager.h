#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/events/EventRecords.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "promo/engine/OfferConfig.h"
#include "promo/shop/ShopManager.h"

namespace Orvex::PromoSystem {
class Offer;
}

namespace Orvex::Corvalis::Shop {

// The promotion engine's events delegate as the shop reports to it: a menu
// state entered ("SHOP"), which the delegate publishes as the promotion
// event "{0}_ENTER" of that state. Bound by the game installer; borrowed.
class IShopMenuStateEvents {
public:
    virtual ~IShopMenuStateEvents() = default;
    virtual void SendMenuStateEnterEvent(const std::string& menuState) = 0;
};

// The upgrade manager's bulk unlock of level-0 characters and pieces as the
// shop's exit uses it. The default (no binding) is the game's
// UpgradeManager. `onCompleted` runs once on the main thread when every
// unlock started by a call returning true has been answered; a false
// return drops it.
class ILevelZeroUnlocks {
public:
    virtual ~ILevelZeroUnlocks() = default;
    [[nodiscard]] virtual bool HasLevelZeroItemsToUnlock() const = 0;
    virtual bool UnlockAllLevelZeroItems(std::function<void()> onCompleted) = 0;
};

// The game's shop screen controller (a component of the shop window's
// template, beside the shop list). It opens the shop window from anywhere
// with an optional redirect, leaves it (unlocking first, behind the loading
// window, any level-0 item that can be unlocked), deactivates the list on a
// reconnect, and fits the list to narrow screens. Main thread only.
class CorvaShopManager : public ::Orvex::Shop::ShopManager {
public:
    static constexpr const char* ShopMenuState = "SHOP";

    // What the shop reaches outside the promotion library. Both borrowed:
    // whoever installs them keeps them alive until replaced or reset. A
    // missing menu-state reporter skips the report; missing unlocks use
    // the upgrade manager.
    struct Services {
        IShopMenuStateEvents* MenuStates = nullptr;
        ILevelZeroUnlocks* Unlocks = nullptr;
    };
    static void InstallServices(const Services& services) noexcept;
    [[nodiscard]] static const Services& CurrentServices() noexcept;

    // Opens the shop, each step awaited: the loading window (no text), the
    // "SHOP" menu state, RequestDailyDeals, then the shop window replacing
    // the top of its layer, set up (5 s limit) with the redirect and
    // `onShopOpenCallback` (run once the list is built and redirected),
    // then the loading window hidden. A failing step ends the task with its
    // failure and the later steps do not run.
    [[nodiscard]] static Platform::Task<void> EnterShopAsync(
        std::optional<PromoSystem::DisplayType> redirectDisplayType = std::nullopt,
        std::int32_t segmentId = 0, PromoSystem::Offer* targetOffer = nullptr,
        std::function<void()> onShopOpenCallback = {});

    // The button sound, the list deactivated, then (not awaited) the
    // level-0 unlocks behind the loading window when there are any, and the
    // previous window of the Window layer. Also the back button's action.
    void ExitShop() override;
    // The game's window manager replaces the top of layer Window by that
    // layer's previous window.
    [[nodiscard]] static Platform::Task<void> ReplaceWithPrevious();
    // The game's shop requests no daily deals: completes at once.
    [[nodiscard]] static Platform::Task<void> RequestDailyDeals();
    void HandleDailyDealsNotification() {}

    // A reconnect: only the list is deactivated (no sound, no window change).
    void ExitShopOnReconnect(const Events::Network::OnReconnect& event);
    // Scales the list's node by ContentScaleForAspect of the main camera
    // (1 without one) and widens its size delta so the scaled list keeps
    // its width: (w × (1 − s) / s, h).
    void ScaleContentAppropriately();
    // max(aspect × −1.0125 + 2.8, 1): 1 from 16:9 on, 1.45 at 4:3.
    [[nodiscard]] static float ContentScaleForAspect(float aspect) noexcept;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static Platform::Task<void> UnlockThenLeave(ILevelZeroUnlocks& unlocks);
    static Platform::Task<void> OnCompletedAllUpgrades();

    Platform::Subscription scaleOnInitialized;
    Platform::Subscription dailyDealsOnInitialized;
    bool reconnectSubscribed = false;
};

// The shop window's own way back (for devices without a back button): a
// click of the button on its node runs `manager`'s ExitShop, as the back
// button does. Subscribes when awakened; `manager` is held weakly. Main
// thread only.
class ExitShopOnClick final : public Platform::Component {
public:
    Platform::Handle<CorvaShopManager> manager;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Subscription click_;
};

}  // namespace Orvex::Corvalis::Shop
