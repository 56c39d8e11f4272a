#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "match/results/ConsumableService.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/routines/Enumerator.h"
#include "platform/util/EventSource.h"
#include "windows/match/SetBreakSeams.h"

namespace Platform {
class Animator;
class Button;
class Image;
class Sprite;
class TextComponentBase;
}  // namespace Platform

namespace Corvalis::Characters {
class IProductCatalogue;
}

namespace Corvalis::Match {
class SpeechBubble;
}

namespace Corvalis::UI {

// One consumable card of the set-break window (the snack or the drink): the
// effect amount, the count held, the price with its currency picture, and a
// use or a buy button. Using runs the use transaction and applies the
// effect; buying runs the purchase and then the use; both show the loading
// window meanwhile, and the clicked button stays off until its routine ends.
// A routine cut short by the card's deactivation (the window replaced
// during a transaction) still hides the loading window it showed and turns
// its button on again. The window sets the service, the product, the
// product pictures and the match followed; the template sets the
// references, held weakly. Main thread.
class SetBreakCard final : public Platform::Component {
public:
    static constexpr float SpeechBubbleDuration = 3.0f;
    static constexpr float buyBubbleDelay = 0.65f;
    static constexpr char MultiplicationSign = 'x';
    static constexpr const char* AnimatorActiveState = "Card_SetBreak_Activate";

    Platform::Handle<Platform::TextComponentBase> effectAmountText;
    Platform::Handle<Platform::TextComponentBase> quantityText;
    Platform::Handle<Platform::TextComponentBase> purchaseCostValueText;
    Platform::Handle<Platform::Image> purchaseCostIcon;
    Platform::Handle<Platform::Button> useButton;
    Platform::Handle<Platform::Button> buyButton;
    Platform::Handle<Platform::Animator> cardAnimator;
    Platform::Handle<Match::SpeechBubble> speechBubbleFull;
    Platform::Handle<Match::SpeechBubble> speechBubbleBuy;

    // Borrowed; set by the window before the card is refreshed.
    ISetBreakConsumables* service = nullptr;
    std::shared_ptr<const Match::CorvaProduct> consumableProduct;
    // The product pictures of the cost icon; null: no icon.
    Characters::IProductCatalogue* productCatalogue = nullptr;
    // The match whose consumable-used events refresh the card (subscribed at
    // Start); null: none.
    ISetBreakMatch* match = nullptr;

    // Stores both and refreshes the card.
    void Setup(ISetBreakConsumables* consumables, std::shared_ptr<const Match::CorvaProduct> product);
    // Count, effect, price, buttons and the buy bubble. Nothing without a service or a product.
    void RefreshCardData();
    // The single-product picture of the product; null when there is none.
    [[nodiscard]] std::shared_ptr<const Platform::Sprite> GetCostIcon(const std::string& productId) const;

    // The buttons' click actions.
    void OnUseClicked();
    void OnBuyClicked();

    // Whether a use or buy routine shows the loading window now.
    [[nodiscard]] bool IsLoadingShown() const noexcept { return loadingShown; }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static Platform::Enumerator UseRoutine(Platform::Handle<SetBreakCard> card, Match::CorvaProduct product);
    static Platform::Enumerator BuyRoutine(Platform::Handle<SetBreakCard> card, Match::CorvaProduct product);
    void OnConsumableUsed(std::int32_t playerId, const std::string& consumableId);
    void ShowFullBubble();
    void PlayActivation();
    void HideLoading();

    Platform::Subscription useClick;
    Platform::Subscription buyClick;
    Platform::Subscription consumableUsed;
    // The button whose routine runs (to turn it on again when cut short).
    Platform::Handle<Platform::Button> busyButton;
    bool loadingShown = false;
};

}  // namespace Corvalis::UI
