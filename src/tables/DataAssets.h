#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/environment/BuildEnvironmentRouter.h"
#include "platform/assets/AssetTypes.h"
#include "platform/assets/DataAssetRegistry.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// The small data assets the code needs that are not configuration rows:
// items of data-asset collections reached through fixed-item accessors
// (DataAssetRegistry), and plain data assets that are built-in resources
// (Platform::Resources, registered by type name with the "data" object of
// their resource file). The content defines them all; GameContent registers
// their kinds. Everything here is read on the main thread; a fixed-item
// accessor finds its item once and keeps it while its engine lives.
namespace Corvalis::Configuration {

// ---- plain data assets (built-in resources) -------------------------------------

// The build number shown to the player: {"BuildNumber": 318}.
class BuildNumberVariable final : public Platform::Asset {
public:
    static constexpr const char* DataTypeName = "BuildNumberVariable";
    void ReadData(const nlohmann::json& data);
    [[nodiscard]] std::int32_t BuildNumber() const noexcept { return buildNumber; }

private:
    std::int32_t buildNumber = 0;
};

// The template of the reward-card displays: {"RewardCardSpriteDisplay": "<key>"},
// the asset-addressing key of the display's object template.
class RewardCardDisplayReference final : public Platform::Asset {
public:
    static constexpr const char* DataTypeName = "RewardCardDisplayReference";
    void ReadData(const nlohmann::json& data);
    [[nodiscard]] const std::string& RewardCardSpriteDisplay() const noexcept {
        return rewardCardSpriteDisplay;
    }

private:
    std::string rewardCardSpriteDisplay;
};

// The game's kind of build-environment settings; the build-environment
// router hands the selected environment's settings out as this kind to the
// game's readers. Resource files name the type "CorvaEnvironmentSettings"
// and carry the data of BuildEnvironmentSettings plus the ad services' ids
// the services issued for the app, one per platform:
//   "ironSourceAppKeyAndroid", "ironSourceAppKeyIos" (the mediation app keys),
//   "adMobAppIdAndroid", "adMobAppIdIos" (the mobile-ads application ids);
// and the in-house analytics intake of the environment:
//   "ostrelStagingApiKey", "ostrelStagingHmacKey", "ostrelProductionApiKey",
//   "ostrelProductionHmacKey" (the API key and the body-signing key of each
//   analytics environment, "staging" and "production"; the build picks one
//   pair by its environment; never logged), "ostrelIntakeDomainSuffix" (the
//   intake's host name after the API key label, with its leading "."), and
//   "ostrelIntakeEndpoint" (the intake's whole https address in place of
//   the one made from the API key and the suffix; a build for a test intake
//   sets it, the game's own environments leave it empty).
// An id left out is empty.
// "ostrelMetricsEndpoint" is where the analytics library posts its own health
// metrics: the client-metrics intake, an https address whose path is
// "/client_metrics" (empty: none are posted).
// The attribution service: "appsflyerDevKey" (the service's developer key;
// never logged), "appsflyerAndroidPublicKey" (the store's public key for
// receipt checks), "appsflyerIosAppId" (the phone maker's app id), and
// "attributionEndpoint", where the desktop build's attribution SDK posts its
// calls (empty: the desktop has no attribution SDK).
class CorvaEnvironmentSettings final : public Orvex::Core::BuildEnvironmentSettings {
public:
    static constexpr const char* DataTypeName = "CorvaEnvironmentSettings";

    // The settings the installed build-environment router selects; null
    // without a router or without such settings.
    [[nodiscard]] static const CorvaEnvironmentSettings* Selected();

    [[nodiscard]] const std::string& OstrelMetricsEndpoint() const noexcept { return ostrelMetricsEndpoint; }

    void ReadData(const nlohmann::json& data);

