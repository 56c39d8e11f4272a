#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/Json.h"
#include "promo/engine/DataAccess.h"
#include "promo/engine/triggers/TriggerConfig.h"

namespace Orvex::PromoSystem {

class Offer;

enum class OfferType : std::int32_t { None = 0, Information = 50, TimeBased = 100, Triggered = 150 };
enum class TernaryBoolean : std::int32_t { Default = 0, Yes = 10, No = 20 };
// A display's setting over its component's: the component's decides when
// the display says Default.
[[nodiscard]] constexpr bool ResolveTernary(TernaryBoolean display, TernaryBoolean component) noexcept {
    return display == TernaryBoolean::Default ? component == TernaryBoolean::Yes
                                              : display == TernaryBoolean::Yes;
}
enum class NotificationType : std::int32_t {
    BeforeBegin = 0,
    AfterBegin = 1,
    BeforeEnd = 2,
    AfterStartDate = 3,
    BeforeEndDate = 4
};

// Links an offer's displays to the display components that show them. Equal
// and hashed by layoutType alone; the name comes from the layout hook's
// registry.
class DisplayType {
public:
    static constexpr std::int32_t InvalidValue = INT32_MIN;

    constexpr DisplayType() noexcept = default;
    constexpr explicit DisplayType(std::int32_t value) noexcept : layoutType(value) {}

    [[nodiscard]] constexpr std::int32_t LayoutType() const noexcept { return layoutType; }
    // The registered name of the value, "Error" when it has none.
    [[nodiscard]] std::string GetName() const;
    [[nodiscard]] bool Equals(const DisplayType& other) const noexcept {
        return layoutType == other.layoutType;
    }
    [[nodiscard]] std::size_t GetHashCode() const noexcept { return static_cast<std::size_t>(layoutType); }

    friend constexpr bool operator==(DisplayType a, DisplayType b) noexcept {
        return a.layoutType == b.layoutType;
    }
    friend constexpr auto operator<=>(DisplayType a, DisplayType b) noexcept {
        return a.layoutType <=> b.layoutType;
    }

    std::int32_t layoutType = InvalidValue;
};

// A display type as authored for the layout hook.
class LayoutDelegateDisplayType {
public:
    LayoutDelegateDisplayType() = default;
    LayoutDelegateDisplayType(std::string name, std::int32_t value) : name(std::move(name)), value(value) {}
    [[nodiscard]] const std::string& Name() const noexcept { return name; }
    [[nodiscard]] std::int32_t Value() const noexcept { return value; }

    std::string name;
    std::int32_t value = 0;
};

// The data asset listing the display types by name and value.
struct UpdatableLayoutDelegateDisplayTypes {
    std::vector<LayoutDelegateDisplayType> displayTypes;
    [[nodiscard]] const std::vector<LayoutDelegateDisplayType>& DisplayTypes() const noexcept {
        return displayTypes;
    }
};

struct StoreChanges {
    std::string ProductToActivate;
    std::string ProductToDeactivate;

    friend bool operator==(const StoreChanges&, const StoreChanges&) = default;
    [[nodiscard]] std::size_t GetHashCode() const noexcept;
};

struct ActionConfig {
    std::int32_t ActionLimit = 0;  // 0: unlimited
    bool ActionDismissesVisual = false;
    bool LimitDismissesVisual = false;
    bool LimitDeactivatesOffer = false;
    bool LimitKillsOffer = false;
    std::string ActionId;
    std::string MethodName;
    std::string Parameter;
    std::string OfferName;

    friend bool operator==(const ActionConfig&, const ActionConfig&) = default;
};

struct NotificationConfig {
    std::string Identifier;
    std::string Message;  // a localization key
    ::Orvex::PromoSystem::NotificationType NotificationType = NotificationType::BeforeBegin;
    std::int32_t DeltaTime = 0;

    friend bool operator==(const NotificationConfig&, const NotificationConfig&) = default;
};

// One display of an offer. setsData travels as setsDataJsonString in stored
// and downloaded form (SyncSetsDataToJson / SyncSetsDataFromJson).
struct PromotionDisplayConfig {
    DisplayType Type;
    std::string AssetPath;
    TernaryBoolean SendAnalyticsEvents = TernaryBoolean::Default;
    TernaryBoolean KeepInFocusIfDeactivatedWhileOnFocus = TernaryBoolean::Default;
    Core::Json::Map setsData;
    std::string setsDataJsonString;

    void SyncSetsDataToJson();
    // Malformed text or text that is not an object logs an error and leaves
    // setsData empty.
    void SyncSetsDataFromJson();
};

struct PromoPackageInfo {
    std::string CampaignId;
    std::string ManifestName;
    std::int64_t DownloadDate = -1;
    bool UserDefinedDownloadDate = false;
    std::int64_t ExpireDate = -1;
    bool UserDefinedExpireDate = false;
};

// The package list of a content release ("CampaignsInfo").
class PackageFile final : public DataAccessTarget {
public:
    std::int32_t DownloadOffset = 0;
    std::vector<PromoPackageInfo> Packages;
    std::vector<std::string> persistentDependencies;
    std::vector<std::string> implicitDependencies;
    std::vector<std::string> downloadList;
    ::Orvex::PromoSystem::DataAccessDictionary DataAccessDictionary;

