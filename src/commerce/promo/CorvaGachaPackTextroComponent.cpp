/*
 * Shows a card pack's localized name in two lookups: the incoming text finds the pack's visual,
 * and the visual's tag finds the words.
 */
#include "commerce/promo/CorvaGachaPackTextroComponent.h"

#include "platform/engine/GameObject.h"
#include "promo/engine/PromoDelegates.h"
#include "promo/engine/PromoManager.h"
#include "rewards/gacha/GachaPackVisual.h"

namespace Corvalis::Promo {

void CorvaGachaPackTextroComponent::Awake() {
    LocalizedTextComponent::Awake();
    textComponent_ = GetGameObject()->GetComponent<Platform::RichText>();
}

void CorvaGachaPackTextroComponent::SetLocalizedComponentText(std::string text) {
    Platform::RichText* label = textComponent_.Get();
    Orvex::Gacha::GachaPackVisual* visual = Orvex::Gacha::GachaPackVisuals::Get(text);
    Orvex::PromoSystem::LocalizationDelegate* localization =
        Orvex::PromoSystem::PromoManager::LocalizationDelegate();
    // The label handle is filled in Awake, so a text set before that ends here. The label is
    // written only when all three are present.
    if (label == nullptr || visual == nullptr || localization == nullptr) return;
    label->SetText(localization->GetLocalizedString(visual->LocalizationTag()));
}

}  // namespace Corvalis::Promo
