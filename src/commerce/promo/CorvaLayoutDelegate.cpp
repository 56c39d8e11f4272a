/*
 * Decides whether a promotion display may open now and clears up after one closes, asking the
 * current window manager afresh each time.
 */
#include "commerce/promo/CorvaLayoutDelegate.h"

#include <utility>

#include "promo/engine/IPromotionComponent.h"
#include "windowscore/GameUILayers.h"
#include "windowscore/GameUIManager.h"

namespace Corvalis::Promo {

CorvaLayoutDelegate::CorvaLayoutDelegate(SingleDisplayTest isCorvaSingleDisplay)
    : isCorvaSingleDisplay_(std::move(isCorvaSingleDisplay)) {}

bool CorvaLayoutDelegate::CanShowPromotionDisplayForComponent(
    const Orvex::PromoSystem::IPromotionComponent& component) {
    // Calling an empty std::function throws, so its presence is tested first; a match skips the
    // popup count.
    if (isCorvaSingleDisplay_ && isCorvaSingleDisplay_(component)) return true;
    auto* manager = UI::GameUIManager::Instance();
    // Without a manager there is no popup to count, so the display is allowed.
    return manager == nullptr || manager->GetTotalInstancesOfLayers({UI::GameUILayers::Popup}) < 1;
}

void CorvaLayoutDelegate::ComponentClosedDisplay(Orvex::PromoSystem::IPromotionComponent& component) {
    (void)component;
    if (auto* manager = UI::GameUIManager::Instance()) (void)manager->ExitTopAsync({UI::GameUILayers::Popup});
}

}  // namespace Corvalis::Promo
