/*
 * Builds the object trees of the shop and purchase windows and registers the builders under the
 * window ids. A builder puts the window component on the root it receives, creates named child
 * nodes below it and stores those the window needs in its handles. Register passes functions on
 * and creates no nodes itself, so a tree comes into being when a builder is called with a root.
 */
#include "windows/menus/MenusShopTemplates.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "ui/UIType.h"
#include "windows/menus/CorvaPendingPurchasePopup.h"
#include "windows/menus/PromoPopup.h"
#include "windows/menus/PurchaseCompletePopup.h"
#include "windows/menus/ShopWindow.h"
#include "windowscore/GameWindowTemplates.h"
#include "windowscore/WindowTemplateParts.h"

namespace Corvalis::UI {

namespace {

using Platform::GameObject;
using Platform::Prefab;

GameObject* Child(GameObject& parent, const char* name, bool active = true) {
    GameObject* node = Prefab::CreateChild(parent, name);
    if (!active) node->SetActive(false);
    return node;
}

using WindowTemplateParts::AddButton;

GameObject* AddTextNode(GameObject& parent, const char* name, bool active) {
    GameObject* node = Child(parent, name, active);
    node->AddComponent<Platform::UiText>();
    return node;
}

using WindowTemplateParts::AddWindow;

void BuildShop(GameObject& root) {
    auto* window = AddWindow<ShopWindow>(root);
    // Both areas start hidden; the window component holds them so that they can be shown later
    // without a search by name.
    window->popupPromotionComponent = Child(root, "PromotionArea", false);
    window->interstitialsBanner = Child(root, "InterstitialBanner", false);
}

void BuildPromoPopup(GameObject& root) { (void)AddWindow<PromoPopup>(root); }

void BuildPurchasePending(GameObject& root) {
    auto* popup = AddWindow<CorvaPendingPurchasePopup>(root);
    // The starting states match what PendingPurchasePopup::Setup establishes: the pending pair
    // visible, both failure pairs and the exit button hidden. Keep the two in step when adding a
    // state.
    popup->pendingTitleObject = AddTextNode(root, "PendingTitle", true);
    popup->pendingBodyObject = AddTextNode(root, "PendingBody", true);
    popup->errorTitleObject = AddTextNode(root, "ErrorTitle", false);
    popup->errorBodyObject = AddTextNode(root, "ErrorBody", false);
    popup->insufficientFundsTitleObject = AddTextNode(root, "InsufficientFundsTitle", false);
    popup->insufficientFundsBodyObject = AddTextNode(root, "InsufficientFundsBody", false);
    popup->exitButton = AddButton(root, "ExitButton", false);
}

}  // namespace

PurchaseCompletePopup* MenusShopTemplates::BuildPurchaseComplete(GameObject& root) {
    auto* popup = AddWindow<PurchaseCompletePopup>(root);
    popup->textComponent = Child(root, "Label")->AddComponent<Platform::UiText>();
    popup->proceedButton = AddButton(root, "ProceedButton");
    // Hidden until ApplyContents has seen whether the transaction holds anything to equip.
    popup->equipButton = AddButton(root, "EquipButton", false);
    return popup;
}

void MenusShopTemplates::Register() {
    (void)Orvex::UI::UIType::Of<ShopWindow>();
    (void)Orvex::UI::UIType::Of<PromoPopup>();
    (void)Orvex::UI::UIType::Of<PurchaseCompletePopup>();
    (void)Orvex::UI::UIType::Of<CorvaPendingPurchasePopup>();
    GameWindowTemplates::RegisterTemplate(ShopId, &BuildShop);
    GameWindowTemplates::RegisterTemplate(PromoPopupId, &BuildPromoPopup);
    // The registered builders return nothing, while BuildPurchaseComplete returns its popup for
    // direct callers; the lambda drops that result.
    GameWindowTemplates::RegisterTemplate(PurchaseCompleteId,
                                          [](GameObject& root) { (void)BuildPurchaseComplete(root); });
    GameWindowTemplates::RegisterTemplate(PurchasePendingPopupId, &BuildPurchasePending);
}

}  // namespace Corvalis::UI
