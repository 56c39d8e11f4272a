/*
 * Puts the game's shop window together in code and registers that builder under the shop window's
 * id. BuildShop makes the window component first, then the list, then the manager. The manager
 * comes last because it is handed the list, while the list takes its display types from the
 * manager's sections.
 */
#include "promo/game/CorvaShopTemplates.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Canvas.h"
#include "promo/game/CorvaShopManager.h"
#include "promo/shop/ShopDisplayComponent.h"
#include "windows/core/GameWindowTemplates.h"
#include "windows/core/WindowTemplateParts.h"
#include "windows/menus/MenusShopTemplates.h"
#include "windows/menus/ShopWindow.h"

namespace Orvex::Corvalis::Shop {

namespace {

Platform::GameObject* Child(Platform::GameObject& parent, const char* name, bool active) {
    Platform::GameObject* node = Platform::Prefab::CreateChild(parent, name);
    node->SetActive(active);
    return node;
}

::Orvex::Shop::ShopSection Section(int displayType, const char* nameTag) {
    // The one segment keeps its defaults: Simple layout, no background, no separator and a card
    // count of -1, so it takes all the offers of its section.
    return ::Orvex::Shop::ShopSection{PromoSystem::DisplayType{displayType}, nameTag, {::Orvex::Shop::SectionSegment{}}};
}

void BuildShop(Platform::GameObject& root) {
    auto* window = ::Corvalis::UI::WindowTemplateParts::AddWindow<::Corvalis::UI::ShopWindow>(root);
    window->popupPromotionComponent = Child(root, "PromotionArea", false);
    window->interstitialsBanner = Child(root, "InterstitialBanner", false);

    Platform::GameObject* listNode = Child(root, "List", true);
    listNode->AddComponent<Platform::RectTransform>()->sizeDelta = {1920, 1080};
    auto* list = listNode->AddComponent<::Orvex::Shop::ShopDisplayComponent>();
    list->parameters.orientation = Platform::ScrollOrientation::Vertical;
    auto* manager = Child(root, "Manager", true)->AddComponent<CorvaShopManager>();
    manager->sections = {Section(CorvaShopTemplates::CoinsDisplayType, "shop_coins"),
                         Section(CorvaShopTemplates::GemsDisplayType, "shop_gems"),
                         Section(CorvaShopTemplates::BundlesDisplayType, "shop_bundles"),
                         Section(CorvaShopTemplates::VideoAdsDisplayType, "shop_videos")};
    // Copied in section order, so the list gets 70, 80, 120, 130. The first one matters:
    // RedirectToShopSection falls back to it when no type is given.
    for (const auto& section : manager->sections) list->displayTypes.push_back(section.DisplayType());
    manager->displayComponent = list;
}

}  // namespace

void CorvaShopTemplates::Register() {
    ::Corvalis::UI::GameWindowTemplates::RegisterTemplate(::Corvalis::UI::MenusShopTemplates::ShopId, &BuildShop);
}

}  // namespace Orvex::Corvalis::Shop