    // "PersistentDependencies", "ImplicitDependencies", "DownloadList".
    [[nodiscard]] const DataAccessProperty* FindDataAccessProperty(std::string_view name) const override;
};

// One offer of a campaign. Shared by its offer and the promotion system; data
// accesses rewrite its read-write properties when they are processed.
class OfferConfig final : public DataAccessTarget, public std::enable_shared_from_this<OfferConfig> {
public:
    static constexpr std::string_view DefaultCampaignId = "DefaultPack";

    bool shouldInstanceOffer = true;
    std::string offerName;
    std::string campaignId{DefaultCampaignId};
    ::Orvex::PromoSystem::OfferType offerType = OfferType::None;
    bool shouldSkipSaveState = false;
    std::int32_t badgePriority = 0;
    bool isAuto = false;
    bool isVisible = true;
    bool isEnabled = true;
    std::vector<PromotionDisplayConfig> displayConfigs;
    std::int64_t startDate = -1;
    std::int64_t endOfActivationDate = -1;
    std::int64_t endDate = -1;
    std::shared_ptr<TriggerConfig> startTriggerConfig;
    std::shared_ptr<TriggerConfig> wakeUpTriggerConfig;
    std::shared_ptr<TriggerConfig> badgeEndTriggerConfig;
    std::shared_ptr<TriggerConfig> interruptTriggerConfig;
    std::shared_ptr<TriggerConfig> resumeTriggerConfig;
    std::shared_ptr<TriggerConfig> killTriggerConfig;
    std::shared_ptr<TriggerConfig> resetTriggerConfig;
    std::shared_ptr<TriggerConfig> popupTriggerConfig;
    std::optional<std::string> offerId;
    std::optional<std::string> familyId;
    std::optional<std::string> subFamilyId;
    std::vector<::Orvex::PromoSystem::StoreChanges> storeChanges;
    std::vector<ActionConfig> actionConfigs;
    std::vector<NotificationConfig> notificationConfigs;
    std::vector<std::string> persistenceKeyIds;
    ::Orvex::PromoSystem::DataAccessDictionary DataAccessDictionary;

    // Read-only properties.
    [[nodiscard]] const std::string& OfferName() const noexcept { return offerName; }
    [[nodiscard]] const std::string& CampaignId() const noexcept { return campaignId; }
    [[nodiscard]] ::Orvex::PromoSystem::OfferType OfferType() const noexcept { return offerType; }
    [[nodiscard]] bool ShouldSkipSaveState() const noexcept { return shouldSkipSaveState; }
    [[nodiscard]] std::int32_t OfferPriority() const noexcept { return badgePriority; }
    [[nodiscard]] std::int64_t StartDate() const noexcept { return startDate; }
    [[nodiscard]] std::int64_t EndDate() const noexcept { return endDate; }
    [[nodiscard]] std::int64_t EndOfActivationDate() const noexcept { return endOfActivationDate; }
    // The stored-record key: offerId, or "" when unset.
    [[nodiscard]] std::string OfferId() const { return offerId.value_or(std::string{}); }

    // Processes the data accesses under the names, in order.
    void ProcessDataAccesses(std::span<const std::string_view> propertyNames);
    void ProcessDataAccess(std::string_view propertyName);

    // A new offer, or null when ShouldInstanceOffer (after its data access)
    // is false. The config must be held by a shared pointer.
    [[nodiscard]] std::unique_ptr<Offer> InstantiateOffer();
    // The first action with that id, after re-evaluating ActionConfigs.
    [[nodiscard]] bool GetAction(std::string_view actionId, ActionConfig& actionConfig);

    // Writable properties (the read-write ones): ShouldInstanceOffer, IsAuto,
    // IsVisible, IsEnabled, StoreChanges, ActionConfigs, DisplayConfigs. A
    // data access under another name is logged and writes nothing.
    [[nodiscard]] const DataAccessProperty* FindDataAccessProperty(std::string_view name) const override;
};

// The authoring rules of an offer configuration, applied by the content
// check: an empty offerId becomes `assetName`; a negative endOfActivationDate
// becomes endDate; inconsistent dates are warned about and endOfActivationDate
// corrected; a resume trigger without an interrupt trigger is logged as an
// error (the configuration is kept: the resume trigger then never matters).
void ApplyAuthoringRules(OfferConfig& config, std::string_view assetName);

}  // namespace Orvex::PromoSystem

template <>
struct std::hash<Orvex::PromoSystem::DisplayType> {
    std::size_t operator()(Orvex::PromoSystem::DisplayType type) const noexcept { return type.GetHashCode(); }
};
