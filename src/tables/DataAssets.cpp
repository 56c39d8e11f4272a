/*
 * Fills the small data assets from their JSON and gives access to them. RegisterDataAssetTypes
 * makes the kinds known first; after that the registry finds collections and their items by
 * identifier, while the built-in resources create plain assets through a reader function. A
 * located object joins the two paths: it is a collection item whose text names a built-in
 * resource. Country flags take a third path, through asset addressing.
 */
#include "tables/DataAssets.h"

#include <exception>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "core/environment/ZQAddressedAssets.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/DataAssetReading.h"
#include "platform/engine/Resources.h"
#include "platform/log/Log.h"
#include "tables/Feature.h"

namespace Corvalis::Configuration {

namespace {

using Platform::Assets::DataAssetRegistry;
using Platform::Assets::FixedDataAsset;

using Platform::Assets::ReadMember;

// Whether a load failed only because the content holds nothing at the key.
bool IsMissingLocation(const std::exception_ptr& failure) {
    // Rethrowing a null exception pointer is undefined, so it is ruled out first.
    if (failure == nullptr) return false;
    try {
        // An exception_ptr does not reveal its type, so the failure is thrown again locally and
        // sorted by the handlers; neither lets it escape.
        std::rethrow_exception(failure);
    } catch (const Platform::Assets::InvalidKeyException&) {
        return true;
    } catch (...) {
        return false;
    }
}

// Registers a reader that creates a T and fills it from the resource's data. T needs a
// DataTypeName, a default constructor and a ReadData member. A standard exception while reading is
// logged and becomes a null asset, so a half-filled object is not handed out.
template <class T>
void RegisterResourceType() {
    Platform::Resources::RegisterDataType(T::DataTypeName, [](const nlohmann::json& data) {
        auto asset = std::make_unique<T>();
        try {
            asset->ReadData(data);
        } catch (const std::exception& error) {
            Platform::Log::Error(std::string("[DataAssets] A ") + T::DataTypeName +
                                 " resource does not read: " + error.what());
            // Both returns name the same pointer type, because the lambda's return type is deduced
            // and must agree.
            return std::unique_ptr<Platform::Asset>();
        }
        return std::unique_ptr<Platform::Asset>(std::move(asset));
    });
}

}  // namespace

// ---- plain data assets ------------------------------------------------------------

void BuildNumberVariable::ReadData(const nlohmann::json& data) {
    ReadMember(data, "BuildNumber", buildNumber);
}

void RewardCardDisplayReference::ReadData(const nlohmann::json& data) {
    ReadMember(data, "RewardCardSpriteDisplay", rewardCardSpriteDisplay);
}

void ProductCategories::ReadData(const nlohmann::json& data) {
    auto list = data.find("Items");
    // Without "Items" the present list is left as it is.
    if (list == data.end()) return;
    // Cleared so that a second read replaces the categories instead of appending to them. This
    // happens before the type check in the next line: if "Items" is not an array, get_ref throws
    // and the list stays empty.
    items.clear();
    for (const nlohmann::json& entry : list->get_ref<const nlohmann::json::array_t&>()) {
        ProductCategory category;
        ReadMember(entry, "corvaProducts", category.corvaProducts);
        items.push_back(std::move(category));
    }
}

// ---- located objects --------------------------------------------------------------

Platform::Asset* LocatedObject::Object() const {
    // An item without a resource name has no object, and the resource lookup is not tried.
    if (objectReference.empty()) return nullptr;
    return Platform::Resources::LoadAsset(objectReference);
}

LocatedObject* LocatedObject::RewardCardDisplayTemplate() {
    // The static lives as long as the process and is shared by all calls; Get is asked each time,
    // so callers should not keep their own static copy of the pointer. The other fixed-item
    // accessors follow the same pattern, differing in collection and item identifier.
    static FixedDataAsset<LocatedObject> item(AssetLocator::CollectionIdentifier,
                                              RewardCardDisplayTemplateIdentifier);
    return item.Get();
}

LocatedObject* LocatedObject::BuildNumber() {
    static FixedDataAsset<LocatedObject> item(AssetLocator::CollectionIdentifier, BuildNumberIdentifier);
    return item.Get();
}

void LocatedObject::ReadData(const nlohmann::json& data) {
    ReadMember(data, "ObjectReference", objectReference);
}

AssetLocator* AssetLocator::Values() {
    return DataAssetRegistry::FindCollection<AssetLocator>(CollectionIdentifier);
}

// ---- texts ------------------------------------------------------------------------

ScriptableString* ScriptableString::ProfilePic() {
    static FixedDataAsset<ScriptableString> item(ScriptableStrings::CollectionIdentifier,
                                                 ProfilePicIdentifier);
    return item.Get();
}

ScriptableString* ScriptableString::RatePopUpAppleUrl() {
    static FixedDataAsset<ScriptableString> item(ScriptableStrings::CollectionIdentifier,
                                                 RatePopUpAppleUrlIdentifier);
    return item.Get();
}

void ScriptableString::ReadData(const nlohmann::json& data) { ReadMember(data, "string", string); }

ScriptableStrings* ScriptableStrings::Values() {
    return DataAssetRegistry::FindCollection<ScriptableStrings>(CollectionIdentifier);
}

// ---- countries --------------------------------------------------------------------

std::shared_ptr<Platform::Assets::LoadedAsset> CountryInfo::Flag() const {
    // A country without a flag key gives no picture and logs nothing, unlike the failures below.
    if (flag.empty()) return nullptr;
    auto load =
        Orvex::AddressedAssets::ZQAddressedAssets::LoadAssetAsync<Platform::Assets::LoadedAsset>(flag);
    // Completion is tested before the status and the result are read. A load still running is
    // given up for this call only; a later call asks again and can succeed.
    if (!load.IsDone()) {
        Platform::Log::Warning("[CountryInfo] The flag " + flag + " of " + code +
                               " is not loaded yet; no flag is shown.");
        return nullptr;
    }
    if (load.Status() != Platform::Assets::AsyncOperationStatus::Succeeded) {
        const std::exception_ptr failure = load.OperationException();
        // A missing picture is an expected state of the content and is reported quietly; any other
        // failure gets a warning on each call.
        if (IsMissingLocation(failure)) {
            // The installed content ships no picture for this flag (the
            // bundled content has none): no flag is shown.
            if (!std::exchange(missingFlagSaid_, true)) {
                Platform::Log::Debug("[CountryInfo] The content has no flag " + flag + " of " + code +
                                     "; no flag is shown.");
            }
            return nullptr;
        }
        Platform::Log::Warning("[CountryInfo] The flag " + flag + " of " + code +
                               " did not load: " + Platform::Log::DescribeException(failure));
        return nullptr;
    }
    return load.Result();
}

void CountryInfo::ReadData(const nlohmann::json& data) {
    // The key strings must match the content's spelling exactly, "languangeName" included.
    ReadMember(data, "code", code);
    ReadMember(data, "name", name);
    ReadMember(data, "languangeName", languangeName);
    ReadMember(data, "flag", flag);
}

CountryInfoCollection* CountryInfoCollection::Values() {
    return DataAssetRegistry::FindCollection<CountryInfoCollection>(CollectionIdentifier);
}

// ---- daily-deal icon presets ----------------------------------------------------------

DailyDealsIconPreset* DailyDealsIconPreset::Equipment() {
    static FixedDataAsset<DailyDealsIconPreset> item(DailyDealsIconPresets::CollectionIdentifier,
                                                     EquipmentIdentifier);
    return item.Get();
}

DailyDealsIconPreset* DailyDealsIconPreset::Character() {
    static FixedDataAsset<DailyDealsIconPreset> item(DailyDealsIconPresets::CollectionIdentifier,
                                                     CharacterIdentifier);
    return item.Get();
}

DailyDealsIconPreset* DailyDealsIconPreset::Power() {
    static FixedDataAsset<DailyDealsIconPreset> item(DailyDealsIconPresets::CollectionIdentifier,
                                                     PowerIdentifier);
    return item.Get();
}

DailyDealsIconPreset* DailyDealsIconPreset::Currency() {
    static FixedDataAsset<DailyDealsIconPreset> item(DailyDealsIconPresets::CollectionIdentifier,
                                                     CurrencyIdentifier);
    return item.Get();
}

const CorvaEnvironmentSettings* CorvaEnvironmentSettings::Selected() {
    const Orvex::Core::BuildEnvironmentRouter* router = Orvex::Core::BuildEnvironmentRouter::Instance();
    // A missing router and a router without matching settings both reach the caller as null, so
    // the result must be checked before use.
    return router != nullptr ? router->Get<CorvaEnvironmentSettings>() : nullptr;
}

void CorvaEnvironmentSettings::ReadData(const nlohmann::json& data) {
    // The qualified call reads the part shared by all environments; leaving it out would lose
    // those values, since the lines below cover only the members of this class.
    BuildEnvironmentSettings::ReadData(data);
    ReadMember(data, "ostrelMetricsEndpoint", ostrelMetricsEndpoint);

    ReadMember(data, "ironSourceAppKeyAndroid", ironSourceAppKeyAndroid);
    ReadMember(data, "ironSourceAppKeyIos", ironSourceAppKeyIos);
    ReadMember(data, "adMobAppIdAndroid", adMobAppIdAndroid);
    ReadMember(data, "adMobAppIdIos", adMobAppIdIos);
    ReadMember(data, "ostrelStagingApiKey", ostrelStagingApiKey);
    ReadMember(data, "ostrelStagingHmacKey", ostrelStagingHmacKey);
    ReadMember(data, "ostrelProductionApiKey", ostrelProductionApiKey);
    ReadMember(data, "ostrelProductionHmacKey", ostrelProductionHmacKey);
    ReadMember(data, "appsflyerDevKey", appsflyerDevKey);
    ReadMember(data, "appsflyerAndroidPublicKey", appsflyerAndroidPublicKey);
    ReadMember(data, "appsflyerIosAppId", appsflyerIosAppId);
    ReadMember(data, "attributionEndpoint", attributionEndpoint);
    ReadMember(data, "ostrelIntakeDomainSuffix", ostrelIntakeDomainSuffix);
    ReadMember(data, "ostrelIntakeEndpoint", ostrelIntakeEndpoint);
}

void DailyDealsIconPreset::ReadData(const nlohmann::json& data) {
    ReadMember(data, "scale", scale);
    // The offset is optional: a new preset read from {"scale": 1.2} has scale 1.2 and keeps the
    // offset x 0, y 0.
    if (auto offset = data.find("positionOffset"); offset != data.end()) {
        ReadMember(*offset, "x", positionOffset.x);
        ReadMember(*offset, "y", positionOffset.y);
    }
}

DailyDealsIconPresets* DailyDealsIconPresets::Values() {
    return DataAssetRegistry::FindCollection<DailyDealsIconPresets>(CollectionIdentifier);
}

DailyDealsIconPreset* DailyDealsIconPresets::GetItem(const std::string& presetName) {
    static Platform::Handle<DailyDealsIconPresets> builtFrom;
    static std::map<std::string, Platform::Handle<DailyDealsIconPreset>> nameToPreset;
    // The handle is null before the first build and again once the collection it was built from is
    // gone; both cases lead to a rebuild. The two statics have no lock and rely on main-thread
    // use.
    if (builtFrom.Get() == nullptr) {
        // Cleared before the collection is looked up, so entries of an earlier collection do not
        // survive even when no new one is found.
        nameToPreset.clear();
        DailyDealsIconPresets* presets = Values();
        // builtFrom is still null on this return, so the next call tries again instead of
        // remembering an empty map.
        if (presets == nullptr) return nullptr;
        builtFrom = Platform::Handle<DailyDealsIconPresets>(presets);
        for (DailyDealsIconPreset* preset : presets->ItemsOf<DailyDealsIconPreset>()) {
            // try_emplace leaves an existing entry alone, which is what lets the first of two
            // equal names win.
            nameToPreset.try_emplace(preset->Name(), preset);
        }
    }
    auto it = nameToPreset.find(presetName);
    // The map holds handles, so a preset that no longer exists comes back as null, just like an
    // unknown name.
    return it == nameToPreset.end() ? nullptr : it->second.Get();
}

// ---- registration -----------------------------------------------------------------

void RegisterDataAssetTypes() {
    static std::once_flag once;
    // Concurrent callers wait here until the first has finished, so the kinds are registered when
    // any call returns. If the registration throws, the flag stays unset and a later call runs it
    // again.
    std::call_once(once, [] {
        // Item and collection kinds are registered in pairs under their TypeName; a new collection
        // of a new item kind needs both lines.
        DataAssetRegistry::RegisterItemType<Feature>(Feature::TypeName);
        DataAssetRegistry::RegisterCollectionType<KillSwitches>(KillSwitches::TypeName);
        DataAssetRegistry::RegisterItemType<LocatedObject>(LocatedObject::TypeName);
        DataAssetRegistry::RegisterCollectionType<AssetLocator>(AssetLocator::TypeName);
        DataAssetRegistry::RegisterItemType<ScriptableString>(ScriptableString::TypeName);
        DataAssetRegistry::RegisterCollectionType<ScriptableStrings>(ScriptableStrings::TypeName);
        DataAssetRegistry::RegisterItemType<CountryInfo>(CountryInfo::TypeName);
        DataAssetRegistry::RegisterCollectionType<CountryInfoCollection>(CountryInfoCollection::TypeName);
        DataAssetRegistry::RegisterItemType<DailyDealsIconPreset>(DailyDealsIconPreset::TypeName);
        DataAssetRegistry::RegisterCollectionType<DailyDealsIconPresets>(DailyDealsIconPresets::TypeName);

        // These are not collection items: they go to the built-in resources under their
        // DataTypeName.
        RegisterResourceType<BuildNumberVariable>();
        RegisterResourceType<RewardCardDisplayReference>();
        RegisterResourceType<ProductCategories>();
        RegisterResourceType<CorvaEnvironmentSettings>();
    });
}

}  // namespace Corvalis::Configuration