    [[nodiscard]] const std::string& IronSourceAppKeyAndroid() const noexcept {
        return ironSourceAppKeyAndroid;
    }
    [[nodiscard]] const std::string& IronSourceAppKeyIos() const noexcept { return ironSourceAppKeyIos; }
    [[nodiscard]] const std::string& AdMobAppIdAndroid() const noexcept { return adMobAppIdAndroid; }
    [[nodiscard]] const std::string& AdMobAppIdIos() const noexcept { return adMobAppIdIos; }
    [[nodiscard]] const std::string& OstrelStagingApiKey() const noexcept { return ostrelStagingApiKey; }
    [[nodiscard]] const std::string& OstrelStagingHmacKey() const noexcept { return ostrelStagingHmacKey; }
    [[nodiscard]] const std::string& OstrelProductionApiKey() const noexcept {
        return ostrelProductionApiKey;
    }
    [[nodiscard]] const std::string& OstrelProductionHmacKey() const noexcept {
        return ostrelProductionHmacKey;
    }
    [[nodiscard]] const std::string& OstrelIntakeDomainSuffix() const noexcept {
        return ostrelIntakeDomainSuffix;
    }
    [[nodiscard]] const std::string& OstrelIntakeEndpoint() const noexcept { return ostrelIntakeEndpoint; }
    [[nodiscard]] const std::string& AppsflyerDevKey() const noexcept { return appsflyerDevKey; }
    [[nodiscard]] const std::string& AppsflyerAndroidPublicKey() const noexcept {
        return appsflyerAndroidPublicKey;
    }
    [[nodiscard]] const std::string& AppsflyerIosAppId() const noexcept { return appsflyerIosAppId; }
    [[nodiscard]] const std::string& AttributionEndpoint() const noexcept { return attributionEndpoint; }

private:
    std::string ostrelMetricsEndpoint;
    std::string ironSourceAppKeyAndroid;
    std::string ironSourceAppKeyIos;
    std::string adMobAppIdAndroid;
    std::string adMobAppIdIos;
    std::string ostrelStagingApiKey;
    std::string ostrelStagingHmacKey;
    std::string ostrelProductionApiKey;
    std::string ostrelProductionHmacKey;
    std::string ostrelIntakeDomainSuffix;
    std::string ostrelIntakeEndpoint;
    std::string appsflyerDevKey;
    std::string appsflyerAndroidPublicKey;
    std::string appsflyerIosAppId;
    std::string attributionEndpoint;
};

// One category of the product catalogue: the names of its products.
struct ProductCategory {
    std::vector<std::string> corvaProducts;
};

// The product catalogue by category: {"Items": [{"corvaProducts": ["coin", ...]}]}.
// No game code reads it.
class ProductCategories final : public Platform::Asset {
public:
    static constexpr const char* DataTypeName = "ProductCategories";
    void ReadData(const nlohmann::json& data);
    [[nodiscard]] const std::vector<ProductCategory>& Items() const noexcept { return items; }

private:
    std::vector<ProductCategory> items;
};

// A scene component that names the build-environment router, so that the
// router is part of the build. No behaviour. The router is engine-owned; the
// component holds it weakly.
class BuildEnvironmentReference final : public Platform::Component {
public:
    void SetBuildEnvironmentRouter(Orvex::Core::BuildEnvironmentRouter* router) {
        buildEnvironmentRouter = router;
    }
    [[nodiscard]] Orvex::Core::BuildEnvironmentRouter* BuildEnvironmentRouter() const {
        return buildEnvironmentRouter.Get();
    }

private:
    Platform::Handle<Orvex::Core::BuildEnvironmentRouter> buildEnvironmentRouter;
};

// ---- located objects --------------------------------------------------------------

// Stands for a plain data asset: {"ObjectReference": "<resource name>"}.
class LocatedObject final : public Platform::Assets::DataAssetItem {
public:
    static constexpr const char* TypeName = "LocatedObject";
    static constexpr const char* RewardCardDisplayTemplateIdentifier = "7e80faf62a7d478393fae7536f93a321";
    static constexpr const char* BuildNumberIdentifier = "a972cbc794654aec99f602af48a997dd";

    // The name of the built-in resource this item stands for.
    [[nodiscard]] const std::string& ObjectReference() const noexcept { return objectReference; }
    // That resource, loaded on first use; null when there is none.
    [[nodiscard]] Platform::Asset* Object() const;
    template <class T>
    [[nodiscard]] T* ObjectAs() const {
        return dynamic_cast<T*>(Object());
    }

    // Its object is a RewardCardDisplayReference.
    [[nodiscard]] static LocatedObject* RewardCardDisplayTemplate();
    // Its object is a BuildNumberVariable.
    [[nodiscard]] static LocatedObject* BuildNumber();

    void ReadData(const nlohmann::json& data) override;

private:
    std::string objectReference;
};

class AssetLocator final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "AssetLocator";
    static constexpr const char* CollectionIdentifier = "93a9f7051e86411c92bf43cbb9b07386";
    [[nodiscard]] static AssetLocator* Values();
};

class LocatedObjectIndirectReference : public Platform::Assets::DataAssetIndirectReference<LocatedObject> {
public:
    LocatedObjectIndirectReference() = default;
    explicit LocatedObjectIndirectReference(std::string itemIdentifier)
        : DataAssetIndirectReference(AssetLocator::CollectionIdentifier, std::move(itemIdentifier)) {}
};

// ---- texts ------------------------------------------------------------------------

// A text: {"string": "..."}.
class ScriptableString final : public Platform::Assets::DataAssetItem {
public:
    static constexpr const char* TypeName = "ScriptableString";
    static constexpr const char* ProfilePicIdentifier = "da788b69d6234a41bb65e17381baf14a";
    static constexpr const char* RatePopUpAppleUrlIdentifier = "da1122522a454be4a8124d9fa8f3a34a";

    [[nodiscard]] const std::string& String() const noexcept { return string; }

    // The address base of the bot profile pictures: a picture's address is
    // this text, "/" and the picture id.
    [[nodiscard]] static ScriptableString* ProfilePic();
    // The store page of the rate prompt on the other phone platform.
    [[nodiscard]] static ScriptableString* RatePopUpAppleUrl();

    void ReadData(const nlohmann::json& data) override;

private:
    std::string string;
};

