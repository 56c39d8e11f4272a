#include "monetization/purchases/PurchaseCompleteModel.h"

#include "platform/engine/GameObject.h"

namespace Orvex::PurchaseComplete {

PurchaseCompleteModel::PurchaseCompleteModel(
    const ::Orvex::PurchaseComplete::PurchaseCompleteConfigurationData& configuration,
    const std::string& transactionId, const std::string& productId)
    : Id(LayoutIdentity(configuration.LayoutTemplate())), PurchaseCompleteConfigurationData(configuration) {
    Core::Json::Map& sets = PurchaseCompleteConfigurationData.ConfigurationData;
    sets.Set(PurchaseCompleteConfigurationData.LabelToInjectTransactionId(), transactionId);
    sets.Set(PurchaseCompleteConfigurationData.LabelToInjectProductId(), productId);
}

std::int32_t PurchaseCompleteModel::LayoutIdentity(const Platform::GameObject* layoutTemplate) noexcept {
    // Instance ids are handed out in sequence from 1, so their low 32 bits
    // tell the templates of one run apart.
    return layoutTemplate != nullptr ? static_cast<std::int32_t>(layoutTemplate->InstanceId()) : 0;
}

}  // namespace Orvex::PurchaseComplete
