/*
 * Builds the object trees of the shop window, the purchase-complete popup and its cards, each as a
 * plain function that fills the root object it is given. Register ties the three top-level
 * builders to their ids in the window template registry. The shop builder makes its own smaller
 * templates through ShopTemplate under one holder node, then wires list, sections and tabs into
 * the shop manager by pointer. The popup's list finds its card by id and passes values to it by
 * label, so ids and labels have to agree between builders.
 */
#include "commerce/promo/CorvaShopTemplates.h"

#include <functional>
#include <string>

#include "commerce/promo/CorvaPurchaseCompleteManager.h"
#include "commerce/promo/CorvaShopManager.h"
#include "commerce/promo/CorvaShopTab.h"
#include "commerce/promo/CorvaSingleDisplayComponent.h"
#include "commerce/promo/ProductSpriteComponent.h"
#include "monetization/purchases/PurchaseCompleteListView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Toggle.h"
#include "promo/displays/ProductTextComponent.h"
#include "promo/displays/PromoSetComponent.h"
#include "promo/shop/ShopDisplayComponent.h"
#include "promo/shop/SimpleLayoutBackground.h"
#include "windows/menus/MenusShopTemplates.h"
#include "windows/menus/PurchaseCompletePopup.h"
#include "windows/menus/ShopWindow.h"
#include "windowscore/GameWindowTemplates.h"
#include "windowscore/WindowTemplateParts.h"
#include "windowscore/ZQToggle.h"

