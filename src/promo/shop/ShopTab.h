#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "promo/engine/OfferConfig.h"

namespace Orvex::Shop {

// One tab button of the shop: it stands for one section (display type) and
// runs its press callbacks when pressed. ShopManager makes the tabs from its
// tab looks and gives each its settings; a game tab decides how a press
// reaches OnTabButtonPress and how the selected look is drawn. Main thread.
class ShopTab : public Platform::Component {
public:
    using PressCallback = std::function<void()>;

    [[nodiscard]] PromoSystem::DisplayType DisplayType() const noexcept { return displayType; }
    void SetDisplayType(PromoSystem::DisplayType value) noexcept { displayType = value; }
    [[nodiscard]] const std::string& SectionNameTag() const noexcept { return sectionNameTag; }
    void SetSectionNameTag(std::string value) { sectionNameTag = std::move(value); }

    // Shows the tab selected or not; no press callback runs.
    virtual void ToggleTabWithoutButtonPress(bool value) = 0;
    // Stores the section and its name tag and adds `onTabButtonPress` to the
    // press callbacks (a second call without UnsubscribeToOnTabButtonPress
    // adds a second one). The base ignores `parent`.
    virtual void SetTabSettings(PromoSystem::DisplayType displayType, Platform::GameObject* parent,
                                std::string sectionNameTag, PressCallback onTabButtonPress);
    // A press (true) runs the press callbacks in the order they were added; a release does nothing.
    virtual void OnTabButtonPress(bool value);
    // Drops every press callback.
    virtual void UnsubscribeToOnTabButtonPress();

    [[nodiscard]] std::size_t PressCallbackCount() const noexcept { return onTabButtonPressCallback.size(); }

protected:
    std::vector<PressCallback> onTabButtonPressCallback;

private:
    PromoSystem::DisplayType displayType;
    std::string sectionNameTag;
};

// A tab without a selected look of its own: selection changes nothing.
class PlaceholderShopTab : public ShopTab {
public:
    void ToggleTabWithoutButtonPress(bool value) override { (void)value; }
};

}  // namespace Orvex::Shop
