#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "promo/engine/OfferConfig.h"
#include "promo/shop/ShopRedirectOptions.h"
#include "promo/shop/ShopSection.h"
#include "promo/shop/ShopTab.h"

namespace Orvex::Shop {

class ShopDisplayComponent;

// The controller of one shop screen. It owns the configured sections, has
// its display component collect the offers and build the list, makes one
// tab per section with offers (first, inner and last looks), keeps the
// selected tab in step with the scrolling, drops the tab of a section that
// lost its last offer, scrolls to the requested section, segment or offer
// once built, and raises OnShopInitialized then. The game derives its own
// manager from it. Main thread only.
//
// The display component and the tab looks are configured before the
// component is created; the display component is held weakly (it may go
// first), the tabs are objects under tabsParent that this manager destroys
// when their section goes.
class ShopManager : public Platform::Component {
public:
    // Configured.
    std::vector<ShopSection> sections;
    bool hasTabs = false;
    Platform::Handle<Platform::GameObject> beginningTab;
    Platform::Handle<Platform::GameObject> middleTab;
    Platform::Handle<Platform::GameObject> endingTab;
    Platform::Handle<Platform::GameObject> tabsParent;
    Platform::Handle<ShopDisplayComponent> displayComponent;
    // Seconds of the animated scroll after a tab press.
    float normalizedPositionDuration = 0.5f;
    // The probe point of the viewport (0 to 1) whose nearest item decides the focused section.
    float normalizedViewportOffsetForSectionUpdate = 0;
    // Mirror the probe point (1 minus it) while the scroll position grows.
    bool canModifyOffsetBasedOnScrollDirection = true;

    // Raised once the list is built and any redirect is done.
    Platform::EventSource<> OnShopInitialized;

    // Builds the shop: collects the offers, makes the tabs and requests the
    // templates before it returns; the rest runs in later frames, once per
    // frame checking whether the templates are in (no time-out), then builds
    // the list, redirects (a jump) and raises OnShopInitialized. Call once
    // per shop screen. Nobody needs to await the task: a failure of the
    // build (a display type configured for two sections) leaves the list
    // empty, raises nothing and reaches the unobserved-failure handler.
    Platform::Task<void> InitializeShop(ShopRedirectOptions redirectOptions);

    // Leaves the shop: deactivates the display component's object.
    virtual void ExitShop();

    // The first tab whose name tag equals `sectionTagName` (ordinal); null without tabs.
    [[nodiscard]] ShopTab* GetTabBySectionNameTagOrNull(const std::string& sectionTagName) const;
    // The tabs in section order (destroyed ones read as null).
    [[nodiscard]] std::vector<ShopTab*> ShopTabs() const;

    // Handlers bound while the component lives: the focused section selects
    // its tab (no press callback runs); a removed section loses its tab; a
    // scroll moves the focus.
    void ToggleShopTab(PromoSystem::DisplayType displayType);
    void RemoveSection(PromoSystem::DisplayType displayType);
    void OnScrollPositionChanged(double normPos);

    // The last probe point used and the scroll position it was taken at.
    [[nodiscard]] float ViewportOffsetBasedOnScrollDirection() const noexcept {
        return viewportOffsetBasedOnScrollDirection;
    }
    [[nodiscard]] double PreviousNormPos() const noexcept { return previousNormPos; }

    // The smallest move of the scroll position that moves the probe point.
    static constexpr double ScrollStepThreshold = 0.001;

protected:
    // The creation step binds the three handlers above, the destruction step unbinds them.
    void Awake() override;
    void OnDestroy() override;

    // Makes a tab per section of `displaysWithOffers`, in section order.
    void InitializeShopTabs(const std::set<PromoSystem::DisplayType>& displaysWithOffers);
    // Gives `currentShopTab` the place and the settings of the tab at
    // `indexToRemove` and returns that tab, which the caller destroys.
    ShopTab* UpdateShopTab(ShopTab* currentShopTab, int indexToRemove);

    void BindHandlers();
    void UnbindHandlers();

private:
    static Platform::Task<void> Build(Platform::Handle<ShopManager> self,
                                      ShopRedirectOptions redirectOptions);
    [[nodiscard]] ShopTab::PressCallback RedirectOnPress(PromoSystem::DisplayType displayType);

    std::vector<Platform::Handle<ShopTab>> shopTabs;
    float viewportOffsetBasedOnScrollDirection = 0;
    double previousNormPos = 0;
    Platform::Subscription focusedSectionChanged;
    Platform::Subscription sectionRemoved;
    Platform::Subscription scrollPositionChanged;
};

}  // namespace Orvex::Shop
