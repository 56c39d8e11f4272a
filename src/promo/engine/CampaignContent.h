#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "core/util/Json.h"
#include "promo/engine/OfferConfig.h"

namespace Orvex::PromoSystem {

// Reads downloaded campaign content: the package list and offer
// configurations as JSON objects whose members carry the records' field
// names. Content is untrusted: every reader checks kinds and sizes, logs what
// it refuses and never throws. A trigger configuration names its kind in
// "kind" (TriggerOnDate, TriggerOnRecurringDate, TriggerOnDeltaTime,
// TriggerOnEvent, TriggerOnNestedAndTriggers, TriggerOnNestedOrTriggers,
// TriggerOnNestedSequencedTriggers); any other kind refuses that configuration.
class CampaignContent {
public:
    // Lists longer than this are refused (bounded work per record).
    static constexpr std::size_t MaxListLength = 4096;
    // Composite trigger configurations nest at most this deep.
    static constexpr int MaxTriggerDepth = 32;

    CampaignContent() = delete;

    [[nodiscard]] static std::optional<PackageFile> ReadPackageFile(std::string_view jsonText);
    // An offer configuration; `assetName` becomes offerName. The authoring
    // rules are applied (ApplyAuthoringRules). Null when refused.
    [[nodiscard]] static std::shared_ptr<OfferConfig> ReadOfferConfig(std::string_view jsonText,
                                                                      std::string_view assetName);
    [[nodiscard]] static std::shared_ptr<OfferConfig> ReadOfferConfigValue(const Core::Json::Value& json,
                                                                           std::string_view assetName);
    // A display-type asset: {"displayTypes": [{"name", "value"}...]}.
    [[nodiscard]] static std::optional<UpdatableLayoutDelegateDisplayTypes> ReadDisplayTypes(
        std::string_view jsonText);

    // Single records, as content and data accesses carry them.
    [[nodiscard]] static std::optional<ActionConfig> ReadActionConfig(const Core::Json::Value& json);
    [[nodiscard]] static std::optional<PromotionDisplayConfig> ReadDisplayConfig(
        const Core::Json::Value& json);
    [[nodiscard]] static std::optional<StoreChanges> ReadStoreChanges(const Core::Json::Value& json);
    [[nodiscard]] static std::optional<NotificationConfig> ReadNotificationConfig(
        const Core::Json::Value& json);
    [[nodiscard]] static std::shared_ptr<TriggerConfig> ReadTriggerConfig(const Core::Json::Value& json,
                                                                          int depth = 0);
    [[nodiscard]] static std::optional<DataAccessDictionary> ReadDataAccessDictionary(
        const Core::Json::Value& json);
};

}  // namespace Orvex::PromoSystem
