#include "promo/displays/AssetComponent.h"

#include <array>

#include "promo/engine/PromoManager.h"

namespace Orvex::PromoSystem {

namespace {

constexpr std::array<PromoSetter, 2> Setters = {
    MakePromoSetter<&AssetComponentBase::SetAssetName>("SetAssetName"),
    MakePromoSetter<&AssetComponentBase::SetAssetBundleName>("SetAssetBundleName"),
};

}  // namespace

const PromoSetter* AssetComponentBase::FindPromoSetter(std::string_view name) const { return FindIn(Setters, name); }

DeliveryDelegate& AssetComponentBase::Delivery() {
    DeliveryDelegate* delivery = PromoManager::DeliveryDelegate();
    if (delivery == nullptr) {
        throw Platform::InvalidOperationException("AssetComponent: no delivery hook is installed");
    }
    return *delivery;
}

void AssetComponentBase::ReleaseUnused(const AssetKey& key) {
    if (DeliveryDelegate* delivery = PromoManager::DeliveryDelegate()) {
        delivery->UnloadGameAsset(key.first, key.second);
    }
}

}  // namespace Orvex::PromoSystem
