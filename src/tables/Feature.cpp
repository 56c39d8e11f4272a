/*
 * Finds Feature items of the KillSwitches collection in two ways. The fixed accessors each keep a
 * function-local static asset made from an identifier and ask it for the item on every call.
 * Lookup by name goes through one process-wide map that GetItem fills from the collection and
 * refills once the collection it was built from is gone.
 */
#include "tables/Feature.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/engine/Object.h"

namespace Corvalis::Configuration {

namespace {

using Platform::Assets::FixedDataAsset;

FixedDataAsset<Feature> FixedFeature(const char* identifier) {
    return FixedDataAsset<Feature>(KillSwitches::CollectionIdentifier, identifier);
}

struct NameMap {
    bool hasInitialized = false;
    // Tells GetItem whether the map is still current: once Get() gives null, the entries are
    // dropped and built again.
    Platform::Handle<KillSwitches> builtFrom;
    std::map<std::string, Platform::Handle<Feature>> nameToFeature;
};

NameMap& TheNameMap() {
    static NameMap map;
    return map;
}

}  // namespace

void Feature::ReadData(const nlohmann::json& data) {
    // Without a "name" entry the name keeps its value; one that is not a string makes the json
    // library throw.
    if (auto it = data.find("name"); it != data.end()) name = it->get<std::string>();
}

Feature* Feature::Gdpr() {
    static FixedDataAsset<Feature> item = FixedFeature(GdprIdentifier);
    return item.Get();
}
Feature* Feature::Gacha() {
    static FixedDataAsset<Feature> item = FixedFeature(GachaIdentifier);
    return item.Get();
}
Feature* Feature::ProgressiveAds() {
    static FixedDataAsset<Feature> item = FixedFeature(ProgressiveAdsIdentifier);
    return item.Get();
}
Feature* Feature::Interstitials() {
    static FixedDataAsset<Feature> item = FixedFeature(InterstitialsIdentifier);
    return item.Get();
}
Feature* Feature::Localisation() {
    static FixedDataAsset<Feature> item = FixedFeature(LocalisationIdentifier);
    return item.Get();
}

KillSwitches* KillSwitches::Values() {
    return Platform::Assets::DataAssetRegistry::FindCollection<KillSwitches>(CollectionIdentifier);
}

Feature* KillSwitches::GetItem(const std::string& name) {
    NameMap& map = TheNameMap();
    if (!map.hasInitialized || map.builtFrom.Get() == nullptr) {
        map.nameToFeature.clear();
        map.builtFrom.Reset();
        KillSwitches* collection = Values();
        // With no collection the flag stays false, so the next call tries again instead of keeping
        // an empty map.
        map.hasInitialized = collection != nullptr;
        if (collection != nullptr) {
            map.builtFrom = Platform::Handle<KillSwitches>(collection);
            for (Feature* feature : collection->ItemsOf<Feature>()) {
                map.nameToFeature.try_emplace(feature->FeatureName(), feature);
            }
        }
    }
    auto it = map.nameToFeature.find(name);
    // An unknown name and a known one whose handle no longer resolves both give null.
    return it == map.nameToFeature.end() ? nullptr : it->second.Get();
}

}  // namespace Corvalis::Configuration