class ScriptableStrings final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "ScriptableStrings";
    static constexpr const char* CollectionIdentifier = "1c8d0034b6ce4639a75d39bb2a088b35";
    [[nodiscard]] static ScriptableStrings* Values();
};

class ScriptableStringIndirectReference
    : public Platform::Assets::DataAssetIndirectReference<ScriptableString> {
public:
    ScriptableStringIndirectReference() = default;
    explicit ScriptableStringIndirectReference(std::string itemIdentifier)
        : DataAssetIndirectReference(ScriptableStrings::CollectionIdentifier, std::move(itemIdentifier)) {}
};

// ---- countries --------------------------------------------------------------------

// A country: {"code": "GB", "name": "United Kingdom", "languangeName": "English",
// "flag": "<asset-addressing key of the flag picture>"}.
class CountryInfo final : public Platform::Assets::DataAssetItem {
public:
    static constexpr const char* TypeName = "CountryInfo";

    [[nodiscard]] const std::string& Code() const noexcept { return code; }
    [[nodiscard]] const std::string& CountryName() const noexcept { return name; }
    [[nodiscard]] const std::string& LanguangeName() const noexcept { return languangeName; }
    [[nodiscard]] const std::string& FlagReference() const noexcept { return flag; }

    // The flag picture, loaded through asset addressing and taken on the
    // calling thread. The main thread cannot wait for a load, so only a load
    // that completes at once (a picture of a loaded bundle, or one already
    // loaded) gives the picture; any other gives none, with a warning. A flag
    // the content holds no picture for gives none, said once at debug level.
    // The load handle is not kept: the picture stays loaded.
    [[nodiscard]] std::shared_ptr<Platform::Assets::LoadedAsset> Flag() const;

    void ReadData(const nlohmann::json& data) override;

private:
    std::string code;
    std::string name;
    std::string languangeName;
    std::string flag;
    mutable bool missingFlagSaid_ = false;
};

class CountryInfoCollection final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "CountryInfoCollection";
    static constexpr const char* CollectionIdentifier = "a54436ad063e4f14ad8830315157c4bc";
    [[nodiscard]] static CountryInfoCollection* Values();
};

class CountryInfoIndirectReference : public Platform::Assets::DataAssetIndirectReference<CountryInfo> {
public:
    CountryInfoIndirectReference() = default;
    explicit CountryInfoIndirectReference(std::string itemIdentifier)
        : DataAssetIndirectReference(CountryInfoCollection::CollectionIdentifier, std::move(itemIdentifier)) {
    }
};

// ---- daily-deal icon presets ----------------------------------------------------------

// How an item icon is scaled and shifted on a daily-deal card:
// {"scale": 1.2, "positionOffset": {"x": 0, "y": -8}}.
class DailyDealsIconPreset final : public Platform::Assets::DataAssetItem {
public:
    struct Vector2 {
        float x = 0;
        float y = 0;
    };

    static constexpr const char* TypeName = "DailyDealsIconPreset";
    static constexpr const char* EquipmentIdentifier = "55ccf575764a4a8f905e626771db5607";
    static constexpr const char* CharacterIdentifier = "278ca1b1d62942c3ae6bdcc65f61b5d0";
    static constexpr const char* PowerIdentifier = "7c0e9968090d4d388210d9a3638c1681";
    static constexpr const char* CurrencyIdentifier = "0f96a60ef0884eaa99774f9756b5e4b7";

    [[nodiscard]] float Scale() const noexcept { return scale; }
    [[nodiscard]] Vector2 PositionOffset() const noexcept { return positionOffset; }

    [[nodiscard]] static DailyDealsIconPreset* Equipment();
    [[nodiscard]] static DailyDealsIconPreset* Character();
    [[nodiscard]] static DailyDealsIconPreset* Power();
    [[nodiscard]] static DailyDealsIconPreset* Currency();

    void ReadData(const nlohmann::json& data) override;

private:
    float scale = 1;
    Vector2 positionOffset;
};

class DailyDealsIconPresets final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "DailyDealsIconPresets";
    static constexpr const char* CollectionIdentifier = "66fdb69b3572426a959745cafed24882";
    [[nodiscard]] static DailyDealsIconPresets* Values();

    // The preset with that asset name; null when none. The map from asset
    // name to preset is built on first use (the first of two presets with one
    // name wins) and kept while its engine lives.
    [[nodiscard]] static DailyDealsIconPreset* GetItem(const std::string& presetName);
};

class DailyDealsIconPresetIndirectReference
    : public Platform::Assets::DataAssetIndirectReference<DailyDealsIconPreset> {
public:
    DailyDealsIconPresetIndirectReference() = default;
    explicit DailyDealsIconPresetIndirectReference(std::string itemIdentifier)
        : DataAssetIndirectReference(DailyDealsIconPresets::CollectionIdentifier, std::move(itemIdentifier)) {
    }
};

// Registers the item, collection and resource kinds above (and the feature
// switches') with the data-asset registry and the built-in resources.
// Idempotent; any thread.
void RegisterDataAssetTypes();

}  // namespace Corvalis::Configuration
