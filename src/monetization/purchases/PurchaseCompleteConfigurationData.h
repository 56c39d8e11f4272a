#pragma once

#include <string>

#include "core/util/Json.h"
#include "core/util/SerializableDictionary.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace Orvex::PurchaseComplete {

// One card layout of the purchase-complete list: the card's template, the
// sets handed to the card's promo set component, and the two set keys under
// which a card's own transaction id and product id are put into its copy of
// those sets.
//
// Stored form: the sets are kept as compact JSON text in
// `configurationJsonString` (the core JSON writer, no type data), written by
// OnBeforeSerialize and read back by OnAfterDeserialize. The sets are plain
// JSON values, so a copy of the record (copy constructor) copies the template
// handle, both labels, the sets into a new map and the JSON text; copies
// share the template object, which the content owns and which outlives them.
class PurchaseCompleteConfigurationData {
public:
    PurchaseCompleteConfigurationData() = default;

    // The card's template (weak: reads as null once the content drops it).
    Platform::Handle<Platform::GameObject> layoutTemplate;
    std::string labelToInjectProductId;
    std::string labelToInjectTransactionId;
    // The sets information handed to the card's promo set component.
    Core::Json::Map ConfigurationData;
    // The stored form of ConfigurationData.
    std::string configurationJsonString;

    [[nodiscard]] Platform::GameObject* LayoutTemplate() const noexcept { return layoutTemplate.Get(); }
    [[nodiscard]] const std::string& LabelToInjectProductId() const noexcept {
        return labelToInjectProductId;
    }
    [[nodiscard]] const std::string& LabelToInjectTransactionId() const noexcept {
        return labelToInjectTransactionId;
    }

    // configurationJsonString becomes the JSON text of ConfigurationData.
    void OnBeforeSerialize();
    // ConfigurationData is read back from configurationJsonString. A text
    // that does not hold a JSON object (empty, malformed, another kind of
    // value) gives an empty map.
    void OnAfterDeserialize();
};

// The card layouts by configuration key, in the order the keys were stored;
// the list takes, for each product, the first key that fits it. Its stored
// form stores each layout's sets as JSON text too.
class ParamsConfiguration
    : public Core::SerializableDictionary<std::string, PurchaseCompleteConfigurationData> {
public:
    void OnBeforeSerialize();
    void OnAfterDeserialize();
};

}  // namespace Orvex::PurchaseComplete
