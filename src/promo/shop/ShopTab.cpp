#include "promo/shop/ShopTab.h"

namespace Orvex::Shop {

void ShopTab::SetTabSettings(PromoSystem::DisplayType type, Platform::GameObject* parent, std::string nameTag,
                             PressCallback onTabButtonPress) {
    (void)parent;
    displayType = type;
    sectionNameTag = std::move(nameTag);
    if (onTabButtonPress) onTabButtonPressCallback.push_back(std::move(onTabButtonPress));
}

void ShopTab::OnTabButtonPress(bool value) {
    if (!value) return;
    // A callback may clear or add callbacks (the tab taking over another
    // section's settings): run the ones present when the press began.
    const std::vector<PressCallback> callbacks = onTabButtonPressCallback;
    for (const auto& callback : callbacks) callback();
}

void ShopTab::UnsubscribeToOnTabButtonPress() { onTabButtonPressCallback.clear(); }

}  // namespace Orvex::Shop
