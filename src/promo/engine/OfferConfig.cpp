#include "promo/engine/OfferConfig.h"

#include <array>
#include <exception>

#include "platform/log/Log.h"
#include "promo/engine/CampaignContent.h"
#include "promo/engine/Offer.h"
#include "promo/engine/PromoDelegates.h"
#include "promo/engine/PromoManager.h"

namespace Orvex::PromoSystem {

namespace {

// A list of records from a data access: none empties the list; every element
// must be a record the reader takes.
template <class T, class Read>
DataAccessWriteResult SetRecordList(std::vector<T>& property, const DataAccessValue& value, Read read) {
    if (value.IsNone()) {
        property.clear();
        return DataAccessWriteResult::Written;
    }
    std::vector<T> result;
    auto take = [&](const DataAccessValue& element) {
        const auto* record = element.TryGet<DataAccessValue::Record>();
        if (record == nullptr) return false;
        auto item = read(Core::Json::Value(*record));
        if (!item) return false;
        result.push_back(std::move(*item));
        return true;
    };
    if (const auto* array = value.TryGet<DataAccessValue::Array>()) {
        for (const DataAccessValue& element : *array) {
            if (!take(element)) return DataAccessWriteResult::WrongKind;
        }
    } else if (!take(value)) {
        return DataAccessWriteResult::WrongKind;
    }
    property = std::move(result);
    return DataAccessWriteResult::Written;
}

OfferConfig* AsConfig(DataAccessTarget& target) { return dynamic_cast<OfferConfig*>(&target); }

template <bool OfferConfig::*Member>
DataAccessWriteResult SetFlag(DataAccessTarget& target, const DataAccessValue& value) {
    auto* config = AsConfig(target);
    return config != nullptr ? SetBool(config->*Member, value) : DataAccessWriteResult::WrongKind;
}

DataAccessWriteResult SetStoreChanges(DataAccessTarget& target, const DataAccessValue& value) {
    auto* config = AsConfig(target);
    if (config == nullptr) return DataAccessWriteResult::WrongKind;
    return SetRecordList(config->storeChanges, value, CampaignContent::ReadStoreChanges);
}

DataAccessWriteResult SetActionConfigs(DataAccessTarget& target, const DataAccessValue& value) {
    auto* config = AsConfig(target);
    if (config == nullptr) return DataAccessWriteResult::WrongKind;
    return SetRecordList(config->actionConfigs, value, CampaignContent::ReadActionConfig);
}

DataAccessWriteResult SetDisplayConfigs(DataAccessTarget& target, const DataAccessValue& value) {
    auto* config = AsConfig(target);
    if (config == nullptr) return DataAccessWriteResult::WrongKind;
    return SetRecordList(config->displayConfigs, value, CampaignContent::ReadDisplayConfig);
}

constexpr std::array<DataAccessProperty, 7> OfferConfigProperties{{
    {"ShouldInstanceOffer", SetFlag<&OfferConfig::shouldInstanceOffer>},
    {"IsAuto", SetFlag<&OfferConfig::isAuto>},
    {"IsVisible", SetFlag<&OfferConfig::isVisible>},
    {"IsEnabled", SetFlag<&OfferConfig::isEnabled>},
    {"StoreChanges", SetStoreChanges},
    {"ActionConfigs", SetActionConfigs},
    {"DisplayConfigs", SetDisplayConfigs},
}};

DataAccessWriteResult SetPersistentDependencies(DataAccessTarget& target, const DataAccessValue& value) {
    auto* file = dynamic_cast<PackageFile*>(&target);
    return file != nullptr ? SetStringList(file->persistentDependencies, value)
                           : DataAccessWriteResult::WrongKind;
}
DataAccessWriteResult SetImplicitDependencies(DataAccessTarget& target, const DataAccessValue& value) {
    auto* file = dynamic_cast<PackageFile*>(&target);
    return file != nullptr ? SetStringList(file->implicitDependencies, value)
                           : DataAccessWriteResult::WrongKind;
}
DataAccessWriteResult SetDownloadList(DataAccessTarget& target, const DataAccessValue& value) {
    auto* file = dynamic_cast<PackageFile*>(&target);
    return file != nullptr ? SetStringList(file->downloadList, value) : DataAccessWriteResult::WrongKind;
}

constexpr std::array<DataAccessProperty, 3> PackageFileProperties{{
    {"PersistentDependencies", SetPersistentDependencies},
    {"ImplicitDependencies", SetImplicitDependencies},
    {"DownloadList", SetDownloadList},
}};

}  // namespace

std::string DisplayType::GetName() const {
    if (LayoutDelegate* layout = PromoManager::LayoutDelegate()) {
        const auto& types = layout->GetPromotionDisplayTypes();
        if (auto it = types.find(layoutType); it != types.end()) return it->second;
    }
    return "Error";
}

std::size_t StoreChanges::GetHashCode() const noexcept {
    const std::hash<std::string> hash;
    return hash(ProductToDeactivate) + 7 * hash(ProductToActivate);
}

void PromotionDisplayConfig::SyncSetsDataToJson() { setsDataJsonString = Core::Json::Serialize(setsData); }

void PromotionDisplayConfig::SyncSetsDataFromJson() {
    setsData.Clear();
    if (setsDataJsonString.empty()) return;
    try {
        Core::Json::Value json = Core::Json::Deserialize(setsDataJsonString);
        if (json.Is<Core::Json::Map>()) {
            setsData = json.Get<Core::Json::Map>();
            return;
        }
    } catch (const std::exception&) {
    }
    Platform::Log::Error("PromotionDisplayConfig: setsDataJsonString of " + AssetPath +
                         " is not a JSON object");
}

const DataAccessProperty* PackageFile::FindDataAccessProperty(std::string_view name) const {
    return FindIn(PackageFileProperties, name);
}

const DataAccessProperty* OfferConfig::FindDataAccessProperty(std::string_view name) const {
    return FindIn(OfferConfigProperties, name);
}

void OfferConfig::ProcessDataAccesses(std::span<const std::string_view> propertyNames) {
    ::Orvex::PromoSystem::ProcessDataAccesses(DataAccessDictionary, propertyNames, *this);
}

void OfferConfig::ProcessDataAccess(std::string_view propertyName) {
    ProcessDataAccesses(std::span<const std::string_view>(&propertyName, 1));
}

std::unique_ptr<Offer> OfferConfig::InstantiateOffer() {
    static constexpr std::array<std::string_view, 3> Names{"ShouldInstanceOffer", "StoreChanges",
                                                           "NotificationConfigs"};
    ProcessDataAccesses(Names);
    if (!shouldInstanceOffer) return nullptr;
    return std::make_unique<Offer>(shared_from_this());
}

bool OfferConfig::GetAction(std::string_view actionId, ActionConfig& actionConfig) {
    ProcessDataAccess("ActionConfigs");
    for (const ActionConfig& action : actionConfigs) {
        if (action.ActionId == actionId) {
            actionConfig = action;
            return true;
        }
    }
    actionConfig = ActionConfig{};
    return false;
}

void ApplyAuthoringRules(OfferConfig& config, std::string_view assetName) {
    if (!config.offerId || config.offerId->empty()) config.offerId = std::string(assetName);
    if (config.endOfActivationDate < 0) config.endOfActivationDate = config.endDate;
    if (config.endDate >= 1) {
        if (config.endDate < config.startDate) Platform::Log::Warning("EndDate must be later than startDate");
        if (config.endOfActivationDate > config.endDate || config.endOfActivationDate <= config.startDate) {
            Platform::Log::Warning(
                "EndOfActivationDate must be earlier than endDate and later than startDate");
            config.endOfActivationDate = config.endDate;
        }
    }
    if (config.resumeTriggerConfig && !config.interruptTriggerConfig) {
        Platform::Log::Error("Resume trigger requires an interrupt trigger to be defined - " +
                             config.offerName);
    }
}

}  // namespace Orvex::PromoSystem
