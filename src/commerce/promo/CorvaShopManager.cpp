/*
 * Runs the shop screen from opening to leaving. Opening is one awaited chain that ends in the shop
 * window's setup, while leaving starts a task that nobody awaits and that goes through the level-0
 * unlocks first when there are some. Both reach outside services through one process-wide record,
 * which has to be installed before the calls that should use it. On the live component, Awake ties
 * list scaling and the reconnect exit to events, and OnDestroy unties them.
 */
#include "commerce/promo/CorvaShopManager.h"

#include <algorithm>
#include <utility>

#include "characters/UpgradeManager.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/hud/HudSupport.h"
#include "match/view/AudioEvents.h"
#include "platform/engine/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "promo/shop/ShopDisplayComponent.h"
#include "windows/menus/ShopWindow.h"
#include "windowscore/GameUIManager.h"
#include "windowscore/LoadingWindow.h"
#include "windowscore/Window.h"

namespace Orvex::Corvalis::Shop {

namespace {

using ::Corvalis::UI::LoadingWindow;

// The game's upgrade manager behind the shop's unlock seam.
class UpgradeManagerUnlocks final : public ILevelZeroUnlocks {
public:
    [[nodiscard]] bool HasLevelZeroItemsToUnlock() const override {
        return ::Corvalis::Characters::UpgradeManager::Instance().HasLevelZeroItemsToUnlock();
    }
    bool UnlockAllLevelZeroItems(std::function<void()> onCompleted) override {
        return ::Corvalis::Characters::UpgradeManager::Instance().UnlockAllLevelZeroItems(
            std::move(onCompleted));
    }
};

CorvaShopManager::Services& Installed() {
    static CorvaShopManager::Services services;
    return services;
}

// The binding is looked up on each call, so a newly installed service takes effect at the next
// exit. The fallback is static and can be borrowed for as long as the program runs.
ILevelZeroUnlocks& Unlocks() {
    static UpgradeManagerUnlocks upgradeManager;
    ILevelZeroUnlocks* bound = Installed().Unlocks;
    return bound != nullptr ? *bound : upgradeManager;
}

}  // namespace

// Replaces the whole record: a field left null here clears the service installed before.
void CorvaShopManager::InstallServices(const Services& services) noexcept { Installed() = services; }
const CorvaShopManager::Services& CorvaShopManager::CurrentServices() noexcept { return Installed(); }

Platform::Task<void> CorvaShopManager::EnterShopAsync(
    std::optional<PromoSystem::DisplayType> redirectDisplayType, std::int32_t segmentId,
    PromoSystem::Offer* targetOffer, std::function<void()> onShopOpenCallback) {
    // The arguments live in the coroutine frame across the awaits, but targetOffer remains a bare
    // pointer that the caller must keep valid.
    co_await LoadingWindow::ShowAsync(std::nullopt);
    if (IShopMenuStateEvents* menuStates = Installed().MenuStates)
        menuStates->SendMenuStateEnterEvent(ShopMenuState);
    co_await RequestDailyDeals();
    ::Orvex::Shop::ShopRedirectOptions redirect(redirectDisplayType, segmentId, targetOffer);
    // The lambda owns copies of the redirect and the callback, so the setup does not depend on
    // this frame. A null window counts as set up.
    co_await ::Corvalis::UI::Window::ReplaceTopAsyncWithParameters<::Corvalis::UI::ShopWindow>(
        [redirect, callback = std::move(onShopOpenCallback)](
            ::Corvalis::UI::ShopWindow* window) -> Platform::Task<void> {
            if (window == nullptr) return Platform::Task<void>::CompletedTask();
            return window->SetupAsync(redirect, callback);
        });
    co_await LoadingWindow::HideAsync();
}

void CorvaShopManager::ExitShop() {
    ::Corvalis::Match::PlaySound(::Corvalis::Match::AudioEvents::ButtonInEvent());
    ShopManager::ExitShop();
    ILevelZeroUnlocks& unlocks = Unlocks();
    if (unlocks.HasLevelZeroItemsToUnlock()) {
        (void)UnlockThenLeave(unlocks);
    } else {
        (void)ReplaceWithPrevious();
    }
}

// The reference is used again after the first await, so the unlock service must outlive the
// showing of the loading window.
Platform::Task<void> CorvaShopManager::UnlockThenLeave(ILevelZeroUnlocks& unlocks) {
    co_await LoadingWindow::ShowAsync(std::nullopt);
    // Nothing started (the items went meanwhile): the callback is dropped, so leave now.
    if (!unlocks.UnlockAllLevelZeroItems([] { (void)OnCompletedAllUpgrades(); }))
        co_await OnCompletedAllUpgrades();
}

// Reached from the unlock callback or directly when no unlock started, so the loading window is
// hidden on both paths before the window changes.
Platform::Task<void> CorvaShopManager::OnCompletedAllUpgrades() {
    co_await LoadingWindow::HideAsync();
    co_await ReplaceWithPrevious();
}

Platform::Task<void> CorvaShopManager::ReplaceWithPrevious() {
    auto* manager = ::Corvalis::UI::GameUIManager::Instance();
    if (manager == nullptr) co_return;
    (void)co_await manager->ReplaceWithPrevious(::Corvalis::UI::GameUILayers::Window);
}

Platform::Task<void> CorvaShopManager::RequestDailyDeals() { return Platform::Task<void>::CompletedTask(); }

void CorvaShopManager::ExitShopOnReconnect(const Events::Network::OnReconnect& event) {
    (void)event;
    // The qualified call picks the base version; a plain ExitShop() would also play the sound,
    // start unlocks and change the window.
    ShopManager::ExitShop();
}

float CorvaShopManager::ContentScaleForAspect(float aspect) noexcept {
    // At 3:2 this gives 1.5 × −1.0125 + 2.8 ≈ 1.28. At 2:1 the line falls to 0.775 and is raised
    // to 1, so the list is not shrunk and the later division by the scale cannot hit zero.
    return std::max(aspect * -1.0125f + 2.8f, 1.0f);
}

void CorvaShopManager::ScaleContentAppropriately() {
    ::Orvex::Shop::ShopDisplayComponent* list = displayComponent.Get();
    if (list == nullptr) return;
    auto* rect = list->GetGameObject()->GetComponent<Platform::RectTransform>();
    if (rect == nullptr) return;
    // The height is the size delta's own and is written back unchanged; the width is the measured
    // size, read before the scale and delta change.
    const float height = rect->sizeDelta.y;
    const float width = rect->Size().x;
    Platform::Camera* camera = Platform::Camera::Main();
    const float scale = ContentScaleForAspect(camera != nullptr ? camera->Aspect() : 16.0f / 9.0f);
    const Platform::Vector3 current = rect->LocalScale();
    rect->SetLocalScale({scale, scale, current.z});
    // For width 1000 and scale 1.45, x becomes 1000 × −0.45 / 1.45 ≈ −310. Added to a parent width
    // of 1000 that leaves about 690, which scales back to 1000.
    rect->sizeDelta = {width * (1 - scale) / scale, height};
}

void CorvaShopManager::Awake() {
    ShopManager::Awake();
    scaleOnInitialized = OnShopInitialized.Subscribe([this] { ScaleContentAppropriately(); });
    // The dispatcher is global and the lambda holds this, so the entry is keyed by this for
    // OnDestroy to remove.
    Core::GlobalEventDispatcher::AddSubscriber<Events::Network::OnReconnect>(
        [this](const Events::Network::OnReconnect& event) { ExitShopOnReconnect(event); }, this);
    reconnectSubscribed = true;
    dailyDealsOnInitialized = OnShopInitialized.Subscribe([this] { HandleDailyDealsNotification(); });
}

void CorvaShopManager::OnDestroy() {
    // The flag skips the removal when Awake did not run or the entry is already gone. Callbacks
    // holding this are dropped before the base is torn down.
    if (reconnectSubscribed)
        Core::GlobalEventDispatcher::RemoveSubscriber<Events::Network::OnReconnect>(this);
    reconnectSubscribed = false;
    dailyDealsOnInitialized = {};
    scaleOnInitialized = {};
    ShopManager::OnDestroy();
}

void ExitShopOnClick::Awake() {
    Platform::Button* button = GetComponent<Platform::Button>();
    if (button == nullptr) return;
    const Platform::Handle<ExitShopOnClick> self(this);
    click_ = button->SubscribeClick([self] {
        if (ExitShopOnClick* component = self.Get()) {
            if (CorvaShopManager* shop = component->manager.Get()) shop->ExitShop();
        }
    });
}

void ExitShopOnClick::OnDestroy() { click_.Reset(); }

}  // namespace Orvex::Corvalis::Shop
