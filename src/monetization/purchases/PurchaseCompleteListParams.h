#pragma once

#include "monetization/purchases/PurchaseCompleteConfigurationData.h"
#include "platform/ui/ScrollView.h"

namespace Orvex::PurchaseComplete {

// The settings of the purchase-complete list, set in the popup's template:
// the scroll view's own settings (padding, spacing, snapping; the item
// template is unused, each card comes from its layout's template) and the
// card layouts by configuration key with the layout of products no key fits.
// Both layout settings start empty.
struct PurchaseCompleteListParams : Platform::ScrollViewParameters {
    ::Orvex::PurchaseComplete::ParamsConfiguration paramsConfiguration;
    PurchaseCompleteConfigurationData defaultConfigurationData;

    [[nodiscard]] const ::Orvex::PurchaseComplete::ParamsConfiguration& ParamsConfiguration() const noexcept {
        return paramsConfiguration;
    }
    [[nodiscard]] const PurchaseCompleteConfigurationData& DefaultConfigurationData() const noexcept {
        return defaultConfigurationData;
    }
};

}  // namespace Orvex::PurchaseComplete
