#include "commerce/promo/CorvaShopTemplates.h"

#include "commerce/promo/CorvaPurchaseCompleteManager.h"
#include "commerce/promo/CorvaShopManager.h"
#include "commerce/promo/ProductSpriteComponent.h"
#include "monetization/purchases/PurchaseCompleteListView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "promo/displays/ProductTextComponent.h"
#include "promo/displays/PromoSetComponent.h"
#include "promo/shop/ShopDisplayComponent.h"
#include "windows/menus/MenusShopTemplates.h"
#include "windows/menus/ShopWindow.h"
#include "windowscore/GameWindowTemplates.h"
#include "windowscore/WindowTemplateParts.h"

namespace Orvex::Corvalis::Shop {

namespace {

Platform::GameObject* Child(Platform::GameObject& parent, const char* name, bool active) {
    Platform::GameObject* node = Platform::Prefab::CreateChild(parent, name);
    node->SetActive(active);
    return node;
}

::Orvex::Shop::ShopSection Section(int displayType, const char* nameTag) {
    return ::Orvex::Shop::ShopSection{
        PromoSystem::DisplayType{displayType}, nameTag, {::Orvex::Shop::SectionSegment{}}};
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
    for (const auto& section : manager->sections) list->displayTypes.push_back(section.DisplayType());
    manager->displayComponent = list;
}

// A label of a product text (of `operation`) on its own node.
PromoSystem::ProductTextroComponent* AddProductText(Platform::GameObject& parent, const char* name,
                                                    std::int32_t operation) {
    Platform::GameObject* node = Child(parent, name, true);
    node->AddComponent<Platform::RichText>();
    auto* text = node->AddComponent<PromoSystem::ProductTextroComponent>();
    text->operation = operation;
    return text;
}

// One card of the purchase-complete list: the product's picture and its
// amount and description, filled by the card's promo set from the labels
// the list injects (the transaction and the product).
void BuildPurchaseCompleteCard(Platform::GameObject& root) {
    root.AddComponent<Platform::RectTransform>()->sizeDelta = {CorvaShopTemplates::PurchaseCompleteCardWidth,
                                                               400};
    root.AddComponent<Platform::CanvasGroup>();
    auto* set = root.AddComponent<PromoSystem::PromoSetComponent>();
    Platform::GameObject* iconNode = Child(root, "Icon", true);
    iconNode->AddComponent<Platform::Image>();
    auto* icon = iconNode->AddComponent<::Corvalis::Promo::ProductSpriteComponent>();
    auto* description = AddProductText(root, "Description", CorvaShopTemplates::AmountAndDescriptionText);
    PromoSystem::ListSetNodeInformationWrapper transaction;
    transaction.wrappedList.push_back({"SetTransactionId", Platform::Handle<Platform::Object>(description)});
    set->promoSetDictionary.Add(CorvaShopTemplates::TransactionLabel, std::move(transaction));
    PromoSystem::ListSetNodeInformationWrapper product;
    product.wrappedList.push_back({"SetProductId", Platform::Handle<Platform::Object>(description)});
    product.wrappedList.push_back({"SetProductId", Platform::Handle<Platform::Object>(icon)});
    set->promoSetDictionary.Add(CorvaShopTemplates::ProductLabel, std::move(product));
}

// The windows library's popup, its transaction text, and the card list
// with the game's purchase-complete manager over it.
void BuildPurchaseComplete(Platform::GameObject& root) {
    (void)::Corvalis::UI::MenusShopTemplates::BuildPurchaseComplete(root);
    (void)AddProductText(root, "TransactionText", CorvaShopTemplates::TransactionDescriptionText);
    Platform::GameObject* backgroundNode = Child(root, "Background", true);
    auto* background = backgroundNode->AddComponent<Platform::RectTransform>();
    background->sizeDelta = {1200, 700};
    Platform::GameObject* listNode = Child(root, "Cards", true);
    listNode->AddComponent<Platform::RectTransform>()->sizeDelta = {1000, 400};
    auto* list = listNode->AddComponent<::Orvex::PurchaseComplete::PurchaseCompleteListView>();
    list->purchaseCompleteParameters.snapToItems = false;
    ::Orvex::PurchaseComplete::PurchaseCompleteConfigurationData& layout =
        list->purchaseCompleteParameters.defaultConfigurationData;
    layout.layoutTemplate = Platform::Prefab::LoadTemplate(CorvaShopTemplates::PurchaseCompleteCardId);
    layout.labelToInjectTransactionId = CorvaShopTemplates::TransactionLabel;
    layout.labelToInjectProductId = CorvaShopTemplates::ProductLabel;
    auto* manager =
        Child(root, "Manager", true)->AddComponent<PurchaseComplete::CorvaPurchaseCompleteManager>();
    manager->purchaseCompleteListView = list;
    manager->backgroundTransform = background;
    manager->shouldToggleSizeWithNumberOfCards = true;
}

}  // namespace

void CorvaShopTemplates::Register() {
    ::Corvalis::UI::GameWindowTemplates::RegisterTemplate(::Corvalis::UI::MenusShopTemplates::ShopId,
                                                          &BuildShop);
    ::Corvalis::UI::GameWindowTemplates::RegisterTemplate(PurchaseCompleteCardId, &BuildPurchaseCompleteCard);
    ::Corvalis::UI::GameWindowTemplates::RegisterTemplate(
        ::Corvalis::UI::MenusShopTemplates::PurchaseCompleteId, &BuildPurchaseComplete);
}

}  // namespace Orvex::Corvalis::Shop
