#pragma once

#include <string>

#include "platform/assets/DataAssetRegistry.h"

namespace Corvalis::Configuration {

// One part of the game that configuration can switch off: the privacy
// consent flow, card packs, progressive rewarded videos, interstitial ads or
// localisation. An item of the KillSwitches collection; its switch is the
// FeaturesSettings row whose id is the feature's name (KillSwitchChecker).
//
// Items live in the current engine (see DataAssetRegistry); the fixed
// accessors find theirs once and keep it for as long as that engine lives.
// Main thread.
class Feature final : public Platform::Assets::DataAssetItem {
public:
    static constexpr const char* TypeName = "Feature";
    static constexpr const char* GdprIdentifier = "5ece0d5cdb1348aca1b61ed862ce245e";
    static constexpr const char* GachaIdentifier = "b091d6921b5541e1846c1a54f94249ef";
    static constexpr const char* ProgressiveAdsIdentifier = "bc2adac5d5894ed5b38fb5cbd84722e4";
    static constexpr const char* InterstitialsIdentifier = "c943ca586d974b5f9418732865152e9c";
    static constexpr const char* LocalisationIdentifier = "a0b3f94a3fb24c9794ed409d25177c00";

    // The feature's name, set on the item ("data": {"name": ...}): the id of
    // its FeaturesSettings row.
    [[nodiscard]] const std::string& FeatureName() const noexcept { return name; }

    // The five fixed features; null when the content has no such item.
    [[nodiscard]] static Feature* Gdpr();
    [[nodiscard]] static Feature* Gacha();
    [[nodiscard]] static Feature* ProgressiveAds();
    [[nodiscard]] static Feature* Interstitials();
    [[nodiscard]] static Feature* Localisation();

    void ReadData(const nlohmann::json& data) override;

private:
    std::string name;
};

// The collection of every Feature item, with a lookup by feature name for
// callers that hold a name as text (the promotion engine's content).
class KillSwitches final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "KillSwitches";
    static constexpr const char* CollectionIdentifier = "cf4ad1aa3229453fb72829775d8083d8";

    // The collection of the current engine; null when the content has none.
    [[nodiscard]] static KillSwitches* Values();

    // The feature of that name; null for a name that is no feature (which
    // KillSwitchChecker treats as a feature that is off). The map from name
    // to feature is built on the first call, from every item in collection
    // order (the first of two items with one name wins), and kept: content
    // changes do not rebuild it, a new engine does.
    [[nodiscard]] static Feature* GetItem(const std::string& name);
};

// A serialisable reference to one Feature, for data assets and windows that
// name a feature.
class FeatureIndirectReference : public Platform::Assets::DataAssetIndirectReference<Feature> {
public:
    FeatureIndirectReference() = default;
    explicit FeatureIndirectReference(std::string itemIdentifier)
        : DataAssetIndirectReference(KillSwitches::CollectionIdentifier, std::move(itemIdentifier)) {}
};

}  // namespace Corvalis::Configuration
