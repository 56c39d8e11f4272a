/*
 * Holds the parts of the asset components that do not depend on the asset type: the setter table
 * and the access to the delivery hook.
 */
#include "promo/displays/AssetComponent.h"

#include "promo/engine/PromoManager.h"

namespace Orvex::PromoSystem {

const UI::ReloadableSetters& AssetComponentBase::Setters() const {
    static const UI::ReloadableSetters setters =
        UI::ReloadableSetters(ReloadableComponent::Setters())
            .Add("SetAssetName", &AssetComponentBase::SetAssetName)
            .Add("SetAssetBundleName", &AssetComponentBase::SetAssetBundleName);
    return setters;
}

DeliveryDelegate& AssetComponentBase::Delivery() {
    DeliveryDelegate* delivery = PromoManager::DeliveryDelegate();
    if (delivery == nullptr) {
        throw Platform::InvalidOperationException("AssetComponent: no delivery hook is installed");
    }
    return *delivery;
}

// A missing hook is tolerated here, unlike in Delivery, because OnDestroy calls this in a loop
// that a throw would cut short.
void AssetComponentBase::ReleaseUnused(const AssetKey& key) {
    if (DeliveryDelegate* delivery = PromoManager::DeliveryDelegate()) {
        delivery->UnloadGameAsset(key.first, key.second);
    }
}

}  // namespace Orvex::PromoSystem
