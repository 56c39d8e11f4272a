#pragma once

#include <string>

#include "platform/engine/Object.h"
#include "platform/text/TextComponents.h"
#include "platform/util/EventSource.h"
#include "promo/shop/ShopTab.h"

namespace Corvalis::UI {
class ZQToggle;
}

namespace Orvex::Corvalis::Shop {

// The game's shop tab: a toggle (with its ZQToggle showing the selected or
// the unselected look) whose turning on is the tab's press, and the same
// caption in both looks. The toggle joins the first toggle group of the
// tabs' parent, so one tab is selected at a time. The labels are set in
// the tab's template and held weakly. Main thread.
class CorvaShopTab final : public ::Orvex::Shop::ShopTab {
public:
    Platform::Handle<Platform::RichText> textComponentOn;
    Platform::Handle<Platform::RichText> textComponentOff;

    // Sets the toggle without raising its event.
    void ToggleTabWithoutButtonPress(bool value) override;
    // The base settings; both labels show the localized `sectionNameTag`;
    // the toggle joins the first toggle group on `parent` or below it.
    void SetTabSettings(PromoSystem::DisplayType displayType, Platform::GameObject* parent,
                        std::string sectionNameTag, PressCallback onTabButtonPress) override;
    // The base press, then the button sound when `value` is true.
    void OnTabButtonPress(bool value) override;

    [[nodiscard]] ::Corvalis::UI::ZQToggle* zqToggle() const noexcept { return zqToggle_.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Handle<::Corvalis::UI::ZQToggle> zqToggle_;
    Platform::Subscription valueChanged;
};

}  // namespace Orvex::Corvalis::Shop
