/*
 * Finds a product's rarity through two lookups, product name to table row and row to reward-card
 * rarity, and puts that rarity's pictures on the card. Awake fetches the table, and a reload
 * fetches it again if it was not there yet. SetProductName only stores the name, so the pictures
 * change at the next reload.
 */
#include "windows/profile/ProductRarityComponent.h"

#include "characters/CollectionCatalogues.h"
#include "characters/ui/UiCommon.h"
#include "core/config/ConfigurationService.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "tables/GameTables.h"

namespace Corvalis::UI {

void ProductRarityComponent::Awake() {
    productsExtension = Orvex::Configuration::ConfigurationService::Get<Configuration::ProductsExtension>();
}

const Orvex::UI::ReloadableSetters& ProductRarityComponent::Setters() const {
    // Built once, on the first call, from the base class's setters plus this one, and shared by
    // all instances.
    static const Orvex::UI::ReloadableSetters setters =
        Orvex::UI::ReloadableSetters(ReloadableComponent::Setters())
            .Add("SetProductName", &ProductRarityComponent::SetProductName);
    return setters;
}

Platform::Task<bool> ProductRarityComponent::ReloadComponentAsync() {
    // Cleared first, so the failure return below leaves the piece not ready.
    SetIsReady(false);
    // A piece created before the configuration was loaded reads the table now.
    if (productsExtension == nullptr) Awake();
    auto row = productsExtension != nullptr ? productsExtension->Find(productName) : nullptr;
    Characters::RewardCardRarity* rarity =
        row != nullptr ? Characters::RewardCardRarities::GetItem(row->Rarity().value_or(std::string()))
                       : nullptr;
    if (rarity == nullptr) {
        Platform::Log::Error(row == nullptr ? "No ProductsExtension row for the product '" + productName + "'"
                                            : "The rarity of the product '" + productName +
                                                  "' names no reward-card rarity");
        // Both returns hand back an already completed task: the whole reload runs within the call.
        return Platform::Task<bool>::FromResult(false);
    }
    if (Platform::Image* image = background.Get())
        image->SetSprite(Characters::UI::PictureOf(rarity->CardBackground));
    if (Platform::Image* image = bottom.Get())
        image->SetSprite(Characters::UI::PictureOf(rarity->CardBottom));
    SetIsReady(true);
    return Platform::Task<bool>::FromResult(true);
}

}  // namespace Corvalis::UI