namespace Orvex::Corvalis::Shop {

namespace {

// The active state is set before the node is returned, so whatever components the caller adds to a
// child made with false are added to a node already switched off.
Platform::GameObject* Child(Platform::GameObject& parent, const char* name, bool active) {
    Platform::GameObject* node = Platform::Prefab::CreateChild(parent, name);
    node->SetActive(active);
    return node;
}

// A template object of the shop window, built by `builder` on a root of
// `size` under the window's inactive "Templates" holder (it goes with the
// window; copies of it are made by the list and the tab creation).
Platform::GameObject* ShopTemplate(Platform::GameObject& holder, const std::string& key,
                                   Platform::Vector2 size,
                                   std::function<void(Platform::GameObject&)> builder) {
    // The inner function captures key, size and builder by value, because key is only a reference
    // here and the other two are locals of this call. The holder goes in as the parent for the new
    // root.
    return Platform::Prefab::Build(
        key,
        [key, size, builder](Platform::GameObject* parent) {
            Platform::GameObject* root = Platform::GameObject::Create(key);
            // The root is parented before it gets its rectangle and before the builder runs, so
            // the rest of the template is put together inside the holder.
            root->SetParent(parent);
            root->AddComponent<Platform::RectTransform>()->sizeDelta = size;
            // The spacer and the separator pass {} as their builder, which makes an empty
            // std::function. Calling that would throw std::bad_function_call, so such a template
            // stays a bare rectangle of the given size.
            if (builder) builder(*root);
            return root;
        },
        &holder);
}

// A tab: a toggle whose on and off looks both show the section's caption.
void BuildTab(Platform::GameObject& root) {
    // One builder serves all three tab templates. The toggle goes on the root first, so it is
    // already there when the two components that work with it are added.
    root.AddComponent<Platform::Toggle>();
    auto* looks = root.AddComponent<::Corvalis::UI::ZQToggle>();
    auto* tab = root.AddComponent<CorvaShopTab>();
    // Both looks start active; which of them is seen is left to the ZQToggle, which gets the two
    // nodes below.
    Platform::GameObject* on = Child(root, "On", true);
    Platform::GameObject* off = Child(root, "Off", true);
    looks->objectOn = on;
    looks->objectOff = off;
    // Each look carries a label of its own, because the caption has to be readable in whichever
    // look is showing. The labels are created empty; SetTabSettings gives both the same text.
    tab->textComponentOn = on->AddComponent<Platform::RichText>();
    tab->textComponentOff = off->AddComponent<Platform::RichText>();
}

::Orvex::Shop::SectionSegment Segment(::Orvex::Shop::SegmentTypeLayout layout,
                                      Platform::GameObject* layoutTemplate, Platform::GameObject* separator) {
    ::Orvex::Shop::SectionSegment segment;
    segment.segmentTypeLayout = layout;
    // Either pointer may be null: the bundles section has no layout template, and the video
    // section has neither a template nor a separator.
    segment.layoutTemplate = layoutTemplate;
    segment.separator = separator;
    return segment;
}

// The steps depend on each other: the template holder comes before the first ShopTemplate call,
// the list before the manager that points to it, the sections before the list's display types, and
// the manager before the back button that leaves through it.
void BuildShop(Platform::GameObject& root) {
    using ::Orvex::Shop::SegmentTypeLayout;
    auto* window = ::Corvalis::UI::WindowTemplateParts::AddWindow<::Corvalis::UI::ShopWindow>(root);
    Platform::GameObject* templates = Child(root, "Templates", false);

    // The shop's promotion popups (the promotion popup display type), shown
    // over the shop while it is open.
    Platform::GameObject* promotionArea = Child(root, "PromotionArea", false);
    // The window keeps the node while the display component sits on it, so both work with the same
    // inactive area.
    window->popupPromotionComponent = promotionArea;
    auto* popups = promotionArea->AddComponent<::Corvalis::Promo::CorvaSingleDisplayComponent>();
    // Type 10 is in none of the list's sections (70, 80, 120 and 130), so no display type is
    // claimed by both the popups and the list.
    popups->displayTypes = {PromoSystem::DisplayType{CorvaShopTemplates::PromotionPopupDisplayType}};
    // ShowDisplay passes the negation of this flag when it opens the popup, so true here means the
    // popup does not queue behind the shop window that is already open.
    popups->shouldOverlap = true;
    // The template needs a Button on its root or below it: InstantiateExitButton searches the copy
    // for one and subscribes its click only when it finds it.
    popups->exitButtonTemplate = ShopTemplate(*templates, CorvaShopTemplates::ExitButtonId, {100, 100},
                                              [](Platform::GameObject& button) {
                                                  button.AddComponent<Platform::Image>();
                                                  button.AddComponent<Platform::Button>();
                                              });
    window->interstitialsBanner = Child(root, "InterstitialBanner", false);

    Platform::GameObject* listNode = Child(root, "List", true);
    listNode->AddComponent<Platform::RectTransform>()->sizeDelta = {1920, 1080};
    auto* list = listNode->AddComponent<::Orvex::Shop::ShopDisplayComponent>();
    list->parameters.orientation = Platform::ScrollOrientation::Vertical;
    list->parameters.contentSpacing = 20;
    list->parameters.snapToItems = false;
    // With no builder this is an empty strip, as wide as the list and one unit high.
    list->backgroundPaddingObject = ShopTemplate(*templates, CorvaShopTemplates::SpacerId, {1920, 1}, {});

    // The sections' segments: the offer rows on a background, the gem cells
    // in a grid of three, the bundles and the video page one under another,
    // a separator after every section but the last.
    Platform::GameObject* separator =
        ShopTemplate(*templates, CorvaShopTemplates::SeparatorId, {1920, 40}, {});
    Platform::GameObject* background = ShopTemplate(
        *templates, CorvaShopTemplates::RowsBackgroundId, {1920, 0}, [](Platform::GameObject& node) {
            node.AddComponent<Platform::Image>();
            auto* decorator = node.AddComponent<::Orvex::Shop::SimpleLayoutBackground>();
            // 30 above and 30 below make 60 units of padding around the rows; the template's own
            // height starts at 0.
            decorator->padding.top = CorvaShopTemplates::RowsBackgroundPadding;
            decorator->padding.bottom = CorvaShopTemplates::RowsBackgroundPadding;
        });
    Platform::GameObject* grid =
        ShopTemplate(*templates, CorvaShopTemplates::GemsGridId, {1920, 440}, [](Platform::GameObject& node) {
            // The grid sits on a child instead of the root, so it arranges only what is placed
            // under "Cells".
            Platform::GameObject* cells = Child(node, "Cells", true);
            cells->AddComponent<Platform::RectTransform>();
            auto* layout = cells->AddComponent<Platform::GridLayoutGroup>();
            // Three cells across take 3 * 300 + 2 * 20 = 940 of the 1920 width. One row takes 20 +
            // 400 + 20 = 440, which is the template's height; four gem offers make two rows and
            // need 20 + 400 + 20 + 400 + 20 = 860.
            layout->cellSize = {300, 400};
            layout->spacing = {20, 20};
            layout->padding.top = 20;
            layout->padding.bottom = 20;
            layout->constraintCount = CorvaShopTemplates::GemsGridColumns;
        });
    auto* manager = Child(root, "Manager", true)->AddComponent<CorvaShopManager>();
    // Each entry is a display type, the name tag of its caption and its segments. The video
    // section comes last and so passes no separator. A section added after it would take over that
    // role, and the video section would then need the separator.
    manager->sections = {{PromoSystem::DisplayType{CorvaShopTemplates::CoinsDisplayType},
                          "shop_coins",
                          {Segment(SegmentTypeLayout::Simple, background, separator)}},
                         {PromoSystem::DisplayType{CorvaShopTemplates::GemsDisplayType},
                          "shop_gems",
                          {Segment(SegmentTypeLayout::Grid, grid, separator)}},
                         {PromoSystem::DisplayType{CorvaShopTemplates::BundlesDisplayType},
                          "shop_bundles",
                          {Segment(SegmentTypeLayout::Simple, nullptr, separator)}},
                         {PromoSystem::DisplayType{CorvaShopTemplates::VideoAdsDisplayType},
                          "shop_videos",
                          {Segment(SegmentTypeLayout::Simple, nullptr, nullptr)}}};
    // The types are copied from the finished sections, giving 70, 80, 120, 130 in that order, so a
    // section added above reaches the list without a second edit. Sections changed after this loop
    // would not.
    for (const auto& section : manager->sections) list->displayTypes.push_back(section.DisplayType());
    manager->displayComponent = list;

    // The way back to the previous window, as the back button's.
    Platform::GameObject* back = Child(root, CorvaShopTemplates::BackButtonName, true);
    back->AddComponent<Platform::Image>();
    back->AddComponent<Platform::Button>();
    // The click component needs the manager to leave through, which is why the button is built
    // after it.
    back->AddComponent<ExitShopOnClick>()->manager = manager;

    // One tab per section with offers, in a toggle group.
    Platform::GameObject* tabs = Child(root, "Tabs", true);
    // CorvaShopTab searches for its toggle group on the tabs' parent or below it, so the group has
    // to be on this node for the tabs to exclude one another.
    tabs->AddComponent<Platform::ToggleGroup>();
    manager->hasTabs = true;
    manager->tabsParent = tabs;
    // The three templates share builder and size and differ only in their ids, so one position's
    // look can be changed without touching the others.
    manager->beginningTab =
        ShopTemplate(*templates, CorvaShopTemplates::BeginningTabId, {300, 100}, &BuildTab);
    manager->middleTab = ShopTemplate(*templates, CorvaShopTemplates::MiddleTabId, {300, 100}, &BuildTab);
    manager->endingTab = ShopTemplate(*templates, CorvaShopTemplates::EndingTabId, {300, 100}, &BuildTab);
}

// A label of a product text (of `operation`) on its own node.
PromoSystem::ProductTextroComponent* AddProductText(Platform::GameObject& parent, const char* name,
                                                    std::int32_t operation) {
    Platform::GameObject* node = Child(parent, name, true);
    node->AddComponent<Platform::RichText>();
    auto* text = node->AddComponent<PromoSystem::ProductTextroComponent>();
    // The operation picks which text the component produces, here 1 for a transaction's
    // description or 6 for a product's amount and description. The component is returned so that a
    // card can name it as a target in its promo set.
    text->operation = operation;
    return text;
}

// One card of the purchase-complete list: the product's picture and its
// amount and description, filled by the card's promo set from the labels
// the list injects (the transaction and the product).
void BuildPurchaseCompleteCard(Platform::GameObject& root) {
    // The height of 400 equals that of the popup's "Cards" node, so a card fills the list from top
    // to bottom.
    root.AddComponent<Platform::RectTransform>()->sizeDelta = {CorvaShopTemplates::PurchaseCompleteCardWidth,
                                                               400};
    root.AddComponent<Platform::CanvasGroup>();
    auto* set = root.AddComponent<PromoSystem::PromoSetComponent>();
    Platform::GameObject* iconNode = Child(root, "Icon", true);
    iconNode->AddComponent<Platform::Image>();
    auto* icon = iconNode->AddComponent<::Corvalis::Promo::ProductSpriteComponent>();
    auto* description = AddProductText(root, "Description", CorvaShopTemplates::AmountAndDescriptionText);
    PromoSystem::ListSetNodeInformationWrapper transaction;
    // Targets are addressed by method name as a plain string, so the compiler does not notice when
    // such a method is renamed.
    transaction.wrappedList.push_back({"SetTransactionId", Platform::Handle<Platform::Object>(description)});
    set->promoSetDictionary.Add(CorvaShopTemplates::TransactionLabel, std::move(transaction));
    PromoSystem::ListSetNodeInformationWrapper product;
    // The description is a target of both labels, since its text needs the transaction as well as
    // the product; the icon takes the product alone.
    product.wrappedList.push_back({"SetProductId", Platform::Handle<Platform::Object>(description)});
    product.wrappedList.push_back({"SetProductId", Platform::Handle<Platform::Object>(icon)});
    set->promoSetDictionary.Add(CorvaShopTemplates::ProductLabel, std::move(product));
}

// The windows library's popup, its transaction text, and the card list
// with the game's purchase-complete manager over it.
void BuildPurchaseComplete(Platform::GameObject& root) {
    ::Corvalis::UI::PurchaseCompletePopup* popup =
        ::Corvalis::UI::MenusShopTemplates::BuildPurchaseComplete(root);
    (void)AddProductText(root, "TransactionText", CorvaShopTemplates::TransactionDescriptionText);
    Platform::GameObject* backgroundNode = Child(root, "Background", true);
    auto* background = backgroundNode->AddComponent<Platform::RectTransform>();
    background->sizeDelta = {1200, 700};
    Platform::GameObject* listNode = Child(root, "Cards", true);
    // Three cards of 300 take 900 of this width before any spacing; a fourth would bring them to
    // 1200, more than the node holds.
    listNode->AddComponent<Platform::RectTransform>()->sizeDelta = {1000, 400};
    auto* list = listNode->AddComponent<::Orvex::PurchaseComplete::PurchaseCompleteListView>();
    list->purchaseCompleteParameters.snapToItems = false;
    ::Orvex::PurchaseComplete::PurchaseCompleteConfigurationData& layout =
        list->purchaseCompleteParameters.defaultConfigurationData;
    // The card is looked up by id, so its builder has to be registered by the time this runs;
    // Register does that before it registers this popup. The layout variable is a reference into
    // the list's parameters, so these assignments change the list itself.
    layout.layoutTemplate = Platform::Prefab::LoadTemplate(CorvaShopTemplates::PurchaseCompleteCardId);
    // These are the same constants that key the card's promo set. A label changed on one side only
    // would no longer match a key there.
    layout.labelToInjectTransactionId = CorvaShopTemplates::TransactionLabel;
    layout.labelToInjectProductId = CorvaShopTemplates::ProductLabel;
    auto* manager =
        Child(root, "Manager", true)->AddComponent<PurchaseComplete::CorvaPurchaseCompleteManager>();
    manager->purchaseCompleteListView = list;
    // The manager gets the background's rectangle because the width that follows the number of
    // cards is applied to it; 1200 is the starting width.
    manager->backgroundTransform = background;
    manager->shouldToggleSizeWithNumberOfCards = true;
    // The proceed button leaves the popup (a purchase of packs adds their opening to it).
    if (Platform::Button* proceed = popup->proceedButton.Get())
        proceed->GetGameObject()->AddComponent<PurchaseComplete::ExitPurchaseCompleteOnClick>()->manager =
            manager;
}

}  // namespace

// Plain function addresses are registered, with no state behind them, so a repeated call registers
// the same builders again. The shop and popup ids belong to the windows library, while the card id
// is this class's own.
void CorvaShopTemplates::Register() {
    ::Corvalis::UI::GameWindowTemplates::RegisterTemplate(::Corvalis::UI::MenusShopTemplates::ShopId,
                                                          &BuildShop);
    ::Corvalis::UI::GameWindowTemplates::RegisterTemplate(PurchaseCompleteCardId, &BuildPurchaseCompleteCard);
    ::Corvalis::UI::GameWindowTemplates::RegisterTemplate(
        ::Corvalis::UI::MenusShopTemplates::PurchaseCompleteId, &BuildPurchaseComplete);
}

}  // namespace Orvex::Corvalis::Shop
