/*
 * Keeps each card layout's sets in step with their JSON text around storage, both for a single
 * layout and for each layout held in the dictionary's `values`.
 */
#include "monetization/purchases/PurchaseCompleteConfigurationData.h"

#include <utility>

namespace Orvex::PurchaseComplete {

void PurchaseCompleteConfigurationData::OnBeforeSerialize() {
    configurationJsonString = Core::Json::Serialize(Core::Json::Value(ConfigurationData));
}

void PurchaseCompleteConfigurationData::OnAfterDeserialize() {
    Core::Json::Value read;
    try {
        read = Core::Json::Deserialize(configurationJsonString);
    } catch (const Core::Json::FormatException&) {
        // A parse failure joins the path of text that holds no object, such as an array: the old
        // map is cleared.
        read = Core::Json::Value();
    }
    if (auto* map = read.TryGet<Core::Json::Map>()) {
        ConfigurationData = std::move(*map);
    } else {
        ConfigurationData.Clear();
    }
}

void ParamsConfiguration::OnBeforeSerialize() {
    SerializableDictionary::OnBeforeSerialize();
    for (PurchaseCompleteConfigurationData& value : values) value.OnBeforeSerialize();
}

void ParamsConfiguration::OnAfterDeserialize() {
    for (PurchaseCompleteConfigurationData& value : values) value.OnAfterDeserialize();
    SerializableDictionary::OnAfterDeserialize();
}

}  // namespace Orvex::PurchaseComplete
