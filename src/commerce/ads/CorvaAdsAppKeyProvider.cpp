/*
 * Looks up ad app keys at the moment they are asked for. The provider finds the key object of a
 * mediation, and that object reads the settings of the environment selected then. Both key classes
 * share one lookup and differ in the pair of settings getters they pass. An empty string stands
 * for each case without a key, so a caller cannot tell the reasons apart.
 */
#include "commerce/ads/CorvaAdsAppKeyProvider.h"

#include "core/environment/BuildEnvironmentRouter.h"
#include "platform/engine/Engine.h"
#include "tables/DataAssets.h"

namespace Corvalis::Ads {

namespace {

using Orvex::ZQAdsImplementation::AdMediation;

// The selected environment's id of the running platform: `android` or
// `ios` of the game's settings; empty on other platforms, without settings
// of the game's kind or outside the four environments.
template <class AndroidId, class IosId>
std::string PlatformId(AndroidId android, IosId ios) {
    Platform::Engine* engine = Platform::Engine::TryCurrent();
    if (engine == nullptr) return {};
    const Platform::RuntimePlatform platform = engine->App().platform;
    if (platform != Platform::RuntimePlatform::Android &&
        platform != Platform::RuntimePlatform::IPhonePlayer) {
        return {};
    }
    const Orvex::Core::BuildEnvironmentRouter* router = Orvex::Core::BuildEnvironmentRouter::Instance();
    if (router == nullptr) return {};
    switch (router->BuildEnvironment()) {
        case Orvex::Core::BuildEnvironment::Development:
        case Orvex::Core::BuildEnvironment::Testing:
        case Orvex::Core::BuildEnvironment::Staging:
        case Orvex::Core::BuildEnvironment::Production:
            break;
        default:
            return {};
    }
    const auto* settings = router->Get<Configuration::CorvaEnvironmentSettings>();
    if (settings == nullptr) return {};
    // The getters arrive as member pointers, so one set of checks serves both keys and just the
    // getter of the running platform is called.
    return platform == Platform::RuntimePlatform::Android ? (settings->*android)() : (settings->*ios)();
}

}  // namespace

std::string CorvaIronSourceAppKey::GetKey() const {
    return PlatformId(&Configuration::CorvaEnvironmentSettings::IronSourceAppKeyAndroid,
                      &Configuration::CorvaEnvironmentSettings::IronSourceAppKeyIos);
}

std::string CorvaAdMobAppKey::GetKey() const {
    return PlatformId(&Configuration::CorvaEnvironmentSettings::AdMobAppIdAndroid,
                      &Configuration::CorvaEnvironmentSettings::AdMobAppIdIos);
}

CorvaAdsAppKeyProvider::CorvaAdsAppKeyProvider() {
    appKeys_[AdMediation::IronSource] = std::make_unique<CorvaIronSourceAppKey>();
    appKeys_[AdMediation::AdMob] = std::make_unique<CorvaAdMobAppKey>();
    // The list borrows the objects that the map owns. The pointers stay valid because the map is
    // not changed after construction.
    for (const auto& [mediation, key] : appKeys_) appKeyList_.push_back(key.get());
}

std::string CorvaAdsAppKeyProvider::GetKey(AdMediation mediation) const {
    auto it = appKeys_.find(mediation);
    // A lookup with find leaves the map as it is; operator[] would insert a null entry for an
    // unknown mediation and cannot be used in a const method.
    return it != appKeys_.end() ? it->second->GetKey() : std::string();
}

}  // namespace Corvalis::Ads
