/*
 * Fills two promotion widgets from the character and equipment behind a transaction id. Awake
 * keeps handles to the components found on the same node. Each later reload resolves those handles
 * again, looks the bundle up through PromoComponentHelper and pushes the result into the view or
 * panel, so the id has to be set before the reload that should show it.
 */
#include "commerce/promo/AvatarComponent.h"

#include "characters/CharacterData.h"
#include "characters/CorvaAvatar.h"
#include "characters/Equipment.h"
#include "characters/ui/InfoPanels.h"
#include "characters/view/CharacterView.h"
#include "commerce/promo/PromoComponentHelper.h"
#include "platform/engine/GameObject.h"

namespace Corvalis::Promo {

void AvatarComponent::Awake() {
    avatarProvider = GetGameObject()->GetComponent<Characters::AvatarProvider>();
    characterView = GetGameObject()->GetComponent<Characters::CharacterView>();
}

Platform::Task<bool> AvatarComponent::ReloadComponentAsync() {
    SetIsReady(false);
    Characters::AvatarProvider* provider = avatarProvider.Get();
    Characters::CharacterView* view = characterView.Get();
    // Both parts are needed before anything is changed; with either missing, the reload still ends
    // ready and answers true.
    if (provider != nullptr && view != nullptr) {
        provider->SetCharacter(PromoComponentHelper::GetCharacterFromTransactionId(transactionId));
        provider->SetEquipments(PromoComponentHelper::GetEquipmentsFromTransactionId(transactionId));
        // The refresh comes last, once the provider holds both the new character and its
        // equipment.
        view->RefreshCharacter(nullptr, nullptr);
    }
    SetIsReady(true);
    return Platform::Task<bool>::FromResult(true);
}

const Orvex::UI::ReloadableSetters& AvatarComponent::Setters() const {
    // Built on the first call and shared by later ones: a copy of the base setters plus this
    // class's own.
    static const Orvex::UI::ReloadableSetters setters =
        Orvex::UI::ReloadableSetters(ReloadableComponent::Setters())
            .Add("SetTransactionId", &AvatarComponent::SetTransactionId);
    return setters;
}

void AbilityComponent::Awake() {
    abilityInfoPanel = GetGameObject()->GetComponent<Characters::UI::IAbilityInfoPanel>();
}

Platform::Task<bool> AbilityComponent::ReloadComponentAsync() {
    SetIsReady(false);
    if (Characters::UI::IAbilityInfoPanel* panel = abilityInfoPanel.Get()) {
        Characters::CorvaAvatar avatar(PromoComponentHelper::GetCharacterFromTransactionId(transactionId),
                                       {});
        // The avatar is a local, so the pointer is valid only until this block ends.
        panel->Refresh(&avatar);
    }
    SetIsReady(true);
    return Platform::Task<bool>::FromResult(true);
}

const Orvex::UI::ReloadableSetters& AbilityComponent::Setters() const {
    static const Orvex::UI::ReloadableSetters setters =
        Orvex::UI::ReloadableSetters(ReloadableComponent::Setters())
            .Add("SetTransactionId", &AbilityComponent::SetTransactionId);
    return setters;
}

}  // namespace Corvalis::Promo
