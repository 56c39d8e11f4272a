#pragma once

#include <cstdint>
#include <string>

#include "monetization/purchases/PurchaseCompleteConfigurationData.h"

namespace Platform {
class GameObject;
}

namespace Orvex::PurchaseComplete {

// One card of the list: its own copy of the configuration it was made from,
// with the card's transaction id and product id put into the copy's sets
// under the configuration's labels. The configuration it was copied from is
// not changed.
class PurchaseCompleteModel {
public:
    PurchaseCompleteModel() = default;
    // Copies `configuration`, then sets, in the copy's sets, the entry named
    // by its labelToInjectTransactionId to `transactionId` and then the entry
    // named by its labelToInjectProductId to `productId` (replacing entries
    // of those keys).
    PurchaseCompleteModel(const PurchaseCompleteConfigurationData& configuration,
                          const std::string& transactionId, const std::string& productId);

    // The identity of a layout template: cards of equal ids share a layout
    // and so a card view. 0 for no template.
    [[nodiscard]] static std::int32_t LayoutIdentity(const Platform::GameObject* layoutTemplate) noexcept;

    // The identity of the card's layout template (LayoutIdentity).
    std::int32_t Id = 0;
    ::Orvex::PurchaseComplete::PurchaseCompleteConfigurationData PurchaseCompleteConfigurationData;
};

}  // namespace Orvex::PurchaseComplete
