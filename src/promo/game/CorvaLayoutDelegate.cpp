/*
 * Decides whether a promotion display may open now, and closes the top popup when a promotion
 * component closes its display, through the one game UI manager and its Popup layer.
 */
#include "promo/game/CorvaLayoutDelegate.h"

#include <utility>

#include "promo/engine/IPromotionComponent.h"
#include "windows/core/GameUILayers.h"
#include "windows/core/GameUIManager.h"

namespace Corvalis::Promo {

namespace {

UI::GameUIManager* WindowManager() {
    return static_cast<UI::GameUIManager*>(
        Orvex::UI::UIManager<UI::GameUILayers, UI::GameUIGroups>::Instance());
}

}  // namespace

CorvaLayoutDelegate::CorvaLayoutDelegate(SingleDisplayTest isCorvaSingleDisplay)
    : isCorvaSingleDisplay_(std::move(isCorvaSingleDisplay)) {}

bool CorvaLayoutDelegate::CanShowPromotionDisplayForComponent(
    const Orvex::PromoSystem::IPromotionComponent& component) {
    // The test is optional; a component it accepts skips the popup count below.
    if (isCorvaSingleDisplay_ && isCorvaSingleDisplay_(component)) return true;
    UI::GameUIManager* manager = WindowManager();
    // Without a manager the answer is yes; with one, a single popup is enough to refuse.
    return manager == nullptr || manager->GetTotalInstancesOfLayers({UI::GameUILayers::Popup}) < 1;
}

void CorvaLayoutDelegate::ComponentClosedDisplay(Orvex::PromoSystem::IPromotionComponent& component) {
    (void)component;
    if (UI::GameUIManager* manager = WindowManager()) (void)manager->ExitTopAsync({UI::GameUILayers::Popup});
}

}  // namespace Corvalis::Promo
